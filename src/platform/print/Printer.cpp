#include "platform/print/Printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zapra::print {

namespace {

/// Resolution of the PDF switch's pages: a common printer's.
constexpr int pdfResolution = 600;

TPrinterDirectory &InstalledPrinterDirectory()
{
    static TPrinterDirectory directory = SystemPrinterDirectory();
    return directory;
}

TNoPrinterNotice &NoPrinterNoticeSlot()
{
    static TNoPrinterNotice notice;
    return notice;
}

QString &PdfFolderOverride()
{
    static QString folder;
    return folder;
}

void GiveNoPrinterNotice()
{
    const QString text = NoPrinterText();
    if (const TNoPrinterNotice &notice = NoPrinterNoticeSlot()) {
        notice(text);
        return;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("NoPrinterBox"));
    box.exec();
}

/// One past the highest job number of the folder's "job-NNNN.pdf" files.
int NextPdfJobNumber(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("^job-(\\d+)\\.pdf$"));
    int highest = 0;
    for (const QString &file : QDir(folder).entryList({QStringLiteral("job-*.pdf")}, QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return highest + 1;
}

} // namespace

TPrinterDirectory SystemPrinterDirectory()
{
    return {[] { return QPrinterInfo::availablePrinterNames(); }, [] { return QPrinterInfo::defaultPrinterName(); }};
}

TPrinterDirectory SetPrinterDirectory(TPrinterDirectory directory)
{
    return std::exchange(InstalledPrinterDirectory(), std::move(directory));
}

TNoPrinterNotice SetNoPrinterNotice(TNoPrinterNotice notice)
{
    return std::exchange(NoPrinterNoticeSlot(), std::move(notice));
}

QString NoPrinterText()
{
    return QStringLiteral("No printer is installed.\nInstall a printer, then print again.");
}

QString PdfFolder()
{
    if (!PdfFolderOverride().isEmpty())
        return PdfFolderOverride();
    return qEnvironmentVariable("ZAPRA_PRINT_PDF_DIR");
}

void SetPdfFolder(const QString &folder) { PdfFolderOverride() = folder; }

struct TPrinter::TJob
{
    std::unique_ptr<QPrinter> Device;
    std::unique_ptr<gdi::QPainterDeviceContext> Context;
    /// PDF switch: the file written while the job runs, and its final name.
    QString PartFile;
    QString PdfFile;
};

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() { Abort(); }

QString TPrinter::PrinterName() const
{
    if (!PdfFolder().isEmpty())
        return QStringLiteral("PDF");
    const TPrinterDirectory &directory = InstalledPrinterDirectory();
    const QStringList names = directory.Names ? directory.Names() : QStringList();
    if (!fPrinterName.isEmpty() && names.contains(fPrinterName))
        return fPrinterName;
    const QString byDefault = DefaultPrinterName();
    if (!byDefault.isEmpty())
        return byDefault;
    return names.isEmpty() ? QString() : names.front();
}

void TPrinter::SetPrinterName(const QString &name) { fPrinterName = name; }

QString TPrinter::DefaultPrinterName()
{
    const TPrinterDirectory &directory = InstalledPrinterDirectory();
    return directory.DefaultName ? directory.DefaultName() : QString();
}

bool TPrinter::PrinterInstalled()
{
    if (!PdfFolder().isEmpty())
        return true;
    const TPrinterDirectory &directory = InstalledPrinterDirectory();
    return !DefaultPrinterName().isEmpty() || (directory.Names && !directory.Names().isEmpty());
}

std::unique_ptr<QPrinter> TPrinter::MakeDevice() const
{
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!PdfFolder().isEmpty()) {
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setResolution(pdfResolution);
    } else {
        device->setPrinterName(PrinterName());
    }
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setFullPage(true);
    device->setPageOrientation(fOrientation == TPrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
    device->setDocName(fTitle);
    device->setCreator(QCoreApplication::applicationName());
    return device;
}

bool TPrinter::BeginDoc()
{
    if (fJob)
        EndDoc();
    fAborted = false;
    if (!PrinterInstalled()) {
        GiveNoPrinterNotice();
        return false;
    }
    auto job = std::make_unique<TJob>();
    job->Device = MakeDevice();
    if (const QString folder = PdfFolder(); !folder.isEmpty()) {
        QDir().mkpath(folder);
        job->PdfFile = QDir(folder).filePath(QStringLiteral("job-%1.pdf").arg(NextPdfJobNumber(folder), 4, 10, QLatin1Char('0')));
        job->PartFile = job->PdfFile + QStringLiteral(".part");
        job->Device->setOutputFileName(job->PartFile);
    }
    try {
        job->Context = std::make_unique<gdi::QPainterDeviceContext>(*job->Device);
    } catch (const std::runtime_error &) {
        if (!job->PartFile.isEmpty())
            QFile::remove(job->PartFile);
        return false;
    }
    fJob = std::move(job);
    fPageNumber = 1;
    return true;
}

bool TPrinter::NewPage()
{
    if (!fJob)
        return false;
    if (!fJob->Device->newPage())
        return false;
    ++fPageNumber;
    return true;
}

bool TPrinter::EndDoc()
{
    if (!fJob)
        return false;
    std::unique_ptr<TJob> job = std::move(fJob);
    fPageNumber = 0;
    bool written = job->Context->end();
    job->Context.reset();
    job->Device.reset();
    if (!job->PdfFile.isEmpty()) {
        QFile::remove(job->PdfFile);
        written = written && QFile::rename(job->PartFile, job->PdfFile);
        if (!written)
            QFile::remove(job->PartFile);
        else
            fLastPdfFile = job->PdfFile;
    }
    return written;
}

void TPrinter::Abort()
{
    if (!fJob)
        return;
    std::unique_ptr<TJob> job = std::move(fJob);
    fPageNumber = 0;
    fAborted = true;
    if (job->PdfFile.isEmpty())
        job->Device->abort();
    job->Context->end();
    job->Context.reset();
    job->Device.reset();
    if (!job->PartFile.isEmpty())
        QFile::remove(job->PartFile);
}

bool TPrinter::Printing() const { return fJob != nullptr; }

gdi::QPainterDeviceContext &TPrinter::Canvas()
{
    if (!fJob)
        throw std::logic_error("the printer has no running job");
    return *fJob->Context;
}

int TPrinter::PageWidth() const { return fJob ? fJob->Device->width() : 0; }

int TPrinter::PageHeight() const { return fJob ? fJob->Device->height() : 0; }

TPrinter &Printer()
{
    static TPrinter printer;
    return printer;
}

std::unique_ptr<QPrintDialog> MakePrinterSetupDialog(QPrinter *device, QWidget *parent)
{
    auto dialog = std::make_unique<QPrintDialog>(device, parent);
    dialog->setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog;
}

bool PrinterSetupDialog(QWidget *parent)
{
    if (!PdfFolder().isEmpty())
        return true;
    TPrinter &printer = Printer();
    if (!TPrinter::PrinterInstalled()) {
        GiveNoPrinterNotice();
        return false;
    }
    std::unique_ptr<QPrinter> device = printer.MakeDevice();
    const std::unique_ptr<QPrintDialog> dialog = MakePrinterSetupDialog(device.get(), parent);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    printer.SetPrinterName(device->printerName());
    printer.SetOrientation(device->pageLayout().orientation() == QPageLayout::Landscape
                               ? TPrinterOrientation::Landscape
                               : TPrinterOrientation::Portrait);
    return true;
}

} // namespace zapra::print
