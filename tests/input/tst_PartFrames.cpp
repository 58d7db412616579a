// The part frames of the option frames offscreen: code tables both ways,
// the top connection's beam and cantilever, the product supplement, the
// clamp base templates, the load plate with PTFE, the shear lug, the
// "shown only" frames, the insulation classes over the demo catalogue and
// the compressive-load-only box that carries no key.

#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/CatalogueFixture.h"
#include "input/FrameTestHost.h"
#include "input/InputTestSupport.h"
#include "input/gui/ufrmOptionParts.h"
#include "input/uSettingCopyTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

// Tests single option frames offscreen by handing them settings records and reading back what they
// deliver. Each test gets a fresh shown form that is also published as FMIV100, and the frames it
// adds become children of that form. A frame is then driven directly, with a one-entry dictionary
// under its own key (load and delivered), or from outside, with a broadcast. The form keeps the
// names and records it catches, and the scripted presenter keeps the message boxes, so both can be
// counted afterwards.
class PartFrames : public CatalogueFixture
{
protected:
    // The catalogue comes first because frames fill lists from it. The form must exist, with its
    // layout, before the first call of add.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        form = std::make_unique<TBroadcastCatcher>();
        // The layout installs itself on the form and belongs to it, so the pointer is not kept.
        // add finds it again through layout().
        new QVBoxLayout(form.get());
        FMIV100 = form.get();
        form->show();
    }
    // The form goes first and, as Qt parent, takes its frames along, so no frame outlives the
    // catalogue that the base class then takes down.
    void TearDown() override
    {
        form.reset();
        QCoreApplication::processEvents();
        FMIV100 = nullptr;
        CatalogueFixture::TearDown();
    }

    // Creates a frame as a child of the given parent, or of the form when there is none. The
    // parent owns it, so the returned pointer holds until the parent is destroyed or the test
    // deletes the frame itself.
    template <typename Frame>
    Frame *add(QWidget *parent = nullptr)
    {
        QWidget *owner = parent != nullptr ? parent : form.get();
        auto *frame = new Frame(owner);
        // The object name is the same for each added frame, so a test with several frames has to
        // tell them apart by pointer or type.
        frame->setObjectName(QStringLiteral("frmPart"));
        if (owner->layout() != nullptr)
            owner->layout()->addWidget(frame);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        frame->show();
        return frame;
    }

    /// The frame's record after a 1227 into an empty dictionary; dtUnknown
    /// when it delivered none.
    static TsettingsRecord delivered(TfrmCustomEdit *frame)
    {
        TSettingsDictionary dictionary;
        frame->GetEditValues(dictionary);
        TsettingsRecord record = UnknownSettingsRecord();
        dictionary.TryGetValue(frame->FieldName(), record);
        return record;
    }

    // Stores the record under the frame's own key without checking its type, which lets a test
    // also hand a frame a record of the wrong type.
    static void load(TfrmCustomEdit *frame, const TsettingsRecord &record)
    {
        TSettingsDictionary dictionary;
        dictionary.Add(frame->FieldName(), record);
        frame->SetEditValues(dictionary);
    }

    // Sends a setting with no frame as its sender, then runs the pending events, so the checks
    // after the call see the settled state.
    void broadcast(QStringView name, const TsettingsRecord &record)
    {
        BroadcastSettingChanged(nullptr, name, record);
        QCoreApplication::processEvents();
    }

    // Starts from the plain record for the part and overwrites the two fields that tell templates
    // of the same part apart.
    static TsettingsRecord clampBase(std::int32_t part, bool guide, TClampBaseType type)
    {
        TsettingsRecord record = MakeBottomConHoriT49Setting(part);
        record.BottomConHoriT49.IsGuide = guide;
        record.BottomConHoriT49.BaseType = type;
        return record;
    }

    std::unique_ptr<TBroadcastCatcher> form;
    TScriptedMessagePresenter boxes;
    // Holds a pointer to boxes, so it is declared after it: members are destroyed in reverse order
    // and the presenter must outlast its scope.
    TScopedMessagePresenter scopedBoxes{&boxes};
};

// The position in a code list is the combo item. Each pair is checked in both directions: choosing
// item i must deliver code i, and loading code i must select item i.
TEST_F(PartFrames, CodeTablesMapItemsAndCodesBothWays)
{
    // Each frame with the record type it loads from and the code of it.
    struct TCase
    {
        const char *name;
        // A factory instead of a finished frame, so that each frame is created only when its turn
        // comes.
        std::function<TfrmCustomEdit *()> make;
        std::vector<std::int32_t> codes;
        std::function<TsettingsRecord(std::int32_t)> record;
        // Kept apart from the record builder because a frame may deliver another record type than
        // it loads, as the two bottom connections do.
        std::function<std::int32_t(const TsettingsRecord &)> code;
        std::function<int(TfrmCustomEdit *)> item;
    };
    const auto topCon = [](std::int32_t c) { return MakeTopConSetting(c); };
    const auto topConCode = [](const TsettingsRecord &r) { return r.TopCon.ConPart; };
    const auto hori = [](std::int32_t c) {
        // Everything but the data type and the part code stays zero, so the frame can only go by
        // these two.
        TsettingsRecord r = ZeroSettingsRecord();
        r.DataType = dtBottomConHori;
        r.BottomConHori.ConPart = c;
        return r;
    };
    const auto vert = [](std::int32_t c) {
        TsettingsRecord r = ZeroSettingsRecord();
        r.DataType = dtBottomConHoriVert;
        r.BottomConVert.ConPart = c;
        return r;
    };
    // The bottom connections load a typed record but deliver a plain integer, so their code is
    // read from IntValue.
    const auto intCode = [](const TsettingsRecord &r) { return r.IntValue; };
    // Finds the combo by its type, since the frames name this member differently (cbTopConPart,
    // TravikImageComboBox1).
    const auto comboOf = [](TfrmCustomEdit *f) { return f->findChild<TTravikImageComboBox *>()->ItemIndex(); };
    // The same code can sit at different items. Code 61 is item 5 in TfrmTopConAll, but item 3 in
    // TfrmTopConPartStd, whose list has no 76 and 74.
    const TCase cases[] = {
        {"TfrmBasePlate_Brackets", [this] { return add<TfrmBasePlate_Brackets>(); }, {7271, 2511}, topCon, topConCode, comboOf},
        {"TfrmTopConAll", [this] { return add<TfrmTopConAll>(); }, {75, 73, 78, 76, 74, 61, 60, 63}, topCon, topConCode, comboOf},
        {"TfrmTopConPartStd", [this] { return add<TfrmTopConPartStd>(); }, {75, 73, 78, 61, 60, 63}, topCon, topConCode, comboOf},
        {"TfrmTopConPartStd_II", [this] { return add<TfrmTopConPartStd_II>(); }, {75, 73, 78, 61, 60}, topCon, topConCode, comboOf},
        {"TfrmBottomConHori", [this] { return add<TfrmBottomConHori>(); }, {43, 41, 411, 60, 61, 74, 63, 66, 73, 75}, hori,
         intCode, comboOf},
        {"TfrmBottomConVert", [this] { return add<TfrmBottomConVert>(); }, {48, 46, 60, 61, 74, 63, 66, 73, 75}, vert,
         intCode, comboOf},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmCustomEdit *frame = c.make();
        auto *combo = frame->findChild<TTravikImageComboBox *>();
        for (int i = 0; i < static_cast<int>(c.codes.size()); ++i) {
            combo->SetItemIndex(i);
            EXPECT_EQ(c.code(delivered(frame)), c.codes[static_cast<std::size_t>(i)]) << "item " << i;
            // Without clearing the selection, item i would still be chosen from the step before
            // and the load would prove nothing.
            combo->SetItemIndex(-1);
            load(frame, c.record(c.codes[static_cast<std::size_t>(i)]));
            EXPECT_EQ(c.item(frame), i) << "code " << c.codes[static_cast<std::size_t>(i)];
        }
        // An unknown code selects nothing, which stores -100.
        load(frame, c.record(12345));
        EXPECT_EQ(c.item(frame), -1);
        EXPECT_EQ(c.code(delivered(frame)), -100);
        // The first item after Init.
        frame->Init();
        // The unknown code left the selection at -1, so item 0 can only come from Init.
        EXPECT_EQ(c.item(frame), 0);
        // Deleting the frame takes it out of the form and its layout, so the next case runs with
        // its own frame alone.
        delete frame;
    }
    // The vertical list's tenth item is empty and has no code.
    auto *vertical = add<TfrmBottomConVert>();
    // The code list above has nine entries, so the loop ended at item 8 and never reached this
    // one.
    EXPECT_EQ(vertical->TravikImageComboBox1->count(), 10);
    vertical->TravikImageComboBox1->SetItemIndex(9);
    EXPECT_EQ(delivered(vertical).IntValue, -100);
    EXPECT_EQ(delivered(vertical).DataType, dtInteger);
}

// Each top connection is named for the part the design then takes for it
// (code 75 takes the weld-on clevis plate 750...), as its parts list names it.
TEST_F(PartFrames, TheTopConnectionsAreNamedForThePartsTheDesignTakes)
{
    // The order matters as much as the wording: caption i belongs to code i of the table for
    // TfrmTopConAll, so "Cantilever" at item 3 goes with 76 and "Hexagon nut" at item 7 with 63.
    auto *top = add<TfrmTopConAll>();
    QStringList captions;
    for (int i = 0; i < top->cbTopConPart->count(); ++i)
        captions << top->cbTopConPart->itemText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Weld-on clevis plate"), QStringLiteral("Weld-on eye plate"),
                                     QStringLiteral("Beam clamp, flange"), QStringLiteral("Cantilever"),
                                     QStringLiteral("Beam attachment, bolted"), QStringLiteral("Clevis"),
                                     QStringLiteral("Connecting link"), QStringLiteral("Hexagon nut")}));
}

// One frame is taken through several choices in a row, so the later steps also show what it keeps
// and what it drops from the earlier ones.
TEST_F(PartFrames, TheTopConnectionStoresTheBeamAndTheCantilever)
{
    auto *top = add<TfrmTopConAll>();
    top->Init();
    // isHidden looks at the widget's own flag, while isVisible would also depend on each parent
    // being shown.
    EXPECT_TRUE(top->BeamGroup->isHidden());
    EXPECT_TRUE(top->edProfil_Name->text().isEmpty());

    // Item 2 without a height: BeamHeight 0.
    top->cbTopConPart->SetItemIndex(2);
    EXPECT_FALSE(top->BeamGroup->isHidden());
    // The beam group serves items 2 and 3, the arm length item 3 only.
    EXPECT_TRUE(top->edCantLength->isHidden());
    TsettingsRecord record = delivered(top);
    EXPECT_EQ(record.DataType, dtTopCon);
    EXPECT_EQ(record.TopCon.ConPart, 78);
    EXPECT_EQ(record.TopCon.BeamHeight, 0);
    EXPECT_TRUE(FixedCharsText(record.TopCon.BeamType).isEmpty());

    // HEB: heights from the profile rows, the first chosen; 200 names "HEB 200".
    top->cbProfilTyp->setCurrentText(QStringLiteral("HEB"));
    // The steps below pick from this list, so the test stops here if the demo heights are not
    // there.
    ASSERT_EQ(top->cbProfileHeight->count(), 3);
    EXPECT_EQ(top->cbProfileHeight->currentText(), QStringLiteral("100"));
    EXPECT_EQ(top->edProfil_Name->text(), QStringLiteral("HEB 100"));
    top->cbProfileHeight->setCurrentText(QStringLiteral("200"));
    EXPECT_EQ(top->edProfil_Name->text(), QStringLiteral("HEB 200"));
    record = delivered(top);
    EXPECT_EQ(FixedCharsText(record.TopCon.BeamType), QStringLiteral("HEB"));
    EXPECT_EQ(record.TopCon.BeamHeight, 200);

    // Item 3: the cantilever, cut to whole millimetres.
    top->cbTopConPart->SetItemIndex(3);
    EXPECT_FALSE(top->edCantLength->isHidden());
    // 12.9 tells cutting from rounding: cutting gives 12, rounding would give 13.
    top->edCantLength->SetMM(12.9L);
    record = delivered(top);
    EXPECT_EQ(record.TopCon.ConPart, 76);
    EXPECT_EQ(record.TopCon.CantileverLength, 12);
    // The height chosen under item 2 survives the change to item 3, because both items store a
    // beam.
    EXPECT_EQ(record.TopCon.BeamHeight, 200);

    // Other items hold the part only.
    top->cbTopConPart->SetItemIndex(0);
    EXPECT_TRUE(top->BeamGroup->isHidden());
    record = delivered(top);
    // HEB 200 and the arm of 12.9 mm were entered just before. Equality with a fresh record for
    // 75, byte by byte, shows that none of it leaks into a part that has no beam.
    EXPECT_TRUE(SameSettingsBytes(record, MakeTopConSetting(75)));

    // Loading 76 shows the beam group, the arm and its length.
    load(top, MakeTopConSetting(76, QStringLiteral("IPE"), 300, 150));
    EXPECT_FALSE(top->BeamGroup->isHidden());
    EXPECT_FALSE(top->edCantLength->isHidden());
    EXPECT_EQ(top->edCantLength->MM(), 150.0L);
    EXPECT_EQ(top->cbProfilTyp->currentText(), QStringLiteral("IPE"));
    EXPECT_EQ(top->cbProfileHeight->currentText(), QStringLiteral("300"));
    EXPECT_EQ(top->edProfil_Name->text(), QStringLiteral("IPE 300"));

    // A height the series lacks is not listed: no name.
    load(top, MakeTopConSetting(78, QStringLiteral("HEA"), 250));
    // The loaded 250 is dropped, not carried along unseen: with no height selected the frame
    // delivers 0.
    EXPECT_EQ(top->cbProfileHeight->currentIndex(), -1);
    EXPECT_EQ(delivered(top).TopCon.BeamHeight, 0);
}

TEST_F(PartFrames, ASeriesWithoutProfileRowsStoresNoBeam)
{
    // The rows are removed before the frame is built, so the series is still offered by name but
    // has no heights to list.
    changeCatalogue(QStringLiteral("DELETE FROM TXTTAB WHERE TXT_KZ = 'PRF' AND TXT_TEXT = 'HEM'"));
    auto *top = add<TfrmTopConPartStd>();
    top->cbTopConPart->SetItemIndex(2);
    EXPECT_FALSE(top->BeamGroup->isHidden());
    top->cbProfilTyp->setCurrentText(QStringLiteral("HEM"));
    EXPECT_EQ(top->cbProfileHeight->count(), 0);
    EXPECT_TRUE(top->edProfil_Name->text().isEmpty());
    const TsettingsRecord record = delivered(top);
    // The part is stored even though no beam could be named, and only the height falls back to 0.
    EXPECT_EQ(record.TopCon.ConPart, 78);
    EXPECT_EQ(record.TopCon.BeamHeight, 0);
    // The demo series I and HEM are listed in their own rows.
    top->cbProfilTyp->setCurrentText(QStringLiteral("I"));
    EXPECT_EQ(top->cbProfileHeight->count(), 3);
    EXPECT_EQ(top->edProfil_Name->text(), QStringLiteral("I 100"));
}

// The supplement is a frame of its own inside the bottom connection. The test covers when it
// shows, when it adds its key, and its temperature limit.
TEST_F(PartFrames, TheSupplementFollowsTheBottomConnectionAndWarnsAboutTheTape)
{
    auto *bottom = add<TfrmBottomConHori>();
    TfrmInlayTamberin *supplement = bottom->frmInlayTamberin1;
    // Sends the message through the form's whole control tree instead of asking one frame, so the
    // keys show which frames answered and in which order.
    const auto keys = [&] {
        TSettingsDictionary dictionary;
        TFrameMessage message = EditValuesMessage(WM_GET_EDIT_VALUES, dictionary);
        DispatchToControlTree(form.get(), message);
        return dictionary.Keys();
    };
    bottom->TravikImageComboBox1->SetItemIndex(1); // 41, a welded lug
    QCoreApplication::processEvents();
    EXPECT_TRUE(supplement->isHidden());
    // A hidden supplement adds no key, so a choice made in it earlier does not reach the settings.
    EXPECT_EQ(keys(), QStringList{QStringLiteral("GUI_BOTTOM_CON_HORI")});
    bottom->TravikImageComboBox1->SetItemIndex(0); // 43, the clamp
    QCoreApplication::processEvents();
    EXPECT_FALSE(supplement->isHidden());
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("GUI_BOTTOM_CON_HORI"), QStringLiteral("GUI_InlayTamberin")}));
    for (const std::int32_t part : {36, 37, 42, 46, 48, 49}) {
        // Code 60 goes out before each part, so every part arrives as a change and not directly
        // after another part of the list.
        broadcast(GUI_BOTTOM_CON_VERT, MakeIntegerSetting(60));
        broadcast(GUI_BOTTOM_CON_VERT, MakeIntegerSetting(part));
        EXPECT_FALSE(supplement->isHidden()) << part;
    }

    // Init of the bottom connection leaves the supplement's choice.
    supplement->cbInlayTambrin->setCurrentIndex(1);
    // Init resets the combo of the frame it is called on and does not descend into the nested
    // frame.
    bottom->Init();
    EXPECT_EQ(supplement->cbInlayTambrin->currentIndex(), 1);

    // The limit belongs to item 2 and is itself still allowed: 211 warns, 210 does not, and item 1
    // stays silent even at 300.
    const struct
    {
        double celsius;
        int item;
        bool warns;
    } cases[] = {{211, 2, true}, {210, 2, false}, {300, 1, false}};
    for (const auto &c : cases) {
        // Cleared before the item is set, so a box raised by the choice itself would be counted
        // too.
        boxes.Clear();
        supplement->cbInlayTambrin->setCurrentIndex(c.item);
        broadcast(GUI_PIPE_TEMP, MakeTemperatureSetting(false, c.celsius, c.celsius * 1.8 + 32));
        // Asserted, because the lines below read the first request and there must be one.
        ASSERT_EQ(boxes.Requests().size(), c.warns ? 1u : 0u) << c.celsius;
        if (c.warns) {
            EXPECT_EQ(boxes.Requests()[0].text,
                      QStringLiteral("Max. temperature of (210\u00B0C / 410\u00B0F) for anti-corrosion separating tape "
                                     "exceeded!"));
            EXPECT_EQ(boxes.Requests()[0].type, mtWarning);
        }
    }
}

// A template is identified by part, base type and guide flag together. Part 49 alone stands for
// five of them: item 0 when normal, items 3 to 6 for G2A, G2P, G3 and G4.
TEST_F(PartFrames, ClampBaseTemplatesByItem)
{
    // This variable hides the fixture's function of the same name, which is why the table below
    // calls it qualified.
    auto *clampBase = add<TfrmClampBaseOnly>();
    EXPECT_EQ(clampBase->TravikImageComboBox1->count(), 3);
    const struct
    {
        TsettingsRecord record;
        int sevenItems;
        int threeItems;
    } cases[] = {
        {PartFrames::clampBase(49, false, TClampBaseType::Normal), 0, 0},
        {PartFrames::clampBase(57, false, TClampBaseType::Normal), 1, 1},
        {PartFrames::clampBase(99, false, TClampBaseType::Normal), 2, 2},
        {PartFrames::clampBase(49, false, TClampBaseType::G2A), 3, -1},
        {PartFrames::clampBase(49, false, TClampBaseType::G2P), 4, -1},
        {PartFrames::clampBase(49, false, TClampBaseType::G3), 5, -1},
        {PartFrames::clampBase(49, false, TClampBaseType::G4), 6, -1},
        {PartFrames::clampBase(49, true, TClampBaseType::Normal), -1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfrmClampBaseOnly::FindClampBaseTemplate(c.record.BottomConHoriT49), c.sevenItems);
    // Three items: G3 selects nothing and stores ConPart -100.
    load(clampBase, cases[5].record);
    // G3 is template 5, but the short list ends at item 2, so there is nothing to select.
    EXPECT_EQ(clampBase->TravikImageComboBox1->ItemIndex(), -1);
    TsettingsRecord record = delivered(clampBase);
    // The record keeps its type without a selection, so a reader has to recognise the missing
    // choice by ConPart -100.
    EXPECT_EQ(record.DataType, dtBottomConHoriT49);
    EXPECT_EQ(record.BottomConHoriT49.ConPart, -100);
    EXPECT_EQ(record.BottomConHoriT49.BaseType, TClampBaseType::Normal);
    // Seven items (configuration 129): G3 is item 5, broadcast as chosen.
    clampBase->ListAllTemplates();
    EXPECT_EQ(clampBase->TravikImageComboBox1->count(), 7);
    // Emptied so that the last record can only come from the load that follows.
    form->Records.clear();
    load(clampBase, cases[5].record);
    EXPECT_EQ(clampBase->TravikImageComboBox1->ItemIndex(), 5);
    QCoreApplication::processEvents();
    // Calling last() on an empty list is not allowed, hence the assertion first.
    ASSERT_FALSE(form->Records.isEmpty());
    EXPECT_TRUE(SameSettingsBytes(form->Records.last(), delivered(clampBase)));
    EXPECT_EQ(delivered(clampBase).BottomConHoriT49.BaseType, TClampBaseType::G3);
    // A guide matches no template.
    load(clampBase, cases[7].record);
    EXPECT_EQ(clampBase->TravikImageComboBox1->ItemIndex(), -1);
    // Templates run from 0 to 6, so 7 is the first index past the end and gives the same -100 as
    // no selection.
    EXPECT_EQ(TfrmClampBaseOnly::ClampBaseTemplate(7).ConPart, -100);
}

// The stored value stays fixed while the list position moves. "Standard" is value 0, and when it
// is taken off the list each remaining item moves up by one, which PTFEIndexOffset makes up for.
TEST_F(PartFrames, ThePtfePlateKeepsItsValueWhenStandardGoesAndWarnsAbove180)
{
    auto *ptfe = add<TfrmSpringSupPTFE>();
    ptfe->cbSupPTFE->setCurrentIndex(1);
    EXPECT_EQ(delivered(ptfe).IntValue, 1);
    broadcast(GUI_CONSTANT_DESIGN, MakeBooleanSetting(true));
    EXPECT_EQ(ptfe->cbSupPTFE->count(), 2);
    EXPECT_EQ(ptfe->cbSupPTFE->itemText(0), QStringLiteral("with PTFE plate up to 180\u00B0C/356\u00B0F"));
    // With the offset of 1, item 0 now stands for value 1, the 180 °C plate chosen before.
    EXPECT_EQ(ptfe->PTFEIndexOffset(), 1);
    EXPECT_EQ(delivered(ptfe).IntValue, 1);
    // Loading 2 without "Standard" selects the 350 °C plate.
    load(ptfe, MakeIntegerSetting(2));
    // Value 2 minus the offset of 1 gives item 1. Once "Standard" is back, the same value 2 is
    // delivered again.
    EXPECT_EQ(ptfe->cbSupPTFE->currentIndex(), 1);
    broadcast(GUI_CONSTANT_DESIGN, MakeBooleanSetting(false));
    EXPECT_EQ(ptfe->cbSupPTFE->count(), 3);
    EXPECT_EQ(ptfe->cbSupPTFE->itemText(0), QStringLiteral("Standard"));
    EXPECT_EQ(delivered(ptfe).IntValue, 2);

    // Gradient 50 % of 400 °C is 200.0 at the foot; with the 180 °C plate
    // every broadcast warns again.
    ptfe->cbSupPTFE->setCurrentIndex(1);
    boxes.Clear();
    broadcast(GUI_PIPE_TEMP, MakeTemperatureSetting(false, 400, 752));
    // No gradient has been broadcast yet, so the frame works with the 50 % it starts from.
    EXPECT_EQ(ptfe->edTempClampBaseFoot->ValueAsCelsius(), 200.0L);
    broadcast(GUI_LOAD, MakeLoadSettingKN(10, 2248));
    // One box came from the temperature and one from the load, although the load leaves the foot
    // temperature at 200.
    ASSERT_EQ(boxes.Requests().size(), 2u);
    EXPECT_EQ(boxes.Requests()[0].text,
              QStringLiteral("Temperature at foot of clamp base exceed permissible temperature of PTFE plate 180\u00B0C/356\u00B0F"));
    broadcast(GUI_T49TEMP_GRAD, MakeIntegerSetting(40));
    // 40 % of 400 °C is 160, which is below 180, so the count of two boxes does not grow.
    EXPECT_EQ(ptfe->edTempClampBaseFoot->ValueAsCelsius(), 160.0L);
    EXPECT_EQ(boxes.Requests().size(), 2u);
    // Init goes back to the first item without a broadcast.
    form->Records.clear();
    ptfe->Init();
    QCoreApplication::processEvents();
    EXPECT_EQ(ptfe->cbSupPTFE->currentIndex(), 0);
    EXPECT_TRUE(form->Records.isEmpty());
}

// The material group is shown for plates 1 and 3 and hidden for 0 and 2, but the material is
// loaded and delivered in all four cases.
TEST_F(PartFrames, TheShearLugMaterialShowsForShearLugsOnly)
{
    auto *lug = add<TfrmShearLugsInlay>();
    // The number in the item text is one below the stored index: material 3 reads "2 - S355J2" and
    // material 1 reads "0 - Material not specified".
    const struct
    {
        int plate;
        int material;
        bool materialShown;
        const char *materialText;
    } cases[] = {{1, 3, true, "2 - S355J2"}, {2, 3, false, "2 - S355J2"}, {3, 1, true, "0 - Material not specified"},
                 {0, 7, false, "6 - X10CrMoVNb9-1"}};
    for (const auto &c : cases) {
        load(lug, MakeShearlugInlayPlateSetting(c.plate, c.material));
        EXPECT_EQ(lug->cbShearLugMaterial->currentText(), QLatin1String(c.materialText));
        EXPECT_EQ(!lug->gbShearLugMaterial->isHidden(), c.materialShown) << c.plate;
        const TsettingsRecord record = delivered(lug);
        EXPECT_EQ(record.ShearlugInlayPlate.TamberinInlayIndex, c.plate);
        EXPECT_EQ(record.ShearlugInlayPlate.MaterialIndex, c.material);
    }
    lug->cbShearLugMaterial->setCurrentIndex(-1);
    // No selection gives 0, one below the index of the first material, so it cannot be mistaken
    // for a real one.
    EXPECT_EQ(delivered(lug).ShearlugInlayPlate.MaterialIndex, 0);
}

TEST_F(PartFrames, ShownOnlyFramesInAHiddenParentAddNoKey)
{
    // A parent between form and frames can be hidden on its own, which hides the frames without
    // touching their own flags.
    auto *parent = new QWidget(form.get());
    new QVBoxLayout(parent);
    form->layout()->addWidget(parent);
    parent->show();
    auto *stanchion = add<TfrmStanchion>(parent);
    auto *liftOff = add<TfrmRollerBearingLiftOffRestraint>(parent);
    auto *extension = add<TfrmExtension>(parent);
    auto *material = add<TfrmUboltMaterial>(parent);
    // These deliveries are made while the parent is visible. They show that the frames do answer,
    // so the silence further down is due to hiding.
    stanchion->Stanchion->SetItemIndex(2);
    EXPECT_EQ(delivered(stanchion).IntValue, 2);
    EXPECT_EQ(delivered(liftOff).IntValue, 0);
    EXPECT_EQ(delivered(extension).DataType, dtBoolean);
    parent->hide();
    // The casts give the list one common element type, since the three frames are of different
    // classes.
    for (TfrmCustomEdit *frame : {static_cast<TfrmCustomEdit *>(stanchion), static_cast<TfrmCustomEdit *>(liftOff),
                                  static_cast<TfrmCustomEdit *>(extension)})
        EXPECT_EQ(delivered(frame).DataType, dtUnknown) << frame->metaObject()->className();
    // The U-bolt material is no "shown only" frame.
    EXPECT_EQ(delivered(material).DataType, dtInteger);
}

// The class number is kept apart from the grid row: the diameter decides which classes are listed,
// while the chosen class comes from a load or a click.
TEST_F(PartFrames, TheInsulationClassIsTheLoadedOneAndRefreshesOnlyForANewDiameter)
{
    auto *insulation = add<TfrmCryogenicClampBase>();
    // Diameter 0: the classes of the first diameter row.
    EXPECT_EQ(insulation->DBGrid1->rowCount(), 2);
    // Taken as the starting point, because building the frame may already have refreshed the list.
    const int refreshes = insulation->RefreshCount();
    broadcast(GUI_PIPE_DIA, MakeDistanceSetting(false, QString(), TFeetInch{}, 114.3));
    EXPECT_EQ(insulation->RefreshCount(), refreshes + 1);
    // 114.3 mm: the clamps of classes 0 to 3 (25 to 80 mm).
    ASSERT_EQ(insulation->DBGrid1->rowCount(), 4);
    EXPECT_EQ(insulation->DBGrid1->item(0, 0)->text(), QStringLiteral("t = 25 mm"));
    broadcast(GUI_PIPE_DIA, MakeDistanceSetting(false, QString(), TFeetInch{}, 114.3));
    // The same diameter a second time must not read the list again, so the count stays at one
    // above the start.
    EXPECT_EQ(insulation->RefreshCount(), refreshes + 1);

    // Nothing chosen yet: no class is taken by default, the check asks.
    EXPECT_EQ(delivered(insulation).IntValue, 0);
    EXPECT_FALSE(insulation->CheckInputData());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Please select an insulation class!"));

    // A loaded class 3 is reported and shown selected.
    load(insulation, MakeIntegerSetting(3));
    EXPECT_EQ(delivered(insulation).IntValue, 3);
    // Row and class agree here because the list for 114.3 mm starts at class 0 and leaves none
    // out.
    EXPECT_EQ(insulation->DBGrid1->currentRow(), 3);
    EXPECT_TRUE(insulation->CheckInputData());
    // A click chooses another.
    QTest::mouseClick(insulation->DBGrid1->viewport(), Qt::LeftButton, {},
                      insulation->DBGrid1->visualItemRect(insulation->DBGrid1->item(2, 0)).center());
    EXPECT_EQ(delivered(insulation).IntValue, 2);
    // Class 1 is loaded while it is still on offer, so the larger pipe below is what takes it off
    // the list.
    load(insulation, MakeIntegerSetting(1));
    // A larger pipe no longer offers class 1: still reported, the check asks.
    boxes.Clear();
    broadcast(GUI_PIPE_DIA, MakeDistanceSetting(false, QString(), TFeetInch{}, 273.0));
    EXPECT_EQ(insulation->DBGrid1->currentRow(), -1);
    EXPECT_FALSE(insulation->CheckInputData());
    EXPECT_EQ(boxes.Requests().size(), 1u);

    auto *x = add<TfrmCryogenicClampBaseX>();
    EXPECT_EQ(x->DBGrid1->item(0, 0)->text(), QStringLiteral("t = 40 mm (PUR/PIR)"));
}

// Frames with a single control share one test. Each is loaded, operated or reset, and its record
// is read back.
TEST_F(PartFrames, SimpleChoicesLoadDeliverAndBroadcast)
{
    auto *constant = add<TfrmConstSel>();
    auto *trapeze = add<TfrmTrapezeSelection>();
    auto *springExt = add<TfrmSpringSupportExt>();
    auto *cryoType = add<TfrmCryoBaseType>();
    auto *travel = add<TfrmRollerBearingMovement>();
    auto *ubolt = add<TfrmUboltMaterial>();

    EXPECT_FALSE(delivered(constant).BoolValue);
    // A real click is used so that the broadcast is triggered the way a user triggers it.
    QTest::mouseClick(constant->ChkBConstSel, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered(constant).BoolValue);
    EXPECT_TRUE(form->Names.contains(QStringLiteral("GUI_CONSTANT_DESIGN")));
    // The Next step's proposal shows here.
    broadcast(GUI_CONSTANT_DESIGN, MakeBooleanSetting(false));
    EXPECT_FALSE(constant->ChkBConstSel->isChecked());

    load(trapeze, MakeBooleanSetting(true));
    EXPECT_EQ(trapeze->cbTrapezeType->ItemIndex(), 1);
    EXPECT_TRUE(delivered(trapeze).BoolValue);
    load(springExt, MakeBooleanSetting(true));
    EXPECT_TRUE(delivered(springExt).BoolValue);
    // No FieldName check for the spring support: it delivers under its key.
    load(cryoType, MakeIntegerSetting(3));
    EXPECT_EQ(cryoType->cbCryoBaseType->currentText(), QStringLiteral("Cryogenic Triple-way"));
    // The travel is 100 mm before anything is loaded, so the 350 below has to come from the
    // record.
    EXPECT_EQ(travel->WEG_S_T532->MM(), 100.0L);
    load(travel, MakeDistanceSetting(false, QString(), TFeetInch{}, 350));
    EXPECT_EQ(delivered(travel).DistValue.MMvalue, 350.0);
    QCoreApplication::processEvents();
    // The earlier loads and clicks may have left broadcasts. They are run and forgotten first, so
    // the comparison below covers this click only.
    form->Names.clear();
    QTest::mouseClick(ubolt->rgUboltMaterial->findChildren<QAbstractButton *>().at(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered(ubolt).IntValue, 1);
    // The whole list is compared, so a second broadcast for the same click would fail as well.
    EXPECT_EQ(form->Names, QStringList{QStringLiteral("GUI_UBOLT_MATERIAL_IDX")});
    ubolt->Init();
    EXPECT_EQ(delivered(ubolt).IntValue, 0);

    // A record of another type leaves the control as it is.
    load(cryoType, MakeBooleanSetting(true));
    // Item 3 comes from the load further up and must survive a boolean record under the same key.
    EXPECT_EQ(cryoType->cbCryoBaseType->ItemIndex(), 3);
}

// The box is ticked, yet the settings stay empty, so its state cannot travel through the
// dictionary.
TEST_F(PartFrames, TheCompressiveLoadOnlyBoxCarriesNoKey)
{
    auto *pressure = add<TfrmDynClampPressureOnly>();
    pressure->T36_DRUCK_ONLY->setChecked(true);
    TSettingsDictionary dictionary;
    TFrameMessage message = EditValuesMessage(WM_GET_EDIT_VALUES, dictionary);
    // Asks the whole form, so a key added anywhere below it would be counted.
    DispatchToControlTree(form.get(), message);
    EXPECT_EQ(dictionary.Count(), 0);
    // The copy into the support record resets the field, as for every
    // support input.
    KFields.K_36_DRUCK_ONLY = true;
    CopyAllSettings2Kfields(dictionary);
    EXPECT_FALSE(KFields.K_36_DRUCK_ONLY);
}

} // namespace
