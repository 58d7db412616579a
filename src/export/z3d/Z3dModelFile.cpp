/*
 * Turns the loaded support into the lines of its model file and saves them. SupportModelFileLines
 * drives a fixed sequence: the header frees the shared tables and fills Z3DPartsList from
 * PartList, the global info follows, the placement runs on the freed tables, and the parts table
 * then joins positioned entries with their parts-list lines. The order matters because each step
 * reads module state set before it, so two runs must not overlap. All lines exist before the
 * target file is touched, and failures leave as EZ3dFileError with the drawing number.
 */
#include "export/z3d/Z3dModelFile.h"

#include "common/MultiLang.h"
#include "common/NumberText.h"
#include "common/TextFiles.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/ExportWriters.h"
#include "export/RowBuffers.h"
#include "export/z3d/Z3dPlacement.h"
#include "platform/db/Dataset.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

using zapra::T_BTLE_rec;

namespace {

// The blanks place each heading above its column in the 410 rows, so a change to those column
// widths needs a change here and in the translated texts.
constexpr TResStringRec SZ3dPartsListHeading{
    63980, "No Type          Description          Dimension            Qty  Weight Material"};

// Takes all N code units, so padding blanks and zero characters stay in the result until the
// caller trims them.
template <std::size_t N>
QString Chars(const TFixedChars<N> &field)
{
    return QString::fromUtf16(field.data(), static_cast<qsizetype>(N));
}

// QString::trimmed does not fit here: it would also take leading blanks and would stop at a zero
// character. An empty or fully padded field gives an empty text.
QString TrailingTrimmed(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\0'))
        --end;
    text.truncate(end);
    return text;
}

/// Padded with blanks or cut to `width`.
QString Column(const QString &text, int width)
{
    return text.leftJustified(width, u' ', true);
}

/// The magnitude's last two digits with a leading zero.
QString TwoDigits(int value)
{
    // Position 107 shows as 07 and 5 as 05, which keeps the column two characters wide; the full
    // number stays in the parts table.
    return QStringLiteral("%1").arg(std::abs(value) % 100, 2, 10, QLatin1Char('0'));
}

/// W_BZ of the material, none when WST has no such row.
std::optional<QString> MaterialOf(int materialNumber)
{
    // Without the data module the material counts as not found, so the file is still written, with
    // a blank material column.
    if (DM_ZAPRA_SYSDB == nullptr)
        return std::nullopt;
    zapra::db::Dataset &wst = DM_ZAPRA_SYSDB->WST;
    if (!wst.isActive())
        wst.open();
    if (!wst.locate({QStringLiteral("W_NR")}, {materialNumber}))
        return std::nullopt;
    // A row with an empty W_BZ gives an empty text, not nullopt; the header prints eight blanks
    // for both.
    return wst.value(QStringLiteral("W_BZ")).toString();
}

/// "%*.*f" with "." and the decimal expansion rounded half up.
QString PointNumber(double value, int width, int decimals)
{
    return zapra::FixedPointText(value, decimals).rightJustified(width, u' ');
}

// Adds no padding of its own, unlike PointNumber, because the design-data values end their lines.
QString Designed(double value, int precision, int decimals)
{
    return zapra::FixedPrecisionText(value, precision, decimals);
}

/// Routed messages of the lookups are kept, not shown, while a file is
/// written.
struct TQuietMessages
{
    // The member initializer runs before the constructor body, so it still sees the caller's
    // setting. The destructor puts that back on an exception too.
    bool previous = InteractiveMessages;
    TQuietMessages() { InteractiveMessages = false; }
    ~TQuietMessages() { InteractiveMessages = previous; }
};

// Completes the entries of Z3DParts from Z3DPartsList by order number, then writes one row for
// each entry in use, the extras last.
void AddPartsTable(QStringList &lines, TZ3dPlacement &placement)
{
    lines << QStringLiteral(" ") << QStringLiteral("$*         partslist start") << QStringLiteral(" ");
    struct TColumn
    {
        const char *heading;
        int width;
    };
    // Order and widths must match the fields built in the row lambda below. The 18 widths add up
    // to 220, with 17 separating blanks 237 characters; a longer text is not cut and pushes the
    // later columns right.
    static const TColumn columns[] = {{"Type", 15},   {"Ori", 6},     {"Rot90", 6},   {"Ori_Bottom", 10},
                                      {"E_DIM", 6},   {"Pipe", 7},    {"Width", 7},   {"X-Value", 7},
                                      {"Y-Value", 7}, {"Z-Value", 7}, {"Top-Con", 7}, {"No", 3},
                                      {"Typ", 15},    {"Qty", 5},     {"Weight", 7},  {"Material", 15},
                                      {"Description", 50}, {"Dimension", 40}};
    QStringList heading;
    for (const TColumn &c : columns)
        heading << QString::fromLatin1(c.heading).leftJustified(c.width, u' ');
    lines << heading.join(u' ');

    // Stands ahead of the formatting, so that whatever it changes in the tables still reaches the
    // rows.
    placement.ApplyHeightCorrection();

    for (int j = 1; j <= Z3DParts.Size; ++j) {
        T_BTLE_rec &e = Z3DParts[j];
        // The first free entry ends the matching, so the entries in use have to stand without gaps
        // from 1 on.
        if (e.Z3D_BTL == QLatin1String("000000"))
            break;
        for (int i = 1; i <= Z3DPartsList.Size; ++i) {
            const T_Z3D_PLrec &line = Z3DPartsList[i];
            if (line.Typ != e.Z3D_BTL)
                continue;
            // The first line with the same order number wins, and several entries may take the
            // same line. An entry without a match keeps the values it already has.
            e.No = line.No;
            e.Typ = line.typ_Zus;
            e.Description = line.Description;
            e.Qty = line.Qty;
            e.Weight = line.Weight;
            e.Material = line.Material;
            e.Dimension = line.Dimension;
            break;
        }
    }

    // With the default rounding mode halves go to the even neighbour: 2.5 prints as 2 and 3.5 as
    // 4.
    const auto number = [](double value, int width) {
        return QString::number(static_cast<long long>(std::nearbyint(value))).rightJustified(width, u' ');
    };
    const auto row = [&](const T_BTLE_rec &e) {
        const QStringList fields = {e.Z3D_BTL.leftJustified(15, u' '),
                                    number(e.Z3D_KIPP, 6),
                                    number(e.Z3D_DREH90, 6),
                                    number(e.Z3D_UANSCHL, 10),
                                    number(e.Z3D_E, 6),
                                    number(e.Z3D_ROHR, 7),
                                    number(e.Z3D_BRT, 7),
                                    number(e.Z3D_X, 7),
                                    number(e.Z3D_Y, 7),
                                    number(e.Z3D_Z, 7),
                                    number(e.Z3D_LG, 7),
                                    number(e.No, 3),
                                    e.Typ.leftJustified(15, u' '),
                                    number(e.Qty, 5),
                                    FloatToStrWidth(7, 2, e.Weight),
                                    e.Material.leftJustified(15, u' '),
                                    e.Description.leftJustified(50, u' '),
                                    e.Dimension.leftJustified(40, u' ')};
        return fields.join(u' ');
    };
    for (const T_BTLE_rec &e : Z3DParts.Entries)
        if (e.Z3D_BTL != QLatin1String("000000"))
            lines << row(e);
    // Extras are not matched with the parts list; they print the number, quantity and texts they
    // already carry.
    for (const T_BTLE_rec &e : Z3DExtras.Entries)
        if (e.Z3D_BTL != QLatin1String("000000"))
            lines << row(e);
    lines << QStringLiteral(" ") << QStringLiteral("$*         partslist end") << QStringLiteral(" ");
}

} // namespace

T_BTLE_rec FreeZ3DEntry()
{
    T_BTLE_rec entry;
    // This marker, not Count, tells AddPartsTable which entries are free.
    entry.Z3D_BTL = QStringLiteral("000000");
    return entry;
}

// Not only output: it also fills Z3DPartsList and frees both part tables, so it has to run before
// the placement and AddPartsTable.
void WriteZ3DHeader(QStringList &Lines, const QString &FileName)
{
    const TKFields &k = KFields;
    Lines << QStringLiteral("$*     000 Start INFO-Z3D-data");
    Lines << QStringLiteral("$*     001 File                      : /") + FileName;
    Lines << QStringLiteral("$*     002 ZAPRA-Drawing-No.         : /") + FormatDrawingNumber(k.K_NR, k.K_LFD_NR) +
                 QLatin1Char(' ') + TrailingTrimmed(Chars(k.K_NR_ANL));
    Lines << QStringLiteral("$*     003 Hanger mark No            : /") + TrailingTrimmed(Chars(k.K_POS_NR));
    Lines << QStringLiteral("$*     004 Customer-Drawing-No.      : /") + TrailingTrimmed(Chars(k.K_KDN_ZNR));
    Lines << QStringLiteral("$*     005 Calculation point         : /") + TrailingTrimmed(Chars(k.K_CALC_NR));

    // Design data, always with "." whatever the program's separator.
    const auto line = [&](const char *label, const QString &value) {
        // The labels are decoded as UTF-8 because the temperature label holds a degree sign, which
        // Latin-1 decoding would split into two characters.
        Lines << QString::fromUtf8(label) + value;
    };
    // K_S_Y_KZ decides how shared fields are read. K_WEG_X and K_WEG_Y are travels along X and Y
    // here but positive and negative movement in the other branch, and K_BLOCKIER is the preset
    // position here but the piston position there.
    if (k.K_S_Y_KZ) {
        line(k.K_KALWAR_KZ ? "$*     090 Input F(C) [kN]           :  " : "$*     090 Input F(H) [kN]           :  ",
             Designed(k.K_LAST, 7, 1));
        line("$*     091 Hot load [kN]             :  ", Designed(k.K_LAST_WARM_RES, 7, 1));
        line("$*     092 Cold load [kN]            :  ", Designed(k.K_LAST_KALT_RES, 7, 1));
        line("$*     093 Preset load [kN]          :  ", Designed(k.K_LAST_BLOK, 7, 1));
        line("$*     094 Hydro test load [kN]      :  ", Designed(k.K_HYDRO_LAST, 7, 1));
        line("$*     107 Springrate [N/mm]         :  ", Designed(k.K_FDR_RATE, 7, 1));
        line("$*     108 Travel-X-Direction [mm]   :  ", Designed(k.K_WEG_X, 7, 1));
        line("$*     109 Travel-Y-Direction [mm]   :  ", Designed(k.K_WEG_Y, 7, 1));
        line("$*     110 Travel-Z-Direction [mm]   :  ", Designed(k.K_WEG_Z, 7, 1));
        line("$*     111 Preset position [mm]      :  ", QString::number(k.K_BLOCKIER));
        line("$*     112 Pipe diameter [mm]        :  ", Designed(k.K_RDM, 6, 2));
        line("$*     113 Insulation [mm]           :  ", Designed(k.K_DAEMMST, 6, 0));
        line("$*     114 Temperature [°C]          :  ", Designed(k.K_TEM, 6, 0));
        line("$*     115 Total travel [mm]         :  ", Designed(k.K_WEG_EFF, 6, 2));
        line("$*     116 Force deviation [%]       :  ", QString::number(k.K_FDIFF_EFF));
        line("$*     117 F Preset [kN]             :  ", Designed(k.K_LAST_BLOK, 7, 1));
    } else {
        line("$*     205 Load (H/Normal) [kN]      :  ", Designed(k.K_LAST, 6, 2));
        line("$*     206 Load (H/Emergency) [kN]   :  ", Designed(k.K_LAST_DYN_2, 6, 2));
        line("$*     207 Load (H/Faulted) [kN]     :  ", Designed(k.K_LAST_DYN_3, 6, 2));
        line("$*     208 Positive movement [mm]    :  ", Designed(k.K_WEG_X, 6, 2));
        line("$*     209 Negative movement [mm]    :  ", Designed(k.K_WEG_Y, 6, 2));
        line("$*     212 Pipe diameter [mm]        :  ", Designed(k.K_RDM, 6, 2));
        line("$*     213 Insulation [mm]           :  ", Designed(k.K_DAEMMST, 6, 0));
        line("$*     214 Temperature [°C]          :  ", Designed(k.K_TEM, 6, 0));
        line("$*     215 Travel working range [mm] :  ", QString::number(k.K_ARBWEG));
        line("$*     216 Piston position [mm]      :  ", QString::number(k.K_BLOCKIER));
    }
    Lines << QStringLiteral("$*");

    // All 30 entries are reset, since AddPartsTable searches the whole table and would otherwise
    // match lines left from a longer earlier list.
    for (T_Z3D_PLrec &pl : Z3DPartsList.Entries)
        pl = T_Z3D_PLrec{};
    Z3DPartsList.Count = 0;
    Lines << QStringLiteral("$*     400 ") + LoadLanguageString(SZ3dPartsListHeading);
    Lines << QStringLiteral("$*     401                                      [kg]");
    for (int i = 1; i <= PartList.Count; ++i) {
        const QString dimension = PrintSettings.DRCK_GEW_KZ ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i];
        const std::optional<QString> material = MaterialOf(PartList.KB_WST[i]);
        // A 31st position raises std::out_of_range here, and the whole file fails rather than
        // losing a part.
        T_Z3D_PLrec &pl = Z3DPartsList[i];
        pl.No = PartList.KB_POS[i];
        // Typ is the key AddPartsTable compares with Z3D_BTL; typ_Zus is only the printed text.
        pl.Typ = PartList.KB_BTL[i];
        pl.typ_Zus = PartList.KB_BTL_ZUS[i];
        pl.Dimension = dimension;
        pl.Description = BtlKbezIdToName(PartList.KB_KBEZ[i]);
        // Four pieces of 2.5 kg give Qty 4 and Weight 10 for an order number starting with 63, but
        // Qty 1 and Weight 2.5 for others. The 410 row below shows count 4 and weight 10 in both
        // cases.
        if (PartList.KB_BTL[i].startsWith(QLatin1String("63"))) {
            pl.Qty = PartList.KB_ANZ[i];
            pl.Weight = PartList.KB_ANZ[i] * PartList.KB_GEW[i];
        } else {
            pl.Qty = 1;
            pl.Weight = PartList.KB_GEW[i];
        }
        pl.Material = material.value_or(QString());
        Z3DPartsList.Count = i;

        const QString weight = FloatToStrWidth(5, 2, PartList.KB_ANZ[i] * PartList.KB_GEW[i]);
        // rightJustified pads but does not cut, so a wider text would shift the material column.
        // 12345.67 just fits with eight characters; one more digit raises.
        if (weight.size() > 8)
            throw std::out_of_range("Range check error: the weight " + weight.toStdString() + " of position " +
                                    std::to_string(PartList.KB_POS[i]) + " is wider than 8 characters");
        // Behind the prefix each row is 79 characters: columns of 2, 13, 20, 20, 2, 8 and 8 and
        // six bars. A missing material is filled with blanks to keep that width.
        Lines << QStringLiteral("$*     410 ") + TwoDigits(PartList.KB_POS[i]) + QLatin1Char('|') +
                     Column(PartList.KB_BTL_ZUS[i], 13) + QLatin1Char('|') +
                     Column(BtlKbezIdToName(PartList.KB_KBEZ[i].trimmed()), 20) + QLatin1Char('|') +
                     Column(dimension, 20) + QLatin1Char('|') + TwoDigits(PartList.KB_ANZ[i]) + QLatin1Char('|') +
                     weight.rightJustified(8, u' ') + QLatin1Char('|') +
                     (material ? Column(*material, 8) : QString(8, u' '));
    }
    Lines << QStringLiteral("$*");
    Lines << QStringLiteral("$*     997 ZAPRA Version: ") + Chars(k.K_VER);
    Lines << QStringLiteral("$*     998 Z3D Version: 10.0.3 2016/06/23");
    Lines << QStringLiteral("$*     999 End INFO-Z3D-Data");
    Lines << QStringLiteral("$*     Catalogue: Metric-Standard(1) Metric-Nuclear(2) US-Standard(3) US-Nuclear(4)");
    // The number follows the legend above: 1 for metric or 3 for US, plus 1 for nuclear, so a US
    // nuclear support gives 3 + 1 = 4.
    Lines << QStringLiteral("$*     Catalogue#:") + QString::number((k.K_KATA_KZ ? 3 : 1) + (k.K_KERNTECH ? 1 : 0));
    Lines << QStringLiteral("$*");

    for (T_BTLE_rec &e : Z3DParts.Entries)
        e = FreeZ3DEntry();
    for (T_BTLE_rec &e : Z3DExtras.Entries)
        e = FreeZ3DEntry();
    Z3DParts.Count = 0;
    Z3DExtras.Count = 0;
}

// Fills Z3DGlobalInfo afresh and prints from it, so later steps can read the same values the block
// shows.
void WriteZ3DGlobalInfo(QStringList &Lines)
{
    const TKFields &k = KFields;
    TZ3DGlobalInfo &g = Z3DGlobalInfo;
    g = TZ3DGlobalInfo{};
    // Only letter R in fourth place makes the height negative; the first letter then picks the
    // source, K_HOEHE_GES for C or D and K_GES_E_MASS otherwise.
    if (ConfigurationLetter(4) != u'R')
        g.Height = k.K_HOEHE_GES;
    else if (ConfigurationLetter(1) == u'C' || ConfigurationLetter(1) == u'D')
        g.Height = -k.K_HOEHE_GES;
    else
        g.Height = -k.K_GES_E_MASS;
    g.WidthEG = static_cast<long long>(std::trunc(k.K_BREITE));
    g.WidthDB = static_cast<long long>(std::trunc(k.K_BREITE_2));
    // The test sees the truncated width, so a K_BREITE_2 of 0.6 also counts as zero and takes over
    // WidthEG. With both at zero, zero stays.
    if (g.WidthDB == 0 && g.WidthEG != 0)
        g.WidthDB = g.WidthEG.Value();
    // Coordinates held in inches become millimetres, 10 giving 254; the angles are not scaled.
    const double unit = k.K_EINH_KZ ? 25.4 : 1.0;
    g.X = k.K_KOOR_X * unit;
    g.Y = k.K_KOOR_Y * unit;
    g.Z = k.K_KOOR_Z * unit;
    g.AngleX = k.K_DREH_X;
    g.AngleY = k.K_DREH_Y;
    g.AngleZ = k.K_DREH_Z;

    Lines << QStringLiteral(" ") << QStringLiteral("$*         global info start") << QStringLiteral(" ");
    Lines << QStringLiteral("Height B-EG B-DB X-Coordinate    Angle   Y-Coordinate    Angle   Z-Coordinate    Angle  "
                            " Hanger-mark");
    // The widths 6, 4, 4, 12, 8, 14, 8, 14, 8 set the numbers flush right under their headings. A
    // longer number is not cut and moves the rest of the row.
    Lines << QString::number(g.Height).rightJustified(6, u' ') + QLatin1Char(' ') +
                 QString::number(g.WidthEG).rightJustified(4, u' ') + QLatin1Char(' ') +
                 QString::number(g.WidthDB).rightJustified(4, u' ') + QLatin1Char(' ') + PointNumber(g.X, 12, 2) +
                 QLatin1Char(' ') + PointNumber(g.AngleX, 8, 2) + QLatin1Char(' ') + PointNumber(g.Y, 14, 2) +
                 QLatin1Char(' ') + PointNumber(g.AngleY, 8, 2) + QLatin1Char(' ') + PointNumber(g.Z, 14, 2) +
                 QLatin1Char(' ') + PointNumber(g.AngleZ, 8, 2) + QStringLiteral("   ") +
                 Chars(k.K_POS_NR).trimmed();
    Lines << QStringLiteral(" ") << QStringLiteral("$*         global info end");
}

QStringList SupportModelFileLines(const QString &FileName, bool ForPelForge)
{
    try {
        // Lives only inside the try block, so the caller's message setting is already back when
        // the handler below builds its error.
        TQuietMessages quiet;
        ClearRowBuffers();
        QStringList lines;
        WriteZ3DHeader(lines, FileName);
        WriteZ3DGlobalInfo(lines);
        // ForPelForge acts only through the placement; header and global info are the same for
        // both values.
        TZ3dPlacement placement(ForPelForge);
        placement.Place();
        AddPartsTable(lines, placement);
        return lines;
    } catch (const std::exception &e) {
        throw EZ3dFileError(QStringLiteral("Z3D file of drawing %1 not written: %2")
                                .arg(FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR), QString::fromUtf8(e.what()))
                                .toStdString());
    }
}

void WriteSupportModelFile(const QString &FileName, bool ForPelForge, bool Ansi)
{
    // Stands outside the try block because its failures already carry the drawing number; inside,
    // the text would be wrapped twice. A failure here also comes before the target file is
    // touched.
    const QStringList lines = SupportModelFileLines(FileName, ForPelForge);
    try {
        zapra::SaveTextFileLines(FileName, lines,
                                 Ansi ? zapra::TTextEncoding::Windows1252 : zapra::TTextEncoding::Utf8);
    } catch (const std::exception &e) {
        throw EZ3dFileError(QStringLiteral("Z3D file of drawing %1 not written: %2")
                                .arg(FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR), QString::fromUtf8(e.what()))
                                .toStdString());
    }
}

void InstallSupportModelFileWriter()
{
    // Replaces any writer set before; the export then reaches this code only through the pointer,
    // so this has to run before the first export.
    ExportWriters().WriteSupportModelFile = &WriteSupportModelFile;
}
