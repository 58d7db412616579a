// The support input form over fresh demo databases: the stress condition
// rebuilding the input frame and filtering the configurations, the number
// entry with its debounce and its nearest-row box, the option frame by class
// name, loading from and collecting into a settings dictionary, the unit
// system with its special items, and the keys.

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/CblTools.h"
#include "common/btlname_rc.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/CatalogueFixture.h"
#include "input/InputTestSupport.h"
#include "input/gui/FAllAbHgPictsU.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmConnectionParts.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/gui/ufrmValueEdits.h"
#include "input/uSettingCopyTable.h"
#include "data/store/uSupportRecordStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace zapra::test;

namespace {

/// A frame in the form that keeps the unit messages it receives.
class TUnitRecorder : public TfrmCustom
{
public:
    using TfrmCustom::TfrmCustom;
    // The message is noted before it is passed on, so the recorder still takes part as an ordinary
    // frame and the base class handles the message as usual.
    void FrameMessage(TFrameMessage &message) override
    {
        // Messages outside 1035 to 1038 are forwarded without being noted. The low byte of LParam
        // becomes the payload, so message 1036 with a low byte of 1 is kept as "1036 (1)".
        if (message.Msg >= 1035 && message.Msg <= 1038)
            Received << QStringLiteral("%1 (%2)").arg(message.Msg).arg(message.LParam & 0xFF);
        TfrmCustom::FrameMessage(message);
    }
    // Entries stand in order of arrival and pile up until a test clears them, so a test clears the
    // list just before the action it wants to measure.
    QStringList Received;
};

// Each test gets a new form over the fixture's catalogue. Message boxes go to a scripted
// presenter, so a test can read their texts and queue answers instead of being stopped by a
// dialog.
class InputForm : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // The frame classes are registered before the form exists, so they are known by the time a
        // click on a stress condition asks for an option frame.
        RegisterConfigurationFrames();
        form = std::make_unique<TFMIV100>();
        form->show();
    }
    void TearDown() override
    {
        // The form goes first and the pending events are run next, while the catalogue behind them
        // still stands; the base class takes that down last.
        form.reset();
        QCoreApplication::processEvents();
        CatalogueFixture::TearDown();
    }

    /// The demo support of a configuration as the K fields hold it.
    TSettingsDictionary supportOf(int configuration)
    {
        // Three K fields are set in the global record and the rest keep what they hold. A test
        // that needs an otherwise blank support calls ClearSupportRecord first, and one test calls
        // this function just for its effect on the K fields.
        KFields.K_A_NR = static_cast<std::int16_t>(configuration);
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("H-101"));
        KFields.K_LAST = 12.5;
        TSettingsDictionary dictionary;
        BuildSettingsFromKfields(dictionary);
        return dictionary;
    }

    // Tests tell the option frames apart by object name; without a frame the answer is an empty
    // string.
    QString optionClass() const { return form->frmOptions ? form->frmOptions->objectName() : QString(); }

    std::unique_ptr<TFMIV100> form;
    TScriptedMessagePresenter boxes;
    // Declared after the presenter it points to, so it is built after it and released before it.
    // Both exist before SetUp runs, so boxes raised while the form is being built are caught too.
    TScopedMessagePresenter scopedBoxes{&boxes};
};

TEST_F(InputForm, NoInputFrameUntilAStressConditionIsChosen)
{
    // A new form has neither frame; the click on a stress condition below creates both.
    EXPECT_EQ(form->frmInput, nullptr);
    EXPECT_EQ(form->frmOptions, nullptr);
    EXPECT_EQ(FMIV100.data(), form.get());
    QTest::mouseClick(form->rbDynamic, Qt::LeftButton);
    ASSERT_NE(qobject_cast<TfrmDynamicInput *>(form->frmInput), nullptr);
    // The hundreds live in ABHG_GROUP_100 and the number box holds the rest, so 301 is group 300
    // plus 1.
    EXPECT_EQ(form->ABHG_GROUP_100, 300);
    EXPECT_FALSE(StressFlagStaticOrCold);
    EXPECT_FALSE(KFields.K_S_Y_KZ);
    EXPECT_TRUE(form->DIRECTION->isHidden());
    EXPECT_EQ(form->FilteredConfigurations(), (std::vector<int>{301, 302, 303, 304, 305, 306}));
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig301Options"));
    QTest::mouseClick(form->rbCold, Qt::LeftButton);
    ASSERT_NE(qobject_cast<TfrmColdInput *>(form->frmInput), nullptr);
    // Cold sets two flags: the one shared with static, and its own. Code that asks for static or
    // cold must therefore look at StressFlagCold as well to tell them apart.
    EXPECT_TRUE(StressFlagStaticOrCold);
    EXPECT_TRUE(StressFlagCold);
    EXPECT_TRUE(KFields.K_S_CS_KZ);
    EXPECT_EQ(form->FilteredConfigurations(), (std::vector<int>{201, 202, 203, 204}));
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    ASSERT_NE(qobject_cast<TfrmStaticInput *>(form->frmInput), nullptr);
    EXPECT_FALSE(form->DIRECTION->isHidden());
    // With both orientations chosen, the list below is the full static range; its first and last
    // entries reappear as FIRST_NUM and LAST_NUM.
    EXPECT_TRUE(form->rbtnHoriAndVert->isChecked());
    EXPECT_EQ(form->FilteredConfigurations(), (std::vector<int>{101, 102, 103, 110, 111, 112, 118, 120}));
    EXPECT_EQ(form->FIRST_NUM, 101);
    EXPECT_EQ(form->LAST_NUM, 120);
}

TEST_F(InputForm, TheThreeFilters)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    TConfigurationFilter f = form->ConfigurationFilter();
    EXPECT_TRUE(f.Static);
    EXPECT_FALSE(f.Cold);
    // PipeOriSelection says whether the orientation takes part in the filter at all. It is off
    // while both orientations are wanted, and Horizontal is then not looked at here.
    EXPECT_FALSE(f.PipeOriSelection);
    QTest::mouseClick(form->rbtnHorizontal, Qt::LeftButton);
    f = form->ConfigurationFilter();
    EXPECT_TRUE(f.PipeOriSelection);
    EXPECT_TRUE(f.Horizontal);
    // The same eight rows as without the orientation filter, because the demo rows are horizontal;
    // the vertical choice below leaves none.
    EXPECT_EQ(form->FilteredConfigurations().size(), 8u);
    QTest::mouseClick(form->rbtnVertical, Qt::LeftButton);
    EXPECT_TRUE(form->ConfigurationFilter().PipeOriSelection);
    EXPECT_FALSE(form->ConfigurationFilter().Horizontal);
    EXPECT_TRUE(form->FilteredConfigurations().empty()); // the demo rows are all horizontal
    QTest::mouseClick(form->rbCold, Qt::LeftButton);
    f = form->ConfigurationFilter();
    // Cold counts as static too in the filter. The vertical choice made just before is dropped
    // with the change of stress condition, otherwise the cold list would be empty like the one
    // above.
    EXPECT_TRUE(f.Static);
    EXPECT_TRUE(f.Cold);
    EXPECT_FALSE(f.PipeOriSelection);
}

TEST_F(InputForm, ATypedNumberActsOnce250msAfterTheLastKey)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    ASSERT_EQ(optionClass(), QStringLiteral("TfrmConfig101Options"));
    QStringList trace;
    // The hook writes into the local list, so the previous hook is put back as soon as the typing
    // has been observed.
    const TFrameTraceHook previous = SetFrameTraceHook([&](const QString &line) { trace << line; });
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ABHG_NR->setFocus();
    QCoreApplication::processEvents();
    // With the old number selected, the first key replaces it. The box then reads "1" and after
    // the second key "12", not digits added to the old number.
    form->ABHG_NR->selectAll();
    QTest::keyClick(form->ABHG_NR, Qt::Key_1);
    QTest::qWait(100);
    QTest::keyClick(form->ABHG_NR, Qt::Key_2);
    QTest::qWait(100);
    // 200 ms have passed since the first key but about 100 ms since the second, so the change is
    // still pending and the option frame of 101 stands.
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig101Options"));
    // Now about 400 ms after the last key, well past the 250 ms, so 12 in group 100 has become
    // configuration 112.
    QTest::qWait(300);
    SetFrameTraceHook(previous);
    EXPECT_EQ(form->ABHG_NR->text(), QStringLiteral("12"));
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig112Options"));
    EXPECT_EQ(form->CurrentConfiguration(), 112);
    // The change handler ran for both keys, though the configuration changed once: the delay holds
    // back the work, not the event.
    EXPECT_EQ(trace.filter(QStringLiteral("ABHG_NRChange: ABHG_NR.Text")).size(), 2);
    // The catalogue record has followed as well: the name of 112, DXHRSLFH, starts with D, while
    // that of 101 starts with S.
    EXPECT_EQ(QString(QChar(T_ABHG_Rec.A_NAME[0])), QStringLiteral("D"));
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(InputForm, ANumberBetweenTwoMovesToTheNextWithABox)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    // 115 lies between the rows 112 and 118, equally far from both, and the higher one is taken.
    // The box gives the numbers without their group: 15 and 18.
    form->InitializeForm4AbhgNr(115, true, form->InitialInputDataDict());
    EXPECT_EQ(form->CurrentConfiguration(), 118);
    EXPECT_EQ(form->ABHG_NR->Value(), 18);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Unknown Configuration number 15, will move to nearest (18) now!"));
    boxes.Clear();
    QTest::mouseClick(form->rbtnHorizontal, Qt::LeftButton);
    // 105 goes up to 110 although 103 is closer, so "nearest" means the next row above. With an
    // orientation chosen the box has another text, which points to the other orientation.
    form->InitializeForm4AbhgNr(105, true, form->InitialInputDataDict());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              QStringLiteral("You selected horizontal configurations and the number 5 is not available!\r\nPlease check "
                             "entered number for vertical configuration\r\nNext possible number 10 will be selected now!"));
    // No row of the static list stands at or above 400, so there is nothing to move up to and the
    // call throws instead of showing a box.
    EXPECT_THROW(form->InitializeForm4AbhgNr(400, true, form->InitialInputDataDict()), std::out_of_range);
}

TEST_F(InputForm, ThePictureBrowserGivesTheConfigurationPickedOrSaysItIsNotInTheCatalogue)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    const std::vector<int> catalogue = form->FilteredConfigurations();
    ASSERT_GE(catalogue.size(), 2u);
    // The test rests on 161 being missing from the list; should the demo catalogue gain that row,
    // it stops here and not at a puzzling box text.
    ASSERT_EQ(std::count(catalogue.begin(), catalogue.end(), 161), 0);
    const int before = form->CurrentConfiguration();
    const int wanted = catalogue.back();
    ASSERT_NE(before, wanted);
    // The user in the browser: double-clicks the cells of `numbers`, then
    // closes it with Escape when no cell was taken.
    const auto pick = [this](std::vector<int> numbers) {
        // The browser is modal, so the click at the end of this lambda does not return until it
        // closes. The user's part is queued beforehand and runs inside the browser's own event
        // loop, where the browser is the active modal widget.
        QTimer::singleShot(0, form.get(), [numbers] {
            auto *browser = qobject_cast<TFShowAllAbHgPicts *>(QApplication::activeModalWidget());
            if (browser == nullptr)
                return;
            // Pictures are saved when ZAPRA_SCREENSHOT_DIR is set and not otherwise. The view is
            // scrolled to its end for the picture and back to the top before the cells are
            // clicked.
            if (const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR"); !shots.isEmpty()) {
                QDir().mkpath(shots);
                browser->ScrollBox1->verticalScrollBar()->setValue(browser->ScrollBox1->verticalScrollBar()->maximum());
                browser->grab().save(QDir(shots).filePath(QStringLiteral("picture-browser-catalogue.png")));
                browser->ScrollBox1->verticalScrollBar()->setValue(0);
            }
            // Cells are found by the number without its group, so 61 stands for 161. A number
            // without a cell is skipped, and so is whatever remains once a valid pick has closed
            // the browser.
            for (const int number : numbers)
                if (QLabel *cell = browser->CaptionOf(number); cell != nullptr && browser->isVisible())
                    QTest::mouseDClick(cell, Qt::LeftButton);
            // A browser still open after the clicks has to be closed here, or the click that
            // opened it would never return.
            if (browser->isVisible())
                browser->reject();
        });
        form->btnShowAbHgPicts->click();
    };

    // 161 is no configuration of the catalogue: said so, nothing changes.
    pick({61});
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              QStringLiteral("Configuration 161 is not in the catalogue. Please choose one of the catalogue's configurations."));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->CurrentConfiguration(), before);
    EXPECT_EQ(form->ABHG_NR->Value(), before - 100);

    // Then one of the catalogue: the form shows that one, without a box.
    boxes.Clear();
    pick({61, wanted - 100});
    // The form need not have changed by the time the click returns, so the test waits for the new
    // configuration instead of looking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->CurrentConfiguration() == wanted; }));
    EXPECT_EQ(form->ABHG_NR->Value(), wanted - 100);
    // The list was cleared before the second visit, so the one box comes from trying 61 again; the
    // valid pick after it adds none.
    EXPECT_EQ(boxes.Requests().size(), 1u) << "only the one for 161";
}

TEST_F(InputForm, ASupportLoadsIntoTheFormAndIsCollectedAgain)
{
    const TSettingsDictionary loaded = supportOf(203);
    form->SetGuiData(loaded);
    // The stress condition comes from the hundreds of the stored number: 203 gives 2, hence cold,
    // group 200 and a 3 in the number box.
    EXPECT_TRUE(form->rbCold->isChecked());
    EXPECT_EQ(form->ABHG_GROUP_100, 200);
    EXPECT_EQ(form->ABHG_NR->Value(), 3);
    EXPECT_EQ(form->UPOS->text(), QStringLiteral("H-101"));
    ASSERT_NE(qobject_cast<TfrmColdInput *>(form->frmInput), nullptr);
    // Option frames are shared between configurations, so the class name need not carry the number
    // shown: 203 uses the frame of 210.
    EXPECT_EQ(optionClass(), QStringLiteral("TfrmConfig210Options"));
    auto *cold = static_cast<TfrmColdInput *>(form->frmInput);
    EXPECT_TRUE(cold->frmColdLoadAxial1->isVisible());
    EXPECT_DOUBLE_EQ(cold->frmColdLoad1->frmLoad->edLoad->ValueInKN(), 12.5);

    form->GetGuiData();
    const TSettingsDictionary &collected = form->InputDataDict();
    // The loop names each missing key by itself, so one failing run shows all the gaps.
    for (const char *key : {"GUI_EINH_KZ", "GUI_KN_KG", "GUI_HANGER_MARK", "GUI_ABHGNR", "GUI_LOAD", "GUI_PIPE_DIA",
                            "GUI_LOAD_AXIAL", "GUI_LOAD_LATERAL"})
        EXPECT_TRUE(collected.ContainsKey(QString::fromLatin1(key))) << key;
    TsettingsRecord number = UnknownSettingsRecord();
    ASSERT_TRUE(collected.TryGetValue(GUI_ABHGNR, number));
    // Group and number box are put together again on the way out: 200 + 3 gives the 203 that was
    // loaded.
    EXPECT_EQ(number.IntValue, 203);

    // Hundreds 0 or 4 and above count as static.
    TSettingsDictionary odd = supportOf(203);
    // The dictionary is changed after it was built, so the number 420 reaches the form without
    // passing through the K fields.
    odd.AddOrSetValue(GUI_ABHGNR, MakeIntegerSetting(420));
    form->SetGuiData(odd);
    EXPECT_TRUE(form->rbStatic->isChecked());
    EXPECT_EQ(form->ABHG_GROUP_100, 100);
}

TEST_F(InputForm, TheBottomConnectionListOffersWhatTheArrangementTakes)
{
    // Hanging configurations hold the pipe by a clamp, the ones standing on
    // a clamp base (letter 6 'L') by a clamp base or a welded pipe shoe,
    // whatever their frame class composes.
    const struct
    {
        int configuration;
        const char *name;
        bool onClampBase;
    } cases[] = {{101, "SXHASSAH", false}, {102, "SXHAESBH", false}, {103, "SXHADSAH", false},
                 {118, "SXHBSSBH", false}, {120, "SXHBSSBS", false}, {110, "SXHRSLXS", true},
                 {111, "SXHRSLXH", true},  {112, "DXHRSLFH", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configuration);
        ClearSupportRecord(); // a new support: nothing chosen yet
        form->SetGuiData(supportOf(c.configuration));
        // A check of the demo row itself: the expectations below rest on letter 6 of the name, for
        // example the L in SXHRSLXS against the S in SXHASSAH.
        ASSERT_EQ(form->ConfigurationName(), QLatin1String(c.name));
        ASSERT_NE(form->frmOptions, nullptr);
        // A missing child means the option frame was composed without that list. Exactly one of
        // the two has to be there, whichever configuration is shown.
        auto *clamp = form->frmOptions->findChild<TfrmBottomConHori *>();
        auto *clampBase = form->frmOptions->findChild<TfrmClampBaseOnly *>();
        form->GetGuiData();
        const TSettingsDictionary &collected = form->InputDataDict();
        TsettingsRecord record = UnknownSettingsRecord();
        // The two lists write to different keys. The key of the list that is not offered must be
        // absent from the collected settings, or a support could carry two bottom connections at
        // once.
        if (c.onClampBase) {
            EXPECT_EQ(clamp, nullptr);
            ASSERT_NE(clampBase, nullptr);
            EXPECT_EQ(clampBase->TravikImageComboBox1->ItemIndex(), 0);
            EXPECT_FALSE(collected.ContainsKey(GUI_BOTTOM_CON_HORI));
            ASSERT_TRUE(collected.TryGetValue(GUI_BOTTOM_CON_HORI_T49, record));
            EXPECT_EQ(record.BottomConHoriT49.ConPart, 49); // clamp base
        } else {
            EXPECT_EQ(clampBase, nullptr);
            ASSERT_NE(clamp, nullptr);
            EXPECT_EQ(clamp->TravikImageComboBox1->ItemIndex(), 0);
            EXPECT_FALSE(collected.ContainsKey(GUI_BOTTOM_CON_HORI_T49));
            ASSERT_TRUE(collected.TryGetValue(GUI_BOTTOM_CON_HORI, record));
            EXPECT_EQ(record.IntValue, 43); // the standard pipe clamp
        }
        // The top connection of a new support starts on its first item, not empty.
        if (auto *top = form->frmOptions->findChild<TfrmBasePlate_Brackets *>()) {
            // The top connection frames belong to some configurations and not to others, so each
            // is checked where it is found. The part collected must agree with the first item the
            // list shows.
            EXPECT_EQ(top->TravikImageComboBox1->ItemIndex(), 0);
            ASSERT_TRUE(collected.TryGetValue(GUI_TOP_CON, record));
            EXPECT_EQ(record.TopCon.ConPart, 7271);
        }
        if (auto *top = form->frmOptions->findChild<TfrmTopConBase *>()) {
            EXPECT_EQ(top->cbTopConPart->ItemIndex(), 0);
            ASSERT_TRUE(collected.TryGetValue(GUI_TOP_CON, record));
            EXPECT_EQ(record.TopCon.ConPart, 75);
        }
    }
}

namespace {

/// Whether an edit shows its whole text: the text fits inside the frame
/// and the margins of the edit.
bool ShowsWholeText(const QLineEdit &edit)
{
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const QMargins margins = edit.textMargins();
    // Taken off the width are the frame and two pixels on either side, then the edit's own text
    // margins. An edit of 60 pixels with a frame of 2 and no margins leaves 60 - 4 - 4 = 52.
    const int room = edit.width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
    // The text must be narrower than the room, not equal to it: with a room of 52, a text of 51
    // pixels passes and one of 52 does not.
    return edit.fontMetrics().horizontalAdvance(edit.text()) < room;
}

} // namespace

TEST_F(InputForm, EveryValueEditShowsItsWidestValueWholeAtTheFormsSize)
{
    // One configuration per stress condition, since static, cold and dynamic each bring their own
    // input frame with its own edits.
    for (const int configuration : {101, 202, 303}) {
        for (const int units : {0, 2}) { // metric, then feet and inches
            SCOPED_TRACE(QStringLiteral("configuration %1, units %2").arg(configuration).arg(units).toStdString());
            form->SetGuiData(supportOf(configuration));
            form->cbUnitSystem->setCurrentIndex(units);
            form->resize(1100, 700); // the form's own size
            QTest::qWait(50);
            QStringList cut;
            int checked = 0;
            // The caller supplies how to bring its kind of edit to the low or the high end. The
            // lambda does the rest for all three kinds: it skips hidden edits, lets the display
            // settle and notes what is cut.
            const auto check = [&](QLineEdit *edit, const std::function<void(bool)> &extreme) {
                // Visibility is asked relative to the form, so an edit counts as shown when
                // nothing between it and the form hides it.
                if (!edit->isVisibleTo(form.get()))
                    return;
                for (const bool low : {true, false}) {
                    extreme(low);
                    // The new value has to reach the text before it is measured, so events are run
                    // and a short wait follows.
                    QCoreApplication::processEvents();
                    QTest::qWait(10);
                    ++checked;
                    if (!ShowsWholeText(*edit))
                        cut << edit->parentWidget()->objectName() + QStringLiteral(": ") + edit->text();
                }
            };
            // The values lie just inside the limits, so they are legal for the edit and still
            // close to the longest it has to show.
            for (TLoadEdit *edit : form->frmInput->findChildren<TLoadEdit *>())
                check(edit, [edit](bool low) { edit->SetValue(low ? edit->Min() + 0.001 : edit->Max() - 0.001); });
            for (TmmUncEdit *edit : form->frmInput->findChildren<TmmUncEdit *>())
                check(edit, [edit](bool low) { edit->SetMM(low ? edit->MMMin() + 0.01L : edit->MMMax() - 0.01L); });
            for (TTemperatureEdit *edit : form->frmInput->findChildren<TTemperatureEdit *>())
                check(edit, [edit](bool low) { edit->SetValue(low ? edit->Min() + 0.1L : edit->Max() - 0.1L); });
            // Without this, a search that finds no edits would pass with an empty list. Two values
            // are tried per visible edit, so 4 means at least two edits were measured.
            EXPECT_GE(checked, 4);
            // Cut edits are gathered and reported together, each with its parent's name and its
            // text, instead of stopping at the first.
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
        }
    }
}

TEST_F(InputForm, ANegativeMovementShowsItsSignWhenTheFieldIsLeft)
{
    form->SetGuiData(supportOf(101));
    form->resize(1100, 700);
    auto *input = qobject_cast<TfrmStaticInput *>(form->frmInput);
    ASSERT_NE(input, nullptr);
    TmmUncEdit *vertical = input->frmStaticMovement1->frmVerticalMovement->editMmUncDistance;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    vertical->setFocus();
    vertical->selectAll();
    QTest::keyClicks(vertical, QStringLiteral("-120"));
    // Tab leaves the field, which is the moment under test. The focus check below makes sure the
    // edit has really been left before its text is read.
    QTest::keyClick(vertical, Qt::Key_Tab);
    QTest::qWait(20);
    EXPECT_FALSE(vertical->hasFocus());
    EXPECT_EQ(vertical->text(), QStringLiteral("-120"));
    // Text and value are compared separately, since the sign could be lost in the display while
    // the stored distance is right, or the other way round.
    EXPECT_DOUBLE_EQ(static_cast<double>(vertical->MM()), -120.0);
    EXPECT_TRUE(ShowsWholeText(*vertical)) << vertical->width();
}

TEST_F(InputForm, SpecialUnitsAreSentInOrderAndStoreNeitherFlag)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    // The form is the recorder's parent: this puts it among the form's frames, so that it receives
    // their messages, and leaves its deletion to the form.
    auto *recorder = new TUnitRecorder(form.get());
    form->cbUnitSystem->setCurrentIndex(3);
    EXPECT_FALSE(form->cbSpecialUnitSettings->isHidden());
    // Opening the special units may have sent messages of its own; they are dropped so that the
    // list below shows the chosen item alone.
    recorder->Received.clear();
    form->cbSpecialUnitSettings->setCurrentIndex(8); // Lbs | Imperial | °C
    // One message goes out for each of the item's three parts, in the order in which the item
    // names them. The common message 1035 is not among them.
    EXPECT_EQ(recorder->Received, (QStringList{QStringLiteral("1036 (1)"), QStringLiteral("1037 (1)"),
                                               QStringLiteral("1038 (0)")}));
    form->GetGuiData();
    TsettingsRecord imperial = UnknownSettingsRecord();
    TsettingsRecord kilogram = UnknownSettingsRecord();
    ASSERT_TRUE(form->InputDataDict().TryGetValue(GUI_EINH_KZ, imperial));
    ASSERT_TRUE(form->InputDataDict().TryGetValue(GUI_KN_KG, kilogram));
    // Both flags are collected as false although the item says Lbs and Imperial: a special
    // combination is not described by these two flags, yet their keys are still present.
    EXPECT_FALSE(imperial.BoolValue);
    EXPECT_FALSE(kilogram.BoolValue);

    recorder->Received.clear();
    form->cbUnitSystem->setCurrentIndex(2);
    EXPECT_TRUE(form->cbSpecialUnitSettings->isHidden());
    // An ordinary unit system needs a single message, 1035, where the special one needed three.
    EXPECT_EQ(recorder->Received, QStringList{QStringLiteral("1035 (1)")});
}

TEST_F(InputForm, EnterOnTheNumberWithoutFieldsIsSwallowedAndCancelAnswers2)
{
    // The row is changed before the form is built anew, so the new form works from a configuration
    // without any height field in either mode.
    changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_ANZ_D = 0, A_ANZ_Q = 0 WHERE A_NR = 101"));
    form.reset();
    form = std::make_unique<TFMIV100>();
    form->show();
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    EXPECT_EQ(form->EditFeld[1], nullptr);
    // Having no height fields does not block Next; the button stays enabled.
    EXPECT_TRUE(form->Weiter->isEnabled());
    form->activateWindow();
    form->ABHG_NR->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Return);
    // The form's own focusWidget is asked, which gives an answer even when the window is not the
    // active one. With no field to go to, Enter leaves the focus on the number.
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
    // The wait is longer than the 250 ms delay of the number box, so the emptied number has been
    // acted on by now.
    QTest::qWait(350);
    // An empty number falls back to the first row of the filtered list, 101, but its picture is
    // not shown and NavNext is off.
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
    // The option is set before the static click, so it is already in force when the configurations
    // are first opened.
    KFields.K_RSRL_OHNE = true;
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    // Choosing the stress condition may already have raised boxes, so they are dropped and the
    // count below belongs to configuration 103.
    boxes.Clear();
    form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              QStringLiteral("Option: 'Hanger supports without pipe clamps' active,can't use this configuration!"));
    EXPECT_FALSE(form->Weiter->isEnabled());
    // Without the option the same configuration is taken.
    KFields.K_RSRL_OHNE = false;
    boxes.Clear();
    // The way leads through 102, so that opening 103 is a real change of configuration whatever
    // the refusal left on the screen.
    form->InitializeForm4AbhgNr(102, true, form->InitialInputDataDict());
    form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(InputForm, TheRightSideTakesTwoThirdsAndTheInputFrameHalfOfIt)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    // The form is first fitted to the (small) test screen once it is shown;
    // the sizes below are the user's own afterwards.
    QTest::qWait(100);
    for (const int width : {1200, 1500}) {
        form->resize(width, 700);
        QCoreApplication::processEvents();
        // The share is taken from the splitter's width, not the form's, because the splitter is
        // what is being divided.
        const int client = form->Splitter1->width();
        // The division is in whole pixels: a splitter of 1000 gives 666, and one pixel either way
        // is allowed for rounding and the handle. The right side is a splitter too, and its two
        // parts may differ by one pixel.
        EXPECT_NEAR(form->Panel_RightSide->width(), client * 2 / 3, 1) << width;
        const QList<int> halves = form->Panel_RightSide->sizes();
        EXPECT_LE(std::abs(halves.at(0) - halves.at(1)), 1) << width;
    }
}

TEST_F(InputForm, TheHangerPreselectionButtonsShowTheirCaptionsWhole)
{
    // A hanging support at the form's size on a laptop screen: both picture
    // buttons inside their frame, every caption line within its button.
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    form->InitializeForm4AbhgNr(101, true, form->InitialInputDataDict());
    QTest::qWait(100);
    // The size is set after the first wait, because the form is fitted to the screen once it is
    // shown and would otherwise undo it.
    form->resize(1000, 680);
    QTest::qWait(50);
    for (const char *name : {"HG_VOR_CH", "HG_VOR_SH"}) {
        SCOPED_TRACE(name);
        const auto *button = form->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        const QWidget *frame = button->parentWidget();
        // A child's geometry is given in its parent's coordinates, so it can be compared with the
        // parent's rectangle directly.
        EXPECT_TRUE(frame->rect().contains(button->geometry())) << "cut by the frame's edge";
        // With its line breaks turned into blanks, the caption must equal the tooltip, which
        // proves that wrapping has not dropped or shortened a word.
        EXPECT_EQ(QString(button->text()).replace(u'\n', u' '), button->toolTip());
        // Each line of the caption is measured by itself and must leave 8 pixels of the button's
        // width free.
        for (const QString &line : button->text().split(u'\n'))
            EXPECT_LE(button->fontMetrics().horizontalAdvance(line) + 8, button->width()) << line.toStdString();
    }
}

TEST_F(InputForm, ThePreselectionShowsInTheStatusBar)
{
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    TsettingsRecord preselection = ZeroSettingsRecord();
    MakeHangerPreSelSetting(preselection, true, QStringLiteral("210245"), 7);
    // The change is broadcast without a sender, and the events are run before the label is read.
    BroadcastSettingChanged(nullptr, HANGER_PRE_SEL, preselection);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StatusHangerState->text(), QStringLiteral("Manually: 210245"));
    // With the flag off the status bar shows AUTO, and the number passed along does not appear.
    MakeHangerPreSelSetting(preselection, false, QStringLiteral("000000"), 0);
    BroadcastSettingChanged(nullptr, HANGER_PRE_SEL, preselection);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StatusHangerState->text(), QStringLiteral("AUTO"));
}

// The mapping is a plain function of the code, the field count and the mode, so these cases need
// neither a form nor a catalogue.
TEST(DimensionFieldRoles, TheRolesOfEachModeAndCode)
{
    const struct
    {
        const char *code;
        int n;
        bool notations;
        // The place in the array is the role and the value is the number of the field that fills
        // it, counted from 1; 0 means no field. {1, 0, 2, 3} thus puts field 1 in the first role,
        // leaves the second empty and gives field 3 to the last, the width.
        std::array<int, 4> roles;
    } cases[] = {
        {"SXHRSLXS", 3, false, {3, 0, 0, 0}}, {"SXHADSAH", 3, false, {3, 2, 1, 4}}, {"SXHATSAH", 1, false, {1, 0, 0, 2}},
        {"SXHASSAH", 2, false, {2, 1, 0, 0}}, {"SXHRSLXS", 2, true, {2, 0, 1, 0}},  {"SXHADSAH", 3, true, {1, 2, 3, 4}},
        {"SXHATSAH", 2, true, {1, 0, 2, 3}},  {"SXHASSAH", 2, true, {1, 0, 2, 0}},  {"SXHASSAH", 0, false, {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MapDimensionFieldRoles(QString::fromLatin1(c.code), c.n, c.notations), c.roles)
            << c.code << " " << c.n << " " << c.notations;
}

TEST(MinimumWidth, TheFormulasAndTheTable)
{
    // Pipe 100 mm, 10 kN, no insulation, 20 °C, letter 3 'V': 215.48 -> 215 -> 220, 268.3 -> 268 -> 270.
    TMinimumWidths w = CalcMinimumWidth(QStringLiteral("SXVASSAH"), 100, 10, 0, 20, 0);
    EXPECT_EQ(w.BRT_MIN, 220);
    EXPECT_EQ(w.BRT_MIN_V, 270);
    // No pipe: the load's table row (5 kN -> row of 10 kN: 100 mm).
    w = CalcMinimumWidth(QStringLiteral("SXHASSAH"), 0, 5, 0, 20, 0);
    EXPECT_EQ(w.BRT_MIN, 100);
    EXPECT_EQ(w.BRT_MIN_V, 200);
    // A heavier load lands on a higher table row: 150 kN gives 200 where 5 kN gave 100.
    w = CalcMinimumWidth(QStringLiteral("SXHASSAH"), 0, 150, 0, 20, 0);
    EXPECT_EQ(w.BRT_MIN, 200);
    // Insulation raises it: 2 x 50 + 114.3 -> 214 + 60 = 274 -> 280.
    w = CalcMinimumWidth(QStringLiteral("SXHASSAH"), 114.3, 5, 50, 20, 0);
    EXPECT_EQ(w.BRT_MIN, 280);
    // A negative load or a value that is not finite counts as no pipe.
    w = CalcMinimumWidth(QStringLiteral("SXVASSAH"), 100, -1, 0, 20, 0);
    EXPECT_EQ(w.BRT_MIN, 160); // the table's 100, raised by 2 x 0 + 100 + 60
    // Any arithmetic on a NaN pipe yields NaN, so it has to be caught before the formula. The test
    // asks for a finite result and leaves the value open.
    EXPECT_TRUE(std::isfinite(CalcMinimumWidth(QStringLiteral("SXVASSAH"), std::nan(""), 5, 0, 20, 0).BRT_MIN));
}

// Tests of the height and width fields on one row, 103, which each test rewrites to the letters
// and counts it needs.
class DimensionFields : public InputForm
{
protected:
    /// Configuration 103 with the given letters, counts and a width field.
    void configure(const char *code, int differences, int notations, int bx)
    {
        // Three positions are filled for each mode, differences at x = 10 and notations at x =
        // 100, so the fields have places on the picture. A bx of 0 leaves out the width field.
        changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = ?, A_ANZ_D = ?, A_ANZ_Q = ?, BX = ?, RENAMED_BY = 60, "
                                       "DX1 = 10, DY1 = 10, DX2 = 10, DY2 = 40, DX3 = 10, DY3 = 70, QX1 = 100, QY1 = 10, "
                                       "QX2 = 100, QY2 = 40, QX3 = 100, QY3 = 70 WHERE A_NR = 103"),
                        {QString::fromLatin1(code), differences, notations, bx});
        // The form made in SetUp was opened over the unchanged row, so a new one is built and led
        // to 103.
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        QTest::mouseClick(form->rbStatic, Qt::LeftButton);
        form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
    }
};

TEST_F(DimensionFields, DifferencesMayBeEqualNotationsMayNot)
{
    configure("SXHASSAH", 2, 2, 0);
    form->DiffKnopfClick(nullptr);
    ASSERT_NE(form->EditFeld[2], nullptr);
    EXPECT_EQ(form->EditFeld[1]->objectName(), QStringLiteral("Diff_EditFeld_1"));
    form->EditFeld[1]->SetMM(100);
    form->EditFeld[2]->SetMM(100);
    boxes.Clear();
    // Field 2 is compared with field 1. Equal differences bring a box but are accepted, while the
    // smaller value tried next is refused.
    EXPECT_TRUE(form->CheckDimensionField(2));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Two differences are identical"));
    form->EditFeld[2]->SetMM(50);
    EXPECT_FALSE(form->CheckDimensionField(2));
    EXPECT_EQ(boxes.Requests().back().text, QStringLiteral("Difference must be greater than previous difference!"));

    // The other mode has its own fields, so the values are set again. Elevations run downwards
    // from field 1: equal or higher is refused, and 50 below 100 is accepted.
    form->KotenKnopfClick(nullptr);
    form->EditFeld[1]->SetMM(100);
    form->EditFeld[2]->SetMM(100);
    boxes.Clear();
    EXPECT_FALSE(form->CheckDimensionField(2));
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Two Notations are identical"));
    form->EditFeld[2]->SetMM(150);
    EXPECT_FALSE(form->CheckDimensionField(2));
    EXPECT_EQ(boxes.Requests().back().text, QStringLiteral("Notation too high!"));
    form->EditFeld[2]->SetMM(50);
    EXPECT_TRUE(form->CheckDimensionField(2));
}

TEST_F(DimensionFields, ASupportOfKindMNeedsTheRightToChangeEverything)
{
    configure("SXHASSAH", 1, 1, 0);
    // The kind is changed while the form is open; the click on a height mode makes the form decide
    // anew whether Next may be used. The blank kind below switches it on again in the same way.
    MoveStr2Chars(KFields.K_KONST_KZ, QStringLiteral("M"));
    form->DiffKnopfClick(nullptr);
    EXPECT_FALSE(form->Weiter->isEnabled()); // the demo user may not
    MoveStr2Chars(KFields.K_KONST_KZ, QStringLiteral(" "));
    form->KotenKnopfClick(nullptr);
    EXPECT_TRUE(form->Weiter->isEnabled());
}

TEST_F(DimensionFields, NoFieldBeyondThePicturesPositions)
{
    configure("SXHASSAH", 6, 7, 150);
    form->DiffKnopfClick(nullptr);
    // The row asks for 6 differences, but the fields stop at 4. Zaehler counts the height fields
    // without the width, which is why the width stands at index Zaehler + 1, here 5.
    EXPECT_EQ(form->Zaehler, 4);
    EXPECT_NE(form->EditFeld[4], nullptr);
    EXPECT_TRUE(form->EditFeld[5]->objectName().contains(QStringLiteral("Width"))); // the width after the four
    EXPECT_EQ(form->EditFeld[6], nullptr);
    form->KotenKnopfClick(nullptr);
    // Notations stop at 5 where 7 were asked for; the width follows at index 6 and nothing comes
    // after it.
    EXPECT_EQ(form->Zaehler, 5);
    EXPECT_EQ(form->EditFeld[7], nullptr);
}

TEST_F(DimensionFields, AHigherRightNotationIsSwappedOnOk)
{
    configure("SXHADSAH", 2, 3, 0);
    form->KotenKnopfClick(nullptr);
    form->EditFeld[1]->SetMM(100);
    // Fields 1 and 2 are the left and right top points of the two-rod hanger; the right one now
    // lies 20 mm above the left.
    form->EditFeld[2]->SetMM(120);
    boxes.Clear();
    // Answers are queued before the check that raises the box. Cancel refuses the entry and leaves
    // the values alone, so the same 100 and 120 are there to be swapped on the second try.
    boxes.Answer(ButtonModalResult(mbCancel));
    EXPECT_FALSE(form->CheckDimensionField(2));
    EXPECT_EQ(boxes.Requests()[0].text,
              QStringLiteral("Right notation is only allowed to be equal or less left notation!\r\nShould the values be swapped?"));
    boxes.Answer(ButtonModalResult(mbOK));
    EXPECT_TRUE(form->CheckDimensionField(2));
    EXPECT_EQ(form->EditFeld[1]->MM(), 120.0L);
    EXPECT_EQ(form->EditFeld[2]->MM(), 100.0L);
}

TEST_F(DimensionFields, TheWidthIsHeldAtTheMinimumWithAWarningWhenTyped)
{
    configure("SXVASSAH", 1, 1, 150);
    form->DiffKnopfClick(nullptr);
    TmmUncEdit *width = form->EditFeld[2];
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->objectName().contains(QStringLiteral("Width_EditFeld")));
    // Pipe and load are put straight into the form's members, which spares typing them in the
    // input frame. Pipe 100 mm and 10 kN give 268.3, then 268, then 270 for BRT_MIN_V.
    form->myK_RDM = 100;
    form->myK_LAST = 10;
    form->UpdateMinimumWidth();
    EXPECT_EQ(form->BRT_MIN_V, 270);
    EXPECT_EQ(width->MM(), 270.0L);

    // Typed below the minimum: the minimum and the warning.
    boxes.Clear();
    // The edit's own lower limit is taken down to 0 first, so that a width under the minimum can
    // stand in the field at all.
    width->SetMMMin(0);
    width->SetMM(250);
    // This member holds the width taken as typed by the user. ApplyMinimumWidth raises 250 to 270
    // either way, but the warning depends on whether the user is held to have entered something.
    form->fUserEnterdWidth = 250;
    form->ApplyMinimumWidth();
    EXPECT_EQ(width->MM(), 270.0L);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Attention: Width was set to possible minimum width"));
    // Typed as 0: the minimum without a warning.
    boxes.Clear();
    width->SetMMMin(0);
    width->SetMM(0);
    form->fUserEnterdWidth = 0;
    form->ApplyMinimumWidth();
    EXPECT_EQ(width->MM(), 270.0L);
    EXPECT_TRUE(boxes.Requests().empty());

    // In the field, a width the form puts there itself is no width the user
    // typed: held at the minimum without a word; one typed is warned of.
    width->OnEnter(width);
    boxes.Clear();
    width->SetMMMin(0);
    width->SetMM(200);
    form->ApplyMinimumWidth();
    EXPECT_EQ(width->MM(), 270.0L);
    EXPECT_TRUE(boxes.Requests().empty());
    width->SetMMMin(0);
    width->selectAll();
    // Real key presses count as the user's typing, unlike SetMM before, so the same correction to
    // 270 now comes with the warning.
    QTest::keyClicks(width, QStringLiteral("250"));
    form->ApplyMinimumWidth();
    EXPECT_EQ(width->MM(), 270.0L);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Attention: Width was set to possible minimum width"));
}

TEST_F(InputForm, TheShippedTwinHangerConfigurationAsksForItsPinToPinWidth)
{
    // The shipped configurations as a user opens them: only the one with two
    // rods (letter 5 'D') puts a width field on its picture, in both height
    // modes, held at the minimum for the pipe and load so that Next does not
    // refuse it.
    struct Case
    {
        // A pointer to member lets the table name the button without a form at hand; it is applied
        // to the form in the loop.
        QRadioButton *TFMIV100::*condition;
        int configuration;
        bool width;
    };
    const Case cases[] = {
        {&TFMIV100::rbStatic, 101, false}, {&TFMIV100::rbStatic, 102, false}, {&TFMIV100::rbStatic, 103, true},
        {&TFMIV100::rbStatic, 118, false}, {&TFMIV100::rbStatic, 120, false}, {&TFMIV100::rbCold, 201, false},
        {&TFMIV100::rbDynamic, 301, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.configuration);
        QTest::mouseClick((*form).*c.condition, Qt::LeftButton);
        form->InitializeForm4AbhgNr(c.configuration, true, form->InitialInputDataDict());
        ASSERT_EQ(form->CurrentConfiguration(), c.configuration);
        // BX above 0 is what calls for a width field, so it must agree with the table before the
        // fields themselves are looked at.
        EXPECT_EQ(form->BX > 0, c.width);
        for (const bool notations : {true, false}) {
            if (notations)
                form->KotenKnopfClick(nullptr);
            else
                form->DiffKnopfClick(nullptr);
            // The width, if there is one, follows the last height field. The bound of 8 keeps the
            // index inside EditFeld.
            TmmUncEdit *after = form->Zaehler + 1 <= 8 ? form->EditFeld[form->Zaehler + 1] : nullptr;
            // This works in both directions: a missing width fails on 103, and a surplus one fails
            // on the others.
            EXPECT_EQ(after != nullptr && after->objectName().contains(QStringLiteral("Width_EditFeld")), c.width)
                << (notations ? "notations" : "differences");
        }
    }

    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
    form->KotenKnopfClick(nullptr);
    // 114.3 + 60 = 174.3 is cut to 174 and raised to 180.
    form->myK_RDM = 114.3;
    form->myK_LAST = 30;
    form->UpdateMinimumWidth();
    ASSERT_NE(form->EditFeld[form->Zaehler + 1], nullptr);
    EXPECT_EQ(form->EditFeld[form->Zaehler + 1]->MM(), 180.0L); // 114.3 + 60, up to the next 10
}

TEST_F(InputForm, TheTwinHangersLeastWidthFollowsThePipeTypedInTheForm)
{
    // The pin-to-pin width of two hangers left as the form puts it: their
    // rods pass the pipe (and its insulation) 30 mm clear on either side,
    // whatever the load's table value; and the pipe typed while another
    // configuration was shown counts as well.
    const struct
    {
        // Worked through: 168.3 + 60 = 228.3 gives 230, and 323.9 + 60 = 383.9 gives 390. With
        // insulation, 114.3 + 2 x 40 + 60 = 254.3 gives 260. The thin pipe needs just 33.7 + 60 =
        // 93.7, so the table's 140 wins.
        double pipe, insulation, load;
        long double width;
    } cases[] = {
        {168.3, 0, 30, 230}, // the load's table alone: 140
        {323.9, 0, 50, 390}, // 160
        {114.3, 40, 10, 260},
        {33.7, 0, 30, 140},  // below the table's value: the table's
    };
    for (const bool chosenFirst : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.pipe << (chosenFirst ? " typed on 103" : " typed on 101"));
            // A new form for each case, so that no pipe, insulation or load of the case before can
            // raise the width.
            form.reset();
            form = std::make_unique<TFMIV100>();
            form->show();
            QTest::mouseClick(form->rbStatic, Qt::LeftButton);
            form->InitializeForm4AbhgNr(chosenFirst ? 103 : 101, true, form->InitialInputDataDict());
            auto *input = dynamic_cast<TfrmStaticInput *>(form->frmInput);
            ASSERT_NE(input, nullptr);
            input->frmStaticLoads->frmHotColdLoad->edLoad->SetValue(c.load);
            input->frmPipeData1->frmInsulation->editMmUncDistance->SetMM(c.insulation);
            input->frmPipeData1->frmPipeDiameter->editMmUncDistance->SetMM(c.pipe);
            // Values set by code are announced by hand here, as the form learns pipe, insulation
            // and load from these broadcasts.
            input->frmStaticLoads->frmHotColdLoad->BroadcastValue();
            input->frmPipeData1->frmInsulation->BroadcastValue();
            input->frmPipeData1->frmPipeDiameter->BroadcastValue();
            QTest::qWait(50);
            if (!chosenFirst) {
                form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
                QTest::qWait(400); // the debounced configuration change
            }
            ASSERT_EQ(form->CurrentConfiguration(), 103);
            form->KotenKnopfClick(nullptr);
            TmmUncEdit *width = form->EditFeld[form->Zaehler + 1];
            ASSERT_NE(width, nullptr);
            form->UpdateMinimumWidth();
            EXPECT_EQ(width->MM(), c.width);
        }
    }
}

TEST_F(InputForm, AStoredTwinHangerLoadedIntoTheFormGetsTheWidthItsPipeNeeds)
{
    // A support loaded into the form (Modify, the automation, a support
    // without a width): the frames load the pipe without a broadcast, and
    // the width is still held at what the pipe needs.
    ClearSupportRecord();
    // The defaults are loaded before the support's own fields are filled in; the other way round
    // they could overwrite them.
    LoadUserDefaults();
    KFields.K_A_NR = 103;
    KFields.K_LAST = 50;
    KFields.K_RDM = 323.9;
    KFields.K_TEM = 200;
    // 0 stands for a support without a stored width, so the 390 at the end can come from nothing
    // but the minimum: 323.9 + 60 = 383.9, raised to the next ten.
    KFields.K_BREITE = 0;
    form.reset();
    form = std::make_unique<TFMIV100>();
    form->show();
    form->SetGuiDataFromKfields();
    QTest::qWait(50);
    ASSERT_EQ(form->CurrentConfiguration(), 103);
    TmmUncEdit *width = form->EditFeld[form->Zaehler + 1];
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->MM(), 390.0L);
}

TEST_F(DimensionFields, ValuesCarryOverByRoleAndAreCollected)
{
    configure("SXHATSAH", 1, 2, 150);
    form->KotenKnopfClick(nullptr);
    form->EditFeld[1]->SetMM(5000);
    form->EditFeld[2]->SetMM(3000);
    form->EditFeld[3]->SetMM(400);
    form->SaveEditFieldValues();
    // Two elevations and the width make three saved values.
    EXPECT_EQ(form->oldEditFeldData.maxIdx, 3);
    // The same configuration number with letter 5 'D', three notations and a width.
    changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = 'SXHADSAH', A_ANZ_Q = 3 WHERE A_NR = 103"));
    // A copy is taken because the form that holds the values is about to be destroyed.
    const ToldEditFeldValuesRec kept = form->oldEditFeldData;
    form.reset();
    form = std::make_unique<TFMIV100>();
    form->show();
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    form->InitializeForm4AbhgNr(103, true, form->InitialInputDataDict());
    form->fbUseCotesLastChoice = true;
    form->KotenKnopfClick(nullptr);
    // The kept values go in after the mode button was pressed, replacing whatever the new form has
    // saved by itself.
    form->oldEditFeldData = kept;
    form->SetEditFieldValues();
    // Values travel by role, not by index. The old roles {1, 0, 2, 3} meet the new {1, 2, 3, 4}:
    // 5000 stays in field 1, 3000 moves from field 2 to 3 and the width 400 from 3 to 4. Field 2
    // has no counterpart and stays 0.
    EXPECT_EQ(form->EditFeld[1]->MM(), 5000.0L);
    EXPECT_EQ(form->EditFeld[2]->MM(), 0.0L);
    EXPECT_EQ(form->EditFeld[3]->MM(), 3000.0L);
    EXPECT_EQ(form->EditFeld[4]->MM(), 400.0L);
    form->GetGuiData();
    TsettingsRecord height = UnknownSettingsRecord();
    // The height keys are numbered by field, so the pipe's elevation is now GUI_HEIGHT3. The width
    // has a key of its own and is not collected as a fourth height.
    ASSERT_TRUE(form->InputDataDict().TryGetValue(QStringLiteral("GUI_HEIGHT3"), height));
    EXPECT_EQ(height.DistValue.MMvalue, 3000.0);
    ASSERT_TRUE(form->InputDataDict().TryGetValue(GUI_DIM_WIDTH, height));
    EXPECT_EQ(height.DistValue.MMvalue, 400.0);
    // Enter on the number moves on now that fields exist.
    form->activateWindow();
    form->ABHG_NR->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_NE(form->focusWidget(), form->ABHG_NR);
}

} // namespace

TEST_F(InputForm, AnotherStressConditionKeepsTheLoadsHotOrColdAndThePartLabelNamesTheConfigurationShown)
{
    for (const bool cold : {false, true}) {
        SCOPED_TRACE(cold ? "cold load" : "hot load");
        // Called for what it writes into the K fields; the dictionary it returns is not used. The
        // hot or cold choice is set after it and then loaded with the rest.
        supportOf(101);
        KFields.K_KALWAR_KZ = cold;
        form->SetGuiDataFromKfields();
        // The load frame is looked up afresh at each use, because a change of stress condition
        // replaces the input frame and a kept pointer would dangle. Under a condition other than
        // static the answer is null.
        const auto load = [this] {
            auto *input = qobject_cast<TfrmStaticInput *>(form->frmInput);
            return input != nullptr ? input->frmStaticLoads->frmHotColdLoad : nullptr;
        };
        ASSERT_NE(load(), nullptr);
        const QString shown = cold ? QStringLiteral("[ cold ]") : QStringLiteral("[ hot ]");
        EXPECT_EQ(load()->lblHotCold->text(), shown);

        // A rigid configuration and back: the same input frame.
        form->InitializeForm4AbhgNr(120, true, form->InitialInputDataDict());
        form->InitializeForm4AbhgNr(101, true, form->InitialInputDataDict());
        EXPECT_EQ(load()->lblHotCold->text(), shown);

        // Dynamic: 305 has no part of its own, 304 its connecting part.
        QTest::mouseClick(form->rbDynamic, Qt::LeftButton);
        form->InitializeForm4AbhgNr(305, true, form->InitialInputDataDict());
        EXPECT_TRUE(form->Bauteilname_label->isHidden()) << form->Bauteilname_label->text().toStdString();
        form->InitializeForm4AbhgNr(304, true, form->InitialInputDataDict());
        EXPECT_FALSE(form->Bauteilname_label->isHidden());
        EXPECT_EQ(form->Bauteilname_label->text(), ProductTypeNameOnScreen(32));
        // Back from 304 to 305: the label must be hidden again once it has been shown, not just
        // left hidden from the start.
        form->InitializeForm4AbhgNr(305, true, form->InitialInputDataDict());
        EXPECT_TRUE(form->Bauteilname_label->isHidden());

        // Static again: a new load frame with the support's choice, and no
        // label of the dynamic configuration left standing.
        QTest::mouseClick(form->rbStatic, Qt::LeftButton);
        ASSERT_NE(load(), nullptr);
        // The frame's state and its label are checked separately, since a new frame could show the
        // right word and still hold the other choice.
        EXPECT_EQ(load()->IsColdLoad(), cold);
        EXPECT_EQ(load()->lblHotCold->text(), shown);
        EXPECT_TRUE(form->Bauteilname_label->isHidden()) << form->Bauteilname_label->text().toStdString();
    }
}
