// The settings printout of a special design: which text stands on which
// line, as a recording device context sees it.

#include "data/store/KFields.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/DrawingPage.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zapra;
using Kind = gdi::RecordedCall::Kind;

// Sets fields of the shared KFields record, draws the settings page once into a recording device
// context and looks the written texts up by their position. SetUp gives each test a fresh record;
// a test changes the fields it is about, then Print draws and returns the texts by point, and Left
// picks one line of the left column out of that map. Fields have to be set before Print, because
// the map is a snapshot of that one drawing.
class SettingsPrintoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // KFields is a global that outlives the test, so without this reset a field set by one
        // test would change the lines of the next.
        KFields = TKFields{};
        KFields.K_A_NR = 101;
    }

    /// Every text written, by its point.
    std::map<std::pair<int, int>, gdi::RecordedCall> Print()
    {
        // The font and alignment selected here are what the page finds on entry. The weight of 700
        // lets a test tell text written with the caller's font from text written after the page
        // has switched bold off.
        gdi::RecordingDeviceContext dc;
        gdi::Font font;
        font.height = 40;
        font.weight = 700;
        dc.selectFont(font);
        dc.setTextAlign(gdi::TA_LEFT | gdi::TA_BASELINE);
        sheets::TZapraDrawingPage().Output_Settings(dc);
        // Keeps the font still selected when the page is done; the title test reads it to check
        // what the page leaves behind in the device context.
        m_font = dc.font();
        std::map<std::pair<int, int>, gdi::RecordedCall> texts;
        // Indexed by the first point of the call. If two texts were written at the same point, the
        // later one would replace the earlier in the map.
        for (const gdi::RecordedCall &c : dc.callsOf(Kind::TextOut))
            texts[{c.points[0].x, c.points[0].y}] = c;
        return texts;
    }
    static QString Left(const std::map<std::pair<int, int>, gdi::RecordedCall> &t, int line)
    {
        const auto found = t.find({200, 76 + 36 * line});
        return found == t.end() ? QString() : QString::fromStdU16String(found->second.text);
    }

    gdi::Font m_font;
};

// The configuration number carries two things: 215 is expected as stress "Dynamic" and number 15,
// 301 as "Cold" and 1 without a leading zero, 112 as "Static" and 12.
TEST_F(SettingsPrintoutTest, StressConditionAndTheBoldConfigurationNumber)
{
    struct Case
    {
        std::int16_t configuration;
        const char *stress;
        const char *number;
    };
    for (const Case c : {Case{215, "Stress condition: Dynamic", "Support configuration number: 15"},
                         Case{301, "Stress condition: Cold", "Support configuration number: 1"},
                         Case{112, "Stress condition: Static", "Support configuration number: 12"}}) {
        KFields.K_A_NR = c.configuration;
        const auto t = Print();
        // at() throws when no text stands at exactly this point, so a shifted line fails the test
        // just as a wrong text does.
        EXPECT_EQ(QString::fromStdU16String(t.at({2195, 40}).text), QString::fromUtf8(c.stress));
        EXPECT_EQ(QString::fromStdU16String(t.at({2195, 112}).text), QString::fromUtf8(c.number));
        // Written with the canvas's (bold) font, then bold is switched off.
        EXPECT_EQ(t.at({2195, 40}).font.weight, 700);
        EXPECT_EQ(t.at({2195, 112}).font.weight, 700);
        // y 184 is the first line of the right column below the two bold ones; its weight of 400
        // shows that bold was switched off between 112 and 184.
        EXPECT_EQ(t.at({2195, 184}).font.weight, 400);
    }
}

// Each case starts from an empty record, changes the fields of one line and compares only that
// line.
TEST_F(SettingsPrintoutTest, LinesByTheirFields)
{
    struct Case
    {
        const char *what;
        // A plain function pointer is enough because the lambdas capture nothing; they write to
        // the global record.
        void (*set)();
        int line;
        const char *expected;
    };
    const Case cases[] = {
        {"rods 2000", [] { KFields.K_ZUGST_ST = 2000; }, 31,
         "Maximal Länge von Gewindestangen/ Zugstangen (feet) = 8"},
        {"rods 2500", [] { KFields.K_ZUGST_ST = 2500; }, 31,
         "Maximal Länge von Gewindestangen/ Zugstangen (feet) = 10"},
        {"rods 3000", [] { KFields.K_ZUGST_ST = 3000; }, 31,
         "Maximal Länge von Gewindestangen/ Zugstangen (feet) = 12"},
        {"stanchion 1", [] { KFields.K_STANCHION_ZHL = 1; }, 65, "Type of connection (Horizontal load !): sliding"},
        {"stanchion 2", [] { KFields.K_STANCHION_ZHL = 2; }, 65,
         "Type of connection (Horizontal load !): fixed anchor"},
        {"base clamp 4", [] { KFields.K_T49G_KZ = QStringLiteral("4"); }, 57, "Base clamp type: Quadruple-way"},
        {"base clamp 0", [] { KFields.K_T49G_KZ = QStringLiteral("0"); }, 57, "Base clamp type: Standard"},
        {"connection code", [] { KFields.K_AN_GEB = u'='; }, 52, "Connection part61"},
        {"upper clevis", [] { KFields.K_AN_GEB = u'='; }, 62, "Oberer Anschluß: Threaded clevis"},
        {"lower nut", [] { KFields.K_RSRL_OHNE_NR = u'?'; }, 63, "Unterer Anschluß: Hexagon nut"},
        {"lower code 0", [] { KFields.K_RSRL_OHNE_NR = 0; }, 63, "Unterer Anschluß: Threaded rod"},
        {"inch", [] { KFields.K_BEWEGBER = 100; }, 4, "Max. zulässiger Weg für Federhänger (inch) = 3.937"},
        {"ASME B31.1", [] { KFields.K_STRLOAD_KZ = QStringLiteral("B"); }, 19,
         "Zul. Belastung für starre Halterungen nach ASME B31.1: Yes"},
        {"cold load", [] { KFields.K_KALWAR_KZ = true; }, 21, "Eingabelast bei Federhängern ist Kaltlast: Hot"},
        {"yes/no", [] { KFields.K_HD_KZ = true; }, 50, "Hot-dip galvanised: Yes"},
        {"design 3", [] { KFields.K_RLFUEHRUNG_ZHL = 3; }, 45,
         "Ausführung: Mit seitlicher Führung und Abhebesicherung"},
        {"coded clamp",
         [] {
             KFields.K_KLM_TXT = QStringLiteral("K7");
             KFields.K_KLM_NR = 3;
             KFields.K_KLM_HH = 250;
         },
         58, "Base clamp type: (coded) K7 3 250"},
        {"angle", [] { KFields.K_WINKEL = 4.5; }, 17, "Zulässiger Winkel (°) = 4.5"},
    };
    for (const Case &c : cases) {
        // The test framework calls SetUp once per test, not per case. Without this call the fields
        // of earlier cases would pile up, for example the '=' of the connection code.
        SetUp();
        c.set();
        EXPECT_EQ(Left(Print(), c.line), QString::fromUtf8(c.expected)) << c.what;
    }
}

TEST_F(SettingsPrintoutTest, AnUnknownLowerConnectionLeavesItsLineEmptyAndTheNextInPlace)
{
    KFields.K_RSRL_OHNE_NR = u'Z';
    const auto t = Print();
    EXPECT_EQ(t.count({200, 76 + 36 * 63}), 0u);
    EXPECT_EQ(QString::fromStdU16String(t.at({200, 2380}).text), QStringLiteral("Federhängertraversen: geschweißte Sonderausführung"));
    EXPECT_EQ(Left(t, 0), QStringLiteral("1 : TRUE           0 : FALSE"));
    EXPECT_EQ(Left(t, 1), QStringLiteral("[---Spezifikationen---]"));
    EXPECT_EQ(t.count({200, 76 + 36 * 51}), 0u); // the empty line
}

TEST_F(SettingsPrintoutTest, RightColumnAndTheTitle)
{
    KFields.K_HI_D_F_1 = QStringLiteral("3'-4\"");
    KFields.K_HM_Q_6 = 1250.5;
    KFields.K_BREITE_I = QStringLiteral("24");
    const auto t = Print();
    EXPECT_EQ(QString::fromStdU16String(t.at({2195, 184}).text), QStringLiteral("Head room dimension 1: (ft/in) 3'-4\""));
    // This field was not set. The label is still written and ends with the blank after the unit,
    // with no value behind it.
    EXPECT_EQ(QString::fromStdU16String(t.at({2195, 184 + 36 * 5}).text),
              QStringLiteral("Elevation 1/L: (ft/in) "));
    EXPECT_EQ(QString::fromStdU16String(t.at({2195, 184 + 36 * 21}).text), QStringLiteral("Elevation 6: (mm) 1250.5"));
    EXPECT_EQ(QString::fromStdU16String(t.at({2195, 184 + 36 * 23}).text),
              QStringLiteral("Pin to pin dimension : (inch) 24"));
    const gdi::RecordedCall &title = t.at({2250, 2000});
    EXPECT_EQ(QString::fromStdU16String(title.text), QStringLiteral("Input data request special design"));
    EXPECT_EQ(title.font.height, 60);
    EXPECT_EQ(title.font.weight, 700);
    // The page leaves its last font selected: the height stays at the title's 60 while the weight
    // is back to 400. Whatever is drawn next into the same context starts from that.
    EXPECT_EQ(m_font.weight, 400);
    EXPECT_EQ(m_font.height, 60);
    EXPECT_EQ(title.textAlign, gdi::TA_LEFT | gdi::TA_BASELINE);
}

} // namespace
