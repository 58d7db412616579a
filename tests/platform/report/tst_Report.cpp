// The list report's columns: every caption, cell and footer text stands
// whole in its column, and the columns stay on the page.

#include "platform/report/Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <numeric>

using zapra::report::TReport;
using zapra::report::TReportColumn;

namespace {

/// A text's width in millimetres at 300 dpi, in the report's fonts.
double TextMm(const QString &text, bool caption)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(11811);
    device.setDotsPerMeterY(11811);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    font.setBold(caption);
    font.setUnderline(caption);
    return QFontMetricsF(font, &device).horizontalAdvance(text) * 25.4 / device.logicalDpiX();
}

} // namespace

TEST(ListReport, EveryColumnHoldsItsTextsWholeAndTheColumnsStayOnThePage)
{
    struct Case
    {
        const char *name;
        bool landscape;
        std::vector<TReportColumn> columns;
        QStringList row;
        QStringList footer;
        bool fits; ///< the texts fit the page at all
    };
    const Case cases[] = {
        // The hanger data list at its widths, with its German captions.
        {"German hanger data list",
         true,
         {{QStringLiteral("ZAPRA-Zchg.-Nr."), 26, false}, {QStringLiteral("Halterungs-Nr."), 22, false},
          {QStringLiteral("Typ"), 13, false}, {QStringLiteral("Bezeichnung"), 33, false},
          {QStringLiteral("Federrate"), 20, true}, {QStringLiteral("Horizontal"), 18, true},
          {QStringLiteral("Lateral"), 14, true}, {QStringLiteral("Vertikal"), 15, true},
          {QStringLiteral("Blockierung"), 16, true}, {QStringLiteral("F(H)"), 13, true},
          {QStringLiteral("F(Bk)"), 13, true}, {QStringLiteral("Anzahl"), 12, true},
          {QStringLiteral("Gewicht/Ges."), 22, true}, {QStringLiteral("Preis/Ges."), 20, true}},
         {QStringLiteral("12-3-1000"), QStringLiteral("H-1024"), QStringLiteral("25413112"),
          QStringLiteral("Federhänger"), QStringLiteral("45.6"), QStringLiteral("-12"), QStringLiteral("0"),
          QStringLiteral("-120"), QStringLiteral("80"), QStringLiteral("10.00"), QStringLiteral("12.50"),
          QStringLiteral("2"), QStringLiteral("1593.44"), QStringLiteral("(O/R)*")},
         {},
         true},
        // A full page: a wide cell takes its room from a column with room to spare.
        {"full portrait page",
         false,
         {{QStringLiteral("No."), 20, false}, {QStringLiteral("Description"), 120, false},
          {QStringLiteral("Total"), 50, true}},
         {QStringLiteral("Verbindungselement"), QStringLiteral("Pipe clamp"),
          QStringLiteral("Summe aller Preise: 123456.78")},
         {QString(), QString(), QStringLiteral("Gesamtgewicht 1234.56 kg")},
         true},
        // More text than the page holds: the columns give way, on the page.
        {"too much text",
         false,
         {{QStringLiteral("A"), 60, false}, {QStringLiteral("B"), 60, false}, {QStringLiteral("C"), 70, false}},
         {QString(80, u'W'), QString(80, u'W'), QString(80, u'W')},
         {},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TReport report;
        report.Landscape = c.landscape;
        report.Columns = c.columns;
        report.Rows = {c.row};
        report.FooterColumnTexts = c.footer;
        const std::vector<double> widths = report.ColumnWidthsMm();
        ASSERT_EQ(widths.size(), c.columns.size());
        const double page = (c.landscape ? 297.0 : 210.0) - 2 * report.MarginMm;
        EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0.0), page + 1e-9);
        if (!c.fits)
            continue;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            SCOPED_TRACE(c.columns[i].caption.toStdString());
            // The text's room: the width less the padding on both sides.
            const double room = widths[i] - 2.0;
            EXPECT_GE(room, TextMm(c.columns[i].caption, true));
            EXPECT_GE(room, TextMm(c.row.value(qsizetype(i)), false));
            EXPECT_GE(room, TextMm(c.footer.value(qsizetype(i)), false));
        }
    }
}
