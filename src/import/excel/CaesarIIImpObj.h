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
    /// all the same; its statements then fail with their own messages).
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

private:
    bool runJobNames(QStringList &jobs);
    bool runUnits(const QString &job, int &loadDivisor);
    bool runCoordinateDef(const QString &job);
    bool openHangerData(const QString &job, int loadDivisor);

    QString m_connectionName;
    bool m_connected = false;
    std::unique_ptr<QSqlQuery> Query_ImportData;
};

/// The hanger statement with its macros replaced: `loadDivisor` 1000 or 1,
/// the new (axial + lateral) or old movement columns.
QString CaesarIIHangerStatement(int loadDivisor, bool axialLateral);
