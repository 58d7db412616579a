// The location-plan panel of the drawing sheet: its geometry as a recording
// device context sees it (panel units), its DXF form read back by ezdxf,
// the movement texts and bad field values.

#include "DxfAudit.h"
#include "SheetsTestSupport.h"

#include "common/ArrayOfChar.h"
#include "common/FormatSettings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "export/DXF_DLL.h"
#include "export/DxfSheetSink.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/PipeSymbol.h"
#include "sheets/PlanPanel.h"
#include "sheets/SheetPrimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace zapra;
using gdi::RecordedCall;
using Kind = gdi::RecordedCall::Kind;

// Writes the name into a slot of fixed width and leaves blanks behind it, so no rest of a longer
// earlier name remains. The name must not be longer than the slot, as the loop does not check it.
void SetDetailsLayer(const QString &name)
{
    auto &slot = DxfCfg.FixedLayerNames[1];
    std::fill(std::begin(slot), std::end(slot), u' ');
    for (qsizetype i = 0; i < name.size(); ++i)
        slot[i] = name[i].unicode();
}

// The panel takes its input from the globals KFields and PrintSettings and its output mode from
// DxfSheetMode and DxfSheetList. The fixture therefore sets all of them before each test, and a
// test states only the fields it is about.
class PlanPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KFields = TKFields{};
        PrintSettings = TPrintSettings{};
        PrintSettings.DRCK_EH_KZ = u'A';
        // The feet-inch texts are set to blanks because a filled one makes the panel taller and
        // moves its origin.
        for (auto *f : {&KFields.K_OMASS_A_I, &KFields.K_OMASS_B_I, &KFields.K_OMASS_C_I, &KFields.K_OMASS_D_I,
                        &KFields.K_OMASS_X_I, &KFields.K_OMASS_Y_I, &KFields.K_OMASS_U_I, &KFields.K_OMASS_V_I})
            *f = BlankChars<16>();
        SetDetailsLayer(QStringLiteral("DETAILS"));
        sheets::DxfSheetMode = false;
        sheets::DxfSheetList = nullptr;
    }
    // A test may switch DXF mode on by hand or leave a list behind that no longer exists, so both
    // are reset even after a failure.
    void TearDown() override
    {
        sheets::DxfSheetMode = false;
        sheets::DxfSheetList = nullptr;
    }

    /// The panel on a recording context in a box of 1600 × 750 whose
    /// bottom-left corner is (0, 750).
    void Draw(bool plan = true, bool cross = false, bool preset = false, bool north = false)
    {
        // Drops the calls of the drawing before. Only then can a test draw twice and check that a
        // line has gone.
        m_dc.clear();
        sheets::DrawPlanAndAxes(&m_dc, 0, 750, 1600, 750, plan, cross, preset, north, false);
    }

    // Accepts the line drawn in either direction, since the result on paper is the same.
    bool HasLine(gdi::Point a, gdi::Point b) const
    {
        for (const RecordedCall &c : m_dc.callsOf(Kind::LineTo))
            if ((c.points[0] == a && c.points[1] == b) || (c.points[0] == b && c.points[1] == a))
                return true;
        return false;
    }
    // Finds the first output of exactly this text. The pointer leads into the recording itself, so
    // use it before the next Draw clears that.
    const RecordedCall *Text(const QString &text) const
    {
        for (const RecordedCall &c : m_dc.calls())
            if (c.kind == Kind::TextOut && c.text == text.toStdU16String())
                return &c;
        return nullptr;
    }
    int Count(Kind kind) const { return static_cast<int>(m_dc.callsOf(kind).size()); }

    gdi::RecordingDeviceContext m_dc;
};

TEST_F(PlanPanelTest, TheSteelAttachmentStandsWhereItsScrollPositionsPutIt)
{
    KFields.K_SHOW_STEEL_ATTA = true;
    KFields.K_ST_ATTA_POS1 = 70;
    KFields.K_ST_ATTA_POS2 = 63;
    Draw();
    bool circle = false;
    // The box from 1048 to 1062 and from 129 to 143 is a circle of radius 7 around (1055, 136),
    // the point where the two lines checked below cross.
    for (const RecordedCall &c : m_dc.callsOf(Kind::Ellipse))
        circle = circle || (c.points[0] == gdi::Point{1048, 129} && c.points[1] == gdi::Point{1062, 143});
    EXPECT_TRUE(circle);
    EXPECT_TRUE(HasLine({770, 136}, {1150, 136}));
    EXPECT_TRUE(HasLine({1055, 440}, {1055, 65}));
    EXPECT_TRUE(Text(QStringLiteral("SA")));
}

TEST_F(PlanPanelTest, NorthArrowPointsUpForDirectionZeroWithTruncatedStrokes)
{
    KFields.K_NORD_DIR = 0;
    Draw(false, false, false, true);
    // The panel's y grows upwards, so the tip at 660 is the top. The feet lie 10 to the right and
    // 11 to the left of it because coordinates are truncated: an offset of 10.5 gives 1480.5 and
    // 1459.5, cut to 1480 and 1459. Rounding instead would move a stroke.
    EXPECT_TRUE(HasLine({1470, 660}, {1480, 540}));
    EXPECT_TRUE(HasLine({1470, 660}, {1459, 540}));
    const RecordedCall *n = Text(QStringLiteral("N"));
    ASSERT_TRUE(n);
    // In GDI a negative font height gives the height of the characters, a positive one that of the
    // whole cell.
    EXPECT_EQ(n->font.height, -40);
}

TEST_F(PlanPanelTest, HiddenAxesTakeTheirLinesAndDistancesButNotTheMarksOrThePipe)
{
    KFields.K_SHOW_STEEL_ATTA = true;
    test::SetChars(KFields.K_OMASS_1, QStringLiteral("1200"));
    test::SetChars(KFields.K_OMASS_X, QStringLiteral("300"));
    Draw();
    EXPECT_TRUE(HasLine({770, 540}, {770, 20}));
    EXPECT_TRUE(Text(QStringLiteral("1200")));

    // Despite their names, these flags hide the axes when true: the drawing before, with the flags
    // at their defaults, had axis 1 and its distance.
    KFields.K_SHOW_KOOR_AX1 = KFields.K_SHOW_KOOR_AX2 = KFields.K_SHOW_KOOR_AX3 = KFields.K_SHOW_KOOR_AX4 = true;
    Draw();
    EXPECT_FALSE(HasLine({770, 540}, {770, 20}));
    EXPECT_FALSE(HasLine({665, 440}, {1180, 440}));
    EXPECT_FALSE(HasLine({665, 280}, {1070, 280}));
    EXPECT_FALSE(HasLine({920, 540}, {920, 120}));
    EXPECT_FALSE(HasLine({770, 280}, {1150, 280}));
    EXPECT_FALSE(Text(QStringLiteral("1200")));
    EXPECT_FALSE(Text(QStringLiteral("300")));
    EXPECT_TRUE(Text(QStringLiteral("SA")));
    EXPECT_TRUE(Text(QStringLiteral("PA")));
    EXPECT_TRUE(HasLine({1440, 280}, {1330, 280})); // movement pad
    EXPECT_EQ(Count(Kind::Arc), 4);                  // the horizontal pipe's break arcs
}

TEST_F(PlanPanelTest, PlantDirectionsByTheirDefinition)
{
    // The direction arrows are recognised by their pen width of 6. Each comparison adds 0 or 1 to
    // the count.
    const auto widePens = [this] {
        int n = 0;
        for (const RecordedCall &c : m_dc.callsOf(Kind::LineTo))
            n += c.pen.width == 6;
        return n;
    };
    test::SetChars(KFields.K_BESCHRI_1, QStringLiteral("N"));
    test::SetChars(KFields.K_BESCHRI_2, QStringLiteral("E"));
    KFields.K_KOORAXES_DEF = 0;
    Draw();
    // A copy of the whole recording at 0 degrees. At 360 the calls must be the same one by one,
    // not just similar in number.
    const std::vector<std::string> atZero = m_dc.descriptions();
    EXPECT_EQ(widePens(), 6); // up and right, three strokes each
    EXPECT_TRUE(HasLine({770, 120}, {770, 220}));
    EXPECT_TRUE(HasLine({770, 120}, {875, 120}));

    KFields.K_KOORAXES_DEF = 360;
    Draw();
    EXPECT_EQ(m_dc.descriptions(), atZero);

    // At an angle between the axes no direction arrow is drawn at all.
    KFields.K_KOORAXES_DEF = 45;
    Draw();
    EXPECT_EQ(widePens(), 0);
}

TEST(PlanPanelRules, ASteelDistanceFitsItsGapByHalfItsWidth)
{
    // Six characters are 84 units across half their width: too wide for half
    // of a 150 gap; five (70) fit it, not half of 140.
    EXPECT_FALSE(sheets::SteelDistanceFits(QStringLiteral("123456"), 150));
    EXPECT_TRUE(sheets::SteelDistanceFits(QStringLiteral("12345"), 150));
    // Half of 140 is exactly the 70 that five characters need, so the text must be smaller than
    // the half gap, not equal to it.
    EXPECT_FALSE(sheets::SteelDistanceFits(QStringLiteral("12345"), 140));
    // Outer blanks do not count: two characters need 28 of the 30 available, while all five would
    // need 70.
    EXPECT_TRUE(sheets::SteelDistanceFits(QStringLiteral(" 12  "), 60));
}

TEST_F(PlanPanelTest, ASteelDistanceThatDoesNotFitTurnsOnAlongAxesAndLiesFlatAcrossThem)
{
    KFields.K_SHOW_STEEL_ATTA = true;
    KFields.K_ST_ATTA_POS1 = -5; // SAx 320: a gap of 140 to axis 1
    KFields.K_ST_ATTA_POS2 = -9; // SAy 301: a gap of 139 to axis 3
    // Both texts have five characters and need 70 units. Half of the gap of 140 is 70 and half of
    // 139 is 69.5, so neither fits and both take the other way of writing.
    test::SetChars(KFields.K_OMASS_X, QStringLiteral("12345"));
    test::SetChars(KFields.K_OMASS_U, QStringLiteral("67890"));
    Draw();
    // Centred on the point by AngleTextOut: five characters of 17 and an
    // ascent of 23 at size 28.
    const RecordedCall *x = Text(QStringLiteral("12345"));
    ASSERT_TRUE(x);
    // The escapement is in tenths of a degree, so this is a quarter turn clockwise. The text
    // across the axes keeps 0.
    EXPECT_EQ(x->font.escapement, -900);
    EXPECT_EQ(x->points[0], (gdi::Point{848, -18})); // (840, 25) + h/2 across, − w/2 along; −17.5 to even
    const RecordedCall *u = Text(QStringLiteral("67890"));
    ASSERT_TRUE(u);
    EXPECT_EQ(u->font.escapement, 0);
    EXPECT_EQ(u->points[0], (gdi::Point{1138, 362})); // (1180, 370.5) − (w/2, h/2); 1137.5 to even
}

TEST_F(PlanPanelTest, FeetInchTextsMakeThePanelTallerAndItKeepsToTheTopOfItsBox)
{
    struct Case
    {
        const char *name;
        TFixedChars<16> *field;
        // How far the origin lies above the bottom of the box: the box height 750 less the panel
        // height. It is 70 for the plain panel of 680, 40 for 710 and 0 for the full 750.
        int aboveBottom;
    };
    const Case cases[] = {{"blank", nullptr, 70}, {"B_I", &KFields.K_OMASS_B_I, 40}, {"V_I", &KFields.K_OMASS_V_I, 0}};
    for (const Case &c : cases) {
        // Called by hand for each case to clear the field that the case before has filled.
        // Otherwise its text would still count for the height.
        SetUp();
        if (c.field)
            test::SetChars(*c.field, QStringLiteral("3'-4\""));
        gdi::RecordingDeviceContext dc;
        sheets::DrawPlanAndAxes(&dc, 100, 900, 1600, 750, true, false, false, false, false);
        EXPECT_EQ(dc.viewportOrg(), (gdi::Point{100, 900 - c.aboveBottom})) << c.name;
    }
    // Without the plan the feet-inch texts do not count.
    test::SetChars(KFields.K_OMASS_V_I, QStringLiteral("1'"));
    // The field V_I is filled at this point, so the two results differ only by whether the plan is
    // drawn.
    EXPECT_EQ(sheets::PlanPanelHeight(false), 680);
    EXPECT_EQ(sheets::PlanPanelHeight(true), 750);
}

TEST(FormatPlanMovement, ThreeSignificantDigitsInTheTitleBlocksUnit)
{
    struct Case
    {
        char16_t unit;
        const char *text;
        const char *expected;
    };
    // Unit C divides by 25.4 and shows two decimals, so 12.7 becomes 0.50, while the cases for A
    // and B come out whole, so 1234.5 becomes 1235. A text counts only if it is a plain number as
    // a whole: a unit, a leading plus or tab, a fraction or a decimal comma gives 0, but blanks at
    // the end do no harm.
    const Case cases[] = {
        {u'A', "12 mm", "0"},    {u'A', "-7", "-7"},       {u'A', "123.456", "123"}, {u'A', "12.34", "12"},
        {u'C', "25.4", "1.00"},  {u'C', "12.7", "0.50"},   {u'A', "", "0"},           {u'A', "+5", "0"},
        {u'A', "1/2", "0"},      {u'A', "7*", "0"},        {u'A', "12,5", "0"},       {u'A', "\t3", "0"},
        {u'A', "1234.5", "1235"}, {u'A', "99999", "99999"}, {u'C', "2540", "100.00"},  {u'A', "12   ", "12"},
        {u'B', "0.4", "0"},
    };
    for (const Case &c : cases) {
        PrintSettings.DRCK_EH_KZ = c.unit;
        EXPECT_EQ(sheets::FormatPlanMovement(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text << " unit " << char(c.unit);
    }
    // This test has no fixture to reset the unit, so it does so itself.
    PrintSettings.DRCK_EH_KZ = u'A';
}

TEST_F(PlanPanelTest, BadFieldValuesDrawWithoutCrashing)
{
    // The numbers are the limits of a 16-bit integer or lie outside the usual range of an angle,
    // and the texts hold letters, control characters or only blanks. The drawing must still run to
    // its end.
    KFields.K_ALPHA = 32767;
    KFields.K_NORD_DIR = -32768;
    KFields.K_KOORAXES_DEF = -1;
    KFields.K_SHOW_STEEL_ATTA = true;
    KFields.K_ST_ATTA_POS1 = 32767;
    KFields.K_ST_ATTA_POS2 = -32768;
    test::SetChars(KFields.K_KOOR_MOV_N, QStringLiteral("abc"));
    test::SetChars(KFields.K_ORT_1, QString(5, QChar(u'\x01')));
    test::SetChars(KFields.K_OMASS_X, QStringLiteral("     "));
    KFields.K_KRZ_BEZ_V = QStringLiteral("\r\n\t");
    Draw(true, true, true, true);
    EXPECT_GT(Count(Kind::LineTo), 50);
    // The angle is passed on as it stands, without being limited or reduced to one turn.
    EXPECT_DOUBLE_EQ(sheets::PlanAngle, 32767.0);

    // A box without size draws nothing; a canvas-less call outside DXF mode
    // neither.
    m_dc.clear();
    sheets::DrawPlanAndAxes(&m_dc, 0, 0, 0, 0, true, true, true, true, false);
    sheets::DrawPlanAndAxes(&m_dc, 0, 0, 1600, -5, true, true, true, true, false);
    // Without a canvas, output is possible only in DXF mode, which SetUp has switched off. The
    // call has to return without using the null pointer.
    sheets::DrawPlanAndAxes(nullptr, 0, 0, 1600, 750, true, true, true, true, false);
    EXPECT_TRUE(m_dc.calls().empty());
}

TEST_F(PlanPanelTest, AnAngleWhoseFontCannotBeMadeIsReportedAndTheTextStillWritten)
{
    TScriptedMessagePresenter presenter;
    {
        TScopedMessagePresenter scope(&presenter);
        // An angle of 1e300 degrees cannot be expressed as a font's escapement, so making the font
        // fails. The presenter in this block catches the message that would otherwise go to the
        // user.
        sheets::AngleTextOut(&m_dc, QStringLiteral("X"), 28, 10, 10, 1e300, 2, QStringLiteral("Courier New"));
    }
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_TRUE(presenter.Requests()[0].text.startsWith(QStringLiteral("AngleTextOut: ")));
    EXPECT_TRUE(Text(QStringLiteral("X")));
}

// ---- DXF mode

class PlanPanelDxfTest : public PlanPanelTest
{
protected:
    // Draws into a list and not on a canvas, hence the null device context. The scope sets the
    // mode and the list for its block only; the check after it makes sure that the mode is off
    // again before the list is returned.
    QStringList DrawDxf(bool plan, bool cross, bool preset, bool north)
    {
        TdxfStringList list;
        {
            TDxfSheetScope scope(&list);
            sheets::DrawPlanAndAxes(nullptr, 2000, 0, 1550, 660, plan, cross, preset, north, false);
        }
        EXPECT_FALSE(sheets::DxfSheetMode);
        return list;
    }
    // Entities are texts that begin with their type and a bar. The bar is part of the comparison,
    // so a type whose name merely starts the same is not counted.
    static int CountOf(const test::DxfAuditResult &r, const QString &type)
    {
        return static_cast<int>(std::count_if(r.entities.begin(), r.entities.end(), [&](const QString &e) {
            return e.startsWith(type + QLatin1Char('|'));
        }));
    }
};

TEST_F(PlanPanelDxfTest, EverythingOnReadsCleanlyOnTheDetailsLayerWithTheMapping)
{
    KFields.K_SHOW_STEEL_ATTA = true;
    KFields.K_KOORAXES_DEF = 0;
    test::SetChars(KFields.K_BESCHRI_1, QStringLiteral("N"));
    test::SetChars(KFields.K_OMASS_1, QStringLiteral("1200"));
    test::SetChars(KFields.K_OMASS_A_I, QStringLiteral("3'-11 1/4\""));
    KFields.K_KRZ_BEZ_H = QStringLiteral("X");
    KFields.K_WEG_Y = 12.5;
    const QStringList items = DrawDxf(true, true, true, true);
    EXPECT_DOUBLE_EQ(sheets::DxfPlanFactor(), 1.0);
    // The three values fix the mapping: 1600 panel units cover 1520, so x becomes 400 + 0.95x and
    // y becomes 800 - 0.95y. For axis 1 this gives 400 + 731.5 = 1131.5 across, and 287 and 781
    // for the heights 540 and 20.
    EXPECT_EQ(sheets::DxfPlanX(0), 400);
    EXPECT_EQ(sheets::DxfPlanX(1600), 1920);
    EXPECT_EQ(sheets::DxfPlanY(0), 800);

    const test::DxfAuditResult r = test::auditDxfEntities(items, {QStringLiteral("DETAILS")});
    ASSERT_EQ(r.errors, 0) << r.output.toStdString();
    ASSERT_FALSE(r.entities.isEmpty());
    for (const QString &e : r.entities)
        EXPECT_EQ(e.section(QLatin1Char('|'), 1, 1), QStringLiteral("DETAILS")) << e.toStdString();
    // Grid axis 1 (770, 540)–(770, 20): x 1131.5 to even, y negated.
    EXPECT_TRUE(r.entities.contains(QStringLiteral("LINE|DETAILS|1132.0000|-287.0000|1132.0000|-781.0000")))
        << r.output.toStdString();
    // The pipe's break arcs, four on a device context, are left out in DXF mode.
    EXPECT_EQ(CountOf(r, QStringLiteral("ARC")), 0);
    // Texts are centred at the bottom (72 = 1, 73 = 1), 19 units high; an
    // empty one is a blank.
    bool blank = false;
    // In a text entity, field 4 is the height, fields 6 and 7 are the two alignment codes and
    // field 10 is the text itself.
    for (const QString &e : r.entities) {
        if (!e.startsWith(QLatin1String("TEXT|")))
            continue;
        const QStringList f = e.split(QLatin1Char('|'));
        EXPECT_EQ(f[4], QStringLiteral("19.0000")) << e.toStdString();
        EXPECT_EQ(f[6], QStringLiteral("1"));
        EXPECT_EQ(f[7], QStringLiteral("1"));
        blank = blank || f[10] == QStringLiteral(" ");
    }
    EXPECT_TRUE(blank);
}

TEST_F(PlanPanelDxfTest, PipeSymbolsHaveTheirLinesAndNoBreakArcs)
{
    // The angle of 45 removes the direction arrows and the flags below remove the axes, so the
    // lines counted belong to the pipe and the movement pad alone.
    KFields.K_KOORAXES_DEF = 45;
    KFields.K_SHOW_KOOR_AX1 = KFields.K_SHOW_KOOR_AX2 = KFields.K_SHOW_KOOR_AX3 = KFields.K_SHOW_KOOR_AX4 = true;
    // Left: the pipe's lines and the movement pad's four arrows of three.
    const test::DxfAuditResult horizontal =
        test::auditDxfEntities(DrawDxf(true, false, false, false), {QStringLiteral("DETAILS")});
    ASSERT_EQ(horizontal.errors, 0) << horizontal.output.toStdString();
    EXPECT_EQ(CountOf(horizontal, QStringLiteral("LINE")), 3 + 12);
    EXPECT_EQ(CountOf(horizontal, QStringLiteral("ARC")), 0);
    EXPECT_EQ(CountOf(horizontal, QStringLiteral("CIRCLE")), 0);

    // Switches to the other pipe symbol, with five lines and a circle in place of three lines. The
    // pad's twelve lines stay the same.
    KFields.K_RICHTG_KZ = 2;
    const test::DxfAuditResult vertical =
        test::auditDxfEntities(DrawDxf(true, false, false, false), {QStringLiteral("DETAILS")});
    ASSERT_EQ(vertical.errors, 0) << vertical.output.toStdString();
    EXPECT_EQ(CountOf(vertical, QStringLiteral("LINE")), 5 + 12);
    // The circle lies at (920, 280) in panel units, where two of the axes cross: 400 + 0.95 × 920
    // = 1274 and 800 - 0.95 × 280 = 534, written with a negative sign.
    EXPECT_TRUE(vertical.entities.contains(QStringLiteral("CIRCLE|DETAILS|1274.0000|-534.0000|3.0000")))
        << vertical.output.toStdString();
}

TEST_F(PlanPanelDxfTest, WithoutAListNothingIsWrittenAndNothingBreaks)
{
    // The mode is set by hand because the scope would also supply a list. With neither canvas nor
    // list, reaching the end of the test is the whole check, and TearDown switches the mode off.
    sheets::DxfSheetMode = true;
    sheets::DxfSheetList = nullptr;
    sheets::DrawPlanAndAxes(nullptr, 2000, 0, 1550, 660, true, true, true, true, false);
    SUCCEED();
}

} // namespace
