#pragma once

// Fresh databases with the data modules open and a project of stored
// supports written by hand (the columns the exports read; every other NOT
// NULL column empty), for the export dialogs and writers.

#include "common/diafeld.h"
#include "data/DataModules.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zapra::test {

/// One stored support of the test project.
struct TStoredSupport
{
    int userNumber = 100;   ///< K_NR
    int runningNumber = 1;  ///< K_LFD_NR
    QString mark;           ///< K_POS_NR
    int configuration = 101; ///< K_A_NR
    int messageNumber = 0;  ///< K_FMT_NR
    double clamp = 41000000; ///< K_RSL_NRN (0: no pipe clamp)

    qint64 Key() const { return qint64(userNumber) * 1000000 + runningNumber; }
    QString KeyText() const { return QString::number(Key()); }
};

class ExportFixture : public DataModulesFixture
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        DrawingSelectionSql.clear();
        ShowSelectionFlag = false;
        ASSERT_TRUE(out.isValid());
    }

    void TearDown() override
    {
        DrawingSelectionSql.clear();
        ShowSelectionFlag = false;
        DataModulesFixture::TearDown();
    }

    /// Opens the data modules over the test's databases again (a restart;
    /// the test closed them).
    void OpenDataModules() { createDataModules(); }

    void AddSupports(const QList<TStoredSupport> &supports)
    {
        db::Connection &project = connection(data::DatabaseKind::Project);
        for (const TStoredSupport &s : supports)
            insertMinimalRow(project, QStringLiteral("KONSTR10"),
                             {QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_NR"),
                              QStringLiteral("K_LFD_NR"), QStringLiteral("K_POS_NR"), QStringLiteral("K_A_NR"),
                              QStringLiteral("K_FMT_NR"), QStringLiteral("K_RSL_NRN")},
                             {1, s.Key(), s.userNumber, s.runningNumber, s.mark, s.configuration, s.messageNumber,
                              s.clamp});
    }

    /// The output folder of the test, ending in "/".
    QString OutFolder() const { return out.path() + QLatin1Char('/'); }

    QTemporaryDir out;
};

} // namespace zapra::test
