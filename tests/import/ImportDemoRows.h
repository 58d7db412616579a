#pragma once

// Rows of an import text file that the demo catalogue designs: a mix of
// spring hangers, rod hangers, a cold support, and a row without a load
// (stored with its error). The generation tests, the screenshot run and
// bench_ImportBatch read them.
//
// Heights are given as distances ("DIM 1"): the demo configurations count
// one level when heights are elevations, so an ALIAS file (elevations only)
// gives them no headroom.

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

} // namespace zapra::test
