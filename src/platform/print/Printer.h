#pragma once

// The program's one print layer: the printer every print job goes to, the
// jobs themselves (title, orientation, pages, abort) and the device context
// a job draws its pages on. Every printed output of the program goes
// through it, so the PDF switch below catches all of them.
//
//   Printer().SetTitle("ZAPRA 17-3-4");
//   Printer().SetOrientation(TPrinterOrientation::Landscape);
//   if (!Printer().BeginDoc()) return;             // no printer: a box was shown
//   draw on Printer().Canvas() ...; Printer().NewPage(); ...
//   Printer().EndDoc();                            // or Abort(): the job is dropped
//
// The PDF switch: when the environment names a folder in ZAPRA_PRINT_PDF_DIR
// (or SetPdfFolder did), no printer is asked; every job becomes a PDF file
// "job-0001.pdf", "job-0002.pdf", ... in that folder, numbered in job order
// (one past the highest number already there), A4 at 600 pixels per inch,
// the job title as the document title. A file appears only when its job
// ends; an aborted job leaves none. Tests and unattended checks use it.
//
// Main thread only. Nothing here knows the program's domain.

#include "platform/gdi/QPainterDeviceContext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace zapra::print {

enum class TPrinterOrientation
{
    Portrait,
    Landscape,
};

/// Where the printers come from: the system's (CUPS) unless a test puts a
/// list of its own in place.
struct TPrinterDirectory
{
    std::function<QStringList()> Names;
    /// Empty when no printer is the default.
    std::function<QString()> DefaultName;
};

/// The system's printers.
TPrinterDirectory SystemPrinterDirectory();
/// Installs a directory; returns the one before.
TPrinterDirectory SetPrinterDirectory(TPrinterDirectory directory);

/// What is said when a job cannot begin because no printer is installed;
/// by default a warning box (objectName "NoPrinterBox") over the active
/// window. Installs `notice` (empty: the box again); returns the one before.
using TNoPrinterNotice = std::function<void(const QString &text)>;
TNoPrinterNotice SetNoPrinterNotice(TNoPrinterNotice notice);
/// The text of that notice.
QString NoPrinterText();

/// The folder of the PDF switch; empty when jobs go to a printer.
QString PdfFolder();
/// Sets the folder for this run (empty: back to ZAPRA_PRINT_PDF_DIR).
void SetPdfFolder(const QString &folder);

/// The printer and its current job.
class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter &) = delete;
    TPrinter &operator=(const TPrinter &) = delete;

    /// The printer jobs go to: the one chosen in the setup dialog, else the
    /// default printer; empty when none is installed. With the PDF switch on
    /// "PDF".
    QString PrinterName() const;
    void SetPrinterName(const QString &name);
    /// The default printer's name (empty when none).
    static QString DefaultPrinterName();
    /// True when the PDF switch is on or a printer is installed.
    static bool PrinterInstalled();

    /// Orientation and title of the next job (kept for later jobs until
    /// changed). The title names the job in the printer queue and is the
    /// PDF document's title.
    TPrinterOrientation Orientation() const { return fOrientation; }
    void SetOrientation(TPrinterOrientation orientation) { fOrientation = orientation; }
    QString Title() const { return fTitle; }
    void SetTitle(const QString &title) { fTitle = title; }

    /// Starts a job on its first page. False when no printer is installed
    /// (the notice is given, no job starts) or the device refuses; a job
    /// already running is ended first.
    bool BeginDoc();
    /// Starts the next page of the running job (false when none runs).
    bool NewPage();
    /// Ends the running job: the pages go to the printer (or the PDF file
    /// is written). False when none ran or the output failed.
    bool EndDoc();
    /// Drops the running job: what was drawn is not printed (no PDF file).
    /// Nothing when no job runs.
    void Abort();

    /// A job is running (between BeginDoc and EndDoc/Abort).
    bool Printing() const;
    /// The last job was aborted (until the next BeginDoc).
    bool Aborted() const { return fAborted; }
    /// The page being drawn, from 1; 0 outside a job.
    int PageNumber() const { return fPageNumber; }

    /// The device context of the running job (resolution and page size as
    /// its device capabilities). Throws std::logic_error outside a job.
    gdi::QPainterDeviceContext &Canvas();
    /// Page size of the running job in device pixels (0 outside a job).
    int PageWidth() const;
    int PageHeight() const;

    /// The file the last job wrote under the PDF switch (empty otherwise).
    QString LastPdfFile() const { return fLastPdfFile; }

    /// The device a job prints on, configured for the printer, orientation
    /// and title as they are now (the setup dialog edits one like it).
    std::unique_ptr<QPrinter> MakeDevice() const;

private:
    struct TJob;
    QString fPrinterName;
    TPrinterOrientation fOrientation = TPrinterOrientation::Portrait;
    QString fTitle;
    bool fAborted = false;
    int fPageNumber = 0;
    QString fLastPdfFile;
    std::unique_ptr<TJob> fJob;
};

/// The program's printer.
TPrinter &Printer();

/// The printer setup dialog over `parent`: choose the printer and the
/// orientation of the next jobs. True when confirmed. Without a printer the
/// no-printer notice is given and false returned; with the PDF switch on
/// nothing is asked (true).
bool PrinterSetupDialog(QWidget *parent);
/// The dialog PrinterSetupDialog shows, for `device` over `parent`, not yet
/// shown.
std::unique_ptr<QPrintDialog> MakePrinterSetupDialog(QPrinter *device, QWidget *parent);

} // namespace zapra::print
