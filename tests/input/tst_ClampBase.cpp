// The clamp base frame of configuration 130 over the demo catalogue: what
// each variant shows and writes, the lateral force items, the plate list's
// conditions from loads, connection, shape and foot temperature (checked
// against isql-fb on the catalogue file), the temperature items in both
// units, and restoring a stored plate with its two failure boxes.

#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/CatalogueFixture.h"
#include "input/FrameTestHost.h"
#include "input/InputTestSupport.h"
#include "input/gui/ufrmClampBase.h"
#include "input/gui/ufrmOptionParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

// Places a TfrmClampBase in a TBroadcastCatcher form and feeds it as its neighbours would, with
// broadcasts of loads and temperatures, and as a user would, through its combo boxes. The inputs
// become a plate filter, the filter a list of plates, and the variant and current plate the record
// delivered under GUI_BOTTOM_CON_HORI_T49; the tests look at each of these stages. Restoring runs
// the other way, from a record built by stored() through SetEditValues(). The global FMIV100 has
// to point at the form before the frame is built, and pending events are processed after a
// broadcast before results are read. Message boxes end up in the scripted presenter and are
// counted there.
class ClampBaseFrame : public CatalogueFixture
{
protected:
    // The order matters: first the catalogue the plates come from, then the form and FMIV100, then
    // the frame. Init() follows once the frame is named, laid out and shown.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        form = std::make_unique<TBroadcastCatcher>();
        // A layout built with a widget as parent installs itself there and belongs to it, so
        // form->layout() finds it below.
        new QVBoxLayout(form.get());
        FMIV100 = form.get();
        // The form owns the frame as its Qt parent, so the plain pointer is valid until
        // form.reset() and must not be deleted separately.
        frame = new TfrmClampBase(form.get());
        frame->setObjectName(QStringLiteral("frmClampBase1"));
        form->layout()->addWidget(frame);
        form->show();
        frame->Init();
        QCoreApplication::processEvents();
    }
    // Takes things down in reverse: the form goes first and the frame with it, leftover events run
    // while FMIV100 is not yet cleared, and the catalogue closes last, when no frame can query it
    // any more.
    void TearDown() override
    {
        form.reset();
        QCoreApplication::processEvents();
        FMIV100 = nullptr;
        CatalogueFixture::TearDown();
    }

    // Sends a setting without a sending control and then runs the event loop, so that whatever the
    // broadcast queued is done before the test reads the frame.
    void broadcast(QStringView name, const TsettingsRecord &record)
    {
        BroadcastSettingChanged(nullptr, name, record);
        QCoreApplication::processEvents();
    }
    // Fills one load into an otherwise zeroed record of type dtHotColdLoad. The value is handed
    // over in three units at once; 12 kN goes along with 2697.6 and 1222.8.
    static TsettingsRecord hotColdLoad(double kn)
    {
        TsettingsRecord record = ZeroSettingsRecord();
        record.DataType = dtHotColdLoad;
        record.HotColdLoadValue.Load = MakeLoadSetting(TLoadUnits::KN, kn, kn * 224.8, kn * 101.9).LoadValue;
        return record;
    }
    static TsettingsRecord load(double kn) { return MakeLoadSetting(TLoadUnits::KN, kn, kn * 224.8, kn * 101.9); }
    // Passes both scales, so 320 °C goes along with 608 °F; the false marks the value as not given
    // in Fahrenheit.
    static TsettingsRecord pipeTemperature(double celsius)
    {
        return MakeTemperatureSetting(false, celsius, celsius * 1.8 + 32);
    }
    // Variant 0 offers the plate options and index 1 chooses a plate, which opens the list. Loads
    // and temperatures can be broadcast before or after this.
    void withPlate()
    {
        frame->TravikImageComboBox1->SetItemIndex(0);
        frame->cbPTFEslidingPlate->setCurrentIndex(1);
    }
    // Collects what the frame would store. The record starts as unknown, so a key that was not
    // delivered is not mistaken for a real template.
    TsettingsRecord delivered()
    {
        TSettingsDictionary dictionary;
        frame->GetEditValues(dictionary);
        TsettingsRecord record = UnknownSettingsRecord();
        dictionary.TryGetValue(GUI_BOTTOM_CON_HORI_T49, record);
        return record;
    }
    void restore(const TsettingsRecord &record)
    {
        TSettingsDictionary dictionary;
        dictionary.Add(GUI_BOTTOM_CON_HORI_T49, record);
        frame->SetEditValues(dictionary);
    }
    // Builds the record a saved project would hold for a variant, taking the fixed parts from the
    // frame's own template table. GuideIdx is set afterwards because it is not among the values
    // passed to the maker function.
    static TsettingsRecord stored(int item, const QString &plate, int guideIdx = 0)
    {
        const TClampBaseTemplateRow t = TfrmClampBase::ClampBaseTemplate(item);
        TsettingsRecord record =
            MakeBottomConHoriT49Setting(t.ConPart, plate, t.IsGuide, t.IsLiftOff, t.BaseType, QString(), 0);
        record.BottomConHoriT49.GuideIdx = guideIdx;
        return record;
    }
    /// TYP of the plates isql-fb lists for the conditions, in table order.
    QStringList isqlPlates(int minLoad, bool bolted, bool round, int tMax)
    {
        // Asks the catalogue file directly, independently of the frame's filter. The load is a
        // lower bound, whereas T_MAX has to be equal, so a plate for 350 °C is not listed under
        // 180 °C. Without ORDER BY the rows come as the table yields them.
        const auto result = isql(databaseFile(zapra::data::DatabaseKind::System),
                                 QStringLiteral("SET LIST ON;\nSELECT TYP FROM PLATE70 WHERE LAST >= %1 AND VERSCHRAUBT = %2 "
                                                "AND RUNDE_FORM = %3 AND T_MAX = %4;")
                                     .arg(minLoad)
                                     .arg(bolted ? 1 : 0)
                                     .arg(round ? 1 : 0)
                                     .arg(tMax));
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QStringList types;
        // With SET LIST ON isql prints a line of column name and value for each field. The
        // multiline option lets ^ and $ match at every line, so each TYP line gives one plate.
        const QRegularExpression line(QStringLiteral("^TYP\\s+(\\S+)\\s*$"), QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(result.out); it.hasNext();)
            types << it.next().captured(1);
        return types;
    }

    std::unique_ptr<TBroadcastCatcher> form;
    TfrmClampBase *frame = nullptr;
    TScriptedMessagePresenter boxes;
    // Declared after boxes, so it is destroyed first and the presenter outlives its registration.
    TScopedMessagePresenter scopedBoxes{&boxes};
};

TEST_F(ClampBaseFrame, TheLoadConditionIsTheCeilingOfTheLargerLoad)
{
    withPlate();
    // The larger load counts and is rounded up to whole kN: 12.3 and 0 give 13, 12 and 15 give 15,
    // 24.01 and 3 give 25. A whole number stays as it is, so 12 does not become 13.
    const struct
    {
        double hotCold;
        double hydro;
        int minLoad;
    } cases[] = {{12.3, 0, 13}, {12, 15, 15}, {12, 0, 12}, {0, 0, 0}, {24.01, 3, 25}};
    for (const auto &c : cases) {
        // Both loads are sent in every case, since the frame keeps the last value it received for
        // each.
        broadcast(GUI_HOTCOLD_LOAD, hotColdLoad(c.hotCold));
        broadcast(GUI_LOAD_HYDRO, load(c.hydro));
        EXPECT_EQ(frame->PlateFilter().MinLoad, c.minLoad) << c.hotCold << " " << c.hydro;
        EXPECT_TRUE(frame->PlateFilterText().startsWith(QStringLiteral("(LAST >= %1) AND (").arg(c.minLoad)));
    }
}

TEST_F(ClampBaseFrame, TheFootTemperatureChoosesTheTemperatureItems)
{
    withPlate();
    broadcast(GUI_PIPE_TEMP, pipeTemperature(320));
    // The foot gets half of the pipe's 320 °C here. 160 °C is above the 150 °C item, which drops
    // out, and leaves those for 180 and 350; the first one left is selected and sets TMax.
    EXPECT_EQ(frame->edTempClampBaseFoot->ValueAsCelsius(), 160.0L);
    ASSERT_EQ(frame->cbSupPTFETempSel->count(), 2);
    EXPECT_EQ(frame->cbSupPTFETempSel->itemText(0), QStringLiteral("with PTFE plate up to 180 \u00B0C"));
    EXPECT_EQ(frame->cbSupPTFETempSel->itemText(1), QStringLiteral("with PTFE plate up to 350 \u00B0C"));
    EXPECT_EQ(frame->PlateFilter().TMax, 180);

    TFrameMessage fahrenheit = UnitMessage(WM_TEMPERATUREUNIT, static_cast<qintptr>(TTemperatureUnits::Fahrenheit));
    DispatchToControlTree(form.get(), fahrenheit);
    ASSERT_EQ(frame->cbSupPTFETempSel->count(), 2);
    EXPECT_EQ(frame->cbSupPTFETempSel->itemText(0), QStringLiteral("with PTFE plate up to 356 \u00B0F"));
    EXPECT_EQ(frame->cbSupPTFETempSel->itemText(1), QStringLiteral("with PTFE plate up to 662 \u00B0F"));
    // The texts change to 356 and 662 °F, but the filter stays in Celsius, because that is what
    // T_MAX is compared with.
    EXPECT_EQ(frame->PlateFilter().TMax, 180);

    // The gradient counts too; above 350 °C no item is left and no plate.
    broadcast(GUI_T49TEMP_GRAD, MakeIntegerSetting(100));
    // A gradient of 100 passes the full 320 °C on to the foot, so the 180 °C item falls away as
    // well and just the one for 350 remains.
    EXPECT_EQ(frame->cbSupPTFETempSel->count(), 1);
    broadcast(GUI_PIPE_TEMP, pipeTemperature(360));
    EXPECT_EQ(frame->cbSupPTFETempSel->count(), 0);
    // The value 999 stands for "no item left". As T_MAX is compared for equality, the list is
    // empty rather than unfiltered.
    EXPECT_EQ(frame->PlateTempLimit(), 999);
    EXPECT_TRUE(frame->ListedPlates().isEmpty());
    broadcast(GUI_PIPE_TEMP, pipeTemperature(100));
    // At 100 °C the three items are back, so an emptied combo recovers with the next fitting
    // temperature.
    EXPECT_EQ(frame->cbSupPTFETempSel->count(), 3);
}

TEST_F(ClampBaseFrame, ThePlateListIsWhatTheCatalogueHoldsForTheConditions)
{
    withPlate();
    // The pipe temperatures are halved before the limit is chosen: 0 falls under 150, 320 becomes
    // 160 and needs 180, 600 becomes 300 and needs 350.
    const struct
    {
        double load;
        bool bolted;
        bool round;
        double pipeTemperature;
        int tMax;
    } cases[] = {{0, false, false, 0, 150},   {12.3, false, false, 320, 180}, {24.5, true, false, 0, 150},
                 {12, true, true, 600, 350},  {61, false, true, 0, 150},      {20, false, false, 320, 180}};
    // Counts the cases with plates, so the test cannot pass by comparing empty lists with each
    // other.
    int listsWithPlates = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.load << " " << c.bolted << " " << c.round << " " << c.pipeTemperature);
        broadcast(GUI_HOTCOLD_LOAD, hotColdLoad(c.load));
        broadcast(GUI_PIPE_TEMP, pipeTemperature(c.pipeTemperature));
        frame->cbPTFEslidingPlateConType->setCurrentIndex(c.bolted ? 1 : 0);
        frame->cbPTFEslidingPlateShape->setCurrentIndex(c.round ? 1 : 0);
        EXPECT_EQ(frame->PlateFilter().TMax, c.tMax);
        EXPECT_EQ(frame->PlateFilter().Bolted, c.bolted);
        // The load is rounded up just as the filter does it, so 24.5 asks isql for plates from 25
        // kN.
        const QStringList expected = isqlPlates(static_cast<int>(std::ceil(c.load)), c.bolted, c.round, c.tMax);
        EXPECT_EQ(frame->ListedPlates(), expected);
        listsWithPlates += expected.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(listsWithPlates, 5); // 61 kN is above every demo plate
    // "Bolted" fills the condition with True; no connection item counts as welded.
    frame->cbPTFEslidingPlateConType->setCurrentIndex(1);
    EXPECT_TRUE(frame->PlateFilterText().contains(QStringLiteral("(VERSCHRAUBT = True)")));
    frame->cbPTFEslidingPlateConType->setCurrentIndex(-1);
    EXPECT_TRUE(frame->PlateFilterText().contains(QStringLiteral("(VERSCHRAUBT = False)")));
    // Without the plate choice the list is closed.
    frame->cbPTFEslidingPlate->setCurrentIndex(0);
    EXPECT_FALSE(frame->PlateListOpen());
    EXPECT_TRUE(frame->ListedPlates().isEmpty());
}

TEST_F(ClampBaseFrame, EachVariantShowsItsControlsAndWritesItsTemplate)
{
    // A plate chosen under variant 0 is not written once variant 2 hides it.
    withPlate();
    ASSERT_FALSE(frame->CurrentPlate().isEmpty());
    TsettingsRecord record = delivered();
    EXPECT_EQ(FixedCharsText(record.BottomConHoriT49.Type70), frame->CurrentPlate());
    // Besides its type name the chosen plate is stored with an eight-character number.
    EXPECT_EQ(FixedCharsText(record.BottomConHoriT49.Type70_8).size(), 8);
    frame->TravikImageComboBox1->SetItemIndex(2);
    EXPECT_TRUE(frame->pnlPTFEoptions->isHidden());
    EXPECT_FALSE(frame->pnlPTFEselection->isHidden());
    record = delivered();
    EXPECT_TRUE(FixedCharsText(record.BottomConHoriT49.Type70).isEmpty());
    EXPECT_TRUE(record.BottomConHoriT49.IsGuide);
    // Nobody chose a lateral force here, so 1 is what a guide variant writes by default.
    EXPECT_EQ(record.BottomConHoriT49.GuideIdx, 1);
    EXPECT_FALSE(frame->RGfx->isHidden());
    EXPECT_FALSE(frame->gbBeamClamp->isHidden());
    EXPECT_EQ(frame->RGfx->title(), QStringLiteral("Max. zul\u00E4ssige Seitenkraft (Type 76)"));

    frame->TravikImageComboBox1->SetItemIndex(3);
    EXPECT_EQ(frame->RGfx->title(), QStringLiteral("Max. zul\u00E4ssige Seiten- / Abhebekraft (Type 76)"));
    ASSERT_EQ(frame->RGfx->Count(), 4);
    // With lift-off each item names two forces. The text uses the decimal comma, so the comparison
    // depends on the exact spelling and spacing.
    EXPECT_EQ(frame->RGfx->findChildren<QAbstractButton *>().at(3)->text(),
              QStringLiteral("Fx = 4,7 kN    /    Fz = 6,5 kN"));

    // A guide beam is written when series and height are given.
    frame->cbProfilTyp->setCurrentText(QStringLiteral("HEB"));
    frame->cbProfileHeight->setCurrentText(QStringLiteral("200"));
    EXPECT_EQ(frame->edProfil_Name->text(), QStringLiteral("HEB 200"));
    record = delivered();
    EXPECT_EQ(FixedCharsText(record.BottomConHoriT49.BeamType), QStringLiteral("HEB"));
    EXPECT_EQ(record.BottomConHoriT49.BeamHeight, 200);

    // The pipe shoe: no plate, guide or beam; the supplement hides.
    frame->TravikImageComboBox1->SetItemIndex(8);
    // Lets the frame's broadcast reach the form, whose last record is compared byte by byte with
    // the collected one below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->pnlPTFEoptions->isHidden());
    EXPECT_TRUE(frame->RGfx->isHidden());
    EXPECT_TRUE(frame->gbBeamClamp->isHidden());
    EXPECT_TRUE(frame->frmInlayTamberin1->isHidden());
    record = delivered();
    EXPECT_EQ(record.BottomConHoriT49.ConPart, 57);
    // The HEB 200 entered above is not written once its group is hidden, so old input cannot slip
    // into another variant.
    EXPECT_EQ(record.BottomConHoriT49.BeamHeight, 0);
    EXPECT_TRUE(SameSettingsBytes(form->Records.last(), record));

    // Templates of every item, and none outside.
    for (int item = 0; item < 11; ++item) {
        // Goes through the items both ways: the item writes its template, and looking up the
        // written record has to lead back to the same item. Two templates the lookup cannot tell
        // apart would fail here.
        frame->TravikImageComboBox1->SetItemIndex(item);
        const TClampBaseTemplateRow t = TfrmClampBase::ClampBaseTemplate(item);
        record = delivered();
        EXPECT_EQ(record.BottomConHoriT49.ConPart, t.ConPart) << item;
        EXPECT_EQ(record.BottomConHoriT49.BaseType, t.BaseType) << item;
        EXPECT_EQ(TfrmClampBase::FindClampBaseTemplate(record.BottomConHoriT49), item);
    }
    frame->TravikImageComboBox1->SetItemIndex(11);
    // An item beyond the last template delivers ConPart -100 instead of keeping the values of item
    // 10.
    EXPECT_EQ(delivered().BottomConHoriT49.ConPart, -100);
}

TEST_F(ClampBaseFrame, TheGuideIndexSelectsTheLateralForce)
{
    // The index 3 selects 2,8 kN and 4 selects 4,7 kN. The values 0 and 5 fit no item and fall
    // back to 1,0 kN rather than leaving the group without a choice.
    const struct
    {
        int guideIdx;
        QString item;
    } cases[] = {{3, QStringLiteral("Fx = 2,8 kN")}, {0, QStringLiteral("Fx = 1,0 kN")}, {5, QStringLiteral("Fx = 1,0 kN")},
                 {4, QStringLiteral("Fx = 4,7 kN")}};
    for (const auto &c : cases) {
        restore(stored(10, QString(), c.guideIdx));
        const int checked = frame->RGfx->ItemIndex();
        // Stops the test when nothing is checked, because at(-1) in the next line would be out of
        // range.
        ASSERT_GE(checked, 0);
        EXPECT_EQ(frame->RGfx->findChildren<QAbstractButton *>().at(checked)->text(), c.item) << c.guideIdx;
    }
    restore(stored(10, QString(), 3));
    const TBottomConHoriT49Record record = delivered().BottomConHoriT49;
    EXPECT_EQ(record.ConPart, 49);
    EXPECT_TRUE(record.IsGuide);
    EXPECT_EQ(record.BaseType, TClampBaseType::G2P);
    EXPECT_EQ(record.GuideIdx, 3);
}

TEST_F(ClampBaseFrame, AStoredPlateComesBackAsItselfAndStaysCurrent)
{
    // "P1" is not "P10" (which stands first in the table).
    restore(stored(0, QStringLiteral("P1")));
    EXPECT_TRUE(boxes.Requests().empty());
    EXPECT_EQ(frame->CurrentPlate(), QStringLiteral("P1"));
    EXPECT_EQ(frame->cbPTFEslidingPlate->currentIndex(), 1);
    // The limit comes back with the plate, although this test has not broadcast a temperature yet.
    EXPECT_EQ(frame->PlateTempLimit(), 180);
    // While this timer runs, the restored plate is remembered and chosen again after each new
    // filtering.
    EXPECT_TRUE(frame->TimerClearLastSelecetedPlate->isActive());
    // The form loads the other frames; their broadcasts filter anew and the
    // plate stays current.
    broadcast(GUI_HOTCOLD_LOAD, hotColdLoad(5));
    broadcast(GUI_PIPE_TEMP, pipeTemperature(300));
    EXPECT_EQ(frame->CurrentPlate(), QStringLiteral("P1"));
    EXPECT_EQ(FixedCharsText(delivered().BottomConHoriT49.Type70), QStringLiteral("P1"));
    // After the 300 ms the restore is over.
    QTest::qWait(400);
    // With the remembered plate gone, the next broadcast filters anew and takes the first row,
    // P10, as current.
    EXPECT_TRUE(frame->LastSelectedPlate().isEmpty());
    broadcast(GUI_HOTCOLD_LOAD, hotColdLoad(6));
    EXPECT_EQ(frame->CurrentPlate(), QStringLiteral("P10"));

    // Case does not matter.
    restore(stored(0, QStringLiteral("p1")));
    EXPECT_EQ(frame->CurrentPlate(), QStringLiteral("P1"));
}

TEST_F(ClampBaseFrame, APlateThatCannotBeRestoredIsReported)
{
    restore(stored(0, QStringLiteral("NOPLATE")));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("PTFE sliding plate couldn't be set to previous selection (1)!"));
    // A plate the catalogue does not know gives message (1), and no timer is started since there
    // is nothing to hold on to.
    EXPECT_FALSE(frame->TimerClearLastSelecetedPlate->isActive());

    // Listed by its own connection, shape and temperature, but filtered away
    // by the load: P10 carries 10 kN.
    boxes.Clear();
    QTest::qWait(10);
    // 20 kN is above the 10 kN of P10. The plate is found in the catalogue but missing from the
    // filtered list, which gives message (2); the timer runs in this case.
    broadcast(GUI_HOTCOLD_LOAD, hotColdLoad(20));
    restore(stored(0, QStringLiteral("P10")));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("PTFE sliding plate couldn't be set to previous selection (2)!"));
    EXPECT_TRUE(frame->TimerClearLastSelecetedPlate->isActive());
}

} // namespace
