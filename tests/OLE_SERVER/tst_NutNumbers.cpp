// The nuts of a calculated support as each output names them: the sheet's
// parts list (the calculation's nut positions), the ITM file (its TYPE63
// items) and the automation (the nuts placed with the parts). Each names
// the catalogue's nut of the rod's thread, by the same number.
#include "../calc/EndToEndSupport.h"

#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/Check_HD_Set.h"
#include "export/itm/ItmFile.h"
#include "platform/registry/Registry.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <set>

using namespace zapra;
using namespace zapra::ole;
using namespace zapra::test;

namespace {

class NutNumbers : public EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("HKEY_CURRENT_USER.ini")));
        RestartLogWriter();
        RegisterClassFactories();
    }
    void TearDown() override
    {
        Positioned() = TPositionedObjects{};
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("empty.ini")));
        RestartLogWriter();
        EndToEndCalcTest::TearDown();
    }

    QTemporaryDir fDir;
};

using TNumbers = std::set<QString>;

std::string Text(const TNumbers &numbers)
{
    std::string text;
    for (const QString &n : numbers)
        text += " " + n.toStdString();
    return text;
}

/// The nut numbers of the loaded support's parts list (the sheet's rows).
TNumbers SheetNuts()
{
    TNumbers numbers;
    for (int p = 1; p <= PartList.Count; ++p)
        if (QString::number(PartList.KB_BTL_8[p]).startsWith(QLatin1String("63")))
            numbers.insert(PartList.KB_BTL_ZUS[p].trimmed());
    return numbers;
}

/// The sizes of the ITM file's TYPE63 items.
TNumbers ItmNuts()
{
    static const QRegularExpression size(QStringLiteral("\"TYPE63\", .*\"size\", \"([^\"]*)\""));
    TNumbers numbers;
    for (const QString &line : zapra::itm::ItmFileLines(false))
        if (const auto m = size.match(line); m.hasMatch())
            numbers.insert(m.captured(1));
    return numbers;
}

/// The order numbers of the nuts the automation places.
TNumbers AutomationNuts()
{
    BuildPositionedPartList();
    TNumbers numbers;
    for (const T_Z3D_HXrec &nut : Z3D_HX)
        numbers.insert(nut.Z3D_BTL);
    return numbers;
}

} // namespace

TEST_F(NutNumbers, EveryOutputNamesTheNutOfTheRodsThreadByTheCataloguesNumber)
{
    // 630 13 000 (M20, the rod 660 13 7 00 of 10 kN) is 630328: stem 6303,
    // design digit 2 (metric), last digit 8; hot-dip adds "-HD" where the
    // output writes it (the sheet and the ITM file; the automation gives the
    // order number).
    struct TCase
    {
        const char *what;
        int configuration;
        double load, movement, diameter, headroom;
        bool hotDip;
        TNumbers sheet, itm, automation;
        std::function<void()> prepare = {};
    };
    const TCase cases[] = {
        // Under the weld-on clevis plate the form offers first.
        {"the README's automation support", 102, 10.0, -20.0, 114.3, 2600.0, false,
         {"630328"}, {"630328"}, {"630328"}, [] { KFields.K_AN_GEB = 75; }},
        {"the same, hot-dip galvanised", 102, 10.0, -20.0, 114.3, 2600.0, true,
         {"630328-HD"}, {"630328-HD"}, {"630328"}, [] { KFields.K_AN_GEB = 75; }},
        // Twin seated springs over a beam: the rods' nuts (660 12 7 00: M16,
        // 630228) and the beam's (630328); the ITM file writes the rods' only.
        {"a two-rod hanger", 103, 15.0, -30.0, 168.3, 2200.0, false,
         {"630228", "630328"}, {"630228"}, {"630228", "630328"},
         [] {
             KFields.K_H_ZHL = 3;
             KFields.K_HM_Q_2 = KFields.K_HM_Q_1;
             KFields.K_HM_Q_3 = 0;
             KFields.K_BREITE = 400;
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        Design(c.configuration, c.load, c.movement, c.diameter, c.headroom);
        if (c.prepare)
            c.prepare();
        KFields.K_HD_KZ = c.hotDip;
        // Rods and nuts galvanised in the project (the ITM file takes the
        // suffix of its nut items from the rod they sit on).
        SaveHdFlags({{630, c.hotDip}, {660, c.hotDip}}, 1);
        ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        ASSERT_NE(ExpectStoredAndReadBackIdentical(), 0);
        T_ABHG_Rec = TABHG_Row();
        ABHGLesen(KFields.K_A_NR);
        const std::pair<const char *, std::pair<TNumbers, TNumbers>> outputs[] = {
            {"sheet's parts list", {SheetNuts(), c.sheet}},
            {"ITM file", {ItmNuts(), c.itm}},
            {"automation", {AutomationNuts(), c.automation}},
        };
        for (const auto &[output, numbers] : outputs)
            EXPECT_EQ(Text(numbers.first), Text(numbers.second)) << output;
    }
}
