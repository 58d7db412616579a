/*
 * Turns the support held in the global KFields record into the lines of a ZOF macro and saves them
 * as a text file. PlantMacroFileLines resets the shared writer state, checks the hanger mark,
 * loads the parts list and then lets the header, the restraint, the hanger with its clamp and the
 * closing append to one list in that order. The small helpers at the top turn numbers, lengths,
 * loads and texts into columns. Input, state and warnings are all global, so only one file can be
 * built at a time. Failures leave as EZofFileError with the drawing number, and nothing is saved
 * unless the whole list was built.
 */
#include "export/zof/ZofMacroFile.h"

#include "common/MultiLang.h"
#include "common/NumberText.h"
#include "common/TextFiles.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGRSRL.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/CurrentPart.h"
#include "export/ExportWriters.h"
#include "export/RowBuffers.h"
#include "export/zof/ZofHanger.h"
#include "platform/db/Dataset.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

// The header's words, in the print language.
constexpr TResStringRec SZofBegin{63981, "Begin ZAPRA-Data"};
constexpr TResStringRec SZofFile{63982, "File"};
constexpr TResStringRec SZofDrawingNo{63983, "ZAPRA Dwg No."};
constexpr TResStringRec SZofHangerMark{63984, "Hanger mark no."};
constexpr TResStringRec SZofCustomerDrawing{63985, "Customer dwg No."};
constexpr TResStringRec SZofCalculationPoint{63986, "Calculation point"};
constexpr TResStringRec SZofInputFC{63987, "Input F(C)"};
constexpr TResStringRec SZofInputFH{63988, "Input F(H)"};
constexpr TResStringRec SZofHotLoad{63989, "Hot load"};
constexpr TResStringRec SZofColdLoad{63990, "Cold load"};
constexpr TResStringRec SZofPresetLoad{63991, "Preset load"};
constexpr TResStringRec SZofHydroTestLoad{63992, "Hydro test load"};
constexpr TResStringRec SZofSpringRate{63993, "Spring rate"};
constexpr TResStringRec SZofForceDeviation{63994, "Force deviation"};
constexpr TResStringRec SZofTravel{63995, "Travel"};
constexpr TResStringRec SZofXDirection{63996, "X - Direction"};
constexpr TResStringRec SZofYDirection{63997, "Y - Direction"};
constexpr TResStringRec SZofZDirection{63998, "Z - Direction"};
constexpr TResStringRec SZofOffset{63999, "Offset"};
constexpr TResStringRec SZofPipeDiameter{64000, "Pipe diameter"};
constexpr TResStringRec SZofInsulation{64001, "Insulation"};
constexpr TResStringRec SZofTemperature{64002, "Temperature"};
constexpr TResStringRec SZofPresetPosition{64003, "Preset position"};
constexpr TResStringRec SZofLoadNormal{64004, "Load (H/Normal)"};
constexpr TResStringRec SZofLoadEmergency{64005, "Load (H/Emergency)"};
constexpr TResStringRec SZofLoadFaulted{64006, "Load (H/Faulted)"};
constexpr TResStringRec SZofPositiveMovement{64007, "Positive movement"};
constexpr TResStringRec SZofNegativeMovement{64008, "Negative movement"};
constexpr TResStringRec SZofWorkingRange{64009, "Travel working range"};
constexpr TResStringRec SZofPistonPosition{64010, "Piston position"};
constexpr TResStringRec SZofNo{64011, "No"};
constexpr TResStringRec SZofType{64012, "Type"};
constexpr TResStringRec SZofDescription{64013, "Description"};
constexpr TResStringRec SZofQty{64014, "Qty"};
constexpr TResStringRec SZofWeight{64015, "Weight"};
constexpr TResStringRec SZofMaterial{64016, "Material"};
constexpr TResStringRec SZofVersion{64017, "Version"};
constexpr TResStringRec SZofEnd{64018, "End ZAPRA-Data"};

QString Word(const TResStringRec &rec)
{
    return LoadLanguageString(rec);
}

/// A text of the support as one line: CR, LF, TAB and NUL become blanks, so
/// no text starts a line of its own in the macro.
QString OneLine(QString text)
{
    // Characters are swapped one for one, so the length stays the same and CR LF becomes two
    // blanks.
    for (QChar &c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == u'\0')
            c = u' ';
    return text;
}

// Drops the padding at the end of a fixed-width field. Leading blanks stay; a NUL inside the text
// becomes a blank through OneLine.
template <std::size_t N>
QString Trimmed(const TFixedChars<N> &field)
{
    // The length is given explicitly, so reading does not stop at the first NUL and all N units
    // are looked at.
    QString text = QString::fromUtf16(field.data(), static_cast<qsizetype>(N));
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\0'))
        --end;
    text.truncate(end);
    return OneLine(text);
}

// Here p is handed on as a precision, not as a column width like w in W.
QString F(double x, int p, int d)
{
    return zapra::FixedPrecisionText(x, p, d);
}

/// "%*.*f" with ".".
QString W(double x, int w, int d)
{
    // The width is a minimum: a longer number is kept whole, not cut. W(2.5, 5, 2) gives " 2.50",
    // while W(12345.678, 6, 2) gives "12345.68" with 8 characters.
    return zapra::FixedPointText(x, d).rightJustified(w, u' ');
}

QString I(int n, int w)
{
    return QString::number(n).rightJustified(w, u' ');
}

// A load given in kN, written in the print unit: B divides by 9.81 for kilograms, C goes on to
// pounds, and any other letter stays in kN with two decimals. 10 kN becomes 1019 for B, 2247 for C
// and 10.00 otherwise, padded to the width.
QString L(double kN)
{
    switch (LoadPrintUnit().unicode()) {
    case u'B': return W(kN * 1000 / 9.81, 7, 0);
    case u'C': return W(kN * 1000 / 9.81 * 2.20462, 7, 0);
    default: return W(kN, 6, 2);
    }
}

/// A length in mm, in inches for the imperial unit, else by `metric`.
QString Length(double mm, const QString &metric)
{
    // The caller has already formatted the metric text, so each call can choose its own width and
    // decimals; only the inch form is fixed here. 25.4 mm is written as 1.00 in inches, padded to
    // 6 characters.
    return LoadPrintUnit() == u'C' ? W(mm / 25.4, 6, 2) : metric;
}

/// The offset of a direction: 0 when built in place, else against the
/// travel; half the travel back when the direction's counter is 1.
double Offset(double travel, int counter)
{
    double offset = KFields.K_EINBAU_KZ ? 0.0 : -travel;
    // The counter wins over the built-in-place flag. For a travel of 20 the result is -10 with
    // counter 1, whatever the flag says; with another counter it is 0 when the flag is set and -20
    // when it is not.
    if (counter == 1)
        offset = travel * -0.5;
    return offset;
}

// Keeps the last two digits without the sign, so the column is two wide for any number: 7 gives
// "07" and 105 gives "05".
QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(std::abs(value) % 100, 2, 10, QLatin1Char('0'));
}

// Pads or cuts to exactly the given width, so a long name cannot push the columns behind it to the
// right.
QString Column(const QString &text, int width)
{
    return OneLine(text).leftJustified(width, u' ', true);
}

// Looks up the short name of a material in the WST table. Without the data module or a matching
// row it returns 8 blanks, so the column keeps its width.
QString MaterialColumn(int materialNumber)
{
    if (DM_ZAPRA_SYSDB == nullptr)
        return QString(8, u' ');
    zapra::db::Dataset &wst = DM_ZAPRA_SYSDB->WST;
    // The table is opened on first use and left open for the parts that follow.
    if (!wst.isActive())
        wst.open();
    if (!wst.locate({QStringLiteral("W_NR")}, {materialNumber}))
        return QString(8, u' ');
    return Column(wst.value(QStringLiteral("W_BZ")).toString(), 8);
}

// Writes the block of "--" lines: identification, the calculation values, one row per part and the
// version lines. K_S_Y_KZ decides which set of values appears, and PartList must be loaded before
// the call.
void AddHeader(QStringList &lines, const QString &FileName)
{
    const TKFields &k = KFields;
    lines << QStringLiteral("--     000 ") + Word(SZofBegin);
    lines << QStringLiteral("--     001 ") + Word(SZofFile) + QStringLiteral(" : /") + FileName;
    lines << QStringLiteral("--     002 ZAPRA-") + Word(SZofDrawingNo) + QStringLiteral(" : /") +
                 FormatDrawingNumber(k.K_NR, k.K_LFD_NR) + QLatin1Char(' ') + Trimmed(k.K_NR_ANL);
    lines << QStringLiteral("--     003 ") + Word(SZofHangerMark) + QStringLiteral(" : /") + Trimmed(k.K_POS_NR);
    lines << QStringLiteral("--     004 ") + Word(SZofCustomerDrawing) + QStringLiteral(" : /") + Trimmed(k.K_KDN_ZNR);
    lines << QStringLiteral("--     005 ") + Word(SZofCalculationPoint) + QStringLiteral(" : /") + Trimmed(k.K_CALC_NR);
    // The unit is read as UTF-8 because of the degree sign. Words, unit and value are joined on
    // after arg(), so a % in them, as in " [%]= ", cannot be taken for a placeholder.
    const auto line = [&](const char *number, const QString &words, const char *unit, const QString &value) {
        lines << QStringLiteral("--     %1 ").arg(QLatin1String(number)) + words + QString::fromUtf8(unit) + value;
    };
    if (k.K_S_Y_KZ) {
        // K_KALWAR_KZ changes only the label here; the value is K_LAST in both cases.
        line("090", Word(k.K_KALWAR_KZ ? SZofInputFC : SZofInputFH), " [kN]= ", F(k.K_LAST, 7, 2));
        line("091", Word(SZofHotLoad), " [kN]= ", F(k.K_LAST_WARM_RES, 7, 2));
        line("092", Word(SZofColdLoad), " [kN]= ", F(k.K_LAST_KALT_RES, 7, 2));
        line("093", Word(SZofPresetLoad), " [kN]= ", F(k.K_LAST_BLOK, 7, 2));
        line("094", Word(SZofHydroTestLoad), " [kN]= ", F(k.K_HYDRO_LAST, 7, 2));
        line("107", Word(SZofSpringRate), " [N/mm]= ", F(k.K_FDR_RATE, 7, 1));
        line("108", Word(SZofForceDeviation), " [%]= ", QString::number(k.K_FDIFF_EFF));
        const QString travel = Word(SZofTravel) + QStringLiteral(" - ");
        line("110", travel + Word(SZofXDirection), " [mm]= ", F(k.K_WEG_X, 7, 1));
        line("111", travel + Word(SZofYDirection), " [mm]= ", F(k.K_WEG_Y, 7, 1));
        line("112", travel + Word(SZofZDirection), " [mm]= ", F(k.K_WEG_Z, 7, 1));
        const QString offset = Word(SZofOffset) + QStringLiteral(" - ");
        line("113", offset + Word(SZofXDirection), " [mm]= ", F(Offset(k.K_WEG_X, k.K_WKL_ZHL_X), 7, 1));
        line("114", offset + Word(SZofYDirection), " [mm]= ", F(Offset(k.K_WEG_Y, k.K_WKL_ZHL_Y), 7, 1));
        line("120", Word(SZofPipeDiameter), " [mm]= ", F(k.K_RDM, 6, 1));
        line("121", Word(SZofInsulation), " [mm]= ", F(k.K_DAEMMST, 6, 0));
        line("122", Word(SZofTemperature), " [°C]= ", F(k.K_TEM, 4, 0));
        line("123", Word(SZofForceDeviation), " [%]= ", QString::number(k.K_FDIFF_EFF));
        line("124", Word(SZofPresetPosition), " [mm]= ", QString::number(k.K_BLOCKIER));
        // CalcAlpha and CalcDeltaSlca are not computed here; the line prints whatever these
        // globals hold at the time of the call.
        lines << QStringLiteral("--     301 Alpha = ") + F(CalcAlpha, 7, 2) + QStringLiteral(" Delta l SLCA = ") +
                     F(CalcDeltaSlca, 7, 2) + QStringLiteral(" Delta l SCLP = ") + F(std::abs(k.K_WKL_VOR), 7, 2);
    } else {
        line("205", Word(SZofLoadNormal), " [kN]= ", F(k.K_LAST, 7, 2));
        line("206", Word(SZofLoadEmergency), " [kN]= ", F(k.K_LAST_DYN_2, 7, 2));
        line("207", Word(SZofLoadFaulted), " [kN]= ", F(k.K_LAST_DYN_3, 7, 2));
        // In this branch K_WEG_X and K_WEG_Y hold the positive and negative movement, not two
        // directions of travel as in the branch above.
        line("208", Word(SZofPositiveMovement), " [mm]= ", F(k.K_WEG_X, 6, 0));
        line("209", Word(SZofNegativeMovement), " [mm]= ", F(k.K_WEG_Y, 6, 0));
        line("220", Word(SZofPipeDiameter), " [mm]= ", F(k.K_RDM, 6, 1));
        line("221", Word(SZofInsulation), " [mm]= ", F(k.K_DAEMMST, 6, 0));
        line("222", Word(SZofTemperature), " [°C]= ", F(k.K_TEM, 4, 0));
        line("223", Word(SZofWorkingRange), " [mm]= ", QString::number(k.K_ARBWEG));
        line("224", Word(SZofPistonPosition), " [mm]= ", QString::number(k.K_BLOCKIER));
    }

    lines << QStringLiteral("--     400 ") + Word(SZofNo) + QLatin1Char(' ') + Word(SZofType) + QStringLiteral("    ") +
                 Word(SZofDescription) + QStringLiteral("      ") + Word(SZofQty) + QStringLiteral("    ") +
                 Word(SZofWeight) + QStringLiteral("  ") + Word(SZofMaterial);
    lines << QStringLiteral("--     401                                      [kg]");
    // The list is counted from 1, and no more than 24 parts get a row; later ones are left out of
    // the header without a note.
    for (int i = 1; i <= std::min<int>(PartList.Count, 24); ++i) {
        const QString weight = W(PartList.KB_ANZ[i] * PartList.KB_GEW[i], 5, 2);
        // W does not cut, so an oversized weight would shift the material column. 99999.99 just
        // fits in 8 characters; 100000.00 has 9 and stops the whole file.
        if (weight.size() > 8)
            throw std::out_of_range("Range check error: the weight " + weight.toStdString() + " of position " +
                                    std::to_string(PartList.KB_POS[i]) + " is wider than 8 characters");
        // The weight is that of the whole quantity: position 3 with 2 pieces of 1.25 kg shows 03,
        // 02 and 2.50, the last padded to 8 characters.
        lines << QStringLiteral("--     410 ") + TwoDigits(PartList.KB_POS[i]) + QLatin1Char(' ') +
                     Column(PartList.KB_BTL_ZUS[i], 14) + QLatin1Char(' ') +
                     Column(BtlKbezIdToName(PartList.KB_KBEZ[i]), 20) + QLatin1Char(' ') +
                     TwoDigits(PartList.KB_ANZ[i]) + QLatin1Char(' ') + weight.rightJustified(8, u' ') +
                     QLatin1Char(' ') + MaterialColumn(PartList.KB_WST[i]);
    }
    lines << QStringLiteral("--     997 ZAPRA ") + Word(SZofVersion) + QStringLiteral(": ") +
                 OneLine(QString::fromUtf16(k.K_VER.data(), static_cast<qsizetype>(k.K_VER.size())));
    lines << QStringLiteral("--     998 (PDMS) ") + Word(SZofVersion) + QStringLiteral(": 10.0.0  -  2016/06/15");
    lines << QStringLiteral("--     999 ") + Word(SZofEnd);
    lines << QStringLiteral("--") << QStringLiteral("FOR") << QStringLiteral(" ");
}

/// The weld value as a decimal number with "."; empty or blank is "0";
/// anything else is written as "0" and noted.
QString WeldValue()
{
    QString text = KFields.K_NAHT;
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    // A decimal comma is accepted, so "3,5" is written as "3.5".
    text.replace(u',', u'.');
    text = text.trimmed();
    bool ok = false;
    text.toDouble(&ok);
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (ok && decimal.match(text).hasMatch())
        return text;
    // The note quotes the field as it was entered, before the comma was replaced, so the user can
    // recognise it.
    ZofWarnings << QStringLiteral("Drawing %1: the weld value \"%2\" is no number; the macro file has 0.")
                       .arg(FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR), OneLine(KFields.K_NAHT));
    return QStringLiteral("0");
}

// Creates the restraint element, named by the mark plus "/RE", and sets its attributes. Later
// elements are built on this one, so it has to come before the hanger.
void AddRestraint(QStringList &lines, const QString &mark)
{
    const TKFields &k = KFields;
    lines << QStringLiteral("NEW RESTR /") + mark + QStringLiteral("/RE")
          << QStringLiteral("  HSPE SPEC /") + ZofState.ZofSpecName << QStringLiteral(" ");
    lines << (k.K_KATA_KZ ? QStringLiteral("  Function 'UNC'") : QStringLiteral("  Function 'EUR'"))
          << QStringLiteral(" ");
    // The first match counts: with both K_HD_KZ and K_KERNTECH set, the purpose is H.
    lines << (k.K_HD_KZ     ? QStringLiteral("  Purpose    H")
              : k.K_KERNTECH ? QStringLiteral("  Purpose    K")
                             : QStringLiteral("  Purpose    N"))
          << QStringLiteral(" ");
    // K_LAST goes either to the third place of USTFORCES or to the first of USTDYNLOADS; the other
    // attribute is written as zeros, so both are set in either case.
    if (k.K_S_Y_KZ) {
        lines << QStringLiteral("  :USTDYNLOADS 0 0 0") << QStringLiteral("  :USTFORCES 0 0 ") + L(k.K_LAST);
    } else {
        lines << QStringLiteral("  :USTDYNLOADS ") + L(k.K_LAST) + QLatin1Char(' ') + L(k.K_LAST_DYN_2) +
                     QLatin1Char(' ') + L(k.K_LAST_DYN_3)
              << QStringLiteral("  :USTFORCES 0 0 0");
    }
    lines << QStringLiteral("  :USTTESTLOAD ") + L(k.K_HYDRO_LAST);
    // The attribute takes five values: three travels by direction, then the positive and negative
    // movement. Each branch fills its own places and writes 0 in the others.
    if (k.K_S_Y_KZ) {
        lines << QStringLiteral("  :USTMOVEMENT ") + Length(k.K_WEG_X, W(k.K_WEG_X, 6, 0)) + QLatin1Char(' ') +
                     Length(k.K_WEG_Y, W(k.K_WEG_Y, 6, 0)) + QLatin1Char(' ') +
                     Length(k.K_WEG_Z, W(k.K_WEG_Z, 6, 0)) + QStringLiteral(" 0 0")
              << QStringLiteral("--:USTMOVEMENT   [horz]  [late]  [vert]");
    } else {
        lines << QStringLiteral("  :USTMOVEMENT  0 0 0 ") + F(k.K_WEG_X, 7, 0) + QLatin1Char(' ') + F(k.K_WEG_Y, 7, 0);
    }
    // A D as fifth letter of the configuration adds a second steel elevation to the line.
    const bool twoLegs = ConfigurationLetter(5) == u'D';
    // The imperial elevations come from their own text fields and are not converted from the
    // metric numbers.
    if (LoadPrintUnit() == u'C')
        lines << QStringLiteral("  :USTSTEELELEV ") + OneLine(k.K_HI_Q_F_1) +
                     (twoLegs ? QLatin1Char(' ') + OneLine(k.K_HI_Q_F_2) : QString());
    else
        lines << QStringLiteral("  :USTSTEELELEV ") + F(k.K_HM_Q_1, 7, 0) +
                     (twoLegs ? QLatin1Char(' ') + F(k.K_HM_Q_2, 7, 0) : QString());
    lines << QStringLiteral("  :USTDISTROD ") + Length(k.K_BREITE, W(k.K_BREITE, 6, 0));
    lines << QStringLiteral("  :USTMAXTRAVEL ") + Length(k.K_ARBWEG, I(k.K_ARBWEG, 6));
    lines << QStringLiteral("  :USTSTATLOAD ") + L(k.K_LAST_BLOK);
    lines << QStringLiteral("  :USTBLOCKPOS ") + Length(k.K_BLOCKIER, I(k.K_BLOCKIER, 6));
    // The Y offset is written first, then X. The empty handle block lets the macro carry on if
    // setting the attribute fails.
    lines << QStringLiteral("  :USTHNGOFFSET ") + W(Offset(k.K_WEG_Y, k.K_WKL_ZHL_Y), 5, 0) + QLatin1Char(' ') +
                 W(Offset(k.K_WEG_X, k.K_WKL_ZHL_X), 5, 0)
          << QStringLiteral("   handle any") << QStringLiteral("   endhandle");
    lines << QStringLiteral("  :USTWELDVALUE ") + WeldValue();
    lines << QStringLiteral("  :USTSRATE ") + F(k.K_FDR_RATE, 5, 2);
    // Unlike the header, K_KALWAR_KZ changes the value here: K_LAST_AUSG when set, K_LAST
    // otherwise.
    lines << QStringLiteral("  :USTOPLOAD ") + F(k.K_KALWAR_KZ ? k.K_LAST_AUSG : k.K_LAST, 7, 2)
          << QStringLiteral("   handle any") << QStringLiteral("   endhandle");
    lines << QStringLiteral("  :USTLOADDEV ") + QString::number(k.K_FDIFF_EFF) << QStringLiteral("   handle any")
          << QStringLiteral("   endhandle");
}

// Ends the macro in one of three ways. A single hanger (third letter H) gets END before REST and
// then the rotation call; coupled clamps get no END, and their second hanger follows REST; other
// configurations get neither. RSL_KOP_KZ is cleared at the start of each file, so this must run
// after the hanger and clamp are written.
void AddClosing(QStringList &lines, const QString &mark)
{
    const bool hanger = ConfigurationLetter(3) == u'H';
    lines << QStringLiteral(" ") << QStringLiteral("    OWN") << QStringLiteral("    CONN PT TO LAST MEM")
          << QStringLiteral(" ") << QStringLiteral(" ");
    if (hanger && !T_RSL_Rec.RSL_KOP_KZ)
        lines << QStringLiteral("    END");
    lines << QStringLiteral(" ") << QStringLiteral("    REST") << QStringLiteral(" ");
    if (hanger && T_RSL_Rec.RSL_KOP_KZ)
        WriteZofSecondHangerSection(lines, mark); // ends with the rotation call
    else if (hanger)
        lines << QStringLiteral(" ") << QStringLiteral("  !!tvkRotateRestraint()") << QStringLiteral(" ")
              << QStringLiteral("  handle ANY") << QStringLiteral("     $P Rotation function not available!")
              << QStringLiteral("  endhandle");
    lines << QStringLiteral(" ") << QStringLiteral("  !!jsTravikNuts.initialize()")
          << QStringLiteral("  !!jsTravikNuts.setNuts(!!CE)") << QStringLiteral(" ")
          << QStringLiteral("  !!TVKNUT = TRUE") << QStringLiteral(" ") << QStringLiteral("$.");
}

// Puts the drawing number in front of a reason given as UTF-8, so that each error text tells which
// support failed.
QString Failure(const char *what)
{
    return QStringLiteral("ZOF file of drawing %1 not written: %2")
        .arg(FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR), QString::fromUtf8(what));
}

} // namespace

// The letter that L and Length go by; an unset or blank setting counts as A, which leads to kN and
// mm.
QChar LoadPrintUnit()
{
    const char16_t unit = PrintSettings.DRCK_EH_KZ;
    return unit == 0 || unit == u' ' ? QChar(u'A') : QChar(unit);
}

// Stops the file with the slot being worked on, both in the text and as a value in the exception,
// so CurrentSlot must be up to date when this is called.
void ZofRangeError(const QString &what)
{
    throw EZofRangeError(
        Failure(QStringLiteral("Range check error at slot %1: %2").arg(CurrentSlot).arg(what).toUtf8().constData())
            .toStdString(),
        CurrentSlot);
}

// Clears what the previous support left behind: writer and walk state, warnings, row buffers, the
// coupling flag and the current part. ZofState is replaced first, since a later reset would wipe
// the specification name and slots set after it.
void BeginPlantMacroFile()
{
    ZofState = TZofWriterState{};
    ZofState.ZofSpecName = PdmsCatalogVersion4 ? QStringLiteral("TRAVIK4.0") : QStringLiteral("TRAVIK3.0");
    ZofState.ZofSlots = KFields.K_BTL_8.Values;
    ZofWalk = TZofWalkState{};
    ZofWarnings.clear();
    ClearRowBuffers();
    T_RSL_Rec.RSL_KOP_KZ = false;
    CurrentPartCode.clear();
    CurrentSlot = 0;
}

QStringList PlantMacroFileLines(const QString &FileName)
{
    try {
        BeginPlantMacroFile();
        // The mark names every element of the macro: it must be a plain name.
        const QString mark = RemoveAllBlanks(Trimmed(KFields.K_POS_NR));
        // Tested without blanks, so a field holding nothing but blanks counts as empty.
        if (mark.isEmpty())
            throw std::invalid_argument("ZOF file needs ATTA name (Hanger mark number) !");
        // The field itself is tested, not the mark, because the mark has already lost its inner
        // blanks.
        if (!IsFreeOfSpecialChars(Trimmed(KFields.K_POS_NR)))
            throw std::invalid_argument("No spaces or special characters allowed within ATTA name (Hanger mark number) !");
        // Must come before AddHeader, which prints the part rows from PartList.
        LoadPartList();
        QStringList lines;
        AddHeader(lines, FileName);
        AddRestraint(lines, mark);
        WriteZofHangerAndClamp(lines, mark);
        AddClosing(lines, mark);
        return lines;
    } catch (const EZofFileError &) {
        // Passed on unchanged, since the handler below would put the drawing number in front of it
        // once more.
        throw;
    } catch (const std::exception &e) {
        throw EZofFileError(Failure(e.what()).toStdString());
    }
}

// Builds all lines before touching the disk, so a support that fails its checks leaves an existing
// file as it was. Ansi selects Windows-1252, where the degree sign of the header is one byte; in
// UTF-8 it takes two.
void WritePlantMacroFile(const QString &FileName, int ClampDirection, bool Ansi)
{
    Q_UNUSED(ClampDirection); // the same file for both directions
    const QStringList lines = PlantMacroFileLines(FileName);
    try {
        zapra::SaveTextFileLines(FileName, lines,
                                 Ansi ? zapra::TTextEncoding::Windows1252 : zapra::TTextEncoding::Utf8);
    } catch (const std::exception &e) {
        throw EZofFileError(Failure(e.what()).toStdString());
    }
}

// Hooks this writer into the shared export table. The warnings entry reads ZofWarnings when
// called, so it gives the notes of the latest file and has to be asked before the next one starts.
void InstallPlantMacroFileWriter()
{
    ExportWriters().WritePlantMacroFile = &WritePlantMacroFile;
    ExportWriters().PlantMacroFileWarnings = [] { return ZofWarnings; };
}
