/*
 * Reads Excel workbooks into sheets of sparsely stored cells and turns cells into text.
 * `ReadWorkbook` looks at the first bytes: a zip package is unpacked with libzip and parsed with
 * pugixml right here, while an Excel 97-2003 file is read by libfreexl in an isolated child, whose
 * result comes back as serialised bytes. Both ways store cells through `addCell` with rows and
 * columns counted from 1 and dates as serial day numbers. One cell budget covers the whole
 * workbook. A failure gives no workbook and a reason in `error`.
 */
#include "platform/excel/SpreadsheetReader.h"

#include "platform/excel/Workbook.h"
#include "platform/sandbox/LibraryLoader.h"
#include "platform/sandbox/ProcessIsolation.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QSet>

#include <freexl.h>
#include <pugixml.hpp>
#include <zip.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace zapra::excel {

namespace {

// ---- common

void addCell(TReadSheet &sheet, int row, int column, TSheetCell cell)
{
    // A second cell at the same place replaces the first. The last row and column grow only here,
    // so they cover stored cells and not empty ones that were skipped.
    sheet.cells[TReadSheet::Key(row, column)] = std::move(cell);
    sheet.lastRow = std::max(sheet.lastRow, row);
    sheet.lastColumn = std::max(sheet.lastColumn, column);
}

/// Serial day number of a date and time (the inverse of SerialToDateTime).
double serialOf(const QDate &date, const QTime &time)
{
    // Day 0 is 30 December 1899, which makes 1 March 1900 day 61 as in Excel, whose calendar
    // counts a 29 February 1900 that did not exist.
    const QDate epoch(1899, 12, 30);
    double serial = static_cast<double>(epoch.daysTo(date));
    // An invalid time adds nothing, which callers use for plain dates; 18:00 adds 64800000 /
    // 86400000 = 0.75.
    if (time.isValid())
        serial += time.msecsSinceStartOfDay() / 86400000.0;
    return serial;
}

// ---- .xlsx

/// The functions of libzip the program calls, looked up at the first
/// workbook read (platform/sandbox/LibraryLoader.h).
struct TLibZip
{
    // `decltype` takes each signature from the library's header, so the compiler checks the calls
    // although the functions are found only at run time.
    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code = nullptr;
    decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
    decltype(&::zip_error_fini) zip_error_fini = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_name_locate) zip_name_locate = nullptr;
    decltype(&::zip_fopen) zip_fopen = nullptr;
    decltype(&::zip_strerror) zip_strerror = nullptr;
    decltype(&::zip_fread) zip_fread = nullptr;
    decltype(&::zip_file_strerror) zip_file_strerror = nullptr;
    decltype(&::zip_fclose) zip_fclose = nullptr;
    QString error; ///< why the library cannot be used, empty when it can
};

const TLibZip &libZip()
{
    // The initialiser runs once, at the first call, even when several threads arrive together. A
    // failure to load is therefore kept for the life of the process, and later reads report the
    // same `error` without a new try.
    static const TLibZip functions = [] {
        TLibZip f;
        platform::TLoadedLibrary library("libzip.so.4");
        ZAPRA_RESOLVE(library, f, zip_open);
        ZAPRA_RESOLVE(library, f, zip_error_init_with_code);
        ZAPRA_RESOLVE(library, f, zip_error_strerror);
        ZAPRA_RESOLVE(library, f, zip_error_fini);
        ZAPRA_RESOLVE(library, f, zip_discard);
        ZAPRA_RESOLVE(library, f, zip_name_locate);
        ZAPRA_RESOLVE(library, f, zip_fopen);
        ZAPRA_RESOLVE(library, f, zip_strerror);
        ZAPRA_RESOLVE(library, f, zip_fread);
        ZAPRA_RESOLVE(library, f, zip_file_strerror);
        ZAPRA_RESOLVE(library, f, zip_fclose);
        f.error = library.Error();
        return f;
    }();
    return functions;
}

/// Element name without its namespace prefix.
const char *localName(const pugi::xml_node &node)
{
    // `x:row` gives `row`, since files may bind the spreadsheet namespace to any prefix. The
    // pointer leads into the document and is valid only as long as that lives.
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(localName(node), name) == 0;
}

pugi::xml_node child(const pugi::xml_node &node, const char *name)
{
    // Returns the first matching element, or an empty node. An empty node has no children or
    // attributes, so callers may loop over the result or look further inside it without testing it
    // first.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && is(c, name))
            return c;
    return {};
}

/// Attribute by local name (relationship ids carry a prefix).
pugi::xml_attribute attribute(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char *colon = std::strrchr(a.name(), ':');
        if (std::strcmp(colon ? colon + 1 : a.name(), name) == 0)
            return a;
    }
    return {};
}

/// Text of a string item: its <t>, or the <t> of each run (phonetic runs
/// left out).
QString stringItem(const pugi::xml_node &item)
{
    // `<r><t>Ab</t></r><r><t>c</t></r>` gives `Abc`; formatting between the runs is lost. An
    // element of any other name is passed over, which is how phonetic text stays out.
    QString text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (is(c, "t")) {
            text += QString::fromUtf8(c.text().get());
        } else if (is(c, "r")) {
            if (const pugi::xml_node t = child(c, "t"))
                text += QString::fromUtf8(t.text().get());
        }
    }
    return text;
}

// Owns the archive handle for reading. The constructor does not throw: callers must test `isOpen`
// before `has` or `read`, which hand `m_zip` straight to the library.
class TZipArchive
{
public:
    explicit TZipArchive(const QString &fileName)
    {
        if (!m_lib.error.isEmpty()) {
            m_error = m_lib.error;
            return;
        }
        int error = 0;
        m_zip = m_lib.zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            // With no archive handle to ask, the bare error code has to go through a temporary
            // error object to become text, and that object must be released afterwards.
            zip_error_t e;
            m_lib.zip_error_init_with_code(&e, error);
            m_error = QString::fromUtf8(m_lib.zip_error_strerror(&e));
            m_lib.zip_error_fini(&e);
        }
    }
    ~TZipArchive()
    {
        // Discarding closes the archive without writing anything back.
        if (m_zip)
            m_lib.zip_discard(m_zip);
    }
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    QString error() const { return m_error; }

    bool has(const QString &name) const
    {
        return m_lib.zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
    }

    /// Unpacks a member, never more than `limit` bytes.
    bool read(const QString &name, QByteArray &out, std::int64_t limit, QString &error) const
    {
        zip_file_t *file = m_lib.zip_fopen(m_zip, name.toUtf8().constData(), 0);
        if (!file) {
            error = QStringLiteral("The part \"%1\" is missing or cannot be unpacked: %2")
                        .arg(name, QString::fromUtf8(m_lib.zip_strerror(m_zip)));
            return false;
        }
        out.clear();
        // The member is unpacked in pieces and the bytes that really come out are counted, so the
        // limit holds whatever size the archive states and however well the data was compressed.
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = m_lib.zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                // The message belongs to the open member, so it is fetched before the member is
                // closed.
                error = QStringLiteral("The part \"%1\" cannot be unpacked: %2")
                            .arg(name, QString::fromUtf8(m_lib.zip_file_strerror(file)));
                m_lib.zip_fclose(file);
                return false;
            }
            if (n == 0)
                break;
            // Tested before appending, so `out` never grows past the limit; a member of exactly
            // `limit` bytes still passes. For the message, `limit >> 20` turns 104857600 bytes
            // into 100 MB.
            if (out.size() + n > limit) {
                error = QStringLiteral("The part \"%1\" unpacks to more than %2 MB.").arg(name).arg(limit >> 20);
                m_lib.zip_fclose(file);
                return false;
            }
            out.append(buffer, static_cast<qsizetype>(n));
        }
        m_lib.zip_fclose(file);
        return true;
    }

private:
    const TLibZip &m_lib = libZip();
    zip_t *m_zip = nullptr;
    QString m_error;
};

bool parseXml(const QByteArray &bytes, pugi::xml_document &doc, const QString &part, QString &error)
{
    // The parser works on its own copy of the bytes, so the caller may clear or reuse its buffer
    // afterwards. An empty part fails too, because it has no document element.
    const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!result) {
        error = QStringLiteral("The part \"%1\" is not valid XML (%2 at byte %3).")
                    .arg(part, QString::fromUtf8(result.description()))
                    .arg(result.offset);
        return false;
    }
    return true;
}

/// Folder part of a member name, with its slash ("xl/").
QString folderOf(const QString &member)
{
    const qsizetype slash = member.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : member.left(slash + 1);
}

/// A relationship target resolved against the folder of its source.
QString resolveTarget(const QString &folder, const QString &target)
{
    QStringList parts;
    // A leading slash means the root of the package: from `xl/`, `/xl/styles.xml` and `styles.xml`
    // name the same member, and `../docProps/app.xml` gives `docProps/app.xml`.
    const QString full = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    for (const QString &p : full.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
        {
            // A `..` with nothing left to remove is ignored, so a result cannot climb above the
            // root.
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

/// Relationships of a part: id -> member name.
QHash<QString, QString> readRelationships(const TZipArchive &zip, const QString &part, const TReadLimits &limits)
{
    QHash<QString, QString> targets;
    const QString folder = folderOf(part);
    // The relationships of `xl/workbook.xml` lie in `xl/_rels/workbook.xml.rels`.
    const QString relsName = folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
    // A missing or unreadable list gives an empty map and no error. For the workbook part this
    // surfaces later, when the first sheet's id finds no member.
    if (!zip.has(relsName))
        return targets;
    QByteArray bytes;
    QString ignored;
    pugi::xml_document doc;
    if (!zip.read(relsName, bytes, limits.maxMemberBytes, ignored) || !parseXml(bytes, doc, relsName, ignored))
        return targets;
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling())
        if (r.type() == pugi::node_element && is(r, "Relationship"))
            targets.insert(QString::fromUtf8(r.attribute("Id").value()),
                           resolveTarget(folder, QString::fromUtf8(r.attribute("Target").value())));
    return targets;
}

/// Whether a number format shows a date or time.
bool isDateFormatCode(const QString &code)
{
    // Collects only the characters that act as format codes. Quoted text, escaped characters and
    // bracketed parts go first, since they may hold the same letters: in `[Red]0.00` the `d` of
    // the colour must not make a date, nor the `d` in `0 "days"`.
    QString plain;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // These three take the following character as a literal, a width or a filler, so it is
            // skipped with them.
            ++i;
        } else if (c == QLatin1Char('[')) {
            ++bracket;
        } else if (c == QLatin1Char(']')) {
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0) {
            plain += c.toLower();
        }
    }
    // Only the first section (positive numbers) decides.
    plain = plain.section(QLatin1Char(';'), 0, 0);
    if (plain.contains(QLatin1String("general")))
        return false;
    // One date or time letter is enough: `yyyy-mm-dd` and `mm:ss` are dates, `#,##0.00` is not.
    for (const QChar c : plain)
        if (QStringLiteral("dmyhs").contains(c))
            return true;
    return false;
}

// Built-in formats are used by id alone, without a format code in the file that `isDateFormatCode`
// could judge, so their ids are listed here.
bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

/// For each cell style index: whether numbers in it are dates.
std::vector<bool> readDateStyles(const TZipArchive &zip, const QString &member, const TReadLimits &limits)
{
    // The position in the result is the style number that a cell gives in its `s` attribute.
    // Styles that are missing or cannot be read give an empty list, and numbers then stay plain
    // numbers instead of failing the workbook.
    std::vector<bool> dates;
    if (member.isEmpty() || !zip.has(member))
        return dates;
    QByteArray bytes;
    QString ignored;
    pugi::xml_document doc;
    if (!zip.read(member, bytes, limits.maxMemberBytes, ignored) || !parseXml(bytes, doc, member, ignored))
        return dates;
    const pugi::xml_node root = doc.document_element();
    QSet<int> customDates;
    // The custom formats must be gathered before the cell styles below, which refer to them by id.
    if (const pugi::xml_node formats = child(root, "numFmts"))
        for (pugi::xml_node f = formats.first_child(); f; f = f.next_sibling())
            if (f.type() == pugi::node_element && is(f, "numFmt")
                && isDateFormatCode(QString::fromUtf8(f.attribute("formatCode").value())))
                customDates.insert(f.attribute("numFmtId").as_int(-1));
    if (const pugi::xml_node xfs = child(root, "cellXfs"))
        for (pugi::xml_node xf = xfs.first_child(); xf; xf = xf.next_sibling())
            if (xf.type() == pugi::node_element && is(xf, "xf")) {
                // Every `xf` adds one entry, also one without a format id, because a skipped entry
                // would shift the numbers of all styles after it.
                const int id = xf.attribute("numFmtId").as_int(0);
                dates.push_back(isBuiltInDateFormat(id) || customDates.contains(id));
            }
    return dates;
}

/// "AB12" -> column 28, row 12; false for anything else or out of the sheet.
bool parseCellReference(const char *text, int &row, int &column)
{
    // Letters count in base 26 with A as 1 and no zero: `AB` is 1 * 26 + 2 = 28. Lower case and
    // `$` are refused.
    int c = 0;
    int letters = 0;
    const char *p = text;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        // Capping the letters at three and the digits at seven keeps both sums far from overflow,
        // before the sheet's real limits are tested below.
        if (++letters > 3)
            return false;
        c = c * 26 + (*p - 'A' + 1);
    }
    long r = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (++digits > 7)
            return false;
        r = r * 10 + (*p - '0');
    }
    if (*p != '\0' || letters == 0 || digits == 0 || c > MaxColumns || r < 1 || r > MaxRows)
        return false;
    // Written only on success, so a refused reference leaves the caller's row and column
    // unchanged.
    row = static_cast<int>(r);
    column = c;
    return true;
}

bool parseNumber(const char *text, double &value)
{
    // `from_chars` ignores the locale, so the decimal sign is always a point, but it accepts
    // neither leading spaces nor a plus sign. Both are taken off first.
    const char *begin = text;
    const char *end = text + std::strlen(text);
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    const auto [at, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up, so `1.5x` fails. `1e400` fails as out of range, and `inf`
    // and `nan`, which `from_chars` does accept, are refused by the last test.
    return ec == std::errc() && at == end && std::isfinite(value);
}

// Reads one worksheet part into `sheet`. `shared` and `dateStyles` must be complete before the
// call, since cells point into them by index. `cellBudget` is lowered for the caller too, so that
// the next sheet goes on with what is left.
bool readXlsxSheet(const TZipArchive &zip, const QString &member, const std::vector<QString> &shared,
                   const std::vector<bool> &dateStyles, TReadSheet &sheet, std::int64_t &cellBudget,
                   const TReadLimits &limits, QString &error)
{
    QByteArray bytes;
    if (!zip.read(member, bytes, limits.maxMemberBytes, error))
        return false;
    pugi::xml_document doc;
    if (!parseXml(bytes, doc, member, error))
        return false;
    // The document holds its own copy, so the unpacked bytes are given up before the cells are
    // built.
    bytes.clear();
    // A part without cell data, such as a chart sheet, gives an empty node here and so an empty
    // sheet, not an error.
    const pugi::xml_node data = child(doc.document_element(), "sheetData");
    int row = 0;
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element || !is(r, "row"))
            continue;
        // A row may leave out its number and is then the one after the row before it: after row 5,
        // an unnumbered row is 6.
        if (const pugi::xml_attribute at = r.attribute("r")) {
            const long long n = at.as_llong(0);
            if (n < 1 || n > MaxRows) {
                error = QStringLiteral("The sheet \"%1\" has a row number out of range (%2).")
                            .arg(sheet.name, QString::fromUtf8(at.value()));
                return false;
            }
            row = static_cast<int>(n);
        } else {
            ++row;
        }
        // Only a row counted on can get past the limit here; a stated number was tested above.
        if (row > MaxRows) {
            error = QStringLiteral("The sheet \"%1\" has more than %2 rows.").arg(sheet.name).arg(MaxRows);
            return false;
        }
        // Cells may leave out their reference as well. In a row with `B3` followed by a bare cell,
        // the bare one is `C3`. The column moves before the value is looked at, so an empty cell
        // still takes its place.
        int column = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !is(c, "c"))
                continue;
            if (const pugi::xml_attribute at = c.attribute("r")) {
                int refRow = 0;
                if (!parseCellReference(at.value(), refRow, column)) {
                    error = QStringLiteral("The sheet \"%1\" has an invalid cell reference \"%2\".")
                                .arg(sheet.name, QString::fromUtf8(at.value()));
                    return false;
                }
                // The cell's own reference wins over the row's number, and later cells and
                // unnumbered rows count on from it.
                row = refRow;
            } else if (++column > MaxColumns) {
                error = QStringLiteral("The sheet \"%1\" has more than %2 columns.").arg(sheet.name).arg(MaxColumns);
                return false;
            }
            const std::string_view type = c.attribute("t").value();
            const pugi::xml_node v = child(c, "v");
            TSheetCell cell;
            // Has to come before the test for `v`, because an inline text has none and would be
            // taken for an empty cell. Within this branch `is` is the node and hides the function
            // of that name.
            if (type == "inlineStr") {
                const pugi::xml_node is = child(c, "is");
                if (!is)
                    continue;
                cell.kind = TSheetCell::Text;
                cell.text = stringItem(is);
            } else if (!v || *v.text().get() == '\0') {
                // No value, or an empty one (a formula never calculated, as
                // generators write it, or style only): the cell stays empty
                // whatever its type says.
                continue;
            } else if (type == "s") {
                // Tested as a signed number before the cast, where a negative index would turn
                // into a huge one.
                const long long index = v.text().as_llong(-1);
                if (index < 0 || index >= static_cast<long long>(shared.size())) {
                    error = QStringLiteral("The sheet \"%1\" refers to a missing shared text in cell %2.")
                                .arg(sheet.name, CellAddress(column, row));
                    return false;
                }
                cell.kind = TSheetCell::Text;
                cell.text = shared[static_cast<size_t>(index)];
            } else if (type == "str") {
                cell.kind = TSheetCell::Text;
                cell.text = QString::fromUtf8(v.text().get());
            } else if (type == "b") {
                cell.kind = TSheetCell::Boolean;
                // Anything but exactly `0` counts as true.
                cell.number = std::strcmp(v.text().get(), "0") == 0 ? 0.0 : 1.0;
            } else if (type == "e") {
                cell.kind = TSheetCell::Error;
                cell.text = QString::fromUtf8(v.text().get());
            } else if (type == "d") {
                // An ISO date: `2024-03-01T06:00:00` becomes 45352.25. A value that does not parse
                // is kept as text, so one odd cell does not cost the whole workbook.
                const QDateTime at = QDateTime::fromString(QString::fromUtf8(v.text().get()).trimmed(), Qt::ISODate);
                if (!at.isValid()) {
                    cell.kind = TSheetCell::Text;
                    cell.text = QString::fromUtf8(v.text().get());
                } else {
                    cell.kind = TSheetCell::Date;
                    cell.number = serialOf(at.date(), at.time());
                }
            } else {
                // Reached for numbers, for cells without a type and for types not named above.
                // Unlike a bad date, a bad number ends the read with an error, so no wrong value
                // slips into the sheet.
                if (!parseNumber(v.text().get(), cell.number)) {
                    error = QStringLiteral("The sheet \"%1\" holds an invalid number in cell %2.")
                                .arg(sheet.name, CellAddress(column, row));
                    return false;
                }
                const long long style = c.attribute("s").as_llong(0);
                // A date is stored as an ordinary number; only the cell's style tells the two
                // apart. A cell without `s` has style 0, and a style beyond the list leaves a
                // number.
                const bool date = style >= 0 && style < static_cast<long long>(dateStyles.size())
                                  && dateStyles[static_cast<size_t>(style)];
                cell.kind = date ? TSheetCell::Date : TSheetCell::Number;
            }
            // Only cells about to be stored are charged. With a budget of 2, two cells pass and
            // the third brings it to -1 and ends the read.
            if (--cellBudget < 0) {
                error = QStringLiteral("The workbook holds more cells than can be read.");
                return false;
            }
            addCell(sheet, row, column, std::move(cell));
        }
    }
    return true;
}

// Follows the package from part to part: its relationships name the workbook part, whose own
// relationships name the shared texts, styles and sheets. Texts and styles are loaded before the
// first sheet.
std::optional<TReadWorkbook> readXlsx(const QString &fileName, QString &error, const TReadLimits &limits)
{
    TZipArchive zip(fileName);
    if (!zip.isOpen()) {
        error = QStringLiteral("The file is not a readable workbook: %1").arg(zip.error());
        return std::nullopt;
    }
    // The main part, as the package's relationships name it.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    {
        QByteArray bytes;
        QString ignored;
        pugi::xml_document doc;
        // Errors in this list are ignored on purpose: the usual name set above then stands, and a
        // file that is really broken fails at the workbook part.
        if (zip.has(QStringLiteral("_rels/.rels")) && zip.read(QStringLiteral("_rels/.rels"), bytes, limits.maxMemberBytes, ignored)
            && parseXml(bytes, doc, QStringLiteral("_rels/.rels"), ignored)) {
            // The type is compared by its ending, because its beginning differs between the
            // transitional and the strict form of the format.
            for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling())
                if (std::string_view(r.attribute("Type").value()).ends_with("/officeDocument"))
                    workbookPart = resolveTarget(QString(), QString::fromUtf8(r.attribute("Target").value()));
        }
    }
    QByteArray bytes;
    pugi::xml_document book;
    if (!zip.read(workbookPart, bytes, limits.maxMemberBytes, error) || !parseXml(bytes, book, workbookPart, error))
        return std::nullopt;
    const QHash<QString, QString> rels = readRelationships(zip, workbookPart, limits);

    QString sharedPart;
    QString stylesPart;
    // Both parts are optional. Without shared texts the list stays empty, and a cell that refers
    // to one then fails in `readXlsxSheet`.
    for (auto it = rels.begin(); it != rels.end(); ++it) {
        if (it.value().endsWith(QLatin1String("sharedStrings.xml")))
            sharedPart = it.value();
        else if (it.value().endsWith(QLatin1String("styles.xml")))
            stylesPart = it.value();
    }
    // Shared texts and cells draw on the same budget: with a limit of 1000, a workbook with 300
    // shared texts may hold 700 more cells.
    std::int64_t cellBudget = limits.maxCells;
    std::vector<QString> shared;
    if (!sharedPart.isEmpty() && zip.has(sharedPart)) {
        pugi::xml_document doc;
        if (!zip.read(sharedPart, bytes, limits.maxMemberBytes, error) || !parseXml(bytes, doc, sharedPart, error))
            return std::nullopt;
        for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
            if (si.type() == pugi::node_element && is(si, "si")) {
                if (--cellBudget < 0) {
                    error = QStringLiteral("The workbook holds more texts than can be read.");
                    return std::nullopt;
                }
                // Empty items are stored too, since cells refer to a text by its position.
                shared.push_back(stringItem(si));
            }
    }
    const std::vector<bool> dateStyles = readDateStyles(zip, stylesPart, limits);

    TReadWorkbook workbook;
    const pugi::xml_node sheets = child(book.document_element(), "sheets");
    for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element || !is(s, "sheet"))
            continue;
        TReadSheet sheet;
        sheet.name = QString::fromUtf8(s.attribute("name").value());
        // The sheet list gives only a relationship id, usually written `r:id`; the map turns it
        // into a member name. Sheets keep the order of this list.
        const QString member = rels.value(QString::fromUtf8(attribute(s, "id").value()));
        if (member.isEmpty()) {
            error = QStringLiteral("The sheet \"%1\" has no part in the file.").arg(sheet.name);
            return std::nullopt;
        }
        if (!readXlsxSheet(zip, member, shared, dateStyles, sheet, cellBudget, limits, error))
            return std::nullopt;
        workbook.sheets.push_back(std::move(sheet));
    }
    if (workbook.sheets.empty()) {
        error = QStringLiteral("The workbook holds no sheet.");
        return std::nullopt;
    }
    return workbook;
}

// ---- .xls

QByteArray serialize(const TReadWorkbook &workbook)
{
    // Writes the number of sheets, then for each its name, last row, last column and number of
    // cells, then the cells as key, kind, number and text. `deserialize` must read the same fields
    // with the same widths in the same order, so change both together.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<qint32>(workbook.sheets.size());
    for (const TReadSheet &sheet : workbook.sheets) {
        out << sheet.name << static_cast<qint32>(sheet.lastRow) << static_cast<qint32>(sheet.lastColumn)
            << static_cast<qint64>(sheet.cells.size());
        for (const auto &[key, cell] : sheet.cells)
            out << static_cast<quint64>(key) << static_cast<quint8>(cell.kind) << cell.number << cell.text;
    }
    return bytes;
}

bool deserialize(const QByteArray &bytes, TReadWorkbook &workbook)
{
    QDataStream in(bytes);
    qint32 sheets = 0;
    in >> sheets;
    // The stream status is tested on every pass, here and for the cells, so data that ends too
    // early stops the loops instead of running through a count that is no longer backed by bytes.
    for (qint32 s = 0; s < sheets && in.status() == QDataStream::Ok; ++s) {
        TReadSheet sheet;
        qint32 lastRow = 0;
        qint32 lastColumn = 0;
        qint64 count = 0;
        in >> sheet.name >> lastRow >> lastColumn >> count;
        // Taken from the data and not recomputed, since the cells go straight into the map without
        // `addCell`.
        sheet.lastRow = lastRow;
        sheet.lastColumn = lastColumn;
        for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            quint64 key = 0;
            quint8 kind = 0;
            TSheetCell cell;
            in >> key >> kind >> cell.number >> cell.text;
            cell.kind = static_cast<TSheetCell::Kind>(kind);
            sheet.cells.emplace(key, std::move(cell));
        }
        workbook.sheets.push_back(std::move(sheet));
    }
    // On failure `workbook` may be partly filled; the caller has to discard it.
    return in.status() == QDataStream::Ok;
}

/// The functions of libfreexl the program calls, looked up at the first
/// Excel 97-2003 workbook read (platform/sandbox/LibraryLoader.h).
struct TFreeXl
{
    // Typed from the library's header in the same way as `TLibZip`.
    decltype(&::freexl_open) freexl_open = nullptr;
    decltype(&::freexl_close) freexl_close = nullptr;
    decltype(&::freexl_get_info) freexl_get_info = nullptr;
    decltype(&::freexl_get_worksheet_name) freexl_get_worksheet_name = nullptr;
    decltype(&::freexl_select_active_worksheet) freexl_select_active_worksheet = nullptr;
    decltype(&::freexl_worksheet_dimensions) freexl_worksheet_dimensions = nullptr;
    decltype(&::freexl_get_cell_value) freexl_get_cell_value = nullptr;
    QString error; ///< why the library cannot be used, empty when it can
};

const TFreeXl &freeXl()
{
    // Looked up once per process, as in `libZip`, and a failure is kept in the same way.
    static const TFreeXl functions = [] {
        TFreeXl f;
        platform::TLoadedLibrary library("libfreexl.so.1");
        ZAPRA_RESOLVE(library, f, freexl_open);
        ZAPRA_RESOLVE(library, f, freexl_close);
        ZAPRA_RESOLVE(library, f, freexl_get_info);
        ZAPRA_RESOLVE(library, f, freexl_get_worksheet_name);
        ZAPRA_RESOLVE(library, f, freexl_select_active_worksheet);
        ZAPRA_RESOLVE(library, f, freexl_worksheet_dimensions);
        ZAPRA_RESOLVE(library, f, freexl_get_cell_value);
        f.error = library.Error();
        return f;
    }();
    return functions;
}

QString freexlError(int code)
{
    // The reasons start in lower case and have no full stop; `readXls` makes a sentence of them.
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("the file cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("not enough memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
        return QStringLiteral("it is not an Excel 97-2003 workbook");
    case FREEXL_BIFF_OBFUSCATED:
        return QStringLiteral("the workbook is protected by a password");
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("it holds a text in a wrong character set");
    default:
        return QStringLiteral("the workbook is damaged (error %1)").arg(code);
    }
}

/// Runs in the child: the whole workbook, serialised.
bool readXlsInChild(const QByteArray &path, std::int64_t maxCells, QByteArray &out)
{
    // `out` carries one of two things: the serialised workbook when this returns true, or the
    // reason as UTF-8 text when it returns false.
    const TFreeXl &x = freeXl();
    const void *handle = nullptr;
    int rc = x.freexl_open(path.constData(), &handle);
    // Takes the handle by reference, so it closes whatever has been opened by the time it is
    // called, and nothing if the open gave no handle.
    const auto fail = [&](int code) {
        out = freexlError(code).toUtf8();
        if (handle)
            x.freexl_close(handle);
        return false;
    };
    if (rc != FREEXL_OK)
        return fail(rc);
    // Asked before any sheet is read, so a protected workbook is reported as such and not as a
    // damaged one.
    unsigned int password = 0;
    if (x.freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        return fail(FREEXL_BIFF_OBFUSCATED);
    unsigned int count = 0;
    if ((rc = x.freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK)
        return fail(rc);
    TReadWorkbook workbook;
    std::int64_t budget = maxCells;
    // The library takes the sheet number as an unsigned short; the second bound keeps the cast
    // below from wrapping.
    for (unsigned int s = 0; s < count && s < 65535; ++s) {
        TReadSheet sheet;
        const char *name = nullptr;
        if ((rc = x.freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name)) != FREEXL_OK)
            return fail(rc);
        sheet.name = QString::fromUtf8(name ? name : "");
        if ((rc = x.freexl_select_active_worksheet(handle, static_cast<unsigned short>(s))) != FREEXL_OK)
            return fail(rc);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = x.freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
            return fail(rc);
        // Walks the full rectangle of the sheet, since the library offers cells only by position.
        // Empty places end in the `default` branch and cost no budget.
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if ((rc = x.freexl_get_cell_value(handle, r, c, &value)) != FREEXL_OK)
                    return fail(rc);
                TSheetCell cell;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell.kind = TSheetCell::Number;
                    cell.number = value.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.kind = TSheetCell::Number;
                    cell.number = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell.kind = TSheetCell::Text;
                    cell.text = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
                    // Inside the switch, `continue` goes on with the next column, so an empty text
                    // is not stored at all; `break` would go on to store it.
                    if (cell.text.isEmpty())
                        continue;
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    // The library hands dates over as text, so the first ten characters are tried
                    // as a date and the last eight as a time. `2024-03-01 06:00:00` gives 45352 +
                    // 0.25.
                    const QString text = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
                    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
                    const QTime time = QTime::fromString(text.right(8), QStringLiteral("HH:mm:ss"));
                    // A time alone has no date part and becomes a fraction of a day, `06:00:00`
                    // being 0.25. For a plain date the time is left out, and a text that fits
                    // neither form is kept as text.
                    if (value.type == FREEXL_CELL_TIME && time.isValid()) {
                        cell.kind = TSheetCell::Date;
                        cell.number = time.msecsSinceStartOfDay() / 86400000.0;
                    } else if (date.isValid()) {
                        cell.kind = TSheetCell::Date;
                        cell.number = serialOf(date, value.type == FREEXL_CELL_DATETIME ? time : QTime());
                    } else {
                        cell.kind = TSheetCell::Text;
                        cell.text = text;
                    }
                    break;
                }
                default:
                    continue;
                }
                if (--budget < 0) {
                    // Closes the handle itself, because this reason is no library code that `fail`
                    // could translate.
                    out = QByteArrayLiteral("the workbook holds more cells than can be read");
                    x.freexl_close(handle);
                    return false;
                }
                // The library counts rows and columns from 0, the sheets here from 1, so its cell
                // (0, 0) is stored as `A1`.
                addCell(sheet, static_cast<int>(r) + 1, c + 1, std::move(cell));
            }
        }
        workbook.sheets.push_back(std::move(sheet));
    }
    // Names and texts were copied into the workbook above, so nothing in it depends on the handle
    // any more.
    x.freexl_close(handle);
    out = serialize(workbook);
    return true;
}

std::optional<TReadWorkbook> readXls(const QString &fileName, QString &error, const TReadLimits &limits)
{
    // Loaded here, not in the child: the child of each read would load it anew.
    if (const QString &missing = freeXl().error; !missing.isEmpty()) {
        error = missing;
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(fileName);
    const std::int64_t maxCells = limits.maxCells;
    // The child's workbook does not reach this process by itself, which is why it travels as bytes
    // and is rebuilt below.
    const platform::TIsolatedResult result =
        platform::RunIsolated([&](QByteArray &out) { return readXlsInChild(path, maxCells, out); });
    if (!result.ok) {
        error = result.error;
        // Turns `the workbook is damaged (error 7)` into `The workbook is damaged (error 7).` The
        // test for an empty text guards the access to its first character.
        if (!error.isEmpty())
            error[0] = error[0].toUpper();
        if (!error.endsWith(QLatin1Char('.')))
            error += QLatin1Char('.');
        return std::nullopt;
    }
    TReadWorkbook workbook;
    if (!deserialize(result.data, workbook)) {
        error = QStringLiteral("The workbook could not be read back from its reader.");
        return std::nullopt;
    }
    if (workbook.sheets.empty()) {
        error = QStringLiteral("The workbook holds no sheet.");
        return std::nullopt;
    }
    return workbook;
}

} // namespace

TSheetCell TReadSheet::Cell(int row, int column) const
{
    // A place without a stored cell gives a default cell. The lookup adds nothing to the map, so
    // asking for any position leaves the sheet as it is.
    const auto it = cells.find(Key(row, column));
    return it == cells.end() ? TSheetCell{} : it->second;
}

QStringList TReadWorkbook::SheetNames() const
{
    QStringList names;
    for (const TReadSheet &sheet : sheets)
        names << sheet.name;
    return names;
}

std::optional<TReadWorkbook> ReadWorkbook(const QString &fileName, QString &error, const TReadLimits &limits)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file cannot be opened: %1").arg(file.errorString());
        return std::nullopt;
    }
    // The content decides, not the file name: a zip package named `.xls` is still read as `.xlsx`.
    // The file is closed again because both readers open it by name themselves.
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith("PK"))
        return readXlsx(fileName, error, limits);
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return readXls(fileName, error, limits);
    // Fewer than eight bytes are no error in themselves; such a file simply matches neither form.
    error = head.isEmpty() ? QStringLiteral("The file is empty.")
                           : QStringLiteral("The file is neither an Excel workbook (.xlsx) nor an Excel 97-2003 workbook (.xls).");
    return std::nullopt;
}

QDateTime SerialToDateTime(double serial)
{
    // Rounds down, not towards zero, so the remainder is never negative: -0.25 is day -1 plus
    // 0.75, which is 29 December 1899, 18:00. The caller must pass a finite number within the
    // range of dates.
    const double days = std::floor(serial);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    // A remainder just below a full day can round up to 86400000, which would wrap the time to
    // 00:00 of the same day. The cap holds it at 23:59:59.999.
    const qint64 ms = std::llround((serial - days) * 86400000.0);
    return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(std::min<qint64>(ms, 86399999))));
}

// Gives the text a user would see. Plain numbers are left to the caller's `numberText`, which must
// not be null, while dates follow the default locale.
QString CellText(const TSheetCell &cell, QString (*numberText)(double))
{
    switch (cell.kind) {
    case TSheetCell::Number:
        return numberText(cell.number);
    case TSheetCell::Boolean:
        return cell.number != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
    case TSheetCell::Date: {
        // Sorted out before `SerialToDateTime`, whose casts to whole numbers need a finite value
        // of bounded size. Such a cell is shown as the number it holds.
        if (!std::isfinite(cell.number) || cell.number < -693593 || cell.number > 2958466)
            return numberText(cell.number);
        const QDateTime at = SerialToDateTime(cell.number);
        const QLocale locale;
        // A whole number of days shows no time. This comes before the next test, so serial 0
        // itself shows as a date.
        if (at.time() == QTime(0, 0))
            return locale.toString(at.date(), QLocale::ShortFormat);
        // Day 0 with a fraction stands for a time alone: 0.25 gives `06:00:00`, while 45352.25
        // gives the date and the time.
        if (std::floor(cell.number) == 0.0)
            return at.time().toString(QStringLiteral("HH:mm:ss"));
        return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ')
               + at.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case TSheetCell::Text:
    case TSheetCell::Error:
        return cell.text;
    case TSheetCell::Empty:
        break;
    }
    return {};
}

} // namespace zapra::excel
