#pragma once

// Fresh databases with two projects and the data modules open, as the
// windows of drawing management see them; message boxes scripted.

#include "DemoDrawings.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>

#include <set>

namespace zapra::test {

class ListsFixture : public FreshDatabases
{
protected:
    void SetUp() override
    {
        FreshDatabases::SetUp();
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        demo::AddDemoProject(connection(data::DatabaseKind::Project), 2, QStringLiteral("Other"));
    }

    /// Opens the data modules (after the test wrote its rows).
    void OpenDataModules()
    {
        for (data::DatabaseKind kind : {data::DatabaseKind::System, data::DatabaseKind::Project, data::DatabaseKind::Global}) {
            db::ConnectionDef def;
            def.name = data::definitionName(kind);
            def.database = databaseFile(kind);
            defs.set(def);
        }
        CreateDataModules(defs, testLogin());
        modulesOpen = true;
    }

    void TearDown() override
    {
        DrawingSelectionSql.clear();
        DrawingSelectionParameters.clear();
        ShowSelectionFlag = false;
        if (modulesOpen)
            FreeDataModules();
        SetProgramTerminator({});
        FreshDatabases::TearDown();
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

    db::ConnectionDefs defs;
    bool modulesOpen = false;
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
};

} // namespace zapra::test
