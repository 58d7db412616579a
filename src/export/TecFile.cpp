#include "export/TecFile.h"

#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "common/NumberText.h"
#include "common/TextFiles.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "export/ExportWriters.h"

#include <QDate>

#include <array>
#include <cmath>

namespace {

// Peers read these numbers from the file: the factors stay as they always
// were, also where a more exact value is known.
constexpr double TecGravity = 9.81;
constexpr double TecPoundsPerKg = 2.20462;
// A spring rate of 10 N/mm becomes 57.081 lbs/inch.
constexpr double TecPoundsPerInchPerNPerMm = 5.7081;
constexpr double TecMmPerInch = 25.4;

// Goes from force to mass and then to pounds: 9.81 kN is 1000 kg, which gives 2204.62 lbs.
double PoundsOfKn(double kn) { return kn * 1000 / TecGravity * TecPoundsPerKg; }
double KgOfKn(double kn) { return kn * 1000 / TecGravity; }
double InchOfMm(double mm) { return mm / TecMmPerInch; }

// The comment texts, in the user-interface language.
constexpr TResStringRec STecLine{63910, "Line "};
constexpr TResStringRec STecHangerMark{63911, "Hanger mark number"};
constexpr TResStringRec STecDrawingNumber{63912, "ZAPRA drawing number"};
constexpr TResStringRec STecCustomerDrawing{63913, "Customer drawing number"};
constexpr TResStringRec STecCalcPoint{63914, "Calculation Point number"};
constexpr TResStringRec STecTitleField1{63915, "Additional field in title block 1"};
constexpr TResStringRec STecTitleField2{63916, "Additional field in title block 2"};
constexpr TResStringRec STecOrderNumber{63917, "Order number"};
constexpr TResStringRec STecPlantNumber{63918, "Plant number"};
constexpr TResStringRec STecSystem{63919, "System"};
constexpr TResStringRec STecInfoTitle{63920, "Further info line, title"};
constexpr TResStringRec STecInfoText{63921, "Further info line, text"};
constexpr TResStringRec STecDate{63922, "Date"};
constexpr TResStringRec STecProjectManager{63923, "Project manager"};
constexpr TResStringRec STecCommission{63924, "Customer commision number"};
constexpr TResStringRec STecRevision{63925, "Revision"};
constexpr TResStringRec STecOffer{63926, "TRAVIK - Offer number"};
constexpr TResStringRec STecAxisLeft{63927, "Description of location plan axis left"};
constexpr TResStringRec STecDistanceA{63928, "Distance value a"};
constexpr TResStringRec STecLeftBlank{63929, "Left blank"};
constexpr TResStringRec STecAxisRight{63930, "Description of location plan axis right"};
constexpr TResStringRec STecDistanceB{63931, "Distance value b"};
constexpr TResStringRec STecAxisTop{63932, "Description of location plan axis top"};
constexpr TResStringRec STecDistanceC{63933, "Distance value c"};
constexpr TResStringRec STecAxisBelow{63934, "Description of location plan axis below"};
constexpr TResStringRec STecDistanceD{63935, "Distance value d"};
constexpr TResStringRec STecStaticFlag{63936, "Static flag"};
constexpr TResStringRec STecColdEntry{63937, "Entry as cold load"};
constexpr TResStringRec STecWarmCalculated{63938, "Calculated warm load"};
constexpr TResStringRec STecWarmEntry{63939, "Entry as warm load"};
constexpr TResStringRec STecPresetLoad{63940, "Preset load"};
constexpr TResStringRec STecHydroLoad{63941, "Validated hydro test load"};
constexpr TResStringRec STecHorizontal{63942, "Horizontal movement"};
constexpr TResStringRec STecLateral{63943, "Lateral movement"};
constexpr TResStringRec STecVertical{63944, "Vertical movement"};
constexpr TResStringRec STecRemainingRange{63945, "Remaining working range of constant hanger"};
constexpr TResStringRec STecTemperature{63946, "Temperature"};
constexpr TResStringRec STecPipeDiameter{63947, "Pipe diameter"};
constexpr TResStringRec STecInsulation{63948, "Insulation thickness"};
constexpr TResStringRec STecLoadDeviation{63949, "Actually load deviation of spring hanger in %"};
constexpr TResStringRec STecSpringRate{63950, "Spring rate"};
constexpr TResStringRec STecWorkingRange{63951, "Working range of hanger"};
constexpr TResStringRec STecPresetPosition{63952, "Preset position of hanger"};
constexpr TResStringRec STecTotalMovement{63953, "Total movement"};
constexpr TResStringRec STecWidth{63954, "Width"};
constexpr TResStringRec STecDynamicFlag{63955, "Dynamic flag"};
constexpr TResStringRec STecLoadCaseH{63956, "Load case(H)"};
constexpr TResStringRec STecLoadCaseHZ{63957, "Load case(HZ)"};
constexpr TResStringRec STecLoadCaseHS{63958, "Load case(HS)"};
constexpr TResStringRec STecPistonPlus{63959, "Positive movement of piston rod"};
constexpr TResStringRec STecPistonMinus{63960, "Negative movement of piston rod"};
constexpr TResStringRec STecStroke{63961, "Stroke of Shock Absorber"};
constexpr TResStringRec STecPistonPosition{63962, "Piston rod position of Shock Absorber"};

/// A value of a text field: every line of the file is one value, so a line
/// break (or a tab or NUL) inside a text would shift all later values.
QString TecText(QString text)
{
    for (QChar &c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0))
            c = QLatin1Char(' ');
    return text;
}

template <std::size_t N>
QString TecFixed(const TFixedChars<N> &field)
{
    // Passing N reads the whole field instead of stopping at the first NUL; TecText then turns the
    // NULs into blanks, so the field keeps its width.
    return TecText(QString::fromUtf16(field.data(), qsizetype(N)));
}

// Width comes first, then decimals. Both are ints, so a swapped pair would still compile and
// change the file.
QString F(int width, int decimals, double value)
{
    return FloatToStrWidth(width, decimals, value);
}

QString General(double value)
{
    return zapra::GeneralFloatText(value, ProgramDecimalSeparator());
}

QString TecDateText(TDateTime days)
{
    // Day 0 is 30 December 1899 and the fraction is the time of day, which floor drops: 2.75 gives
    // 1 January 1900.
    return FormatShortDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days))));
}

/// One data line of version 2.0's numbering: its value and comment.
struct TecLine
{
    QString value;
    // Reaches the file only in version 2.0, in the comments section.
    QString comment;
};

QString Comment(const TResStringRec &base, const char *unit = "")
{
    // The unit is decoded as UTF-8 so that the degree sign of the temperature units survives.
    return LoadResString(base) + QString::fromUtf8(unit);
}

/// Lines 1 to 73 of version 2.0 (index = line number; 0 unused). Version
/// 1.0 differs in two dynamic line groups, set when `version2` is false.
std::array<TecLine, 74> DataLines(bool version2)
{
    const TKFields &k = KFields;
    std::array<TecLine, 74> l;
    l[1] = {QStringLiteral("Begin Data Section."), {}};
    l[2] = {TecFixed(k.K_POS_NR), Comment(STecHangerMark)};
    l[3] = {TecText(FormatDrawingNumber(k.K_NR, k.K_LFD_NR)) + QLatin1Char(' ') + TecFixed(k.K_NR_ANL),
            Comment(STecDrawingNumber)};
    l[4] = {TecFixed(k.K_KDN_ZNR), Comment(STecCustomerDrawing)};
    l[5] = {TecFixed(k.K_CALC_NR), Comment(STecCalcPoint)};
    l[6] = {TecText(k.K_SCHRIFT_1), Comment(STecTitleField1)};
    l[7] = {TecText(k.K_SCHRIFT_2), Comment(STecTitleField2)};
    l[8] = {TecText(k.K_BEST), Comment(STecOrderNumber)};
    l[9] = {TecText(k.K_ANL), Comment(STecPlantNumber)};
    l[10] = {TecText(k.K_SYS), Comment(STecSystem)};
    l[11] = {TecText(k.K_FREI_UEBER), Comment(STecInfoTitle)};
    l[12] = {TecText(k.K_FREI_TEXT), Comment(STecInfoText)};
    l[13] = {TecText(TecDateText(k.K_DAT_BEARB)), Comment(STecDate)};
    l[14] = {TecText(k.K_BEARB), Comment(STecProjectManager)};
    l[15] = {TecText(k.K_BEST_KOM_NR), Comment(STecCommission)};
    l[16] = {TecFixed(k.K_KDN_REVIS), Comment(STecRevision)};
    // The middle 8 is fixed text: the numbers 12, 345 and 6 give "12-8-345 6".
    l[17] = {QStringLiteral("%1-8-%2 %3").arg(k.K_KD_KOM_NR_1).arg(k.K_KD_KOM_NR_2).arg(k.K_KD_KOM_NR_3),
             Comment(STecOffer)};
    l[18] = {TecText(k.K_BEST_NR), Comment(STecOrderNumber)};

    const TecLine blank{QString(), Comment(STecLeftBlank)};
    // Blanks the whole variable block first, as each branch below sets only its own lines. A
    // static support leaves 38 to 41 empty; a dynamic one leaves, among others, 23, 27, 31 to 37
    // and 57 to 60 empty.
    for (int n = 19; n <= 60; ++n)
        l[n] = blank;
    if (k.K_S_Y_KZ) {
        // A cold entered load comes first, else the calculated one.
        const double entered = k.K_LAST;
        const double calculated = k.K_LAST_AUSG;
        const bool cold = k.K_KALWAR_KZ;
        // With 10 entered and 12 calculated, a cold entry gives the order 10, 12 and any other
        // entry 12, 10.
        const double first = cold ? entered : calculated;
        const double second = cold ? calculated : entered;
        // The labels are chosen by the same flag as the values and reused for kN, lbs and kg, so
        // all three groups keep the same order.
        const TResStringRec &firstText = cold ? STecColdEntry : STecWarmCalculated;
        const TResStringRec &secondText = cold ? STecWarmCalculated : STecWarmEntry;
        l[19] = {QStringLiteral("STAT"), Comment(STecStaticFlag)};
        l[20] = {F(6, 2, first), Comment(firstText, " [kN]")};
        l[21] = {F(6, 2, second), Comment(secondText, " [kN]")};
        l[22] = {F(6, 2, k.K_LAST_BLOK), Comment(STecPresetLoad, " in kN")};
        l[23] = {F(6, 2, k.K_HYDRO_LAST), Comment(STecHydroLoad, " [kN]")};
        l[24] = {F(6, 1, PoundsOfKn(first)), Comment(firstText, " [lbs]")};
        l[25] = {F(6, 1, PoundsOfKn(second)), Comment(secondText, " [lbs]")};
        l[26] = {F(6, 1, PoundsOfKn(k.K_LAST_BLOK)), Comment(STecPresetLoad, " [lbs]")};
        l[27] = {F(6, 1, k.K_HYDRO_LAST_I), Comment(STecHydroLoad, " [lbs]")};
        l[28] = {F(6, 2, KgOfKn(first)), Comment(firstText, " [kg]")};
        l[29] = {F(6, 2, KgOfKn(second)), Comment(secondText, " [kg]")};
        l[30] = {F(6, 2, KgOfKn(k.K_LAST_BLOK)), Comment(STecPresetLoad, " [kg]")};
        l[31] = {F(6, 2, KgOfKn(k.K_HYDRO_LAST)), Comment(STecHydroLoad, " [kg]")};
        l[32] = {F(4, 1, k.K_WEG_X), Comment(STecHorizontal, " [mm]")};
        l[33] = {F(4, 1, k.K_WEG_Y), Comment(STecLateral, " [mm]")};
        l[34] = {F(4, 1, k.K_WEG_Z), Comment(STecVertical, " [mm]")};
        // The inch movements are read from their own fields and not converted from the millimetre
        // lines above.
        l[35] = {F(3, 2, k.K_WEG_X_I), Comment(STecHorizontal, " [inch]")};
        l[36] = {F(3, 2, k.K_WEG_Y_I), Comment(STecLateral, " [inch]")};
        l[37] = {F(3, 2, k.K_WEG_Z_I), Comment(STecVertical, " [inch]")};
        l[42] = {QString::number(k.K_ARBWEG_EFF), Comment(STecRemainingRange, " [mm]")};
        // No inch field is used here, so the value is converted: 254 mm gives 10 inches.
        l[43] = {F(3, 1, InchOfMm(k.K_ARBWEG_EFF)), Comment(STecRemainingRange, " [inch]")};
        l[44] = {F(3, 0, k.K_TEM), Comment(STecTemperature, " [\u00b0C]")};
        l[45] = {F(3, 0, k.K_TEM_I), Comment(STecTemperature, " [\u00b0F]")};
        l[46] = {F(3, 1, k.K_RDM), Comment(STecPipeDiameter, " [mm]")};
        l[47] = {F(3, 3, k.K_RDM_I), Comment(STecPipeDiameter, " [inch]")};
        l[48] = {General(k.K_DAEMMST), Comment(STecInsulation, " [mm]")};
        l[49] = {F(3, 2, InchOfMm(k.K_DAEMMST)), Comment(STecInsulation, " [inch]")};
        l[50] = {General(k.K_FDIFF_EFF), Comment(STecLoadDeviation)};
        l[51] = {F(4, 1, k.K_FDR_RATE), Comment(STecSpringRate, " [N/mm]")};
        l[52] = {F(6, 1, k.K_FDR_RATE * TecPoundsPerInchPerNPerMm), Comment(STecSpringRate, " [lbs/inch]")};
        l[53] = {QString::number(k.K_ARBWEG), Comment(STecWorkingRange, " [mm]")};
        l[54] = {F(6, 2, InchOfMm(k.K_ARBWEG)), Comment(STecWorkingRange, " [inch]")};
        l[55] = {QString::number(k.K_BLOCKIER), Comment(STecPresetPosition, " [mm]")};
        l[56] = {F(6, 2, InchOfMm(k.K_BLOCKIER)), Comment(STecPresetPosition, " [inch]")};
        l[57] = {F(3, 1, k.K_WEG_EFF), Comment(STecTotalMovement, " [mm]")};
        l[58] = {F(6, 2, InchOfMm(k.K_WEG_EFF)), Comment(STecTotalMovement, " [inch]")};
        l[59] = {F(3, 0, k.K_BREITE), Comment(STecWidth, " [mm]")};
        l[60] = {F(6, 2, InchOfMm(k.K_BREITE)), Comment(STecWidth, " [inch]")};
    } else {
        l[19] = {QStringLiteral("DYNA"), Comment(STecDynamicFlag)};
        l[20] = {F(6, 2, k.K_LAST), Comment(STecLoadCaseH, " [kN]")};
        l[21] = {F(6, 2, k.K_LAST_DYN_2), Comment(STecLoadCaseHZ, " [kN]")};
        l[22] = {F(6, 2, k.K_LAST_DYN_3), Comment(STecLoadCaseHS, " [kN]")};
        l[24] = {F(6, 2, PoundsOfKn(k.K_LAST)), Comment(STecLoadCaseH, " [lbs]")};
        l[25] = {F(6, 2, PoundsOfKn(k.K_LAST_DYN_2)), Comment(STecLoadCaseHZ, " [lbs]")};
        l[26] = {F(6, 2, PoundsOfKn(k.K_LAST_DYN_3)), Comment(STecLoadCaseHS, " [lbs]")};
        l[28] = {F(6, 2, KgOfKn(k.K_LAST)), Comment(STecLoadCaseH, " [kg]")};
        l[29] = {F(6, 2, KgOfKn(k.K_LAST_DYN_2)), Comment(STecLoadCaseHZ, " [kg]")};
        l[30] = {F(6, 2, KgOfKn(k.K_LAST_DYN_3)), Comment(STecLoadCaseHS, " [kg]")};
        l[38] = {General(k.K_WEG_X), Comment(STecPistonPlus, " [mm]")};
        l[39] = {General(k.K_WEG_Y), Comment(STecPistonMinus, " [mm]")};
        l[40] = {General(k.K_WEG_X_I), Comment(STecPistonPlus, " [inch]")};
        l[41] = {General(k.K_WEG_Y_I), Comment(STecPistonMinus, " [inch]")};
        // Celsius uses the general format and Fahrenheit one decimal, whereas the static branch
        // asks for no decimals in both.
        l[44] = {General(k.K_TEM), Comment(STecTemperature, " [\u00b0C]")};
        l[45] = {F(3, 1, k.K_TEM_I), Comment(STecTemperature, " [\u00b0F]")};
        l[46] = {F(3, 1, k.K_RDM), Comment(STecPipeDiameter, " [mm]")};
        l[47] = {F(3, 3, k.K_RDM_I), Comment(STecPipeDiameter, " [inch]")};
        l[48] = {General(k.K_DAEMMST), Comment(STecInsulation, " [mm]")};
        l[49] = {F(3, 1, InchOfMm(k.K_DAEMMST)), Comment(STecInsulation, " [inch]")};
        // The fields behind the static working range and preset position supply the stroke and the
        // piston rod position here.
        l[53] = {QString::number(k.K_ARBWEG), Comment(STecStroke, " [mm]")};
        l[54] = {F(6, 2, InchOfMm(k.K_ARBWEG)), Comment(STecStroke, " [inch]")};
        l[55] = {QString::number(k.K_BLOCKIER), Comment(STecPistonPosition, " [mm]")};
        l[56] = {F(6, 2, InchOfMm(k.K_BLOCKIER)), Comment(STecPistonPosition, " [inch]")};
        if (!version2) {
            // Version 1.0 keeps the remaining working range here and leaves
            // the shock absorber's lines empty.
            l[42].value = QString::number(k.K_ARBWEG_EFF);
            // Only the values are changed, because version 1.0 writes no comments.
            l[43].value = F(3, 1, InchOfMm(k.K_ARBWEG_EFF));
            for (int n = 53; n <= 56; ++n)
                l[n].value.clear();
        }
    }

    // From here on the lines are the same for static and dynamic supports.
    l[61] = {TecFixed(k.K_ORT_1), Comment(STecAxisLeft)};
    l[62] = {TecFixed(k.K_OMASS_1), Comment(STecDistanceA)};
    l[63] = {TecFixed(k.K_OEINH_1), Comment(STecLeftBlank)};
    l[64] = {TecFixed(k.K_ORT_2), Comment(STecAxisRight)};
    l[65] = {TecFixed(k.K_OMASS_2), Comment(STecDistanceB)};
    l[66] = {TecFixed(k.K_OEINH_1), Comment(STecLeftBlank)};
    l[67] = {TecFixed(k.K_ORT_3), Comment(STecAxisTop)};
    l[68] = {TecFixed(k.K_OMASS_3), Comment(STecDistanceC)};
    l[69] = {TecFixed(k.K_OEINH_1), Comment(STecLeftBlank)};
    l[70] = {TecFixed(k.K_ORT_4), Comment(STecAxisBelow)};
    l[71] = {TecFixed(k.K_OMASS_4), Comment(STecDistanceD)};
    l[72] = {TecFixed(k.K_OEINH_1), Comment(STecLeftBlank)};
    l[73] = {QStringLiteral("End Data Section."), {}};
    return l;
}

void SaveTecFile(bool version2)
{
    // Both versions use the same file name, so writing one replaces the other for the same
    // drawing.
    zapra::SaveTextFileLines(ExportBaseName + QStringLiteral(".TEC"), TecFileLines(version2), zapra::TTextEncoding::Utf8);
}

} // namespace

QStringList TecFileLines(bool version2)
{
    const std::array<TecLine, 74> l = DataLines(version2);
    QStringList lines;
    if (!version2) {
        for (int n = 2; n <= 27; ++n)
            lines << l[n].value;
        for (int n = 32; n <= 72; ++n)
            lines << l[n].value;
        return lines;
    }
    for (int n = 1; n <= 73; ++n)
        lines << l[n].value;
    lines << QStringLiteral("Begin Comments Section");
    const QString lineText = LoadResString(STecLine);
    for (int n = 2; n <= 72; ++n)
        lines << lineText + QString::number(n) + QStringLiteral(":  ") + l[n].comment;
    lines << QStringLiteral("End Comments Section Version 2.0");
    return lines;
}

void WriteTecFileV1()
{
    // False selects the bare list of values without sections or comments.
    SaveTecFile(false);
}

void WriteTecFileV2()
{
    // True selects the framed data section followed by the comments section.
    SaveTecFile(true);
}
