#pragma once

// A list report of bands, the way the program's lists print: on every page
// a header (an optional picture, the title, the column headers), then the
// rows, then a footer with the date, "Page n of N" and fields taken from the
// last row printed on that page (running totals). A report is prepared into
// pages; the pages of a second report can be appended, so one document
// holds both and the page count covers all of them. Pages are rendered with
// QPainter to any paged device: the print preview, a printer, a PDF file.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace zapra::report {

struct TReportColumn
{
    QString caption;
    double widthMm = 20.0;
    bool right = false; ///< right-aligned
};

class TReport
{
public:
    bool Landscape = false;
    double MarginMm = 10.0;
    /// Margins of one side; negative ones are MarginMm.
    double MarginLeftMm = -1.0;
    double MarginRightMm = -1.0;
    double MarginTopMm = -1.0;
    double MarginBottomMm = -1.0;
    QImage HeaderPicture;
    QString Title;
    std::vector<TReportColumn> Columns;
    /// One cell text per column.
    std::vector<QStringList> Rows;
    /// The footer's left text (the date).
    QString FooterDate;
    /// "Page %1 of %2" in the report's language.
    QString PageText = QStringLiteral("Page %1 of %2");
    /// Texts of the footer's right side for the last row (index) printed
    /// on a page; none when empty.
    std::function<QStringList(int lastRow)> FooterFields;
    /// "Page n of N" at the right edge instead of the middle.
    bool PageNumberRight = false;
    /// One text per column printed under the columns at the foot of every
    /// page (totals); none when empty.
    QStringList FooterColumnTexts;

    /// Splits the rows into pages (clears earlier prepared pages).
    void Prepare();
    /// Appends the prepared pages of `other` behind this report's pages.
    void AppendPages(const TReport &other);
    int PageCount() const { return int(fPages.size()); }

    /// Renders every prepared page on the device (a printer or PDF writer
    /// set up for A4 in the orientation of the first page).
    void Render(QPagedPaintDevice &device) const;
    /// Renders every prepared page with `painter`, which paints on an A4
    /// page in this report's orientation with the paper's corner as origin
    /// (a print job's page); `newPage` turns to the next page, and the
    /// rendering ends when it answers false.
    void Render(QPainter &painter, const std::function<bool()> &newPage) const;
    /// Writes a PDF; empty on success, else the reason.
    QString SavePdf(const QString &fileName) const;
    /// Prints on `printer` without a dialog.
    void Print(QPrinter &printer) const;
    /// Shows the preview (modal) over `parent`.
    void Preview(QWidget *parent, QPrinter &printer) const;

    /// Rows per page of this report's layout.
    int RowsPerPage() const;
    /// The columns' widths as printed: a column narrower than its caption,
    /// cells or footer text is widened, first into the page's free width,
    /// then into what the other columns hold beyond their texts; only text
    /// wider than the page makes every column give way.
    std::vector<double> ColumnWidthsMm() const;

private:
    double Left() const { return MarginLeftMm < 0 ? MarginMm : MarginLeftMm; }
    double Right() const { return MarginRightMm < 0 ? MarginMm : MarginRightMm; }
    double Top() const { return MarginTopMm < 0 ? MarginMm : MarginTopMm; }
    double Bottom() const { return MarginBottomMm < 0 ? MarginMm : MarginBottomMm; }
    struct TPreparedPage
    {
        const TReport *report = nullptr;
        int firstRow = 0;
        int rowCount = 0;
    };
    void RenderPage(class QPainter &painter, const TPreparedPage &page, int number, int total, double pxPerMm) const;
    std::vector<TPreparedPage> fPages;
    std::vector<double> fWidthsMm; ///< ColumnWidthsMm when prepared
};

} // namespace zapra::report
