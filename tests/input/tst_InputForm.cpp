// The support input form over fresh demo databases: the stress condition
// rebuilding the input frame and filtering the configurations, the number
// entry with its debounce and its nearest-row box, the option frame by class
// name, loading from and collecting into a settings dictionary, the unit
// system with its special items, and the keys.

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "common/CblTools.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/CatalogueFixture.h"
#include "input/InputTestSupport.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/uSettingCopyTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

/// A frame in the form that keeps the unit messages it receives.
class TUnitRecorder : public TfrmCustom
{
public:
    using TfrmCustom::TfrmCustom;
    void FrameMessage(TFrameMessage &message) override
    {
        if (message.Msg >= 1035 && message.Msg <= 1038)
            Received << QStringLiteral("%1 (%2)").arg(message.Msg).arg(message.LParam & 0xFF);
        TfrmCustom::FrameMessage(message);
    }
    QStringList Received;
};

class InputForm : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        RegisterConfigurationFrames();
        form = std::make_unique<TFMIV100>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        QCoreApplication::processEvents();
        CatalogueFixture::TearDown();
    }

    /// The demo support of a configuration as the K fields hold it.
    TSettingsDictionary supportOf(int configuration)
    {
        KFields.K_A_NR = static_cast<std::int16_t>(configuration);
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("H-101"));
        KFields.K_LAST = 12.5;
        TSettingsDictionary dictionary;
        BuildSettingsFromKfields(dictionary);
        return dictionary;
    }

    QString optionClass() const { return form->frmOptions ? form->frmOptions->objectName() : QString(); }

    std::unique_ptr<TFMIV100> form;
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scopedBoxes{&boxes};
};

TEST_F(InputForm, NoInputFrameUntilAStressConditionIsChosen)
{
    EXPECT_EQ(form->frmInput, nullptr);
    EXPECT_EQ(form->frmOptions, nullptr);
    EXPECT_EQ(FMIV100.data(), form.get());
    QTest::mouseClick(form->rbDynamic, Qt::LeftButton);
    ASSERT_NE(qobject_cast<TfrmDynamicInput *>(form->frmInput), nullptr);
    EXPECT_EQ(form->ABHG_GROUP_100, 300);
    EXPECT_FALSE(StressFlagStaticOrCold);
    EXPECT_FALSE(KFields.K_S_Y_KZ);
    EXPECT_TRUE(form->DIRECTION->isHidden());
    EXPECT_EQ(form->FilteredConfigurations(), (std::vector<int>{301, 302, 303, 304, 305, 306}));
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig301Options"));
    QTest::mouseClick(form->rbCold, Qt::LeftButton);
    ASSERT_NE(qobject_cast<TfrmColdInput *>(form->frmInput), nullptr);
    EXPECT_TRUE(StressFlagStaticOrCold);
    EXPECT_TRUE(StressFlagCold);
    EXPECT_TRUE(KFields.K_S_CS_KZ);
    EXPECT_EQ(form->FilteredConfigurations(), (std::vector<int>{201, 202, 203, 204}));
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    ASSERT_NE(qobject_cast<TfrmStaticInput *>(form->frmInput), nullptr);
    EXPECT_FALSE(form->DIRECTION->isHidden());
    EXPECT_TRUE(form->rbtnHoriAndVert->isChecked());
    EXPECT_EQ(form->FilteredConfigurations(), (std::vector<int>{101, 102, 103, 104, 110, 111, 112, 120}));
    EXPECT_EQ(form->FIRST_NUM, 101);
    EXPECT_EQ(form->LAST_NUM, 120);
}

TEST_F(InputForm, TheThreeFilters)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    TConfigurationFilter f = form->ConfigurationFilter();
    EXPECT_TRUE(f.Static);
    EXPECT_FALSE(f.Cold);
    EXPECT_FALSE(f.PipeOriSelection);
    QTest::mouseClick(form->rbtnHorizontal, Qt::LeftButton);
    f = form->ConfigurationFilter();
    EXPECT_TRUE(f.PipeOriSelection);
    EXPECT_TRUE(f.Horizontal);
    EXPECT_EQ(form->FilteredConfigurations().size(), 8u);
    QTest::mouseClick(form->rbtnVertical, Qt::LeftButton);
    EXPECT_TRUE(form->ConfigurationFilter().PipeOriSelection);
    EXPECT_FALSE(form->ConfigurationFilter().Horizontal);
    EXPECT_TRUE(form->FilteredConfigurations().empty()); // the demo rows are all horizontal
    QTest::mouseClick(form->rbCold, Qt::LeftButton);
    f = form->ConfigurationFilter();
    EXPECT_TRUE(f.Static);
    EXPECT_TRUE(f.Cold);
    EXPECT_FALSE(f.PipeOriSelection);
}

TEST_F(InputForm, ATypedNumberActsOnce250msAfterTheLastKey)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    ASSERT_EQ(optionClass(), QStringLiteral("TfrmConfig101Options"));
    QStringList trace;
    const TFrameTraceHook previous = SetFrameTraceHook([&](const QString &line) { trace << line; });
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ABHG_NR->setFocus();
    QCoreApplication::processEvents();
    form->ABHG_NR->selectAll();
    QTest::keyClick(form->ABHG_NR, Qt::Key_1);
    QTest::qWait(100);
    QTest::keyClick(form->ABHG_NR, Qt::Key_2);
    QTest::qWait(100);
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig101Options"));
    QTest::qWait(300);
    SetFrameTraceHook(previous);
    EXPECT_EQ(form->ABHG_NR->text(), QStringLiteral("12"));
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig112Options"));
    EXPECT_EQ(form->CurrentConfiguration(), 112);
    EXPECT_EQ(trace.filter(QStringLiteral("ABHG_NRChange: ABHG_NR.Text")).size(), 2);
    EXPECT_EQ(QString(QChar(T_ABHG_Rec.A_NAME[0])), QStringLiteral("D"));
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(InputForm, ANumberBetweenTwoMovesToTheNextWithABox)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    form->InitializeForm4AbhgNr(115, true, form->InitialInputDataDict());
    EXPECT_EQ(form->CurrentConfiguration(), 120);
    EXPECT_EQ(form->ABHG_NR->Value(), 20);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Unknown Configuration number 15, will move to nearest (20) now!"));
    boxes.Clear();
    QTest::mouseClick(form->rbtnHorizontal, Qt::LeftButton);
    form->InitializeForm4AbhgNr(105, true, form->InitialInputDataDict());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              QStringLiteral("You selected horizontal configurations and the number 5 is not available!\r\nPlease check "
                             "entered number for vertical configuration\r\nNext possible number 10 will be selected now!"));
    EXPECT_THROW(form->InitializeForm4AbhgNr(400, true, form->InitialInputDataDict()), std::out_of_range);
}

TEST_F(InputForm, ASupportLoadsIntoTheFormAndIsCollectedAgain)
{
    const TSettingsDictionary loaded = supportOf(203);
    form->SetGuiData(loaded);
    EXPECT_TRUE(form->rbCold->isChecked());
    EXPECT_EQ(form->ABHG_GROUP_100, 200);
    EXPECT_EQ(form->ABHG_NR->Value(), 3);
    EXPECT_EQ(form->UPOS->text(), QStringLiteral("H-101"));
    ASSERT_NE(qobject_cast<TfrmColdInput *>(form->frmInput), nullptr);
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig203Options"));
    auto *cold = static_cast<TfrmColdInput *>(form->frmInput);
    EXPECT_TRUE(cold->frmColdLoadAxial1->isVisible());
    EXPECT_DOUBLE_EQ(cold->frmColdLoad1->frmLoad->edLoad->ValueInKN(), 12.5);

    form->GetGuiData();
    const TSettingsDictionary &collected = form->InputDataDict();
    for (const char *key : {"GUI_EINH_KZ", "GUI_KN_KG", "GUI_HANGER_MARK", "GUI_ABHGNR", "GUI_LOAD", "GUI_PIPE_DIA",
                            "GUI_LOAD_AXIAL", "GUI_LOAD_LATERAL"})
        EXPECT_TRUE(collected.ContainsKey(QString::fromLatin1(key))) << key;
    TsettingsRecord number = UnknownSettingsRecord();
    ASSERT_TRUE(collected.TryGetValue(GUI_ABHGNR, number));
    EXPECT_EQ(number.IntValue, 203);

    // Hundreds 0 or 4 and above count as static.
    TSettingsDictionary odd = supportOf(203);
    odd.AddOrSetValue(GUI_ABHGNR, MakeIntegerSetting(420));
    form->SetGuiData(odd);
    EXPECT_TRUE(form->rbStatic->isChecked());
    EXPECT_EQ(form->ABHG_GROUP_100, 100);
}

TEST_F(InputForm, SpecialUnitsAreSentInOrderAndStoreNeitherFlag)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    auto *recorder = new TUnitRecorder(form.get());
    form->cbUnitSystem->setCurrentIndex(3);
    EXPECT_FALSE(form->cbSpecialUnitSettings->isHidden());
    recorder->Received.clear();
    form->cbSpecialUnitSettings->setCurrentIndex(8); // Lbs | Imperial | °C
    EXPECT_EQ(recorder->Received, (QStringList{QStringLiteral("1036 (1)"), QStringLiteral("1037 (1)"),
                                               QStringLiteral("1038 (0)")}));
    form->GetGuiData();
    TsettingsRecord imperial = UnknownSettingsRecord();
    TsettingsRecord kilogram = UnknownSettingsRecord();
    ASSERT_TRUE(form->InputDataDict().TryGetValue(GUI_EINH_KZ, imperial));
    ASSERT_TRUE(form->InputDataDict().TryGetValue(GUI_KN_KG, kilogram));
    EXPECT_FALSE(imperial.BoolValue);
    EXPECT_FALSE(kilogram.BoolValue);

    recorder->Received.clear();
    form->cbUnitSystem->setCurrentIndex(2);
    EXPECT_TRUE(form->cbSpecialUnitSettings->isHidden());
    EXPECT_EQ(recorder->Received, QStringList{QStringLiteral("1035 (1)")});
}

TEST_F(InputForm, EnterOnTheNumberWithoutFieldsIsSwallowedAndCancelAnswers2)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    form->activateWindow();
    form->ABHG_NR->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->ABHG_NR);
    QTest::mouseClick(form->ENDE, Qt::LeftButton);
    EXPECT_EQ(form->result(), 2);
}

TEST_F(InputForm, ClearingTheNumberGoesToTheFirstRowWithABlankPicture)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    form->InitializeForm4AbhgNr(111, true, form->InitialInputDataDict());
    EXPECT_EQ(form->CurrentConfiguration(), 111);
    form->ABHG_NR->clear();
    QTest::qWait(350);
    EXPECT_EQ(form->CurrentConfiguration(), 101);
    EXPECT_TRUE(form->DBImage1->pixmap().isNull());
    EXPECT_FALSE(form->NavNext->isEnabled());
}

TEST_F(InputForm, TheNoClampOptionRefusesLetter1GAndNextStaysOff)
{
    changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = 'GXHASSAH' WHERE A_NR = 103"));
    form.reset();
    form = std::make_unique<TFMIV100>();
    form->show();
    KFields.K_RSRL_OHNE = true;
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    boxes.Clear();
    form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              QStringLiteral("Option: 'Hanger supports without pipe clamps' active,can't use this configuration!"));
    EXPECT_FALSE(form->Weiter->isEnabled());
    // Without the option the same configuration is taken.
    KFields.K_RSRL_OHNE = false;
    boxes.Clear();
    form->InitializeForm4AbhgNr(102, true, form->InitialInputDataDict());
    form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(InputForm, ThePreselectionShowsInTheStatusBar)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    TsettingsRecord preselection = ZeroSettingsRecord();
    MakeHangerPreSelSetting(preselection, true, QStringLiteral("210245"), 7);
    BroadcastSettingChanged(nullptr, HANGER_PRE_SEL, preselection);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StatusHangerState->text(), QStringLiteral("Manually: 210245"));
    MakeHangerPreSelSetting(preselection, false, QStringLiteral("000000"), 0);
    BroadcastSettingChanged(nullptr, HANGER_PRE_SEL, preselection);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StatusHangerState->text(), QStringLiteral("AUTO"));
}

} // namespace
