#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace zapra::report {

namespace {

constexpr double RowHeightMm = 5.0;
constexpr double HeaderHeightMm = 32.0;
constexpr double FooterHeightMm = 12.0;
/// Space kept free on each side of a cell's text.
constexpr double CellPaddingMm = 1.0;

QSizeF PageSizeMm(bool landscape)
{
    return landscape ? QSizeF(297.0, 210.0) : QSizeF(210.0, 297.0);
}

QFont BodyFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    return font;
}

QFont HeadFont()
{
    QFont font = BodyFont();
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

/// The width of a text in millimetres, measured at a printer's resolution.
class TTextWidthsMm
{
public:
    TTextWidthsMm() : fDevice(1, 1, QImage::Format_RGB32)
    {
        constexpr int dotsPerMeter = 23622; // 600 dpi
        fDevice.setDotsPerMeterX(dotsPerMeter);
        fDevice.setDotsPerMeterY(dotsPerMeter);
    }
    double Of(const QFont &font, const QString &text) const
    {
        return QFontMetricsF(font, &fDevice).horizontalAdvance(text) * 25.4 / fDevice.logicalDpiX();
    }

private:
    QImage fDevice;
};

} // namespace

std::vector<double> TReport::ColumnWidthsMm() const
{
    // What each column's caption, cells and footer text take.
    const TTextWidthsMm widths;
    const QFont body = BodyFont();
    const QFont head = HeadFont();
    std::vector<double> need(Columns.size(), 0.0);
    for (std::size_t c = 0; c < Columns.size(); ++c) {
        double text = widths.Of(head, Columns[c].caption);
        for (const QStringList &row : Rows)
            text = std::max(text, widths.Of(body, row.value(qsizetype(c))));
        text = std::max(text, widths.Of(body, FooterColumnTexts.value(qsizetype(c))));
        // A little more than the text: measured and drawn fonts round apart.
        need[c] = text + 2 * CellPaddingMm + 0.5;
    }
    // A column narrower than its texts is widened; the room comes first from
    // the page, then from what the other columns have beyond their texts.
    std::vector<double> result(Columns.size());
    double slack = 0.0;
    for (std::size_t c = 0; c < Columns.size(); ++c) {
        result[c] = std::max(Columns[c].widthMm, need[c]);
        slack += result[c] - need[c];
    }
    const double available = PageSizeMm(Landscape).width() - Left() - Right();
    double excess = -available;
    for (const double w : result)
        excess += w;
    if (excess > 0 && slack > 0) {
        const double share = std::min(1.0, excess / slack);
        for (std::size_t c = 0; c < Columns.size(); ++c)
            result[c] -= (result[c] - need[c]) * share;
        excess -= std::min(excess, slack);
    }
    if (excess > 0) {
        // More text than the page holds: every column gives way alike.
        const double scale = available / (available + excess);
        for (double &w : result)
            w *= scale;
    }
    return result;
}

int TReport::RowsPerPage() const
{
    const double usable = PageSizeMm(Landscape).height() - Top() - Bottom() - HeaderHeightMm - FooterHeightMm -
                          (FooterColumnTexts.isEmpty() ? 0.0 : RowHeightMm);
    return std::max(1, int(usable / RowHeightMm));
}

void TReport::Prepare()
{
    fPages.clear();
    fWidthsMm = ColumnWidthsMm();
    const int perPage = RowsPerPage();
    const int rows = int(Rows.size());
    for (int first = 0; first < rows || first == 0; first += perPage) {
        fPages.push_back({this, first, std::min(perPage, rows - first)});
        if (rows == 0)
            break;
    }
}

void TReport::AppendPages(const TReport &other)
{
    fPages.insert(fPages.end(), other.fPages.begin(), other.fPages.end());
}

void TReport::RenderPage(QPainter &painter, const TPreparedPage &page, int number, int total, double pxPerMm) const
{
    const TReport &r = *page.report;
    const auto mm = [pxPerMm](double v) { return int(v * pxPerMm); };
    const QSizeF size = PageSizeMm(r.Landscape);
    const double left = r.Left();
    const double right = size.width() - r.Right();
    double y = r.Top();
    const QFont font = BodyFont();
    painter.setFont(font);
    // The widths fitted to the texts when the pages were prepared.
    const auto widthOf = [&r](std::size_t c) {
        return r.fWidthsMm.size() == r.Columns.size() ? r.fWidthsMm[c] : r.Columns[c].widthMm;
    };
    if (!r.HeaderPicture.isNull()) {
        // 12 mm high at the left, its proportions kept (at most 40 mm wide).
        const double height = 12.0;
        const double width = std::min(40.0, height * r.HeaderPicture.width() / std::max(1, r.HeaderPicture.height()));
        painter.drawImage(QRect(mm(left), mm(y), mm(width), mm(height)), r.HeaderPicture);
    }
    QFont titleFont = font;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.drawText(QRect(mm(left), mm(y), mm(right - left), mm(12)), Qt::AlignCenter, r.Title);
    y += 18;
    painter.setFont(HeadFont());
    double x = left;
    for (std::size_t c = 0; c < r.Columns.size(); ++c) {
        const TReportColumn &column = r.Columns[c];
        painter.drawText(QRect(mm(x + CellPaddingMm), mm(y), mm(widthOf(c) - 2 * CellPaddingMm), mm(RowHeightMm)),
                         (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, column.caption);
        x += widthOf(c);
    }
    y = r.Top() + HeaderHeightMm;
    painter.setFont(font);
    for (int i = 0; i < page.rowCount; ++i) {
        const QStringList &cells = r.Rows[size_t(page.firstRow + i)];
        x = left;
        for (size_t c = 0; c < r.Columns.size(); ++c) {
            const TReportColumn &column = r.Columns[c];
            painter.drawText(QRect(mm(x + CellPaddingMm), mm(y), mm(widthOf(c) - 2 * CellPaddingMm), mm(RowHeightMm)),
                             (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             cells.value(qsizetype(c)));
            x += widthOf(c);
        }
        y += RowHeightMm;
    }
    const double footer = size.height() - r.Bottom() - FooterHeightMm + 4;
    if (!r.FooterColumnTexts.isEmpty()) {
        x = left;
        for (size_t c = 0; c < r.Columns.size(); ++c) {
            const TReportColumn &column = r.Columns[c];
            painter.drawText(QRect(mm(x + CellPaddingMm), mm(footer - 1 - RowHeightMm), mm(widthOf(c) - 2 * CellPaddingMm), mm(RowHeightMm)),
                             (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             r.FooterColumnTexts.value(qsizetype(c)));
            x += widthOf(c);
        }
    }
    painter.drawLine(mm(left), mm(footer - 1), mm(right), mm(footer - 1));
    const QRect line(mm(left), mm(footer), mm(right - left), mm(RowHeightMm));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, r.FooterDate);
    painter.drawText(line, (r.PageNumberRight ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter,
                     r.PageText.arg(number).arg(total));
    if (r.FooterFields && page.rowCount > 0)
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                         r.FooterFields(page.firstRow + page.rowCount - 1).join(QStringLiteral("    ")));
}

void TReport::Render(QPagedPaintDevice &device) const
{
    QPainter painter(&device);
    std::size_t next = 1;
    Render(painter, [this, &device, &next] {
        const TPreparedPage &page = fPages[next++];
        // A printer refuses a new layout while it prints: only a page of
        // the other orientation asks for one.
        const QPageLayout::Orientation orientation = page.report->Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (device.pageLayout().orientation() != orientation)
            device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
        return device.newPage();
    });
}

void TReport::Render(QPainter &painter, const std::function<bool()> &newPage) const
{
    const double pxPerMm = painter.device()->logicalDpiX() / 25.4;
    const int total = int(fPages.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0 && !newPage())
            return;
        RenderPage(painter, fPages[size_t(i)], i + 1, total, pxPerMm);
    }
}

QString TReport::SavePdf(const QString &fileName) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    Print(printer);
    return printer.printerState() == QPrinter::Error ? QStringLiteral("The PDF file cannot be written.") : QString();
}

void TReport::Print(QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF()));
    Render(printer);
}

void TReport::Preview(QWidget *parent, QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF()));
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *p) { Render(*p); });
    dialog.exec();
}

} // namespace zapra::report
