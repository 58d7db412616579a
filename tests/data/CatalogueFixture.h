#pragma once

// Data modules on fresh copies of the three databases (the catalogue with
// the demo rows), with the readers' tables, buffers and steering globals
// reset, so every test starts as a new run.

#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TEMDAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/catalogue/uCalcGlobals.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace zapra::test {

class CatalogueFixture : public DataModulesFixture
{
protected:
    void PrepareDatabases() override { ResetGlobals(); }

    void SetUp() override
    {
        DataModulesFixture::SetUp();
        data::ReleaseCatalogueTables();
    }

    void TearDown() override
    {
        data::ReleaseCatalogueTables();
        ResetGlobals();
        DataModulesFixture::TearDown();
    }

    /// A changed catalogue row is read by the next run: the readers start
    /// afresh on the tables as they are now.
    void changeCatalogue(const QString &sql, const QVariantList &params = {})
    {
        catalogue().exec(sql, params);
        data::ReleaseCatalogueTables();
    }

    /// The price the catalogue holds for exactly that price list, part
    /// number and width, asked of the database itself.
    double storedPrice(int currency, const QString &partNr, int width, const char *column = "CUR_PRS")
    {
        const QVariant v = catalogue().scalar(QStringLiteral("SELECT %1 FROM PGCURE WHERE CUR_IDX = ? AND CUR_L_NR = ? "
                                                             "AND CUR_BRT = ?")
                                                  .arg(QLatin1String(column)),
                                              {currency, partNr, width});
        EXPECT_TRUE(v.isValid()) << "no price row " << partNr.toStdString() << " width " << width;
        return v.toDouble();
    }

    /// Galvanising of a type code in a project, as the options dialog stores it.
    void setHdFlag(qint64 project, const QString &typeCode, bool on)
    {
        ensureProject(project);
        connection(data::DatabaseKind::Project)
            .exec(QStringLiteral("INSERT INTO TYPE_IN_HD (ID, PRJINF_ID, KBEZ, HD_KZ) VALUES (0, ?, ?, ?)"),
                  {project, typeCode, on ? 1 : 0});
        DM_ZAPRA_PRJDB->TYPE_IN_HD.refresh();
    }

    /// A project row of that id (the fresh database holds project 1).
    void ensureProject(qint64 id)
    {
        if (project().scalar(QStringLiteral("SELECT COUNT(*) FROM PRJINF10 WHERE ID = ?"), {id}).toInt() == 0)
            insertMinimalRow(project(), QStringLiteral("PRJINF10"), {QStringLiteral("ID")}, {id});
    }

    db::Connection &catalogue() { return connection(data::DatabaseKind::System); }
    db::Connection &project() { return connection(data::DatabaseKind::Project); }

private:
    static void ResetGlobals()
    {
        KFields = TKFields();
        T_ABHG_Rec = TABHG_Row();
        T_STA_Rec = TSTA_Row();
        T_RSL_Rec = TRSL_Row();
        T_DYN_Rec = TDYN_Row();
        T_CLD_Rec = TCLD_Row();
        T_TEM_Rec = TTEM_Row();
        T_DUR_Rec = TDUR_Row();
        TxtRecord = TTXT_KEY();
        TxtSearchKz = TFixedChars<3>();
        TXT_NUM = 0.0;
        TXT_PRF_B = 0;
        TXT_PRF_T = 0.0;
        TxtPositioned = false;
        MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral(" "));
        PsPriceVariant = false;
        ClampVariantCode.clear();
        ExtendedLoadRangeFlag = false;
        ProjectCurrency = 1;
        ReadStatus = 0;
        ReadMode = BlankChars<2>();
    }
};

/// A fixed field as text (all its characters).
inline QString Text(TConstCharsRef chars)
{
    return data::CharsText(chars);
}

} // namespace zapra::test
