/*
 * Turns the requested drawings into two ERP transfer files, one with the records and totals and
 * one with the painting surcharges. For each drawing WriteErpTransferFiles sets the support key
 * and index, then lets the metric or imperial builder append to two lists in memory. The builders
 * also add up paint weight and counted items in ErpRun, from which the total records are made
 * after the last drawing. Saving comes at the end, so an error while building leaves the existing
 * files untouched.
 */
#include "export/erp/ErpTransfer.h"

#include "common/NumberText.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace zapra::erp {

namespace {

QString FixedPoint62(double value)
{
    return FixedPointText(value, 2).rightJustified(6, QLatin1Char(' '));
}

QString TotalRecord(const QString &article, const QString &total)
{
    // Totals are numbered as if they were further drawings: after three drawings the first is
    // 4.00. Callers raise DrawingIndex after each one so that the next gets 5.00.
    QString record = QString::number(ErpRun.DrawingIndex + 1) + QStringLiteral(".00") + FieldSeparator + article
                     + FieldSeparator + QLatin1Char(' ') + FieldSeparator + total + FieldSeparator;
    for (int i = 0; i < 10; ++i)
        record += QLatin1Char(' ') + QString(FieldSeparator);
    return record + QLatin1Char('\r');
}

/// The file in the folder the dialog shows.
QString TransferFile(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// No value means that there was no file, which differs from an empty one: SaveTransferFiles
// removes the new file in the first case and restores the old bytes in the second.
std::optional<QByteArray> CurrentBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw ETextFileError(QStringLiteral("%1 cannot be read").arg(fileName).toStdString());
    return file.readAll();
}

/// Both files, or neither: when the second cannot be written, the first is
/// given back its older contents.
void SaveTransferFiles(const QString &folder, const QStringList &mainList, const QStringList &surchargeList)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        throw EErpTransferError(
            QStringLiteral("The ERP transfer files cannot be written: %1").arg(folder).toStdString());
    const QString mainFile = TransferFile(folder, QStringLiteral("ZAPRBAS.100"));
    const QString surchargeFile = TransferFile(folder, QStringLiteral("ZAPRB963.100"));
    try {
        // The old contents must be in memory before the next line replaces them.
        const std::optional<QByteArray> before = CurrentBytes(mainFile);
        SaveFileBytes(mainFile, TextFileBytes(mainList, TTextEncoding::Utf8));
        try {
            SaveFileBytes(surchargeFile, TextFileBytes(surchargeList, TTextEncoding::Utf8));
        } catch (...) {
            if (before)
                SaveFileBytes(mainFile, *before);
            else
                QFile::remove(mainFile);
            // Passed on so that the outer handler can report a text file error as a transfer error
            // naming the folder.
            throw;
        }
    } catch (const ETextFileError &e) {
        throw EErpTransferError(QStringLiteral("The ERP transfer files cannot be written: %1 (%2)")
                                    .arg(folder, QString::fromUtf8(e.what()))
                                    .toStdString());
    }
}

} // namespace

QString ReplaceSeparatorChars(const QString &text)
{
    QString result = text;
    // One character replaces one, so fixed-width fields keep their width.
    result.replace(FieldSeparator, QChar(SeparatorReplacement));
    return result;
}

QString StripBlanksAndHyphens(const QString &text)
{
    QString result;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('-'))
            result += c;
    return result;
}

QString StripParentheses(const QString &text)
{
    QString result;
    for (QChar c : text)
        if (c != QLatin1Char('(') && c != QLatin1Char(')'))
            result += c;
    return result;
}

bool ContainsCapitalS(const QString &text)
{
    return text.contains(QLatin1Char('S'));
}

// The weight is right-aligned to six characters with two decimals, so 12.5 is written as " 12.50".
void WritePaintingTotal(QStringList &mainList)
{
    mainList.append(TotalRecord(QStringLiteral("934000"), FixedPoint62(ErpRun.PaintingTotal)));
    ErpRun.DrawingIndex += 1;
}

void WriteCountedItemTotals(QStringList &mainList)
{
    // A count of zero gives no record and uses no number, so 972302 moves up when 972301 is
    // absent.
    if (ErpRun.Total972301 > 0) {
        mainList.append(TotalRecord(QStringLiteral("972301"), IntToStrWidth(ErpRun.Total972301, 6)));
        ErpRun.DrawingIndex += 1;
    }
    if (ErpRun.Total972302 > 0) {
        mainList.append(TotalRecord(QStringLiteral("972302"), IntToStrWidth(ErpRun.Total972302, 6)));
        ErpRun.DrawingIndex += 1;
    }
}

void WriteErpTransferFiles(const TErpRunRequest &request)
{
    // Without this reset the totals of an earlier run would be added to this one.
    ErpRun = TErpRunState{};
    // One read transaction for the run's support and list reads.
    const TSupportReadRun reading;
    QStringList mainList;
    QStringList surchargeList;
    const int n = static_cast<int>(request.Drawings.size());
    for (int i = 1; i <= n; ++i) {
        const TErpDrawing &drawing = request.Drawings.at(i - 1);
        // Set before the builder runs, because the builder takes no key and loads the current
        // support.
        CurrentSupportKeyText = drawing.SupportKey;
        ErpRun.DrawingIndex = i;
        if (request.Progress)
            request.Progress(i);
        // Zero means metric; every other value gives imperial records.
        if (request.Units == 0)
            ErpPartRecordsMetric(mainList, surchargeList);
        else
            ErpPartRecordsImperial(mainList, surchargeList);
    }
    // Comes after the loop because the sum is complete only then, and ahead of the counted items
    // because each total takes the next free number.
    if (ErpRun.RunHasPainting)
        WritePaintingTotal(mainList);
    WriteCountedItemTotals(mainList);
    SaveTransferFiles(request.Folder, mainList, surchargeList);
    if (request.Written)
        request.Written();
    MessageFormShow(QStringLiteral("             Transfer finished!             "), mtCustom, mbOKOnly, 0, false);
}

void InstallErpWriter()
{
    // Exports started through ExportWriters reach this writer only after this call.
    ExportWriters().WriteErpTransferFiles = &WriteErpTransferFiles;
}

} // namespace zapra::erp
