// Heights typed as elevations (the notation fields on the configuration
// picture) design what the same heights typed as distances (the difference
// fields) design, for every demo configuration: each field stands where its
// picture shows it, and "Next" with the elevations gives the same headroom,
// the same outcome and the same parts as "Next" with the distances.

#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/CatalogueFixture.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "input/InputFormTyping.h"
#include "input/InputTestSupport.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

/// One support: its configuration and inputs, the headroom H, and the
/// elevation of the lower level (the pipe of a hanging support, the steel of
/// a standing one) when the heights are typed as elevations.
struct THeightCase
{
    int configuration;
    double load, moveX, moveZ, pipe, temperature, headroom;
    double lowerLevel;
    int insulationClass = 0;
    int topConnection = 0;
};

/// What "Next" made of the form: closed or not, the headroom the calculation
/// took, the message and the parts.
struct TDesign
{
    bool closed = false;
    int headroom = 0;
    std::array<std::int32_t, 3> levelDistances{};
    int messageNumber = 0;
    QString boxes;
    QStringList parts;

    bool operator==(const TDesign &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TDesign &d)
{
    return out << (d.closed ? "designed" : "refused") << ", headroom " << d.headroom << ", levels "
               << d.levelDistances[0] << "/" << d.levelDistances[1] << "/" << d.levelDistances[2] << ", message "
               << d.messageNumber << " [" << d.boxes.toStdString() << "], parts: " << d.parts.join(u'|').toStdString();
}

class HeightsAsElevations : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        RegisterConfigurationFrames();
        ZapraConfig().CurrentProject().SetUniqueHangerMarkRequired(false);
    }
    void TearDown() override
    {
        form.reset();
        QCoreApplication::processEvents();
        LastStoredSupportKey = 0;
        RestartRequested = false;
        Calc = TCalcState();
        CatalogueFixture::TearDown();
    }

    /// A new form loaded with the support of `c`, no heights yet.
    void open(const THeightCase &c)
    {
        ClearSupportRecord();
        LoadUserDefaults();
        KFields.K_A_NR = static_cast<std::int16_t>(c.configuration);
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("E-%1").arg(c.configuration));
        KFields.K_LAST = c.load;
        KFields.K_WEG_Z = c.moveZ;
        KFields.K_WEG_X = c.moveX;
        KFields.K_WEG_Y = c.moveX != 0 ? 5 : 0;
        if (c.topConnection != 0)
            KFields.K_AN_GEB = static_cast<std::int16_t>(c.topConnection);
        KFields.K_RDM = c.pipe;
        KFields.K_TEM = c.temperature;
        KFields.K_CLD_ISO_IDX = static_cast<std::int16_t>(c.insulationClass);
        KFields.K_BREITE = c.configuration > 300 ? 150 : 0;
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        form->SetGuiDataFromKfields();
        QTest::qWait(50);
        messages.Clear();
    }

    /// "Next" and what it made of the support.
    TDesign next()
    {
        Calc.LevelDistance.Fill(0);
        QTest::mouseClick(form->Weiter, Qt::LeftButton);
        TDesign d;
        d.closed = form->result() == ModalResultNext;
        d.headroom = KFields.K_HOEHE_GES;
        for (int i = 0; i < 3; ++i)
            d.levelDistances[static_cast<std::size_t>(i)] = Calc.LevelDistance[i + 1];
        d.messageNumber = KFields.K_FMT_NR;
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        d.boxes = texts.join(QStringLiteral(" | "));
        if (d.closed)
            for (int i = 1; i <= PartList.Count; ++i)
                d.parts << QStringLiteral("%1 x%2 %3 %4 kg")
                               .arg(PartList.KB_BTL[i].trimmed())
                               .arg(PartList.KB_ANZ[i])
                               .arg(PartList.KB_ZUS[i].trimmed())
                               .arg(PartList.KB_GEW[i]);
        return d;
    }

    /// Every field of the current mode exists, is shown inside the picture
    /// and lies where the configuration row places it.
    void expectFieldsOnThePicture(const int *x, const int *y, const char *mode)
    {
        const QRect picture = form->DBImagePanel->rect();
        for (int i = 1; i <= form->Zaehler; ++i) {
            SCOPED_TRACE(std::string(mode) + " field " + std::to_string(i));
            ASSERT_NE(form->EditFeld[i], nullptr);
            EXPECT_TRUE(form->EditFeld[i]->isVisible());
            EXPECT_GT(x[i] + y[i], 0) << "no picture position";
            EXPECT_TRUE(picture.contains(form->EditFeld[i]->geometry())) << "outside the picture";
        }
    }

    std::unique_ptr<TFMIV100> form;
};

/// One support of each demo configuration at inputs its family takes, with
/// the lower level at an elevation of its own (below the plant's zero for
/// some), so that only the difference of the elevations can give the headroom.
const THeightCase Cases[] = {
    {101, 15, 0, -30, 114.3, 200, 2600, 12000},
    {102, 10, 0, -20, 114.3, 200, 2600, 0},
    {103, 15, 0, -30, 114.3, 200, 2200, 8500},
    {118, 15, 0, -30, 114.3, 200, 2600, 9000, 0, 73},
    {110, 15, 0, 0, 168.3, 200, 800, 1500},
    {111, 15, 0, 0, 168.3, 200, 800, -400},
    {112, 15, 0, 0, 114.3, -50, 1000, 2000},
    {120, 10, 0, 0, 114.3, 200, 2600, 7000, 0, 73},
    {201, 3, 0, 0, 114.3, -50, 600, 5000, 2}, // its clamp's insulation class, as 202 and 203
    {202, 15, 0, 0, 168.3, -50, 600, 300, 2},
    {203, 5, 0, 0, 114.3, -50, 600, 300, 2},
    {204, 15, 0, 0, 114.3, -50, 1000, 250},
    {301, 10, 10, 0, 168.3, 200, 1500, 6000},
    {302, 10, 10, 0, 168.3, 200, 1500, 6000},
    {303, 10, 10, 0, 168.3, 200, 1500, 4000},
    {304, 10, 10, 0, 168.3, 200, 734, 3000},
    {305, 10, 0, 10, 168.3, 200, 754, 3000},
    {306, 10, 0, 10, 168.3, 200, 1500, -2000},
};

} // namespace

TEST_F(HeightsAsElevations, EveryConfigurationHasAFieldForEachLevelOfItsArrangement)
{
    // Hanging and standing supports, struts and absorbers have two levels
    // (the building connection and the pipe) and their difference; a two-rod
    // hanger (letter 5 'D') has its two top points and the pipe.
    const auto table = zapra::data::CatalogueTable(QStringLiteral("ABHGNR"));
    ASSERT_GT(table->RowCount(), 0);
    const auto column = [&](const QString &name) { return table->Column(name); };
    const auto value = [&](int row, const QString &name) {
        return table->IsNull(row, column(name)) ? 0 : table->AsInteger(row, column(name));
    };
    for (int row = 0; row < table->RowCount(); ++row) {
        const int number = table->AsInteger(row, column(QStringLiteral("A_NR")));
        const QString name = table->AsString(row, column(QStringLiteral("A_NAME")));
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(number).arg(name).toStdString());
        const bool twoTops = name.size() >= 5 && name.at(4) == u'D';
        EXPECT_EQ(value(row, QStringLiteral("A_ANZ_D")), 1);
        EXPECT_EQ(value(row, QStringLiteral("A_ANZ_Q")), twoTops ? 3 : 2);
        for (int i = 1; i <= value(row, QStringLiteral("A_ANZ_D")); ++i)
            EXPECT_GT(value(row, QStringLiteral("DX%1").arg(i)) + value(row, QStringLiteral("DY%1").arg(i)), 0) << "DX" << i;
        for (int i = 1; i <= value(row, QStringLiteral("A_ANZ_Q")); ++i)
            EXPECT_GT(value(row, QStringLiteral("QX%1").arg(i)) + value(row, QStringLiteral("QY%1").arg(i)), 0) << "QX" << i;
    }
}

TEST_F(HeightsAsElevations, ElevationsDesignWhatTheSameHeightsAsDistancesDesign)
{
    QStringList designedInBothModes;
    QStringList refusedInBothModes;
    for (const THeightCase &c : Cases) {
        SCOPED_TRACE(QStringLiteral("configuration %1").arg(c.configuration).toStdString());

        // The headroom typed as a distance.
        open(c);
        ASSERT_EQ(form->ABHG_NR->Value() + form->ABHG_GROUP_100, c.configuration);
        ASSERT_TRUE(form->DiffKnopf->isEnabled());
        QTest::mouseClick(form->DiffKnopf, Qt::LeftButton);
        ASSERT_EQ(form->Zaehler, T_ABHG_Rec.A_ANZ_D);
        expectFieldsOnThePicture(form->XD, form->YD, "difference");
        for (int i = 1; i <= form->Zaehler; ++i)
            TypeInto(form->EditFeld[i], QString::number(c.headroom));
        QTest::qWait(300);
        const TDesign distances = next();

        // The same heights typed as elevations: the upper level first, then
        // the lower one (a two-rod hanger: both top points at the same height).
        open(c);
        ASSERT_TRUE(form->KotenKnopf->isEnabled());
        QTest::mouseClick(form->KotenKnopf, Qt::LeftButton);
        ASSERT_EQ(form->Zaehler, T_ABHG_Rec.A_ANZ_Q);
        ASSERT_GE(form->Zaehler, 2) << "one level gives no headroom";
        expectFieldsOnThePicture(form->XQ, form->YQ, "notation");
        for (int i = 1; i < form->Zaehler; ++i)
            TypeInto(form->EditFeld[i], QString::number(c.lowerLevel + c.headroom));
        TypeInto(form->EditFeld[form->Zaehler], QString::number(c.lowerLevel));
        QTest::qWait(300);
        const TDesign elevations = next();

        EXPECT_EQ(elevations.headroom, static_cast<int>(c.headroom)) << elevations;
        EXPECT_EQ(elevations, distances);
        if (distances.closed)
            designedInBothModes << QString::number(c.configuration);
        else
            refusedInBothModes << QStringLiteral("%1 (%2)").arg(c.configuration).arg(distances.boxes);
    }
    // Every configuration of the demo catalogue designs these heights, in
    // both modes alike.
    EXPECT_EQ(designedInBothModes.size(), static_cast<qsizetype>(std::size(Cases)))
        << refusedInBothModes.join(QStringLiteral("; ")).toStdString();
    std::printf("designed in both modes: %s\nrefused alike in both modes: %s\n",
                qPrintable(designedInBothModes.join(u' ')), qPrintable(refusedInBothModes.join(QStringLiteral("; "))));
}
