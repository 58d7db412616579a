#include "data/uSchemaUpdates.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ScriptRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>

namespace zapra::data {

namespace {

void say(const UpdatePrinter &print, const QString &line = {})
{
    if (print)
        print(line);
}

/// The lines of the failing statement, indented under the report.
void printFailingStatement(const UpdatePrinter &print, const UpdateScript &script, const db::DbError &error)
{
    if (!print)
        return;
    if (error.line() > 0)
        print(QStringLiteral("    - Statement at line %1 of \"%2\" failed:").arg(error.line()).arg(script.listName));
    else
        print(QStringLiteral("    - \"%1\" failed:").arg(script.listName));
    const QString statement = error.statement();
    if (statement.isEmpty())
        return;
    for (const QString &line : statement.split(QLatin1Char('\n')))
        print(QStringLiteral("        ") + line);
}

/// Where the bytes stop being UTF-8: 0 when all of them are, otherwise the
/// 1-based offset of the first byte of the offending sequence. Refuses what
/// a strict decoder refuses: stray continuation bytes, cut-off sequences,
/// overlong forms, surrogates and code points beyond U+10FFFF.
qsizetype firstInvalidUtf8Byte(const QByteArray &bytes, qsizetype from)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = from;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong below U+0800
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong below U+10000
            else if (c == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else {
            return i + 1;
        }
        if (i + length > n)
            return i + 1;
        if (p[i + 1] < low || p[i + 1] > high)
            return i + 1;
        for (int k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return i + 1;
        i += length;
    }
    return 0;
}

/// "line L, byte B" of a 1-based byte offset (the byte counted in its line).
QString lineAndByte(const QByteArray &bytes, qsizetype offset)
{
    const QByteArray before = bytes.left(offset - 1);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype lineStart = before.lastIndexOf('\n') + 1; // 0 when on the first line
    return QStringLiteral("line %1, byte %2").arg(line).arg(offset - lineStart);
}

const QRegularExpression &transactionStatement()
{
    static const QRegularExpression re(
        QStringLiteral("^(COMMIT(\\s+WORK)?\\s+RETAIN\\b"
                       "|ROLLBACK(\\s+WORK)?(\\s+RETAIN\\b.*)?\\s*$"
                       "|SET\\s+TRANSACTION\\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

} // namespace

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsNonZeroDigit(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

bool IsVersionString(const QString &text)
{
    if (text.size() != 13)
        return false;
    // Positions counted from 1: 1 a non-zero digit; 3, 6 and 9 an underscore.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int position = int(i) + 1;
        const QChar c = text.at(i);
        if (position == 1) {
            if (!IsNonZeroDigit(c))
                return false;
        } else if (position == 3 || position == 6 || position == 9) {
            if (c != QLatin1Char('_'))
                return false;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

QList<UpdateScript> CollectUpdateScripts(const QString &folderPath, const QString &connectionName,
                                         const QString &currentVersion, const UpdatePrinter &print)
{
    QList<UpdateScript> scripts;
    const QString prefix = connectionName + QLatin1Char('_');
    const qsizetype expectedLength = prefix.size() + currentVersion.size() + 4; // ".sql"

    const QDir folder(folderPath);
    if (folderPath.isEmpty() || !folder.exists())
        return scripts;
    // Regular files only: no folders, no symbolic links (a link could make
    // the run read and record anything), no hidden or special files. The
    // mask is matched without regard to case. Sorted by name so that the
    // "skipped" lines come in a stable order.
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("*.sql")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        if (name.size() != expectedLength)
            continue;
        const QString version = name.mid(prefix.size(), name.size() - prefix.size() - 4);
        if (!IsVersionString(version))
            continue;
        if (QString::compare(version, currentVersion, Qt::CaseSensitive) > 0) {
            UpdateScript script;
            script.path = folder.filePath(name);
            script.fileName = name;
            script.listName = name.toUpper();
            script.version = version;
            // The sorted list keeps one entry per upper-case name (two
            // files here may differ only by case).
            const bool duplicate = std::any_of(scripts.cbegin(), scripts.cend(), [&](const UpdateScript &s) {
                return s.listName == script.listName;
            });
            if (!duplicate)
                scripts.append(script);
        } else {
            say(print, QStringLiteral("    - \"%1\" skipped - File Version lowerequal DB version").arg(name));
        }
    }
    std::sort(scripts.begin(), scripts.end(), [](const UpdateScript &a, const UpdateScript &b) {
        return QString::compare(a.listName, b.listName, Qt::CaseInsensitive) < 0;
    });
    return scripts;
}

QString LoadScriptText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SchemaUpdateError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()),
                                QStringLiteral("FileError"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SchemaUpdateError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()),
                                QStringLiteral("FileError"));

    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    if (encoding == QStringConverter::Utf8) {
        // Checked byte by byte, so that the refusal can say where: a decoder
        // would store U+FFFD and the script would be recorded as done.
        const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        if (const qsizetype bad = firstInvalidUtf8Byte(bytes, bom))
            throw SchemaUpdateError(
                QStringLiteral("\"%1\": %2: the text is not valid UTF-8 (byte 0x%3)")
                    .arg(path, lineAndByte(bytes, bad))
                    .arg(uint(uchar(bytes.at(bad - 1))), 2, 16, QLatin1Char('0')),
                QStringLiteral("ScriptError"));
    }
    QStringDecoder decoder(encoding); // drops a byte-order mark
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw SchemaUpdateError(QStringLiteral("\"%1\": the text is not valid in its encoding (%2)")
                                    .arg(path, QString::fromLatin1(QStringConverter::nameForEncoding(encoding))),
                                QStringLiteral("ScriptError"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // As a string list loaded from the file gives it back as one text: lines
    // split at CR LF, CR or LF, each line followed by CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return text;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    return text;
}

void CheckUpdateScript(const UpdateScript &script, const QString &text)
{
    std::vector<db::ScriptStatement> statements;
    try {
        statements = db::parseScript(text);
    } catch (const db::DbError &e) {
        throw SchemaUpdateError(QStringLiteral("\"%1\": %2").arg(script.path, e.message()),
                                QStringLiteral("ScriptError"));
    }
    for (const db::ScriptStatement &s : statements) {
        if (s.kind != db::ScriptStatement::Kind::Sql || !transactionStatement().match(s.text).hasMatch())
            continue;
        throw SchemaUpdateError(QStringLiteral("\"%1\": line %2: \"%3\" is not allowed in an update script: the "
                                               "update runs each script in a transaction of its own (a plain "
                                               "COMMIT is allowed)")
                                    .arg(script.path)
                                    .arg(s.line)
                                    .arg(s.text.simplified()),
                                QStringLiteral("ScriptError"));
    }
}

QString SelectDatabaseVersion(db::Connection &connection)
{
    const QVariant versionMax = connection.scalar(QStringLiteral("Select max(version) as version_max from InfoTab"));
    return versionMax.isNull() ? QString() : versionMax.toString();
}

QString EnsureVersionRecord(db::Connection &connection, const QString &versionRead, const UpdatePrinter &print)
{
    if (!versionRead.isEmpty()) {
        say(print, QStringLiteral("    - current version: %1 ").arg(versionRead));
        return versionRead;
    }
    const QString currentVersion = QString::fromLatin1(InitialVersion);
    // Outside any explicit transaction: committed at once, and kept even
    // when the scripts fail afterwards. The insert trigger overwrites both
    // dates with the current time.
    const QDateTime placeholder(QDate(1900, 1, 1), QTime(0, 0));
    connection.exec(QStringLiteral("insert into InfoTab ( version, date_inserted, date_changed, executed_sql ) "
                                   "values ( ?, ?, ?, ? )"),
                    {currentVersion, placeholder, placeholder, QStringLiteral("Initial data record - no sql executed")});
    say(print, QStringLiteral("    - No version information found, set current version to %1 ").arg(currentVersion));
    return currentVersion;
}

void RunUpdateScripts(db::Connection &connection, const QString &folder, const QString &connectionName,
                      const QString &currentVersion, const UpdatePrinter &print)
{
    const QList<UpdateScript> scripts = CollectUpdateScripts(folder, connectionName, currentVersion, print);
    if (scripts.isEmpty()) {
        say(print, QStringLiteral("    - No sql scripts to process - Finished !!!"));
        return;
    }

    // Every script is read and checked before the first one runs: a script
    // that cannot run leaves the database exactly as it was.
    QStringList texts;
    try {
        for (const UpdateScript &script : scripts) {
            texts << LoadScriptText(script.path);
            CheckUpdateScript(script, texts.last());
        }
    } catch (...) {
        say(print, QStringLiteral("    - Error during update - Rollback all changes !!!"));
        throw;
    }

    // One transaction per script, holding its INFOTAB row: Firebird makes
    // new metadata usable only after commit, so one transaction for the
    // whole run could never add a column in one script and fill it in the
    // next. A COMMIT inside a script is honoured for the same reason.
    db::ScriptRunner runner(connection);
    db::ScriptRunner::Options options;
    options.honourCommit = true;
    QString reached = currentVersion;
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        const UpdateScript &script = scripts.at(i);
        say(print, QStringLiteral("    - \"%1\" will be processed now ...").arg(script.listName));
        try {
            connection.beginTransaction();
            try {
                runner.run(texts.at(i), options);
            } catch (const db::DbError &e) {
                printFailingStatement(print, script, e);
                throw;
            }
            connection.exec(QStringLiteral("insert into InfoTab ( version, executed_sql ) values ( ?, ? )"),
                            {script.version, texts.at(i)});
            connection.commit();
        } catch (...) {
            say(print, QStringLiteral("    - Error during update - Rollback all changes !!!"));
            if (connection.inTransaction()) {
                try {
                    connection.rollback();
                } catch (const db::DbError &) {
                    // The failure that ended the update is the one to report;
                    // the connection is closed next, which ends it too.
                }
            }
            if (reached != currentVersion)
                say(print, QStringLiteral("    - The scripts before it stay applied: version %1").arg(reached));
            throw;
        }
        reached = script.version;
        say(print, QStringLiteral("    - InfoTab updated"));
    }
    say(print, QStringLiteral("    - Updates finished !!!"));
}

void BringDatabaseToNewestVersion(db::Connection &connection, const QString &folder, const QString &connectionName,
                                  const UpdatePrinter &print)
{
    const QString currentVersion = EnsureVersionRecord(connection, SelectDatabaseVersion(connection), print);
    RunUpdateScripts(connection, folder, connectionName, currentVersion, print);
}

QString shippedUpdatesDirectory()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/DBupdates");
}

} // namespace zapra::data
