/*
 * Holds a workbook in memory as sheets of sparse cells and writes it out as an .xlsx file through
 * libxlsxwriter, whose functions are looked up when the first file is written. Values enter
 * through the setters, which act on the active sheet and end in one place that checks the
 * position; R1C1 formulas are turned into A1 form on the way in. Rows, columns and sheet numbers
 * count from 1 for callers and from 0 only in the sheet vector and in the library's calls. Saving
 * leaves the workbook unchanged, so showing it can save twice: first to a temporary file for a
 * program to open and, when none opens it, to a folder where it is kept. The open hook, the folder
 * override and the table of library functions are shared by the whole process.
 */
#include "platform/excel/Workbook.h"

#include "platform/sandbox/LibraryLoader.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

#include <locale.h>

namespace zapra::excel {

namespace {

// The hook sits in a function's static, so it is built on first use and one instance serves both
// SetOpenFileHook and Present.
TOpenFileHook &openHook()
{
    static TOpenFileHook hook;
    return hook;
}

/// Whether the desktop names a program for the file's type. The desktop's
/// opener (xdg-open) is started detached and reports success as soon as it
/// runs, also when it then finds no program: so ask first (xdg-mime, the
/// opener's own table). True when that cannot be asked.
bool desktopHasProgramFor(const QString &fileName)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    // The type comes from the file name's extension alone; the content is not read.
    const QString type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    // Also false when the program could not be started. After ten seconds the query is ended, and
    // the second wait collects the killed process before its object goes away.
    if (!query.waitForFinished(10000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    // An empty answer means that no default program is set for the type.
    return query.exitStatus() == QProcess::NormalExit
           && !QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().isEmpty();
}

// With ZAPRA_UNATTENDED set to 1 nothing is started and success is reported, so Present stops at
// the temporary file and does not go on to keep a copy.
bool defaultOpen(const QString &fileName)
{
    if (qEnvironmentVariableIntValue("ZAPRA_UNATTENDED") == 1)
        return true;
    if (!desktopHasProgramFor(fileName))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

bool inSheet(int row, int column)
{
    return row >= 1 && row <= MaxRows && column >= 1 && column <= MaxColumns;
}

/// The text a cell shows, for the width of its column.
QString shownText(const TCellValue &cell)
{
    switch (cell.kind) {
    case TCellValue::Number:
        // Eleven significant digits serve the width estimate only; SaveAs passes the full double
        // on.
        return QString::number(cell.number, 'g', 11);
    case TCellValue::Text:
        return cell.text;
    case TCellValue::Formula:
        // The result is not worked out here, so ten digits stand for it, which AutoFitColumns
        // turns into a width of 10 * 1.1 + 2 = 13.
        return QStringLiteral("0000000000");
    case TCellValue::Empty:
        break;
    }
    return {};
}

/// Reads a number of an R1C1 part: "[n]" relative, "n" absolute, nothing
/// (relative 0). Advances `i`; false when the text is not a reference part.
bool readR1C1Part(const QString &f, qsizetype &i, int base, int &result)
{
    if (i < f.size() && f[i] == QLatin1Char('[')) {
        qsizetype j = i + 1;
        bool negative = false;
        if (j < f.size() && (f[j] == QLatin1Char('-') || f[j] == QLatin1Char('+'))) {
            negative = f[j] == QLatin1Char('-');
            ++j;
        }
        const qsizetype start = j;
        while (j < f.size() && f[j].isDigit())
            ++j;
        // At least one digit and the closing bracket are required, and more than seven digits are
        // refused so that toInt and the sum with the base stay within int. "[-2]" with base 5
        // gives 3.
        if (j == start || j >= f.size() || f[j] != QLatin1Char(']') || j - start > 7)
            return false;
        const int offset = f.mid(start, j - start).toInt();
        result = base + (negative ? -offset : offset);
        i = j + 1;
        return true;
    }
    const qsizetype start = i;
    while (i < f.size() && f[i].isDigit())
        ++i;
    // No digits means the formula's own row or column. Nothing is consumed, and the caller goes on
    // at the same character.
    if (i == start) {
        result = base;
        return true;
    }
    // Here `i` has already moved although the part is refused, so callers must pass a copy of
    // their position, as R1C1ToA1 does.
    if (i - start > 7)
        return false;
    result = f.mid(start, i - start).toInt();
    return true;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// Empty means no override; KeptWorkbookFolder then falls back to the user's standard folders.
QString &keptFolderOverride()
{
    static QString folder;
    return folder;
}

/// "<folder>/<name>.xlsx", or "<name> (2).xlsx" and on when that exists.
QString freeFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(name + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(name, QString::number(n)));
    return candidate;
}

/// A name for a file made of a sheet's name: characters a file name may not
/// hold become blanks.
QString fileNameOf(const QString &name)
{
    QString text = name;
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    text.replace(forbidden, QStringLiteral(" "));
    // Runs of blanks shrink to one and those at the ends go: "a/b: c" becomes "a b  c" by the
    // replacement and "a b c" here.
    text = text.simplified();
    // No hidden file, no way up.
    while (text.startsWith(u'.') || text.startsWith(u' '))
        text.remove(0, 1);
    return text.isEmpty() ? QStringLiteral("ZAPRA") : text;
}

/// The writer prints its numbers (cell values, column widths, margins,
/// pane positions) with the C library, in the decimal notation of the
/// library's locale: a German session's comma makes a file no reader
/// takes. The file format has one notation in every language, so this
/// thread writes with the C locale's numbers while the scope lasts.
class TFileNotationScope
{
public:
    TFileNotationScope()
    {
        // Given null, uselocale only returns the thread's current locale. It is copied because
        // newlocale may change or release the base it is given, and the locale in use must not be
        // touched.
        const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
        if (base == static_cast<locale_t>(nullptr))
            return;
        // Only the numeric category is replaced; the rest stays as the session has it. On success
        // the new locale takes over `base`, so only m_numbers is freed later; on failure `base` is
        // still ours and is freed below.
        m_numbers = newlocale(LC_NUMERIC_MASK, "C", base);
        if (m_numbers == static_cast<locale_t>(nullptr)) {
            freelocale(base);
            return;
        }
        m_previous = uselocale(m_numbers);
    }
    ~TFileNotationScope()
    {
        // Null means the constructor did not switch, so there is nothing to restore.
        if (m_numbers == static_cast<locale_t>(nullptr))
            return;
        // The previous locale must be back in place before the other is freed, since a locale
        // still in use by a thread may not be freed.
        uselocale(m_previous);
        freelocale(m_numbers);
    }
    // A copy would restore and free the same locale a second time.
    TFileNotationScope(const TFileNotationScope &) = delete;
    TFileNotationScope &operator=(const TFileNotationScope &) = delete;

private:
    locale_t m_numbers = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

/// The functions of libxlsxwriter the program calls, looked up at the first
/// workbook written (platform/sandbox/LibraryLoader.h).
struct TXlsxWriter
{
    // The types are taken from the library's header, so a call through a pointer is checked by the
    // compiler like a direct call. The pointers may be used only while `error` is empty.
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::worksheet_activate) worksheet_activate = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num = nullptr;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes = nullptr;
    decltype(&::worksheet_split_panes) worksheet_split_panes = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    QString error; ///< why the library cannot be used, empty when it can
};

const TXlsxWriter &xlsxWriter()
{
    // The lookup runs once, and its outcome, an error included, is kept until the program ends: a
    // library that failed to load is not tried again.
    static const TXlsxWriter functions = [] {
        TXlsxWriter f;
        platform::TLoadedLibrary library("libxlsxwriter.so.4");
        ZAPRA_RESOLVE(library, f, workbook_new);
        ZAPRA_RESOLVE(library, f, workbook_add_worksheet);
        ZAPRA_RESOLVE(library, f, workbook_close);
        ZAPRA_RESOLVE(library, f, worksheet_activate);
        ZAPRA_RESOLVE(library, f, worksheet_set_column);
        ZAPRA_RESOLVE(library, f, worksheet_write_number);
        ZAPRA_RESOLVE(library, f, worksheet_write_string);
        ZAPRA_RESOLVE(library, f, worksheet_write_formula_num);
        ZAPRA_RESOLVE(library, f, worksheet_freeze_panes);
        ZAPRA_RESOLVE(library, f, worksheet_split_panes);
        ZAPRA_RESOLVE(library, f, lxw_strerror);
        f.error = library.Error();
        return f;
    }();
    return functions;
}

} // namespace

// Letters count from 1 with no zero digit, hence the minus one in both steps. Column 28: 27 % 26 =
// 1 gives "B", 27 / 26 = 1 gives "A" in front, so "AB"; column 26 gives "Z" and stops. Zero or
// less gives an empty text.
QString ColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        letters.prepend(QChar(u'A' + (column - 1) % 26));
        column = (column - 1) / 26;
    }
    return letters;
}

// The column comes first here, while the cell methods take the row first; swapped arguments would
// compile unnoticed.
QString CellAddress(int column, int row)
{
    return ColumnLetters(column) + QString::number(row);
}

// Reverse of ColumnLetters, in either case: "AB" is 1 * 26 + 2 = 28. The result 0 means "no
// column", for an empty text, other characters or a column past the sheet's edge. The limit of
// three letters keeps the sum small, at most 18278.
int ColumnNumber(const QString &letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (const QChar c : letters) {
        const QChar u = c.toUpper();
        if (u < QLatin1Char('A') || u > QLatin1Char('Z'))
            return 0;
        column = column * 26 + (u.unicode() - u'A' + 1);
    }
    return column <= MaxColumns ? column : 0;
}

// Copies the formula and replaces the R1C1 references found outside quoted text. In row 7, column
// 5, "=SUM(R[-4]C:R[-1]C)" becomes "=SUM(E3:E6)". Absolute parts lose their fixedness: "R2C3"
// becomes "C2" without dollar signs, which is enough because the formula is stored for one cell.
QString R1C1ToA1(const QString &formula, int row, int column)
{
    QString out;
    out.reserve(formula.size());
    bool inText = false;
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar c = formula[i];
        // A doubled quote inside a text switches the state off and on again, so the text goes on
        // after it.
        if (c == QLatin1Char('"')) {
            inText = !inText;
            out += c;
            ++i;
            continue;
        }
        // An R in the middle of a name is no reference. The look back is at the source formula,
        // not at the output, which may already differ in length.
        const bool startsName = i == 0 || !isNameChar(formula[i - 1]);
        if (!inText && startsName && (c == QLatin1Char('R') || c == QLatin1Char('r'))) {
            // The attempt runs on a copy of the position; when it fails at some point, the letter
            // is copied as it stands and the scan goes on behind it.
            qsizetype j = i + 1;
            int r = 0;
            int col = 0;
            if (readR1C1Part(formula, j, row, r) && j < formula.size()
                && (formula[j] == QLatin1Char('C') || formula[j] == QLatin1Char('c'))) {
                ++j;
                // What follows must not continue a name or open a call, so "RC(" stays. So does a
                // reference that leaves the sheet: "R[-5]C" in row 3 would be row -2.
                if (readR1C1Part(formula, j, column, col)
                    && (j >= formula.size() || (!isNameChar(formula[j]) && formula[j] != QLatin1Char('(')))
                    && inSheet(r, col)) {
                    out += CellAddress(col, r);
                    i = j;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// Gives the first rule the name breaks, or an empty text when it can be used. Whether another
// sheet has the name is checked by SetSheetName.
QString SheetNameError(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("A sheet name must not be empty.");
    if (name.size() > 31)
        return QStringLiteral("A sheet name must not be longer than 31 characters.");
    for (const QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c))
            return QStringLiteral("A sheet name must not contain any of : \\ / ? * [ ].");
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("A sheet name must not begin or end with an apostrophe.");
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\"History\" is a reserved sheet name.");
    return {};
}

// The former hook is returned so that a caller can put it back; an empty hook brings back
// defaultOpen.
TOpenFileHook SetOpenFileHook(TOpenFileHook hook)
{
    TOpenFileHook previous = std::move(openHook());
    openHook() = std::move(hook);
    return previous;
}

// A workbook starts with one sheet, so the setters have an active sheet to write to without a call
// of AddSheet.
TWorkbook::TWorkbook()
{
    m_sheets.push_back(TSheet{QStringLiteral("Sheet1"), {}, {}, 0, 0, false});
}

int TWorkbook::AddSheet()
{
    // The search starts at the count plus one and skips names in use, without regard to case: with
    // "Sheet1" and "Sheet3" the count gives 3, which is taken, so the new sheet is "Sheet4".
    int n = SheetCount() + 1;
    const auto taken = [this](const QString &name) {
        return std::any_of(m_sheets.begin(), m_sheets.end(), [&](const TSheet &s) {
            return s.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    while (taken(QStringLiteral("Sheet%1").arg(n)))
        ++n;
    m_sheets.push_back(TSheet{QStringLiteral("Sheet%1").arg(n), {}, {}, 0, 0, false});
    // The new sheet becomes the active one, so the setters called next write to it. The number
    // returned is its position from 1.
    m_active = SheetCount() - 1;
    return SheetCount();
}

bool TWorkbook::SelectSheet(int number)
{
    if (number < 1 || number > SheetCount())
        return false;
    m_active = number - 1;
    return true;
}

QString TWorkbook::SheetName(int number) const
{
    return number >= 1 && number <= SheetCount() ? m_sheets[static_cast<size_t>(number - 1)].name : QString();
}

QString TWorkbook::SetSheetName(const QString &name)
{
    if (const QString error = SheetNameError(name); !error.isEmpty())
        return error;
    // The active sheet is left out of the comparison, so its own name can be set again or changed
    // in case only.
    for (int i = 0; i < SheetCount(); ++i)
        if (i != m_active && m_sheets[static_cast<size_t>(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Another sheet is already named \"%1\".").arg(name);
    m_sheets[static_cast<size_t>(m_active)].name = name;
    return {};
}

// The setters all end here. A position outside the sheet changes nothing and gives false; an empty
// value removes the entry, so the map holds only cells with content.
bool TWorkbook::put(int row, int column, TCellValue value)
{
    if (!inSheet(row, column))
        return false;
    auto &cells = m_sheets[static_cast<size_t>(m_active)].cells;
    if (value.kind == TCellValue::Empty)
        cells.erase({row, column});
    else
        cells[{row, column}] = std::move(value);
    return true;
}

bool TWorkbook::SetNumber(int row, int column, double value)
{
    // A worksheet number cannot be infinite or NaN, so such a value is kept as text, and
    // FormulaValue does not count it.
    if (!std::isfinite(value))
        return put(row, column, TCellValue{TCellValue::Text, 0.0, QString::number(value)});
    return put(row, column, TCellValue{TCellValue::Number, value, {}});
}

// An empty text clears the cell. The limit counts UTF-16 units, and a longer text is cut without a
// sign to the caller.
bool TWorkbook::SetText(int row, int column, const QString &text)
{
    // The format holds at most 32767 characters in a cell.
    return put(row, column, TCellValue{text.isEmpty() ? TCellValue::Empty : TCellValue::Text, 0.0, text.left(32767)});
}

// Relative parts are resolved against this cell at once, so Cell later returns the A1 form and not
// the text passed in.
bool TWorkbook::SetFormulaR1C1(int row, int column, const QString &formula)
{
    return put(row, column, TCellValue{TCellValue::Formula, 0.0, R1C1ToA1(formula, row, column)});
}

bool TWorkbook::SetValue(int row, int column, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return SetNumber(row, column, value.toDouble());
    case QMetaType::Bool:
        return SetNumber(row, column, value.toBool() ? 1.0 : 0.0);
    // An invalid QVariant clears the cell.
    case QMetaType::UnknownType:
        return put(row, column, {});
    // Dates and other types go in as their text; one that yields an empty string clears the cell.
    default:
        return SetText(row, column, value.toString());
    }
}

TCellValue TWorkbook::Cell(int row, int column) const
{
    return Cell(ActiveSheet(), row, column);
}

// Returns a copy. An unknown sheet and a cell without content both give an empty value.
TCellValue TWorkbook::Cell(int sheet, int row, int column) const
{
    if (sheet < 1 || sheet > SheetCount())
        return {};
    const auto &cells = m_sheets[static_cast<size_t>(sheet - 1)].cells;
    const auto it = cells.find({row, column});
    return it == cells.end() ? TCellValue{} : it->second;
}

bool TWorkbook::PutRange(int row, int column, const std::vector<std::vector<QVariant>> &data)
{
    if (!inSheet(row, column))
        return false;
    // What reaches past the last row or column is dropped and the result is still true; false
    // means only that the start cell is outside. Rows may differ in length, and invalid values
    // clear the cells they fall on.
    for (size_t r = 0; r < data.size() && row + static_cast<int>(r) <= MaxRows; ++r) {
        const auto &line = data[r];
        for (size_t c = 0; c < line.size() && column + static_cast<int>(c) <= MaxColumns; ++c)
            SetValue(row + static_cast<int>(r), column + static_cast<int>(c), line[c]);
    }
    return true;
}

void TWorkbook::AutoFitColumns()
{
    TSheet &sheet = m_sheets[static_cast<size_t>(m_active)];
    std::map<int, qsizetype> longest;
    for (const auto &[at, cell] : sheet.cells) {
        qsizetype length = 0;
        // The longest line of a text that holds line breaks.
        for (const QStringView line : QStringView(shownText(cell)).split(u'\n'))
            length = std::max(length, line.size());
        auto &l = longest[at.second];
        l = std::max(l, length);
    }
    // Earlier widths are dropped, so a column that no longer holds a cell falls back to the
    // default width.
    sheet.widths.clear();
    // Twenty characters give 20 * 1.1 + 2 = 24; three would give 5.3 and are raised to 8.43, the
    // default width. 255 is the widest column the format allows.
    for (const auto &[column, length] : longest)
        sheet.widths[column] = std::min(255.0, std::max(8.43, static_cast<double>(length) * 1.1 + 2.0));
}

double TWorkbook::ColumnWidth(int column) const
{
    return ColumnWidth(ActiveSheet(), column);
}

// The result 0 means that no width is set, also for an unknown sheet.
double TWorkbook::ColumnWidth(int sheet, int column) const
{
    if (sheet < 1 || sheet > SheetCount())
        return 0.0;
    const auto &widths = m_sheets[static_cast<size_t>(sheet - 1)].widths;
    const auto it = widths.find(column);
    return it == widths.end() ? 0.0 : it->second;
}

// Takes the number of rows above and columns left of the divide. The clamp leaves at least one row
// and one column beyond it; with 0 for both, SaveAs writes no panes.
void TWorkbook::FreezePanes(int rows, int columns)
{
    TSheet &sheet = m_sheets[static_cast<size_t>(m_active)];
    sheet.paneRows = std::clamp(rows, 0, MaxRows - 1);
    sheet.paneColumns = std::clamp(columns, 0, MaxColumns - 1);
    sheet.frozen = true;
}

void TWorkbook::SplitPanes(int rows, int columns)
{
    // Shares the clamping and storing with FreezePanes and then only changes the kind of divide,
    // so this order matters.
    FreezePanes(rows, columns);
    m_sheets[static_cast<size_t>(m_active)].frozen = false;
}

QString TWorkbook::SaveAs(const QString &fileName) const
{
    const TXlsxWriter &x = xlsxWriter();
    if (!x.error.isEmpty())
        return QStringLiteral("The file \"%1\" cannot be written: %2").arg(fileName, x.error);
    const QByteArray path = QFile::encodeName(fileName);
    // Must live until the function returns: the library formats much of the file only in
    // workbook_close.
    const TFileNotationScope notation;
    lxw_workbook *book = x.workbook_new(path.constData());
    if (!book)
        return QStringLiteral("The file \"%1\" cannot be created.").arg(fileName);
    for (size_t s = 0; s < m_sheets.size(); ++s) {
        const TSheet &sheet = m_sheets[s];
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet *ws = x.workbook_add_worksheet(book, name.constData());
        if (!ws) {
            // workbook_close also frees the book, so each way out after workbook_new calls it
            // exactly once and does not use the book or its sheets afterwards.
            x.workbook_close(book);
            return QStringLiteral("The sheet \"%1\" cannot be written.").arg(sheet.name);
        }
        if (static_cast<int>(s) == m_active)
            x.worksheet_activate(ws);
        for (const auto &[column, width] : sheet.widths)
            x.worksheet_set_column(ws, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1), width,
                                   nullptr);
        for (const auto &[at, cell] : sheet.cells) {
            const auto r = static_cast<lxw_row_t>(at.first - 1);
            const auto c = static_cast<lxw_col_t>(at.second - 1);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.kind) {
            case TCellValue::Number:
                error = x.worksheet_write_number(ws, r, c, cell.number, nullptr);
                break;
            case TCellValue::Text:
                error = x.worksheet_write_string(ws, r, c, cell.text.toUtf8().constData(), nullptr);
                break;
            case TCellValue::Formula:
                // The value goes with the formula: a reader that does not
                // calculate on opening shows it instead of 0.
                error = x.worksheet_write_formula_num(ws, r, c, cell.text.toUtf8().constData(), nullptr,
                                                      FormulaValue(static_cast<int>(s) + 1, cell.text));
                break;
            case TCellValue::Empty:
                break;
            }
            // The first cell that fails ends the whole save. A file may be left at the path;
            // Present removes it, other callers must see to it themselves.
            if (error != LXW_NO_ERROR) {
                x.workbook_close(book);
                return QStringLiteral("The cell %1 cannot be written: %2")
                    .arg(CellAddress(at.second, at.first), QString::fromUtf8(x.lxw_strerror(error)));
            }
        }
        if (sheet.paneRows > 0 || sheet.paneColumns > 0) {
            if (sheet.frozen) {
                x.worksheet_freeze_panes(ws, static_cast<lxw_row_t>(sheet.paneRows),
                                         static_cast<lxw_col_t>(sheet.paneColumns));
            } else {
                // Split positions are given in row heights of 15 and in the
                // widths of the columns left of the split.
                double across = 0.0;
                // Columns without a width count with the default 8.43: width 20 in column 1 and
                // none in column 2 give 28.43. Three rows above the split give 45.
                for (int c = 1; c <= sheet.paneColumns; ++c) {
                    const auto it = sheet.widths.find(c);
                    across += it == sheet.widths.end() ? 8.43 : it->second;
                }
                x.worksheet_split_panes(ws, sheet.paneRows * 15.0, across);
            }
        }
    }
    // The file is put together and written here, so errors such as a full disk show up only now.
    const lxw_error error = x.workbook_close(book);
    if (error != LXW_NO_ERROR)
        return QStringLiteral("The file \"%1\" cannot be written: %2")
            .arg(fileName, QString::fromUtf8(x.lxw_strerror(error)));
    return {};
}

// Works out the value stored beside a formula, from the number cells of the given sheet. Only a
// single SUM over cells and ranges is understood; other formulas give 0, and a program that
// calculates on opening replaces it.
double TWorkbook::FormulaValue(int sheet, const QString &formula) const
{
    if (sheet < 1 || sheet > SheetCount())
        return 0.0;
    // The sums the program writes: "=SUM(E3:E7)", also of several ranges
    // or cells; numbers count, texts and empty cells do not.
    static const QRegularExpression sum(QStringLiteral("^=SUM\\((.*)\\)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression part(QStringLiteral("^\\$?([A-Z]{1,3})\\$?(\\d{1,7})(?::\\$?([A-Z]{1,3})\\$?(\\d{1,7}))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch whole = sum.match(formula.trimmed());
    if (!whole.hasMatch())
        return 0.0;
    const auto &cells = m_sheets[static_cast<size_t>(sheet - 1)].cells;
    double total = 0.0;
    for (const QString &range : whole.captured(1).split(u',')) {
        const QRegularExpressionMatch m = part.match(range.trimmed());
        // One part that is not a plain cell or range makes the whole value 0 rather than a partial
        // sum. "=SUM(A1)+SUM(B1)" ends here, since its captured part is "A1)+SUM(B1".
        if (!m.hasMatch())
            return 0.0;
        const int c1 = ColumnNumber(m.captured(1));
        const int r1 = m.captured(2).toInt();
        // A single cell is a range from itself to itself.
        const int c2 = m.captured(3).isEmpty() ? c1 : ColumnNumber(m.captured(3));
        const int r2 = m.captured(4).isEmpty() ? r1 : m.captured(4).toInt();
        // Walks the cells held, not the area named, so a huge range costs no more than a small
        // one. Corners may come in either order, and a cell in two ranges counts twice: with 1, 2,
        // 3 in A1 to A3, "=SUM(A1:A3,A2)" gives 8.
        for (const auto &[at, cell] : cells)
            if (cell.kind == TCellValue::Number && at.first >= std::min(r1, r2) && at.first <= std::max(r1, r2)
                && at.second >= std::min(c1, c2) && at.second <= std::max(c1, c2))
                total += cell.number;
    }
    return total;
}

QString KeptWorkbookFolder()
{
    if (!keptFolderOverride().isEmpty())
        return keptFolderOverride();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

// Returns the former override so that it can be put back; an empty text ends the override.
QString SetKeptWorkbookFolder(const QString &folder)
{
    QString previous = keptFolderOverride();
    keptFolderOverride() = folder;
    return previous;
}

TShowResult TWorkbook::Present(const QString &name) const
{
    TShowResult result;
    // A program that opens the workbook shows it as a new, unsaved one:
    // the file in the temporary folder is only its way there.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/ZAPRA_XXXXXX.xlsx"));
    // The file must outlast this object, since the program that opens it reads it after Present
    // has returned.
    file.setAutoRemove(false);
    if (!file.open()) {
        result.error = QStringLiteral("No file can be created in the temporary folder: %1").arg(file.errorString());
        return result;
    }
    const QString temporary = file.fileName();
    // Only the unique name is needed; SaveAs opens the path itself and writes over the empty file.
    file.close();
    if (const QString error = SaveAs(temporary); !error.isEmpty()) {
        QFile::remove(temporary);
        result.error = error;
        return result;
    }
    const TOpenFileHook &hook = openHook();
    // A hook replaces the desktop's opener completely, and its result decides whether the workbook
    // counts as opened.
    if (hook ? hook(temporary) : defaultOpen(temporary)) {
        result.fileName = temporary;
        result.opened = true;
        return result;
    }
    // No program: the workbook is kept where the user finds it, under the
    // name of its first sheet.
    QFile::remove(temporary);
    const QString folder = KeptWorkbookFolder();
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    // `name` matters only for this kept file. Existing files are not overwritten: a second "Sales"
    // is saved as "Sales (2).xlsx".
    const QString kept = freeFileName(folder, fileNameOf(name.isEmpty() ? SheetName(1) : name));
    if (const QString error = SaveAs(kept); !error.isEmpty()) {
        QFile::remove(kept);
        result.error = error;
        return result;
    }
    // A file name without `opened` being set tells the caller that the workbook was kept but not
    // shown.
    result.fileName = kept;
    return result;
}

} // namespace zapra::excel
