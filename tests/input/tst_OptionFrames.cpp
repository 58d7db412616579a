// The configuration option frames: every class created by name through the
// registry, the keys each contributes (as the composition table says), the
// frames that add keys of their own (129, the dynamic ones), Init's reach,
// the retitled groups, a class composed with a key twice, and the demo
// catalogue naming only registered classes.

#include "common/ZA_MsgDlgBoxs.h"
#include "data/CatalogueFixture.h"
#include "input/FrameTestHost.h"
#include "input/InputTestSupport.h"
#include "input/gui/ufrmClampBase.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmOptionParts.h"

#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

// Gives each test a shown form that records broadcasts, and a scripted presenter in place of real
// message boxes. The presenter must be declared before scopedBoxes, which takes its address and,
// members being destroyed in reverse order, goes first.
class OptionFrames : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        RegisterConfigurationFrames();
        form = std::make_unique<TBroadcastCatcher>();
        // create() adds its frames through form->layout(), which would be null without this. The
        // form owns the layout.
        new QVBoxLayout(form.get());
        // The global must name the living form, so a test that replaces the form and relies on it
        // has to set it again.
        FMIV100 = form.get();
        form->show();
    }
    void TearDown() override
    {
        // The form and its frames go while FMIV100 and the catalogue fixture still stand. Events
        // left over are then run before the pointer is cleared and the base class tears down.
        form.reset();
        QCoreApplication::processEvents();
        FMIV100 = nullptr;
        CatalogueFixture::TearDown();
    }

    /// The frame of the class in the form, initialised as the form does it.
    TfrmCustom *create(const QString &className)
    {
        // An unregistered name gives null, which is passed on, so callers assert the result before
        // they use the frame.
        TfrmCustom *frame = CreateConfigurationFrame(className, form.get());
        if (frame == nullptr)
            return nullptr;
        form->layout()->addWidget(frame);
        frame->show();
        frame->Init();
        // Runs what show and Init have queued, so that the caller sees the settled state.
        QCoreApplication::processEvents();
        return frame;
    }

    // Sends one request through the whole control tree of the form, and the frames put their
    // values into the dictionary. Every frame in the form answers, so a test that wants the keys
    // of one class must have only that frame in it.
    TSettingsDictionary collect()
    {
        TSettingsDictionary dictionary;
        TFrameMessage message = EditValuesMessage(WM_GET_EDIT_VALUES, dictionary);
        DispatchToControlTree(form.get(), message);
        return dictionary;
    }

    // Takes a copy to sort, so that key lists compare without regard to the order in which the
    // frames answered.
    static QStringList sorted(QStringList keys)
    {
        keys.sort();
        return keys;
    }

    std::unique_ptr<TBroadcastCatcher> form;
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scopedBoxes{&boxes};
};

/// "101,116" or "118-120,103" as numbers.
std::vector<int> Numbers(const char *text)
{
    std::vector<int> numbers;
    for (const QString &part : QString::fromLatin1(text).split(u',')) {
        // Without a dash the split leaves one piece, so first and last are the same: "116" runs
        // the loop once, while "118-120" gives 118, 119 and 120.
        const QStringList range = part.split(u'-');
        const int from = range.first().toInt();
        const int to = range.last().toInt();
        for (int n = from; n <= to; ++n)
            numbers.push_back(n);
    }
    return numbers;
}

TEST_F(OptionFrames, EveryClassIsRegisteredAndAnUnknownNameGivesNone)
{
    // 93 is the 91 numbered classes plus TfrmConfigDynamic and TfrmConfigDARVOMINT.
    EXPECT_EQ(ConfigurationCompositions().size(), 93u);
    const QStringList registered = RegisteredConfigurationFrameClasses();
    EXPECT_EQ(registered.size(), 93);
    for (const char *name : {"TfrmConfig101Options", "TfrmConfig168Options", "TfrmConfig201Options",
                             "TfrmConfig217Options", "TfrmConfig301Options", "TfrmConfig306Options", "TfrmConfigDynamic",
                             "TfrmConfigDARVOMINT"})
        EXPECT_TRUE(registered.contains(QLatin1String(name))) << name;
    // 100 and 169 lie just outside the numbers in use, and the lower-case name shows that the
    // lookup respects case.
    for (const char *name : {"", "TfrmConfig169Options", "TfrmConfig100Options", "TForm1", "tfrmconfig101options"})
        EXPECT_EQ(CreateConfigurationFrame(QString::fromLatin1(name), form.get()), nullptr) << name;
    TfrmCustom *frame = CreateConfigurationFrame(QStringLiteral("TfrmConfig101Options"), form.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), form.get());
    EXPECT_EQ(frame->objectName(), QStringLiteral("TfrmConfig101Options"));
}

TEST_F(OptionFrames, EachClassCollectsTheKeysOfItsPartFrames)
{
    // The composition table of the option frames as keys: the part frames'
    // keys, the supplement of a clamp (its first item) included.
    const QString clampSupplement = QStringLiteral(" GUI_InlayTamberin");
    // Each row pairs class numbers with the exact set of keys expected, separated by single
    // blanks. The supplement text starts with a blank of its own so that it can be appended
    // directly. An empty string means that the class contributes no key.
    const struct
    {
        const char *numbers;
        QString keys;
    } rows[] = {
        {"101,116", "GUI_TOP_CON GUI_BOTTOM_CON_HORI_T49" + clampSupplement},
        {"102,117", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_HORI_T49" + clampSupplement},
        {"103,118-120", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_HORI_T49" + clampSupplement},
        {"104,121", "GUI_TOP_CON GUI_SPRING_TRAPEZE GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_HORI_T49" + clampSupplement},
        {"105,112,122,166", "GUI_TOP_CON GUI_BOTTOM_CON_HORI" + clampSupplement},
        {"106,113,114,123", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_HORI" + clampSupplement},
        {"107-111,115,124-128", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_HORI" + clampSupplement},
        {"129", "GUI_SPRING_SUP_TELE GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_HORI_T49 GUI_SPRING_SUP_EXT GUI_SPRING_SUP_PTFE" +
                    clampSupplement},
        {"130", "GUI_BOTTOM_CON_HORI_T49" + clampSupplement},
        {"131", "GUI_TOP_CON GUI_BOTTOM_CON_VERT" + clampSupplement},
        {"132,135,168", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_VERT" + clampSupplement},
        {"133,136-138", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_VERT" + clampSupplement},
        {"134", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_VERT" + clampSupplement},
        {"139-141,146,147", "GUI_TOP_CON GUI_BOTTOM_CON_HORI_T49" + clampSupplement},
        {"142-145,148-150", "GUI_TOP_CON GUI_BOTTOM_CON_HORI" + clampSupplement},
        {"151-154", "GUI_TOP_CON GUI_BOTTOM_CON_VERT" + clampSupplement},
        {"155,159", "GUI_Inlay_Shearlog"},
        {"156", ""},
        {"157", "GUI_SPRING_SUP_EXT GUI_Inlay_Shearlog"},
        {"158", "GUI_SPRING_SUP_EXT"},
        {"160-165", ""},
        {"167", "GUI_TOP_CON GUI_CONSTANT_DESIGN GUI_BOTTOM_CON_HORI" + clampSupplement},
        {"201", "GUI_UBOLT_MATERIAL_IDX"},
        {"202-205,207-209", ""},
        {"206", "GUI_COLD_MOVE"},
        {"210", "GUI_CRYOISO GUI_CRYO_TYPE"},
        {"211-216", "GUI_Stanchion"},
        {"217", "GUI_RollerBearingLiftOff"},
        {"301,302,305", "GUI_TOP_CON GUI_Inlay_Shearlog"},
        {"303,304,306", "GUI_TOP_CON"},
    };
    int classes = 0;
    for (const auto &row : rows) {
        for (const int n : Numbers(row.numbers)) {
            const QString name = QStringLiteral("TfrmConfig%1Options").arg(n);
            SCOPED_TRACE(name.toStdString());
            // A new form for each class keeps the frame before out of the collection; its keys
            // would mix with these, and shared ones such as GUI_TOP_CON would come twice. The old
            // form is destroyed here, so FMIV100 is set again below.
            form = std::make_unique<TBroadcastCatcher>();
            new QVBoxLayout(form.get());
            FMIV100 = form.get();
            form->show();
            ASSERT_NE(create(name), nullptr);
            // Splitting an empty string yields a list with one empty entry, not an empty list, so
            // a class without keys needs its own branch.
            const QStringList expected = row.keys.isEmpty() ? QStringList() : row.keys.split(u' ');
            EXPECT_EQ(sorted(collect().Keys()), sorted(expected));
            ++classes;
        }
    }
    // 68 classes from 101 to 168, 17 from 201 to 217 and 6 from 301 to 306 make 91. The count
    // catches a number left out of the table.
    EXPECT_EQ(classes, 91);
    // A key added twice is reported in a message box, so an empty list means that no class
    // collides with itself.
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(OptionFrames, DynamicFramesAddTheTopConnection35AndTheOthersNothingOfTheirOwn)
{
    for (const char *name : {"TfrmConfig303Options", "TfrmConfigDynamic", "TfrmConfig301Options"}) {
        form = std::make_unique<TBroadcastCatcher>();
        new QVBoxLayout(form.get());
        ASSERT_NE(create(QString::fromLatin1(name)), nullptr);
        // Starting from the unknown record keeps a value that was never filled in from passing for
        // the expected one.
        TsettingsRecord topCon = UnknownSettingsRecord();
        ASSERT_TRUE(collect().TryGetValue(GUI_TOP_CON, topCon)) << name;
        EXPECT_TRUE(SameSettingsBytes(topCon, MakeTopConSetting(35))) << name;
    }
    form = std::make_unique<TBroadcastCatcher>();
    new QVBoxLayout(form.get());
    ASSERT_NE(create(QStringLiteral("TfrmConfigDARVOMINT")), nullptr);
    // Contributes the same two keys as class 210 and no top connection.
    EXPECT_EQ(sorted(collect().Keys()), sorted({QStringLiteral("GUI_CRYOISO"), QStringLiteral("GUI_CRYO_TYPE")}));
}

// Init goes only to the direct children of the option frame. A part frame on a panel keeps its
// selection, while one placed directly goes back to item 0.
TEST_F(OptionFrames, InitReachesOnlyThePartFramesDirectlyInTheOptionFrame)
{
    TfrmCustom *direct = create(QStringLiteral("TfrmConfig155Options"));
    auto *lug = direct->findChild<TfrmShearLugsInlay *>();
    // Item 2 is picked because it differs from the 0 that Init selects; otherwise a reset could
    // not be seen.
    lug->cbShearLugInlayPlates->SetItemIndex(2);
    direct->Init();
    EXPECT_EQ(lug->cbShearLugInlayPlates->ItemIndex(), 0);

    TfrmCustom *onPanel = create(QStringLiteral("TfrmConfig302Options"));
    auto *panelLug = onPanel->findChild<TfrmShearLugsInlay *>();
    // Proves the layout that the next check rests on: the part frame's parent is the panel, not
    // the option frame.
    EXPECT_EQ(panelLug->parentWidget()->objectName(), QStringLiteral("Panel1"));
    panelLug->cbShearLugInlayPlates->SetItemIndex(2);
    onPanel->Init();
    // Still 2, since Init did not descend into Panel1.
    EXPECT_EQ(panelLug->cbShearLugInlayPlates->ItemIndex(), 2);

    // Init of one frame object again resets its part frames.
    TfrmCustom *frame = create(QStringLiteral("TfrmConfig107Options"));
    auto *bottom = frame->findChild<TfrmBottomConHori *>();
    bottom->TravikImageComboBox1->SetItemIndex(4);
    frame->Init();
    EXPECT_EQ(bottom->TravikImageComboBox1->ItemIndex(), 0);
}

TEST_F(OptionFrames, LayoutsWithoutPartFramesAndRetitledGroups)
{
    TfrmCustom *label = create(QStringLiteral("TfrmConfig161Options"));
    ASSERT_NE(label->findChild<QLabel *>(QStringLiteral("Label1")), nullptr);
    // The label is there but carries no text, so the object name is the way to find it.
    EXPECT_TRUE(label->findChild<QLabel *>(QStringLiteral("Label1"))->text().isEmpty());
    EXPECT_NE(create(QStringLiteral("TfrmConfig204Options"))->findChild<QFrame *>(QStringLiteral("Panel1")), nullptr);
    EXPECT_TRUE(create(QStringLiteral("TfrmConfig156Options"))->findChildren<QWidget *>().isEmpty());

    TfrmCustom *sway = create(QStringLiteral("TfrmConfig157Options"));
    // The title belongs to the composition: 157 gives its extension frame this heading.
    EXPECT_EQ(sway->findChild<TfrmExtension *>()->GroupBox1->title(), QStringLiteral("Sway brace option"));
    EXPECT_EQ(create(QStringLiteral("TfrmConfig159Options"))->findChildren<TfrmExtension *>().size(), 0);

    TfrmCustom *c129 = create(QStringLiteral("TfrmConfig129Options"));
    auto *clampBase = c129->findChild<TfrmClampBaseOnly *>();
    EXPECT_EQ(clampBase->GroupBox1->title(), QStringLiteral("Pipe connection"));
    EXPECT_EQ(clampBase->TravikImageComboBox1->count(), 7);
    // The part frames stand in the order of the composition.
    QStringList order;
    // children() lists every child object in the order of insertion, a layout among them; the cast
    // keeps the widgets only.
    for (QObject *child : c129->children())
        if (auto *w = qobject_cast<QWidget *>(child))
            order << w->objectName();
    EXPECT_EQ(order, (QStringList{QStringLiteral("frmClampBaseOnly1"), QStringLiteral("frmSpringSupportExt1"),
                                  QStringLiteral("gbSpringSupportType"), QStringLiteral("frmSpringSupPTFE1")}));
}

// One tick sets two keys, first GUI_SPRING_SUP_TELE and then GUI_CONSTANT_DESIGN. On loading,
// either of them being true is enough to tick the box.
TEST_F(OptionFrames, Configuration129BroadcastsBothFlagsAndLoadsCheckedFromEither)
{
    auto *c129 = static_cast<TfrmConfig129Options *>(create(QStringLiteral("TfrmConfig129Options")));
    auto *ptfe = c129->findChild<TfrmSpringSupPTFE *>();
    EXPECT_EQ(ptfe->cbSupPTFE->count(), 3);
    // Drops whatever was broadcast while the frame was created, so that the lists hold just the
    // effect of the click.
    form->Names.clear();
    form->Records.clear();
    QTest::mouseClick(c129->ChkBoxSpringSupportType, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Names, (QStringList{QStringLiteral("GUI_SPRING_SUP_TELE"), QStringLiteral("GUI_CONSTANT_DESIGN")}));
    EXPECT_TRUE(form->Records.at(0).BoolValue);
    EXPECT_TRUE(form->Records.at(1).BoolValue);
    // The PTFE frame reacts to the tick as well: its list shrinks from three items to two.
    EXPECT_EQ(ptfe->cbSupPTFE->count(), 2);
    TsettingsRecord delivered = UnknownSettingsRecord();
    // The value must also come back through the collection, not only through the broadcast.
    ASSERT_TRUE(collect().TryGetValue(GUI_CONSTANT_DESIGN, delivered));
    EXPECT_TRUE(delivered.BoolValue);

    // The box is checked when constant or telescopic is true. The last case loads a dictionary
    // without the keys, which counts as both being false.
    const struct
    {
        bool constant;
        bool telescopic;
        bool withKeys;
        bool checked;
    } cases[] = {{true, false, true, true}, {false, true, true, true}, {false, false, true, false},
                 {false, false, false, false}};
    for (const auto &c : cases) {
        TSettingsDictionary loaded;
        if (c.withKeys) {
            loaded.Add(GUI_CONSTANT_DESIGN, MakeBooleanSetting(c.constant));
            loaded.Add(GUI_SPRING_SUP_TELE, MakeBooleanSetting(c.telescopic));
        }
        // Puts the box in the opposite state first, so that a load which changes nothing fails the
        // check.
        c129->ChkBoxSpringSupportType->setChecked(!c.checked);
        c129->SetEditValues(loaded);
        EXPECT_EQ(c129->ChkBoxSpringSupportType->isChecked(), c.checked) << c.constant << c.telescopic;
    }
}

TEST_F(OptionFrames, AClassWithAKeyTwiceFailsTheCollection)
{
    // Built directly from a composition of its own, because no registered class holds the same
    // part twice. Both ConstSel frames answer the request with GUI_CONSTANT_DESIGN, and the second
    // one raises the message.
    const TOptionComposition twice{QStringLiteral("TfrmConfigTwice"), TOptionLayout::Parts,
                                   {TOptionPart::ConstSel, TOptionPart::ConstSel}};
    auto *frame = new TfrmConfigOptions(twice, form.get());
    form->layout()->addWidget(frame);
    collect();
    // Exactly one box is expected, and the assertion also guards the access to entry 0 below.
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_TRUE(boxes.Requests()[0].text.startsWith(
        QStringLiteral("Key \"GUI_CONSTANT_DESIGN\" already exists in settings dictionary!")))
        << boxes.Requests()[0].text.toStdString();
}

// The type of a cryogenic clamp base chooses a clamp base's variant: a
// configuration without a clamp base slot (the cold clamps of 201 to 203)
// does not offer it, the same frame under a clamp base offers it again.
TEST_F(OptionFrames, TheCryogenicBaseTypeIsOfferedOnlyWhereAClampBaseIsDesigned)
{
    TfrmCustom *frame = create(QStringLiteral("TfrmConfig210Options"));
    ASSERT_NE(frame, nullptr);
    auto *baseType = frame->findChild<TfrmCryoBaseType *>();
    auto *insulation = frame->findChild<TfrmCryogenicClampBase *>();
    ASSERT_NE(baseType, nullptr);
    ASSERT_NE(insulation, nullptr);
    // The rows run in order on the same frame, so the change from hidden to offered and back is
    // tested too, not just each state alone.
    const struct
    {
        const char *what;
        QList<int> codes;
        bool offered;
    } cases[] = {
        {"cold clamp and bearing (201)", {560, 520}, false},
        {"cold clamp and stanchion (202)", {560, 530}, false},
        {"cryogenic clamp base", {590, 491}, true},
        {"clamp base", {490}, true},
        {"cold clamp again", {560}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitCryoBaseType(*frame, c.codes), c.offered);
        // isVisible is true only while every ancestor is shown as well, so this relies on the form
        // and the frame having been shown beforehand.
        EXPECT_EQ(baseType->isVisible(), c.offered);
        // The insulation choice stays whatever the slots hold; only the base type follows them.
        EXPECT_TRUE(insulation->isVisible());
    }
}

// The bottom connection (and the clamp's supplement below it) chooses what
// takes the pipe in place of the configuration's clamp or clamp base: a
// configuration whose slots hold neither (hangers on a beam, a cold clamp)
// does not offer it; the same frame under a clamp or clamp base offers it
// again. Each kind of bottom connection frame follows the rule.
TEST_F(OptionFrames, TheBottomConnectionIsOfferedOnlyWhereAClampOrClampBaseTakesThePipe)
{
    // In this table the offered lists contain 430, 490 or 480 and the others none of them. The
    // first two rows differ only in their last code, 430 against 792, and that alone turns the
    // result. An empty list offers nothing.
    const struct
    {
        const char *what;
        QList<int> codes;
        bool offered;
    } cases[] = {
        {"seated hanger on a clamp", {250, 620, 430}, true},
        {"twin hangers on a beam", {250, 620, 792}, false},
        {"support on a clamp base", {291, 490}, true},
        {"cold clamp", {560, 520}, false},
        {"riser clamp", {780, 610, 480}, true},
        {"no slots", {}, false},
        {"hanging clamp again", {780, 610, 210, 620, 430}, true},
    };
    for (const char *className :
         {"TfrmConfig101Options", "TfrmConfig105Options", "TfrmConfig131Options", "TfrmConfig129Options"}) {
        SCOPED_TRACE(className);
        TfrmCustom *frame = create(QString::fromLatin1(className));
        ASSERT_NE(frame, nullptr);
        // Searching by the common base class finds the bottom connection frame of all four
        // classes, whichever kind each one uses.
        auto *bottom = frame->findChild<TfrmBottomCon *>();
        ASSERT_NE(bottom, nullptr);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(FitPipeConnection(*frame, c.codes), c.offered);
            EXPECT_EQ(bottom->isVisible(), c.offered);
            // Item 0 of each list is a clamp or clamp base, which takes a
            // supplement: it is collected exactly while it is offered.
            bottom->Init();
            QCoreApplication::processEvents();
            EXPECT_EQ(collect().ContainsKey(GUI_InlayTamberin), c.offered);
        }
        // The next class goes into the same form, so this frame has to leave it; otherwise
        // collect() would gather the keys of both.
        delete frame;
    }
    // A frame without a bottom connection offers none, whatever the slots.
    TfrmCustom *cold = create(QStringLiteral("TfrmConfig210Options"));
    ASSERT_NE(cold, nullptr);
    // Code 490 is one that offers the connection above, so the false result comes from the frame
    // and not from the slots.
    EXPECT_FALSE(FitPipeConnection(*cold, {490}));
}

TEST_F(OptionFrames, EveryDemoConfigurationNamesARegisteredClass)
{
    const auto table = zapra::data::CatalogueTable(QStringLiteral("ABHGNR"));
    const int nr = table->Column(QStringLiteral("A_NR"));
    const int frameClass = table->Column(QStringLiteral("OPT_FRAMECLASS"));
    // With an empty table the loop would check nothing and the test would still pass.
    ASSERT_GT(table->RowCount(), 0);
    for (int row = 0; row < table->RowCount(); ++row)
        EXPECT_TRUE(IsConfigurationFrameClassRegistered(table->AsString(row, frameClass).trimmed()))
            << table->AsInteger(row, nr) << " " << table->AsString(row, frameClass).toStdString();
}

} // namespace
