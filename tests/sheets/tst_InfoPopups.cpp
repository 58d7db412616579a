// The design-data popups of the drawing windows: item texts by unit system
// and design, the project data and its one-field edits (scripted dialog).

#include "SheetsTestSupport.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "sheets/gui/InfoPopups.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Checks the menu texts that TDrawingInfoPopups builds from the global KFields, and the edits that
// write back to them. A test sets the fields, then calls one of the fill methods, since the texts
// are built there; Text then reads an item by its name and Click passes it to Info1Click. The
// ShowPopup and EditText hooks replace the menu on screen and the input dialog, so nothing waits
// for a user. KFields outlive a test, which is why SetUp begins with a reset.
class InfoPopupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zapra::test::ResetDrawingState();
        m_settings.SetTRVL_DECIMAL(0);
        m_popups = std::make_unique<TDrawingInfoPopups>(&m_window, &m_grid);
        m_popups->SetSettings(&m_settings);
        // Counts the calls instead of opening a menu, so a test can tell whether an edit brought
        // the popup up again.
        m_popups->ShowPopup = [this](QMenu *, const QPoint &) { ++m_shown; };
        m_popups->EditText = [this](const QString &caption, const QString &text) {
            m_captions << caption;
            m_texts << text;
            // Without a queued answer the text comes back as it was offered, like a user who
            // confirms without typing.
            if (m_answers.empty())
                return text;
            const QString answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        };
        m_messages = std::make_unique<TScopedMessagePresenter>(&m_presenter);
    }
    void TearDown() override { m_messages.reset(); }

    QString Text(const char *name) const { return m_popups->Item(QString::fromLatin1(name))->text(); }
    void Click(const char *name) { m_popups->Info1Click(m_popups->Item(QString::fromLatin1(name))); }

    QWidget m_window;
    QWidget m_grid;
    zapra::test::TMemorySettings m_settings;
    // Declared after the widgets and settings whose addresses it is given, so it is destroyed
    // before them.
    std::unique_ptr<TDrawingInfoPopups> m_popups;
    int m_shown = 0;
    QStringList m_captions, m_texts;
    std::deque<QString> m_answers;
    TScriptedMessagePresenter m_presenter;
    std::unique_ptr<TScopedMessagePresenter> m_messages;
};

TEST_F(InfoPopupsTest, ImperialAndMetricItems)
{
    KFields.K_LAST = 9.81;   // 1000 kg, 2204.6 lbs
    // Lengths are held in millimetres and chosen as multiples of 25.4: 25.4 gives 1.000 inch, 50.8
    // gives 2.00 and -127 gives 5.000, its sign replaced by "+/-".
    KFields.K_WEG_Y = 25.4;
    KFields.K_DAEMMST = 50.8;
    KFields.K_TEM = 100;
    KFields.K_ARBWEG = -127;
    KFields.K_FDR_RATE = 10;
    KFields.K_RES_ACTUAL_S_TOP = 0;
    KFields.K_RES_ACTUAL_S_BUT = 0;
    KFields.K_NAHT_I = QStringLiteral("1/4");
    KFields.K_EINH_KZ = true;
    m_popups->fuell_popup_info();
    EXPECT_EQ(Text("F_in"), QStringLiteral("Input F(H) = 2204.6 lbs"));
    EXPECT_EQ(Text("Lateral"), QStringLiteral("Lateral movement =  1.000 inch"));
    EXPECT_EQ(Text("ISO"), QStringLiteral("Insulation =   2.00 inch"));
    // 100 °C × 9 / 5 + 32 = 212 °F.
    EXPECT_EQ(Text("Temp"), QStringLiteral("Temperature =    212 °F"));
    EXPECT_EQ(Text("Restweg1"), QStringLiteral("Travel working range = +/- 5.000 inch"));
    // 10 N/mm × 25.4 = 254 N per inch, and 254 / 4.448 = 57.1 lbs/inch.
    EXPECT_EQ(Text("Federrate1"), QStringLiteral("Spring rate =   57.1 lbs/inch"));
    // Dashes stand for both reserves being 0; once one of them is set, the other is written as a
    // 0, as in "5/0 mm" below.
    EXPECT_EQ(Text("TravelreserveTopBottom1"), QStringLiteral("Travel reserve down/up = -/-"));
    EXPECT_EQ(Text("Schweinaht1"), QStringLiteral("Weld dimension = 1/4 inch"));
    EXPECT_EQ(m_grid.toolTip(), QStringLiteral("Weight in lbs"));
    // Filling the popup also writes the global K_LAST_BERW, here with the load as it stands in
    // K_LAST.
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BERW, 9.81);

    // Outside inch units, K_KN_KG chooses between kg and kN. K_KALWAR_KZ turns the F(H) of the
    // first fill into F(C).
    KFields.K_EINH_KZ = false;
    KFields.K_KN_KG = true;
    KFields.K_KALWAR_KZ = true;
    KFields.K_RES_ACTUAL_S_TOP = 5;
    KFields.K_AN_GEB = u'J';
    m_popups->fuell_popup_info();
    EXPECT_EQ(Text("F_in"), QStringLiteral("Input F(C) = 1000.00 kg"));
    EXPECT_EQ(Text("Lateral"), QStringLiteral("Lateral movement =     25 mm"));
    EXPECT_EQ(Text("Temp"), QStringLiteral("Temperature =    100 °C"));
    EXPECT_EQ(Text("Restweg1"), QStringLiteral("Travel working range = +/-   127 mm"));
    EXPECT_EQ(Text("TravelreserveTopBottom1"), QStringLiteral("Travel reserve down/up = 5/0 mm"));
    // K_NAHT_I still holds "1/4", but that inch text is not shown in metric units.
    EXPECT_EQ(Text("Schweinaht1"), QStringLiteral("Weld dimension =  ---"));
    EXPECT_EQ(Text("DeltaF"), QStringLiteral("Force deviation ð F =      0 %"));

    KFields.K_KN_KG = false;
    m_popups->fuell_popup_info_dyna();
    EXPECT_EQ(Text("LastH1"), QStringLiteral("Load (H/Normal) =  9.81 kN"));
}

TEST_F(InfoPopupsTest, TheEighthLetterSHidesTheColdLoad)
{
    m_popups->fuell_popup_info();
    EXPECT_TRUE(m_popups->Item(QStringLiteral("Kaltlast1"))->isVisible()); // "SXHRSLXH"
    EXPECT_FALSE(m_popups->Item(QStringLiteral("PresetLoad"))->isVisible());
    // Index 7 is the eighth letter, so the closing H becomes S. The item's visibility changes with
    // the next fill, not with this assignment.
    T_ABHG_Rec.A_NAME[7] = u'S';
    m_popups->fuell_popup_info();
    EXPECT_FALSE(m_popups->Item(QStringLiteral("Kaltlast1"))->isVisible());
    EXPECT_FALSE(m_popups->Item(QStringLiteral("PresetLoad"))->isVisible());
}

TEST_F(InfoPopupsTest, ProjectDataEditedOneFieldAtATime)
{
    KFields.K_BEST = QStringLiteral("Old customer");
    m_popups->fuell_popup_info();
    EXPECT_EQ(Text("N9212"), QStringLiteral("Customer: Old customer"));
    m_answers = {QStringLiteral("New customer")};
    Click("N9212");
    EXPECT_EQ(KFields.K_BEST, QStringLiteral("New customer"));
    EXPECT_EQ(Text("N9212"), QStringLiteral("Customer: New customer"));
    EXPECT_EQ(m_shown, 1); // shown again

    // The drawing number answer is longer than the field: its first five characters, "A1234", are
    // kept.
    m_answers = {QStringLiteral("A1234567")};
    Click("N9253");
    EXPECT_EQ(m_captions.back(), QStringLiteral("ZAPRA Drawing number (Plant number only)"));
    EXPECT_EQ(zapra::test::CharsText(KFields.K_NR_ANL), QStringLiteral("A1234"));

    // This item asks twice, so the order of the answers matters: the first goes to K_FREI_UEBER,
    // the second to K_FREI_TEXT.
    m_answers = {QStringLiteral("Head"), QStringLiteral("Detail")};
    Click("Info1");
    EXPECT_EQ(KFields.K_FREI_UEBER, QStringLiteral("Head"));
    EXPECT_EQ(KFields.K_FREI_TEXT, QStringLiteral("Detail"));
    EXPECT_EQ(Text("Info1"), QStringLiteral("Head Detail"));
}

TEST_F(InfoPopupsTest, AnOfferNumberPartThatIsNoNumberChangesNoPart)
{
    KFields.K_KD_KOM_NR_1 = 12;
    KFields.K_KD_KOM_NR_2 = 345;
    KFields.K_KD_KOM_NR_3 = 6;
    // The first part is valid and differs from the stored 12. That it stays 12 shows that nothing
    // is stored until the parts have been checked.
    m_answers = {QStringLiteral("13"), QStringLiteral("12a"), QStringLiteral("7")};
    const int shownBefore = m_shown;
    Click("N9243");
    EXPECT_EQ(KFields.K_KD_KOM_NR_1, 12);
    EXPECT_EQ(KFields.K_KD_KOM_NR_2, 345);
    EXPECT_EQ(KFields.K_KD_KOM_NR_3, 6);
    ASSERT_EQ(m_presenter.Requests().size(), 1u);
    EXPECT_TRUE(m_presenter.Requests()[0].text.contains(QStringLiteral("(Part 2)")));
    EXPECT_EQ(m_shown, shownBefore);

    // Assigning the whole queue also drops answers left from the refused round. Blanks around a
    // number are accepted, and 65536 shows that a part may exceed 16 bits.
    m_answers = {QStringLiteral("13"), QStringLiteral(" 65536 "), QStringLiteral("7")};
    Click("N9243");
    EXPECT_EQ(KFields.K_KD_KOM_NR_1, 13);
    EXPECT_EQ(KFields.K_KD_KOM_NR_2, 65536);
    EXPECT_EQ(KFields.K_KD_KOM_NR_3, 7);
    // The refused round left its captions in the list too, so just the last three are compared.
    EXPECT_EQ(m_captions.mid(m_captions.size() - 3),
              (QStringList{QStringLiteral("TRAVIK Offer number - (Part 1)"), QStringLiteral("TRAVIK Offer number - (Part 2)"),
                           QStringLiteral("TRAVIK Offer number - (Part 3)")}));
}

} // namespace
