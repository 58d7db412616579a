// An import row's record calculated as the batch does, over the shipped
// demo catalogue: a support that calculates, one refused by the clamp option
// before any calculation, and the level count taken from the configuration.

#include "calc/uCalcState.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "import/ImportBatchChecks.h"
#include "import/ImportOpt.h"
#include "support/DataModulesFixture.h"


namespace {

class ImportCalculation : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        ResetImportOptions();
        CalcInputs = TCalcInputs{};
        ClearSupportRecord();
        LoadUserDefaults();
        ClearPartBuffer();
        InteractiveMessages = false;
    }
    void TearDown() override
    {
        InteractiveMessages = true;
        KFields = TKFields{};
        CalcInputs = TCalcInputs{};
        LastMessageText.clear();
        DataModulesFixture::TearDown();
    }
};

} // namespace

TEST_F(ImportCalculation, ASeatedSpringCalculates)
{
    KFields.K_A_NR = 101;
    KFields.K_ROHRRI_KZ = true;
    KFields.K_RDM = 168.3;
    KFields.K_TEM = 200;
    KFields.K_LAST = 10;
    KFields.K_WEG_Z = 10;
    KFields.K_ST_E_6 = true; // the height as a difference, as DIM 1 gives it
    KFields.K_HM_D_1 = 2000;
    QStringList importMessages;
    CalculateImportedSupport(importMessages);
    EXPECT_EQ(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
    EXPECT_EQ(KFields.K_H_ZHL, T_ABHG_Rec.A_ANZ_D);
    EXPECT_GT(PartList.Count, 0);
    EXPECT_FALSE(CalcInputs.BatchRun);
    EXPECT_TRUE(importMessages.isEmpty());
}

TEST_F(ImportCalculation, ASupportWithoutClampIsRefusedBeforeTheCalculation)
{
    KFields.K_A_NR = 110;
    KFields.K_RSRL_OHNE = true;
    KFields.K_LAST = 10;
    KFields.K_ST_E_6 = true;
    QStringList importMessages;
    CalculateImportedSupport(importMessages);
    EXPECT_EQ(KFields.K_FMT_NR, 8900);
    EXPECT_EQ(LastMessageText,
              QStringLiteral("Error: Option: 'Hanger supports without pipe clamps' active,can't use this configuration!"));
    EXPECT_EQ(PartList.Count, 0);
    EXPECT_EQ(KFields.K_H_ZHL, T_ABHG_Rec.A_ANZ_D);
}
