#include "export/PartsListFile.h"

#include "common/CblTools.h"
#include "common/MultiLang.h"
#include "common/TextFiles.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "common/FormatSettings.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "export/DxfSettings.h"
#include "export/ExportWriters.h"
#include "platform/db/Dataset.h"

#include <cstdlib>

namespace {

constexpr TResStringRec SPartsListNo{63900, "No."};
constexpr TResStringRec SPartsListType{63901, "Type"};
constexpr TResStringRec SPartsListDescription{63902, "Description"};
constexpr TResStringRec SPartsListQuantity{63903, "Quantity"};
constexpr TResStringRec SPartsListDimension{63904, "Dimension"};
constexpr TResStringRec SPartsListWeight{63905, "Weight"};
constexpr TResStringRec SPartsListMaterial{63906, "Material"};

/// Weights are printed in kilograms or, with the flag clear, in pounds.
constexpr double PoundsFactor = 0.4536;

/// A text column: readers split every line at the delimiter and at line
/// ends, so a text holding one of them would shift the later columns; it
/// becomes a blank there (the width stays).
QString CleanColumnText(QString text, QChar delimiter)
{
    for (QChar &c : text)
        if (c == delimiter || c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0))
            c = QLatin1Char(' ');
    return text;
}

/// Left-aligned in exactly `width` characters: filled with blanks, cut.
QString FixedColumn(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString TextColumn(const QString &text, int width, QChar delimiter)
{
    return FixedColumn(CleanColumnText(text, delimiter), width);
}

/// Two decimals, at least five characters, right-aligned in eight (a wider
/// text is written whole). When the decimal separator is the delimiter the
/// weight takes "." so that it stays one column.
QString WeightColumn(double weight, QChar delimiter)
{
    QString text = FloatToStrWidth(5, 2, weight);
    if (ProgramDecimalSeparator() == delimiter)
        text.replace(delimiter, QLatin1Char('.'));
    return text.rightJustified(8, QLatin1Char(' '));
}

/// The quantity of an extra item: two digits of its magnitude, a leading
/// zero shown as a blank.
QString ExtraQuantityColumn(int quantity)
{
    const int twoDigits = std::abs(quantity) % 100;
    QString text = QStringLiteral("%1").arg(twoDigits, 2, 10, QLatin1Char('0'));
    if (text.startsWith(QLatin1Char('0')))
        text[0] = QLatin1Char(' ');
    return text;
}

/// W_BZ of the material number; 12 blanks when the table has no such row.
QString MaterialText(int materialNumber)
{
    if (DM_ZAPRA_SYSDB == nullptr)
        return QString(12, QLatin1Char(' '));
    zapra::db::Dataset &wst = DM_ZAPRA_SYSDB->WST;
    if (!wst.isActive())
        wst.open();
    if (!wst.locate({QStringLiteral("W_NR")}, {materialNumber}))
        return QString(12, QLatin1Char(' '));
    return wst.value(QStringLiteral("W_BZ")).toString();
}

} // namespace

QString PartsListFileName()
{
    return ExportBaseName + (PartsListWithTitles ? QStringLiteral(".TXT") : QStringLiteral(".STL"));
}

QStringList PartsListFileLines()
{
    const QChar d = PartsListDelimiter;
    const double unitFactor = PrintSettings.DRCK_GEW_KZ ? 1.0 : PoundsFactor;
    QStringList lines;

    LoadPartList();
    if (PartsListWithTitles) {
        QStringList titles;
        for (const TResStringRec *title : {&SPartsListNo, &SPartsListType, &SPartsListDescription, &SPartsListQuantity,
                                           &SPartsListDimension, &SPartsListWeight, &SPartsListMaterial})
            titles << CleanColumnText(LoadLanguageString(*title), d);
        lines << titles.join(d);
    }

    int partLines = 0;
    for (int p = 1; p <= TPartPositions<int>::Count; ++p) {
        if (PartList.KB_BTL[p] == QLatin1String(" "))
            break;
        const QString dimension = PrintSettings.DRCK_GEW_KZ ? PartList.KB_ZUS[p] : PartList.KB_ZUS_I[p];
        lines << QStringList{QString::number(PartList.KB_POS[p]),
                             TextColumn(PartList.KB_BTL_ZUS[p], 14, d),
                             TextColumn(BtlKbezIdToName(PartList.KB_KBEZ[p]), 55, d),
                             QString::number(PartList.KB_ANZ[p]),
                             TextColumn(dimension, 14, d),
                             WeightColumn(PartList.KB_ANZ[p] * PartList.KB_GEW[p] / unitFactor, d),
                             TextColumn(MaterialText(PartList.KB_WST[p]), 12, d)}
                     .join(d);
        ++partLines;
    }

    LoadExtraItems();
    // The loader gives an inch-input support's weights in pounds; the file
    // converts kilograms itself.
    const double toKilograms = KFields.K_EINH_KZ ? ExtraItemLbsToKg : 1.0;
    for (int i = 1; i <= ExtraItemList.Count && i <= TExtraItemList::MaxCount; ++i) {
        const T_KE_Rec &item = ExtraItemList.Entry(i);
        lines << QStringList{QString::number(partLines + i),
                             TextColumn(item.KE_BTL_ZUS, 14, d),
                             TextColumn(item.KE_BEZ, 55, d),
                             ExtraQuantityColumn(item.KE_ANZ),
                             TextColumn(item.KE_ZUS, 14, d),
                             WeightColumn(item.KE_ANZ * item.KE_GEW * toKilograms / unitFactor, d),
                             TextColumn(item.KE_WST, 12, d)}
                     .join(d);
    }
    return lines;
}

void WritePartsListFile()
{
    const QStringList lines = PartsListFileLines();
    zapra::SaveTextFileLines(PartsListFileName(), lines, zapra::TTextEncoding::Utf8);
}
