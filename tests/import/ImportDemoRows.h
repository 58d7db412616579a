#pragma once

// Rows of an import text file that the demo catalogue designs: a mix of
// spring hangers, rod hangers, a cold support, and a row without a load
// (stored with its error). The generation tests, the screenshot run,
// bench_ImportBatch and the user's walk (as a ROHR2 file) read them.
//
// Heights are given as distances ("DIM 1"); tst_ImportElevations gives the
// same rows as elevations in an ALIAS file.

#include <QString>
#include <QStringList>

namespace zapra::test {

struct TImportDemoDesign
{
    const char *configuration; ///< as the file writes it ("1" is 101)
    const char *temperature;
    const char *headroom; ///< DIM 1, mm
    const char *load;     ///< kN; empty: no load
    const char *moveZ;
    const char *pipe;
};

inline constexpr TImportDemoDesign ImportDemoDesigns[] = {
    {"1", "200", "2600", "3", "45", "139,7"}, {"1", "200", "6000", "3", "45", "48,3"},
    {"2", "200", "2600", "3", "45", "139,7"}, {"10", "200", "236", "15", "20", "273"},
    {"11", "200", "478", "15", "0", "76,1"},  {"12", "-50", "1500", "15", "0", "219,1"},
    {"1", "200", "3000", "8", "-12", "168,3"}, {"1", "200", "2000", "", "0", "168,3"},
};

/// The column names and `rows` rows over the designs above, in turn; hanger
/// marks "D-1", "D-2", ...
inline QStringList ImportDemoLines(int rows)
{
    QStringList lines{QStringLiteral("Hanger mark;Config. No;Temp;DIM 1;Load;Move Z;Pipe")};
    constexpr int designs = static_cast<int>(sizeof ImportDemoDesigns / sizeof ImportDemoDesigns[0]);
    for (int r = 1; r <= rows; ++r) {
        const TImportDemoDesign &d = ImportDemoDesigns[(r - 1) % designs];
        lines << QStringLiteral("D-%1;%2;%3;%4;%5;%6;%7")
                     .arg(r)
                     .arg(QLatin1String(d.configuration), QLatin1String(d.temperature), QLatin1String(d.headroom),
                          QLatin1String(d.load), QLatin1String(d.moveZ), QLatin1String(d.pipe));
    }
    return lines;
}

/// The designs above as a ROHR2 result file of `rows` hangers (marks "D-1",
/// "D-2", ...): its four header lines, then one line a hanger with the
/// coordinates in metres and points as decimal separators. Write it in
/// Windows-1252 (the column line holds a degree sign).
inline QStringList ImportDemoRohr2Lines(int rows, const QString &system = QStringLiteral("Demo plant"))
{
    QStringList lines{QStringLiteral("Interface ROHR2-ZAPRA Version: 1.0"), QStringLiteral("System: ") + system,
                      QStringLiteral("Ergebnisse Lastfall 1: 2026-12-15 10:00"),
                      QStringLiteral(u"HangerMark;CoordH1[m];CoordH2[m];CoordV[m];Type;Config.No.;Pipe[mm];Insul[mm];"
                                     u"Temp[\u00B0C];TravelRange;Size;Dim1[mm];Load[kN];HydroLoad[kN];MoveX[mm];MoveY[mm];"
                                     u"MoveZ[mm];LoadAx[kN];LoadTransv[kN]")};
    constexpr int designs = static_cast<int>(sizeof ImportDemoDesigns / sizeof ImportDemoDesigns[0]);
    const auto point = [](const char *number) { return QString::fromLatin1(number).replace(QLatin1Char(','), QLatin1Char('.')); };
    for (int r = 1; r <= rows; ++r) {
        const TImportDemoDesign &d = ImportDemoDesigns[(r - 1) % designs];
        // Hanger type "RH": the file names no spring size, the calculation chooses.
        lines << QStringLiteral("D-%1;%2;2;10.25;RH;%3;%4;0;%5;;;%6;%7;;0;0;%8;0;0")
                     .arg(r)
                     .arg(QString::number(r * 1.5, 'f', 3), QLatin1String(d.configuration), point(d.pipe),
                          QLatin1String(d.temperature), QLatin1String(d.headroom), point(d.load), QLatin1String(d.moveZ));
    }
    return lines;
}

} // namespace zapra::test
