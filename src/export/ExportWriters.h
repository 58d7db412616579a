#pragma once

// What the export dialogs hand each drawing to: one replaceable entry per
// writer, and the state the batch runs share with the writers. A writer
// works on the support the dialog loaded into the program-wide K fields,
// parts list and configuration record; it raises an exception to stop the
// run. An entry that is empty stands for a writer not built yet: the run
// stops with a message naming it. Tests install recording fakes with
// TScopedExportWriters.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

/// Folder and base name, without extension, of the DXF drawing being
/// exported; the DXF, parts list and TEC files add their extensions.
inline QString ExportBaseName;

/// The plant-design catalogue the macro files are written for: true for
/// version 4.0, false for 3.0. Lives for the whole program run.
inline bool PdmsCatalogVersion4 = false;

/// The field separator of the ERP transfer files.
inline QChar FieldSeparator = QLatin1Char('#');

/// What the DXF dialog adds to the drawing it hands on.
struct TDxfExportOptions
{
    /// "No Weld Symbol": the support's weld size becomes "0" first.
    bool NoWeldSymbol = false;
    /// 1: TEC data file version 1.0, 0: version 2.0.
    int TecVersion = 0;
};

/// One chosen drawing of an ERP run, as its list row shows it.
struct TErpDrawing
{
    QString RunningNumber; ///< K_LFD_NR
    QString UserNumber;    ///< K_NR
    QString SupportKey;    ///< K_F_NR_AUS
};

/// One ERP run: the chosen drawings and where and how to write.
struct TErpRunRequest
{
    /// In list order.
    QList<TErpDrawing> Drawings;
    /// The output folder as the dialog shows it.
    QString Folder;
    /// The units choice: 0 metric; 1 imperial (UNC), -1 none chosen.
    int Units = 0;
    /// Call before each drawing (i from 1 to the count): the dialog shows
    /// the drawing, lets pending window messages be processed and advances
    /// its progress bar.
    std::function<void(int i)> Progress;
    /// Call once both files are saved, before the closing message: the
    /// dialog takes its progress window and the last drawing's status away,
    /// so the message does not stand beside a run that looks unfinished.
    std::function<void()> Written;
};

struct TExportWriters
{
    /// The drawing's file set: DXF drawing, parts list and TEC data file,
    /// named by ExportBaseName.
    std::function<void(const TDxfExportOptions &options)> WriteDxfFileSet;
    std::function<void(const QString &FileName, bool ForPelForge, bool Ansi)> WriteSupportModelFile;
    std::function<void(const QString &FileName, int ClampDirection, bool Ansi)> WritePlantMacroFile;
    /// What the last macro file noticed and wrote in a safe form (one text
    /// per notice, naming the drawing); none when the entry is empty.
    std::function<QStringList()> PlantMacroFileWarnings;
    std::function<void(const QString &FileName, int FileNameChoice)> WriteItmFile;
    /// What the last ITM file holds without a symbol name (one text per
    /// item, naming the drawing); none when the entry is empty.
    std::function<QStringList()> ItmFileWarnings;
    std::function<void(const TErpRunRequest &request)> WriteErpTransferFiles;
};

/// The program's writers (function-local, so no start-up order matters).
TExportWriters &ExportWriters();

/// Raises the error of a writer that is not part of the program yet.
[[noreturn]] void ThrowWriterMissing(const char *writerName);

/// Puts other writers in place for its lifetime.
class TScopedExportWriters
{
public:
    explicit TScopedExportWriters(TExportWriters writers) : fPrevious(ExportWriters())
    {
        ExportWriters() = std::move(writers);
    }
    ~TScopedExportWriters() { ExportWriters() = std::move(fPrevious); }
    TScopedExportWriters(const TScopedExportWriters &) = delete;
    TScopedExportWriters &operator=(const TScopedExportWriters &) = delete;

private:
    TExportWriters fPrevious;
};
