#pragma once

// The reader of Caesar II result databases (Access .mdb files): the hanger
// results of one job. The six tables the statements read are copied from
// the file into an in-memory SQLite database, where the statements run.
// A file that is itself an SQLite database is used as it stands.

#include "import/ImportObject.h"

#include <QSqlQuery>
#include <QString>

#include <memory>

class TCaesarII_ImpObj : public TImportObject
{
public:
    /// Opens the file; when it cannot be read, shows "Caesar II DB file can
    /// not be opened !" with the reason on a second line (the reader exists
    /// all the same; its statements then fail with their own messages). An
    /// SQLite file whose tables are views or virtual tables is refused so.
    explicit TCaesarII_ImpObj(const QString &FileName);
    ~TCaesarII_ImpObj() override;

    bool GetFormatKnown() const override;
    bool CheckFile() override;
    /// Job choice, units, vertical axis, and the hanger statement opened.
    bool SetOptions() override;
    /// Reads the rows of the hanger statement; false without a message
    /// when it has none.
    bool ReadData() override;

    /// Configuration number put into every row.
    QString ImportData_ConfNo2Use;

    /// The tables the statements read, and the join keys indexed.
    static QStringList TableNames();

    /// The work of one statement (with the reading of its rows) is bounded:
    /// past this time it is stopped and the file refused with a message.
    static constexpr int StatementTimeLimitMs = 5000;
    /// At most this many hanger rows are read.
    static constexpr int MaxHangerRows = 200000;

private:
    bool runJobNames(QStringList &jobs);
    bool runUnits(const QString &job, int &loadDivisor);
    bool runCoordinateDef(const QString &job);
    bool openHangerData(const QString &job, int loadDivisor);

    /// Starts the time limit of the next statement.
    void startStatement();
    /// Shows why the last statement stopped when it ran out of time; true then.
    bool reportTimeLimit();

    QString m_connectionName;
    bool m_connected = false;
    /// The time limit the connection's progress handler checks.
    struct TStatementLimit;
    std::unique_ptr<TStatementLimit> m_limit;
    std::unique_ptr<QSqlQuery> Query_ImportData;
};

/// The hanger statement with its macros replaced: `loadDivisor` 1000 or 1,
/// the new (axial + lateral) or old movement columns.
QString CaesarIIHangerStatement(int loadDivisor, bool axialLateral);
