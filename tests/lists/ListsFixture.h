#pragma once

// Fresh databases with two projects and the data modules open, as the
// windows of drawing management see them; message boxes scripted.

#include "DemoDrawings.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>

#include <set>

namespace zapra::test {

class ListsFixture : public DataModulesFixture
{
protected:
    void PrepareDatabases() override
    {
        demo::AddDemoProject(connection(data::DatabaseKind::Project), 2, QStringLiteral("Other"));
    }
    /// The tests write their rows first, then open the modules.
    bool OpensModulesInSetUp() const override { return false; }

    /// Opens the data modules (after the test wrote its rows).
    void OpenDataModules()
    {
        createDataModules();
        modulesOpen = true;
    }

    void TearDown() override
    {
        DrawingSelectionSql.clear();
        DrawingSelectionParameters.clear();
        ShowSelectionFlag = false;
        DataModulesFixture::TearDown();
    }

    /// The first number isql-fb prints for a one-value query.
    qint64 Count(const QString &sql)
    {
        const ProcessResult result = isql(databaseFile(data::DatabaseKind::Project), sql + QStringLiteral(";\n"));
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(-?\\d+)\\s*$")).match(result.out.trimmed());
        EXPECT_TRUE(match.hasMatch()) << result.out.toStdString() << result.err.toStdString();
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }

    /// isql-fb's rows of a query on a file, one line each, blanks squeezed.
    static QStringList Rows(const QString &file, const QString &sql)
    {
        const ProcessResult r = isql(file, QStringLiteral("SET HEADING OFF;\n") + sql + QStringLiteral(";\n"));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList rows;
        for (const QString &line : r.out.split(u'\n')) {
            const QString row = line.simplified();
            if (!row.isEmpty())
                rows << row;
        }
        return rows;
    }
    QStringList ProjectRows(const QString &sql) { return Rows(databaseFile(data::DatabaseKind::Project), sql); }

    bool modulesOpen = false;
};

} // namespace zapra::test
