/*
 * Fills database tables from a folder of CSV files, one file per table. Each file is split into
 * records by a character-by-character parser, its header is matched against the columns of the
 * real table, and each value is converted to its column's type before the row is inserted. Errors
 * carry the file name and, for a record, the line on which it starts. All files share one
 * transaction, either the caller's or one opened here and committed after the last file.
 */
#include "data/catalogue/uCatalogueLoader.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace zapra::data {

using db::DbError;

// Walks the text once with a few flags: inQuotes decides whether commas and line ends are data,
// while quoted and fieldStarted remember how the current field began. Closing a field or a record
// resets the flags that belong to it.
std::vector<CsvRecord> parseCsv(const QString &input, const QString &sourceName)
{
    QString text = input;
    // A byte order mark left in place would become part of the first column name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;      // the current field was quoted
    bool inQuotes = false;
    bool fieldStarted = false;
    bool recordStarted = false;
    int line = 1;
    record.line = 1;

    auto endField = [&]() {
        // The quoted flag separates the two kinds of empty field: a,,"" gives the text a, a NULL
        // and an empty text.
        record.fields << (quoted || !field.isEmpty() ? QVariant(field) : QVariant());
        field.clear();
        quoted = false;
        fieldStarted = false;
    };
    auto endRecord = [&]() {
        // Blank lines never start a record, so they add nothing to the result.
        if (recordStarted) {
            endField();
            records.push_back(std::move(record));
        }
        record = CsvRecord();
        recordStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Two quotes in a row inside quotes stand for one, so the second is skipped. A
                // single quote ends the quoted part but not the field, which lasts until a comma
                // or line end.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                // Dropping the CR turns a CR LF inside quotes into a plain LF.
                if (c != QLatin1Char('\r'))
                    field += c;
            }
            continue;
        }
        // The line is noted at the first character, because quoted line breaks may carry the
        // record over several lines. A lone comma also starts a record and yields two NULL fields.
        if (!recordStarted && c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
            recordStarted = true;
            record.line = line;
        }
        if (c == QLatin1Char('"')) {
            // Also refuses a blank between the comma and the opening quote, since the blank has
            // already started the field.
            if (fieldStarted)
                throw DbError(QStringLiteral("%1, line %2: a quote inside an unquoted field").arg(sourceName).arg(line));
            inQuotes = true;
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            endRecord();
            ++line;
        } else if (c == QLatin1Char('\r')) {
            // part of a CR LF line end
        } else {
            if (quoted)
                throw DbError(QStringLiteral("%1, line %2: text after a closing quote").arg(sourceName).arg(line));
            field += c;
            fieldStarted = true;
        }
    }
    // Reports the line where the record began, as the count has by now run on to the end of the
    // text.
    if (inQuotes)
        throw DbError(QStringLiteral("%1, line %2: unterminated quoted field").arg(sourceName).arg(record.line));
    // Closes a last record that has no line end; after a final line end it does nothing.
    endRecord();
    return records;
}

namespace {

// NULL passes through for every column type. An empty quoted text does not: in a numeric column it
// fails the conversion and throws. Decimals need a point, whatever the locale.
QVariant convertValue(const QVariant &raw, const QSqlField &column, const QString &where)
{
    if (raw.isNull())
        return raw;
    const QString text = raw.toString();
    bool ok = true;
    QVariant value;
    switch (column.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
        value = text.trimmed().toInt(&ok);
        break;
    case QMetaType::LongLong:
        value = text.trimmed().toLongLong(&ok);
        break;
    case QMetaType::Double:
        value = text.trimmed().toDouble(&ok);
        break;
    case QMetaType::QByteArray: {
        // A picture or other bytes are written "hex:" and their hexadecimal
        // digits; any other text goes in as it is.
        if (!text.startsWith(QLatin1String("hex:"))) {
            value = text;
            break;
        }
        const QByteArray digits = text.mid(4).trimmed().toLatin1();
        // fromHex skips characters that are not hexadecimal digits, so they are checked first.
        // "hex:0aff" gives two bytes, "hex:0af" is refused for its odd count.
        ok = digits.size() % 2 == 0 &&
             std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        value = QByteArray::fromHex(digits);
        break;
    }
    default:
        value = text;
        break;
    }
    if (!ok)
        throw DbError(QStringLiteral("%1: '%2' is not a valid value for column %3").arg(where, text, column.name()));
    return value;
}

int loadTable(db::Connection &connection, const QString &table, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QString source = QFileInfo(path).fileName();
    const std::vector<CsvRecord> records = parseCsv(QString::fromUtf8(file.readAll()), source);
    if (records.empty())
        return 0;

    const QString quotedTable = db::quoteIdentifier(table);
    // Selects no rows; only the column names and types of the result are wanted.
    QSqlQuery probe = connection.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedTable));
    const QSqlRecord tableColumns = probe.record();
    probe.finish();

    std::vector<QSqlField> columns;
    QStringList names;
    QStringList marks;
    for (const QVariant &header : records.front().fields) {
        // The name is quoted in the INSERT, where case can matter, so it is brought to upper case
        // first.
        const QString name = header.toString().trimmed().toUpper();
        const int index = tableColumns.indexOf(name);
        if (index < 0)
            throw DbError(QStringLiteral("%1: table %2 has no column \"%3\"").arg(source, table, name));
        columns.push_back(tableColumns.field(index));
        names << db::quoteIdentifier(name);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert = connection.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(quotedTable, names.join(QStringLiteral(", ")),
                                                   marks.join(QStringLiteral(", "))));
    int loaded = 0;
    // Record 0 is the header.
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord &record = records[r];
        const QString where = QStringLiteral("%1, line %2").arg(source).arg(record.line);
        if (record.fields.size() != static_cast<qsizetype>(columns.size()))
            throw DbError(QStringLiteral("%1: %2 values for %3 columns").arg(where).arg(record.fields.size()).arg(columns.size()));
        QVariantList values;
        values.reserve(record.fields.size());
        for (size_t c = 0; c < columns.size(); ++c)
            values << convertValue(record.fields.at(static_cast<qsizetype>(c)), columns[c], where);
        try {
            connection.execPrepared(insert, values);
        } catch (const DbError &e) {
            // Adds the file and line to the database's message and keeps the failed statement.
            throw DbError(QStringLiteral("%1: %2").arg(where, e.message()), e.statement());
        }
        ++loaded;
    }
    return loaded;
}

} // namespace

int loadCatalogueRows(db::Connection &connection, const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    // Files load in name order, which matters where rows of one table depend on another.
    const QStringList files = dir.entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return 0;
    std::optional<db::TransactionGuard> guard;
    // With a transaction already active no guard is made, and committing is left to whoever began
    // it.
    if (!connection.inTransaction())
        guard.emplace(connection);
    int total = 0;
    // The table name is the file name without its last extension, in upper case: temdat.csv fills
    // TEMDAT.
    for (const QString &name : files)
        total += loadTable(connection, QFileInfo(name).completeBaseName().toUpper(), dir.filePath(name));
    if (guard)
        guard->commit();
    return total;
}

} // namespace zapra::data
