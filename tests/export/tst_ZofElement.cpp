// The lines of single hanger elements of the ZOF macro and their design
// parameters, over the demo catalogue with the rows a case needs added.

#include "ExportFixture.h"

#include "common/FormatSettings.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/CurrentPart.h"
#include "export/zof/ZofElement.h"
#include "export/zof/ZofMacroFile.h"

#include <cstring>

using namespace zapra::test;

namespace {

// Drives the writer of single ZOF elements and of their DESP, ARRIVE and LEAVE lines, and compares
// the text it yields with literal expected lines. A case fills the support's slots, which also
// starts a new macro file, then sets the flags or pending texts it needs and asks for the lines of
// a slot. Input and output travel through globals: KFields, the catalogue records, ZofState and
// ZofWalk. State the writer leaves in ZofState carries over from one call to the next, so the
// order of calls inside a test is part of what is tested. Set-up resets the drawing data and the
// configuration name, and tear-down puts the global number format back.
class ZofElement : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        saved = FormatSettings();
        // With a comma as the separator, the expected lines still carry a point, as in 450.5 and
        // 10.7, so a writer that followed the global setting would fail here.
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        // These records are globals that outlive a test; without fresh values the flags and
        // lengths of one test would leak into the next.
        KFields = TKFields{};
        KFields.K_NR = 100;
        KFields.K_LFD_NR = 1;
        KFields.K_S_Y_KZ = true;
        Uebergabe1 = TUebergabe1{};
        ClearPartList();
        // The default configuration for the cases. Tests change single letters of it by position,
        // so a case that expects no ARRIVE line depends on this value being in force.
        Name("SXHRSLXS");
        // The parts the cases write, with widths and lengths of their own.
        // (61113000, 61114000, 76012000 and the 79 profiles are the demo
        // catalogue's.)
        Row(61125000, "611250", 50, 0, 0);
        // The E value of 100 differs from the 50 of a 61113000, which lets a test tell which of
        // the two rows is in the record. With a K_BLOCKIER of 5 it gives the 95 expected for a
        // 296.
        Row(29613000, "296130", 100, 0, 0);
        Row(77013000, "770130", 0, 0, 0);
        Row(77021000, "770210", 0, 0, 0);
        Row(78012000, "780120", 0, 0, 0);
        Row(76913000, "769130", 0, 30, 0);
        // E is 25 here: a drawing item length of 0980 less 25 gives the 955 expected in the 162's
        // DESP line.
        Row(16213000, "162130", 25, 0, 0);
    }
    void TearDown() override
    {
        FormatSettings() = saved;
        ExportFixture::TearDown();
    }

    // Copies exactly eight characters without looking for the end of the string, so the argument
    // must have at least eight.
    static void Name(const char *name)
    {
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = char16_t(name[i]);
    }
    // Derives the text columns from the six-digit number: 611250 gives the K number K11250 and the
    // short name 611. The eight-digit code is the key that Select looks up.
    void Row(double nrn, const char *number, int e, int width, int widthM)
    {
        const QString text = QString::fromLatin1(number);
        insertMinimalRow(connection(zapra::data::DatabaseKind::System), QStringLiteral("PGSTAT"),
                         {QStringLiteral("STA_NRN"), QStringLiteral("STA_L_NR"), QStringLiteral("STA_L_NR_K"),
                          QStringLiteral("STA_KBEZ"), QStringLiteral("STA_E"), QStringLiteral("STA_BREITE"),
                          QStringLiteral("STA_BREITE_M")},
                         {nrn, text, QStringLiteral("K") + text.mid(1), text.left(3), e, width, widthM});
    }
    /// The support's slots from the top; then a new file begins.
    static void Slots(std::initializer_list<double> parts)
    {
        // Clearing first matters because a later list may be shorter than the one before; leftover
        // parts would then appear as neighbours of the new ones.
        KFields.K_BTL_8.Clear();
        int slot = 0;
        for (double part : parts)
            KFields.K_BTL_8[++slot] = part;
        // Comes after the slots are filled and starts the per-file state afresh. Values for
        // ZofState or ZofWalk therefore have to be set after the call to Slots, or they are lost.
        BeginPlantMacroFile();
    }
    // Item numbers count from 1. The text is padded with blanks to the width of the field and cut
    // if it is longer.
    static void Item(int item, const char *number)
    {
        auto &field = Uebergabe1.Items[item - 1].LengthText;
        for (std::size_t i = 0; i < std::size(field); ++i)
            field[i] = i < std::strlen(number) ? char16_t(number[i]) : u' ';
    }
    // Overwrites a whole fixed-width field, with blanks after a short text: 3401 in a
    // six-character field becomes 3401 and two blanks, not a mix with the old content.
    template <std::size_t N>
    static void Set(TFixedChars<N> &field, const char *text)
    {
        for (std::size_t i = 0; i < N; ++i)
            field[i] = i < std::strlen(text) ? char16_t(text[i]) : u' ';
    }
    /// Selects the slot and reads its row as the walk does (the
    /// dynamic-part row for codes beginning 3).
    static void Select(int slot)
    {
        // Slot, code and catalogue record have to agree before the writer runs, since it takes all
        // three from globals. The key field is set first because the direct read finds its row by
        // it.
        CurrentSlot = slot;
        CurrentPartCode = ZofSlotCode(slot);
        // Codes beginning with 3 live in the dynamic-part table and fill T_DYN_Rec; the static
        // record then keeps whatever was read before.
        if (CurrentPartCode.startsWith(u'3')) {
            T_DYN_Rec.DYN_NRN = CurrentPartCode.toDouble();
            PGDYNA_ReadDirect();
        } else {
            T_STA_Rec.STA_NRN = CurrentPartCode.toDouble();
            PGSTAT_ReadDirect();
        }
    }
    /// The element lines of the slot (its row read first).
    static QStringList Element(int slot)
    {
        Select(slot);
        QStringList lines;
        WriteZofElement(lines);
        return lines;
    }
    /// Only the design-parameter block of the slot.
    static QStringList Parameters(int slot)
    {
        Select(slot);
        QStringList lines;
        WriteZofParameterLines(lines);
        return lines;
    }
    static QString Chars6(const TFixedChars<6> &field)
    {
        // The length is given explicitly, so trailing blanks are kept and no terminator is needed.
        return QString::fromUtf16(field.data(), 6);
    }
    // Returns the first match, or a marker that cannot be mistaken for a written line. The four
    // leading blanks in the search text keep CONN from matching an FCONN line.
    static QString Line(const QStringList &lines, const QString &start)
    {
        for (const QString &line : lines)
            if (line.startsWith(start))
                return line;
        return QStringLiteral("<none>");
    }

    TFormatSettings saved;
};

} // namespace

// Fixes the order and the indentation of all lines. Size code 13 in 61113000 gives thread 16,
// which shows up both as M16 in the LSRO line and as 16 in the DESP line.
TEST_F(ZofElement, APlainElementLineForLine)
{
    Slots({61114000, 29613000, 61113000});
    const QStringList expected{QStringLiteral(" "),
                               QStringLiteral("  NEW HELE"),
                               QStringLiteral("    SPRE SPCO /TRAVIK3.0/611130"),
                               QStringLiteral("    LSRO SPCO /TRAVIK3.0/M16"),
                               QStringLiteral("    DESP  16"),
                               QStringLiteral("    CONN"),
                               QStringLiteral("    ORI AND PL IS U")};
    EXPECT_EQ(Element(3), expected);
    EXPECT_EQ(CurrentPartCode, QStringLiteral("61113000"));
    // The slot above holds a 296 with an E of 100; that value here would mean the neighbour's row
    // had been left in the record.
    EXPECT_EQ(T_STA_Rec.STA_E, 50); // the element's own row again
}

// Each case looks at one line of one element, so a failure names the rule that broke. The same
// part can differ by slot: a 611 is SCLA in slot 1 and HELE in slot 2.
TEST_F(ZofElement, KindsReferencesAndConnections)
{
    const struct
    {
        const char *name;
        std::initializer_list<double> parts;
        int slot;
        const char *line; ///< the line the case looks at ("" : no lines at all)
        const char *expected;
    } cases[] = {
        {"group 111 writes nothing", {11113000}, 1, "", ""},
        {"group 112 writes nothing", {61113000, 11213000}, 2, "", ""},
        {"slot 1 with 71", {71013000}, 1, "  NEW", "  NEW HELE"},
        {"slot 1 with 25", {25013000}, 1, "  NEW", "  NEW HELE"},
        {"slot 1 with 611", {61113000}, 1, "  NEW", "  NEW SCLA"},
        {"slot 2 with 611", {61114000, 61113000}, 2, "  NEW", "  NEW HELE"},
        {"size 25 without a rod above", {61113000, 61125000}, 2, "  NEW HELE", ""},
        {"a 660 rod above gives its own reference", {66010400, 61113000}, 2, "    LSRO", "    LSRO SPCO /TRAVIK3.0/660104"},
        {"a 670 rod above", {67020300, 61125000}, 2, "    LSRO", "    LSRO SPCO /TRAVIK3.0/670203"},
        {"the row after a rod above is the element's", {66010400, 29613000}, 2, "    DESP", "    DESP  16 0 100"},
        {"dynamic parts have no rod", {61113000, 30013000}, 2, "    LSRO", "    LSRO SPCO /TRAVIK3.0/M00"},
        {"group 162 has no rod", {61113000, 16213000}, 2, "    LSRO", "    LSRO SPCO /TRAVIK3.0/M00"},
        {"a 77 takes the hanger's rod", {61113000, 77013000}, 2, "    LSRO", "    LSRO SPCO /TRAVIK3.0/M00"},
        {"long rods of 180", {61113000, 18014000}, 2, "    LSRO", "    LSRO SPCO /TRAVIK3.0/M12"},
        {"793 with its width", {61113000, 79310000}, 2, "    SPRE", "    SPRE SPCO /TRAVIK3.0/793100-400"},
        {"793 before any 797", {61113000, 79310000}, 2, "    CONN", "    CONN AND p5 is $!or"},
        {"730 of size 10 fixed", {61113000, 73010000}, 2, "    FCONN", "    FCONN"},
        {"794 turns about Y", {61113000, 79410100, 61113000}, 2, "    ROT", "    ROT ABO Y BY 180 THRO P2"},
        {"600 oriented", {61113000, 60013000}, 2, "    ORI", "    ORI AND Y IS $!OR"},
        {"613 not V", {61113000, 61313000}, 2, "    ORI", "    ORI AND X IS $!or"},
        {"351 turns always", {61113000, 35113000}, 2, "    ROT", "    ROT BY 90"},
        {"350 without K_DREHUNG_AS", {61113000, 35013000}, 2, "    ROT", "<none>"},
    };
    Item(2, "0980");
    for (const auto &c : cases) {
        Slots(c.parts);
        // A 77 looks at the slot just before the rod index. With 2 that is slot 1; with 1 it would
        // be slot 0, which is a range error.
        ZofWalk.RodIndex = 2;
        const QStringList lines = Element(c.slot);
        if (std::strlen(c.line) == 0) {
            EXPECT_TRUE(lines.isEmpty()) << c.name;
            continue;
        }
        // This search text marks a case whose expected line cannot be found by its start because
        // it is empty: size 25 has no thread, so an empty line stands where LSRO would be. It is
        // checked by position, as index 3 after the blank, NEW and SPRE lines.
        if (QLatin1String(c.line) == QLatin1String("  NEW HELE")) {
            // The line after the SPRE catalogue reference.
            ASSERT_GE(lines.size(), 4) << c.name;
            EXPECT_EQ(lines.at(3), QString::fromLatin1(c.expected)) << c.name;
            continue;
        }
        EXPECT_EQ(Line(lines, QString::fromLatin1(c.line)), QString::fromLatin1(c.expected)) << c.name;
    }
}

// The elements are asked for from the top down because each one's connection depends on whether an
// earlier profile has already closed the series.
TEST_F(ZofElement, ProfileConnectionsRotationsAndTheOffset)
{
    Slots({61113000, 79513000, 79310000, 79710000, 79310000, 35013000});
    Name("SXVRSLXS");
    EXPECT_EQ(Line(Element(2), QStringLiteral("    CONN")), QStringLiteral("    CONN AND p5 is $!or"));
    EXPECT_EQ(Line(Element(3), QStringLiteral("    CONN")), QStringLiteral("    CONN AND p5 is $!or"));
    // A 795 and a 793 leave the flag alone. The 797 that follows sets it and gets the bare CONN
    // itself, as does the 793 below it.
    EXPECT_EQ(ZofState.ZofProfileConnDone, 0);
    EXPECT_EQ(Line(Element(4), QStringLiteral("    CONN")), QStringLiteral("    CONN"));
    EXPECT_EQ(ZofState.ZofProfileConnDone, 1);
    EXPECT_EQ(Line(Element(5), QStringLiteral("    CONN")), QStringLiteral("    CONN"));

    // A 798 is still the first: it gets the line itself, those after it not.
    Slots({61113000, 79810000, 79310000});
    // The flag was 1 after the previous series, so this line also shows that starting a new file
    // resets it.
    EXPECT_EQ(Line(Element(2), QStringLiteral("    CONN")), QStringLiteral("    CONN AND p5 is $!or"));
    EXPECT_EQ(Line(Element(3), QStringLiteral("    CONN")), QStringLiteral("    CONN"));

    Slots({61113000, 35013000, 61313000});
    KFields.K_DREHUNG_AS = true;
    EXPECT_EQ(Line(Element(2), QStringLiteral("    ROT")), QStringLiteral("    ROT BY 90"));
    // Changes the third letter from H to V. With H a 613 is oriented by X, as in the table of the
    // previous test; with V it is oriented by Y.
    Name("SXVRSLXS");
    EXPECT_EQ(Line(Element(3), QStringLiteral("    ORI")), QStringLiteral("    ORI AND Y IS $!OR"));

    // A pending offset adds one BY line after the element's other lines and is then set to zero,
    // so the second call for the same slot ends with ORI again.
    ZofState.ZofPendingOffset = -35;
    const QStringList lines = Element(3);
    EXPECT_EQ(lines.last(), QStringLiteral("    BY u -35mm"));
    EXPECT_EQ(ZofState.ZofPendingOffset, 0);
    EXPECT_EQ(Element(3).last(), QStringLiteral("    ORI AND Y IS $!OR"));
}

// The SPRE number comes from one of several sources and may get a suffix. Nuclear selects the K
// number and suppresses -HD, and a 793 gets its width before -HD.
TEST_F(ZofElement, NuclearHotDipAndThePartsListReference)
{
    // The index is the slot number: this entry belongs to the 290 placed in slot 2. The nuclear
    // case does not use the text and expects the catalogue's L90131.
    PartList.KB_BTL_ZUS[2] = QStringLiteral("290131-V");
    PartList.Count = 1;
    const struct
    {
        const char *name;
        double part;
        bool nuclear, hotDip;
        const char *spre;
    } cases[] = {
        {"plain", 61113000, false, false, "    SPRE SPCO /TRAVIK3.0/611130"},
        {"hot-dip", 61113000, false, true, "    SPRE SPCO /TRAVIK3.0/611130-HD"},
        {"nuclear never -HD", 61113000, true, true, "    SPRE SPCO /TRAVIK3.0/K11130"},
        {"290 from the parts list", 29013118, false, true, "    SPRE SPCO /TRAVIK3.0/290131-V"},
        {"290 nuclear", 29013118, true, false, "    SPRE SPCO /TRAVIK3.0/L90131"},
        {"793 hot-dip after its width", 79310000, false, true, "    SPRE SPCO /TRAVIK3.0/793100-400-HD"},
    };
    for (const auto &c : cases) {
        Slots({61113000, c.part});
        KFields.K_KERNTECH = c.nuclear;
        KFields.K_HD_KZ = c.hotDip;
        Select(2);
        // The project galvanises the type and the part can be galvanised.
        T_STA_Rec.STA_HD_SET = true;
        T_STA_Rec.STA_HD_POSSIBLE = true;
        QStringList lines;
        WriteZofElement(lines);
        EXPECT_EQ(Line(lines, QStringLiteral("    SPRE")), QString::fromLatin1(c.spre)) << c.name;
    }
}

// A height of 200 is found in the table and gives the suffix IPE and the width 100. A height of
// 250 is not: the suffix stays empty after its hyphen and the width becomes 0, with no error
// raised.
TEST_F(ZofElement, ProfilesComeFromTheTextTableOrStayEmpty)
{
    KFields.K_KLM_NR = 1;
    KFields.K_TRAGARM_L = 600;
    Item(2, "1250 ");
    const struct
    {
        int height;
        double part;
        const char *spre;
        const char *desp;
    } cases[] = {
        {200, 78012000, "    SPRE SPCO /TRAVIK3.0/780120-IPE", "    DESP  12 0 100 1250  200"},
        {250, 78012000, "    SPRE SPCO /TRAVIK3.0/780120-", "    DESP  12 0 0 1250  250"},
        {300, 76012000, "    SPRE SPCO /TRAVIK3.0/760120", "    DESP  12 0 150 600 10.7"},
        {300, 76913000, "    SPRE SPCO /TRAVIK3.0/769130", "    DESP  0 0 210 0"},
    };
    for (const auto &c : cases) {
        KFields.K_KLM_HH = c.height;
        Slots({61113000, c.part});
        const QStringList lines = Element(2);
        EXPECT_EQ(Line(lines, QStringLiteral("    SPRE")), QString::fromLatin1(c.spre)) << c.height;
        EXPECT_EQ(Line(lines, QStringLiteral("    DESP")), QString::fromLatin1(c.desp)) << c.height;
    }
}

// The last character of the six-character number is replaced by the fifth digit of the code above.
// With 61113000 above, that digit is 3.
TEST_F(ZofElement, DynamicWorkTextTakesTheFifthDigitOfThePartAbove)
{
    Slots({61113000, 34013000});
    Select(2);
    // Set after Select so that the row read does not overwrite it. The four characters leave
    // positions five and six blank; the digit goes into the sixth, giving 3401, a blank and 3.
    Set(T_DYN_Rec.DYN_L_NR, "3401");
    Set(T_DYN_Rec.DYN_L_NR_K, "K40199");
    QStringList lines;
    WriteZofElement(lines);
    EXPECT_EQ(Line(lines, QStringLiteral("    SPRE")), QStringLiteral("    SPRE SPCO /TRAVIK3.0/3401 3"));
    KFields.K_KERNTECH = true;
    // Line returns the first match, so the SPRE of the first run must be gone before the second
    // number can be checked.
    lines.clear();
    WriteZofElement(lines);
    EXPECT_EQ(Line(lines, QStringLiteral("    SPRE")), QStringLiteral("    SPRE SPCO /TRAVIK3.0/K40193"));
    EXPECT_EQ(Line(lines, QStringLiteral("    DESP")), QStringLiteral("    DESP  00 00 0"));
}

// In slot 1 there is no part above to supply a digit, so 340150 stays as it is. Below 61113000 it
// becomes 340153, and below 61112000 it becomes 340152.
TEST_F(ZofElement, TheWidthElementAtTheTopOfTheChainKeepsItsCatalogueNumber)
{
    // The designer's dynamic support: the element chosen by width at the
    // building end (slot 1), the strut pair below it, the clamp last.
    KFields.K_BREITE = 150;
    Name("DXHYSSXH");
    const struct
    {
        const char *name;
        std::initializer_list<double> parts;
        int slot;
        bool nuclear;
        const char *spre;
    } cases[] = {
        {"at the top", {34015000, 30003201, 30003202, 36150220}, 1, false, "340150"},
        {"at the top, nuclear", {34015000, 30003201, 30003202, 36150220}, 1, true, "K40150"},
        {"below a plate", {61113000, 34015000, 30003201}, 2, false, "340153"},
        {"below a plate, nuclear", {61113000, 34015000, 30003201}, 2, true, "K40153"},
        {"below a part of size 12", {61112000, 34015000}, 2, false, "340152"},
    };
    for (const auto &c : cases) {
        KFields.K_KERNTECH = c.nuclear;
        Slots(c.parts);
        const QStringList lines = Element(c.slot);
        EXPECT_EQ(Line(lines, QStringLiteral("    SPRE")),
                  QStringLiteral("    SPRE SPCO /TRAVIK3.0/") + QString::fromLatin1(c.spre))
            << c.name;
        // Finding the digit involves the slot above, so this checks that the element's own code is
        // current again afterwards.
        EXPECT_EQ(CurrentPartCode, QStringLiteral("34015000")) << c.name;
    }

    // The whole element at the top: the building end's element kind.
    KFields.K_KERNTECH = false;
    Slots({34015000, 30003201, 30003202, 36150220});
    const QStringList expected{QStringLiteral(" "),
                               QStringLiteral("  NEW SCLA"),
                               QStringLiteral("    SPRE SPCO /TRAVIK3.0/340150"),
                               QStringLiteral("    LSRO SPCO /TRAVIK3.0/M00"),
                               QStringLiteral("    DESP  00 00 150"),
                               QStringLiteral("    CONN")};
    EXPECT_EQ(Element(1), expected);
}

// The exception carries the slot of the element being written, while its text may name the
// neighbour that was out of range: a 794 in slot 30 reports slot 30 and complains about slot 31.
TEST_F(ZofElement, RangeErrorsNameTheDrawingAndTheSlot)
{
    KFields.K_NR = 100;
    KFields.K_LFD_NR = 3;
    const struct
    {
        const char *name;
        std::initializer_list<double> parts;
        int slot;
        const char *text;
    } cases[] = {
        {"part above without a fifth digit", {1234, 34013000}, 2, "the part 1234 of slot 1 has no fifth character"},
        {"790 in slot 2", {61113000, 79010000}, 2, "slot 0 is outside 1..30"},
        {"290 below position 24", {}, 25, "the parts list has no position 25"},
        {"794 in slot 30", {}, 30, "slot 31 is outside 1..30"},
        {"steel in slot 1", {79513000}, 1, "slot 0 is outside 1..30"},
        {"77 while the rod index is 1", {61113000, 77013000}, 2, "slot 0 is outside 1..30"},
    };
    for (const auto &c : cases) {
        Slots(c.parts);
        // Slots fills from the top without gaps, so these cases pass an empty list and place their
        // one part directly.
        if (c.slot == 25)
            KFields.K_BTL_8[25] = 29013118;
        if (c.slot == 30)
            KFields.K_BTL_8[30] = 79410100;
        // Starts the file again now that the late parts are in place, so that no state depends on
        // the slots as they were before.
        BeginPlantMacroFile();
        // Puts the slot a 77 looks at to 0 for the last case. It has to follow the restart above.
        ZofWalk.RodIndex = 1;
        try {
            Element(c.slot);
            // Reached only if the writer returned normally; without it a missing range check would
            // let the case pass silently.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EZofRangeError &e) {
            EXPECT_EQ(e.Slot, c.slot) << c.name;
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(QStringLiteral("ZOF file of drawing %1 not written: Range check error at slot %2: ")
                                            .arg(FormatDrawingNumber(100, 3))
                                            .arg(c.slot)))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.text))) << text.toStdString();
        }
    }
}

// Each case expects the complete block, so an extra ARRIVE or LEAVE line fails as well. An empty
// list means that the size has no rule and writes nothing, as for a 291 of size 20.
TEST_F(ZofElement, DesignParameterRules)
{
    // The inputs are all different so that each can be recognised in the output: 450.5 is the
    // width, 5 comes from K_BLOCKIER and 800 from K_RESTLAENGE_1. In the 795 line, 20 is the next
    // thread after size 13 and 16 is the neighbour's own thread.
    KFields.K_BREITE = 450.5;
    KFields.K_BLOCKIER = 5;
    KFields.K_RESTLAENGE_1 = 800;
    KFields.K_RESTLAENGE_2 = 0;
    Item(2, "0980");
    const struct
    {
        const char *name;
        std::initializer_list<double> parts;
        int slot;
        QStringList expected;
    } cases[] = {
        {"290 without pending text", {61113000, 29013118}, 2, {"    DESP  16 0 0"}},
        {"291 size 13", {61113000, 29113000}, 2, {"    DESP  16 0 800"}},
        {"291 size 20 has no rule line", {61113000, 29120000}, 2, {}},
        {"296 from its own row", {61113000, 29613000}, 2, {"    DESP  16 0 95"}},
        {"272 pushed", {61113000, 27213000}, 2, {"    DESP  00 00 480 0 1"}},
        {"180 size 14", {61113000, 18014000}, 2, {"    DESP  12 12 5"}},
        {"180 size 09 has no rule line", {61113000, 18009000}, 2, {}},
        {"300 variant 2", {61113000, 30013002}, 2, {"    ARRIVE 2", "    LEAVE 1", "    DESP  00 00 0 0 0"}},
        {"300 variant 0, rest 0", {61113000, 30013000}, 2, {"    DESP  00 00 800 0 1"}},
        {"162 from the drawing item", {61113000, 16213000}, 2, {"    DESP  00 00 955"}},
        {"202 not swapped", {61113000, 20213000}, 2, {"    DESP  00 00 0 0 1"}},
        {"209", {61113000, 20913000}, 2, {"    ARRIVE 2", "    LEAVE 1", "    DESP  00 00 800"}},
        {"320", {61113000, 32013000}, 2, {"    DESP  00 00 800 0 1"}},
        {"110 with the preset position", {61113000, 11013000}, 2, {"    DESP  16 0 5"}},
        {"35", {61113000, 35013000}, 2, {"    DESP  00"}},
        {"605 thread twice", {61113000, 60513000}, 2, {"    DESP  16 16"}},
        {"794 profile, then arrive and leave", {61113000, 79410100, 61114000}, 2,
         {"    DESP  16 20 450.5", "    ARRIVE 2", "    LEAVE 1"}},
        {"795 next thread, neighbour, preset", {61113000, 79513000}, 2, {"    DESP  20 16 450.5 5"}},
        {"799 without a neighbour", {0, 79913000}, 2, {"    DESP  20  5"}},
        {"790 without a rod-end DESP", {61113000, 61113000, 79013000}, 3, {"    DESP  16 16 450.5 5"}},
        {"798 without a rod-end DESP", {61113000, 61113000, 79813000}, 3, {"    DESP  16 16 450.5 5"}},
        {"790 of a size without a thread", {61113000, 61113000, 79003000}, 3, {"16 450.5 5"}},
        {"34 width", {61113000, 34013000}, 2, {"    DESP  00 00 450.5"}},
    };
    for (const auto &c : cases) {
        // Restarts the state for each case, so no pending text or flag from the case before can
        // alter the line.
        Slots(c.parts);
        EXPECT_EQ(Parameters(c.slot), c.expected) << c.name;
    }

    // Letters 4 and 2 of the configuration, and 6 for the profiles.
    Name("SSHYSLXS");
    Slots({61113000, 34013000, 79013000});
    EXPECT_EQ(Parameters(2), (QStringList{"    DESP  00 00 450.5", "    ARRIVE 4"}));
    Name("SXHRSSXS");
    EXPECT_EQ(Parameters(3), (QStringList{"    DESP  16 16 450.5 5", "    ARRIVE 4"}));
    // Back to the default letters, otherwise the profile lines below would get an ARRIVE 4 too.
    Name("SXHRSLXS");

    // The pending additional-material text follows the 290's line.
    Slots({61113000, 29013118});
    // The text brings its own leading blank and is joined directly to the keyword.
    ZofState.ZofPendingText = QStringLiteral(" /TRAVIK3.0/910101");
    EXPECT_EQ(Parameters(2), (QStringList{"    DESP  16 0 0", "    :USTADDMAT /TRAVIK3.0/910101"}));

    // A rod-end DESP of the second table starts the next steel element once.
    Slots({61113000, 79513000, 79513000});
    // The stored text replaces the group's own start, here DESP 20, and the rest of the line, 16
    // 450.5 5, follows unchanged. Its trailing blank is the separator.
    ZofState.ZofRodDesp = QStringLiteral("    DESP  $!b ");
    ZofState.ZofRodDespTable2 = true;
    EXPECT_EQ(Parameters(2), (QStringList{"    DESP  $!b 16 450.5 5"}));
    // The flag is cleared by the first profile that uses it, so the 795 in slot 3 falls back to
    // its own start of 20.
    EXPECT_FALSE(ZofState.ZofRodDespTable2);
    EXPECT_EQ(Parameters(3), (QStringList{"    DESP  20 16 450.5 5"}));

    // A rod-end text chosen by the clamp starts the profile's line; a second
    // table text that is empty leaves the group's own start and is used up.
    Slots({61113000, 61113000, 79013000, 79513000});
    // No second-table flag is set here: the 790 takes the stored text without it.
    ZofState.ZofRodDesp = QStringLiteral("    DESP  12 ");
    EXPECT_EQ(Parameters(3), (QStringList{"    DESP  12 16 450.5 5"}));
    ZofState.ZofRodDesp.clear();
    ZofState.ZofRodDespTable2 = true;
    EXPECT_EQ(Parameters(4), (QStringList{"    DESP  20 16 450.5 5"}));
    EXPECT_FALSE(ZofState.ZofRodDespTable2);

    // 202 after a swapped pair, 272 by pull or push.
    Slots({61113000, 20213000, 27213000});
    // After a swap the 202 takes its length from ZofPairE, here 77, adds LEAVE 4 and ends in 0
    // instead of 1.
    ZofState.ZofPairSwapped = true;
    ZofState.ZofPairE = 77;
    EXPECT_EQ(Parameters(2), (QStringList{"    LEAVE 4", "    DESP  00 00 77 0 0"}));
    // This flag turns the 272 from its pushed form, which ends in 1, to the pulled one with LEAVE
    // 4 and a final 0.
    KFields.K_ZUG_DRUCK_KZ = true;
    EXPECT_EQ(Parameters(3), (QStringList{"    LEAVE 4", "    DESP  00 00 0 0 0"}));
    KFields.K_RESTLAENGE_2 = 300;
    Slots({61113000, 30013001});
    EXPECT_EQ(Parameters(2), (QStringList{"    LEAVE 4", "    DESP  00 00 800 0 0"}));
}

// A 77 extends the kept clamp line, stores it back and sets a flag that changes what the next
// elements write. The calls below depend on one another and cannot be reordered.
TEST_F(ZofElement, TheClampLineIsWrittenByA77AndClearedByLaterElements)
{
    // Slot 1 the rod end above the clamp base: its number gives the extension.
    Slots({61113000, 77013000, 61114000, 11013000, 61113000, 77021000, 60113000});
    // Makes slot 1, a 61113000, the source of the extension 0 0 0 1. It must come after Slots,
    // which starts the state anew.
    ZofWalk.RodIndex = 2;
    ZofState.ZofClampDespLine = QStringLiteral("    DESP  12 ");
    EXPECT_EQ(Parameters(2), (QStringList{"    DESP  12 0 0 0 1"}));
    EXPECT_TRUE(ZofState.ZofClampDespWritten);
    // The 77 works with the part of another slot, so its own code and row have to be current again
    // when it returns.
    EXPECT_EQ(CurrentPartCode, QStringLiteral("77013000"));
    EXPECT_EQ(Chars6(T_STA_Rec.STA_L_NR), QStringLiteral("770130"));
    // A 611 consumes the flag: the thread twice instead of its own line.
    EXPECT_EQ(Parameters(3), (QStringList{"    DESP  20 20"}));
    // Used up by the 611 above, which is why the same slot gives the single thread 20 on the next
    // call.
    EXPECT_FALSE(ZofState.ZofClampDespWritten);
    EXPECT_EQ(Parameters(3), (QStringList{"    DESP  20"}));

    // A second 77 extends the kept line again (slot 5 gives size 13: one
    // character); a 110 clears the flag and writes its own line.
    ZofWalk.RodIndex = 6;
    // The new extension is joined to the kept line without a blank: the line ending in 0 0 0 1
    // followed by 0 0 0 1 reads 0 0 0 10 0 0 1.
    EXPECT_EQ(Parameters(6), (QStringList{"    DESP  12 0 0 0 10 0 0 1"}));
    EXPECT_EQ(ZofState.ZofClampDespLine, QStringLiteral("    DESP  12 0 0 0 10 0 0 1"));
    EXPECT_EQ(Parameters(4), (QStringList{"    DESP  16 0 0"}));
    EXPECT_FALSE(ZofState.ZofClampDespWritten);

    // While the flag stands, elements with a general line get none.
    EXPECT_EQ(Parameters(6).size(), 1);
    // The call just before set the flag again after the 110 had cleared it. This 611 consumes it,
    // so the 601 in slot 7 gets its general line.
    EXPECT_EQ(Parameters(5), (QStringList{"    DESP  16 16"}));
    EXPECT_EQ(Parameters(7), (QStringList{"    DESP  16"}));

    // A size above 19 takes two characters of the part number.
    Slots({77021000, 77013000});
    ZofWalk.RodIndex = 2;
    // The new file has left the clamp line empty, so the extension stands alone. Its last part,
    // 02, equals digits three and four of the 77021000 in slot 1.
    EXPECT_EQ(Parameters(2), (QStringList{"0 0 0 02"}));
}

// The second argument is the last index of the target, not its size: 5 for six characters. The
// result is the number of characters copied, or -1 if the text was cut.
TEST_F(ZofElement, CopyCharsPaddedFillsAndCuts)
{
    // Exactly as long as the range being filled; no terminator is written, hence the explicit
    // length of 6 when it is read back.
    char16_t target[6];
    EXPECT_EQ(CopyCharsPadded(target, 5, u"ab"), 2);
    EXPECT_EQ(QString::fromUtf16(target, 6), QStringLiteral("ab    "));
    EXPECT_EQ(CopyCharsPadded(target, 5, u"abcdefgh"), -1);
    EXPECT_EQ(QString::fromUtf16(target, 6), QStringLiteral("abcdef"));
    // An exact fit is not a cut: it returns the full count of 6.
    EXPECT_EQ(CopyCharsPadded(target, 5, u"abcdef"), 6);
}

// Codes without an entry give an empty string, not an error, and the writer relies on this for its
// empty lines. The tables differ for the same code: 13 is thread 16 in the plain one and 20 in the
// next-larger one.
TEST_F(ZofElement, ThreadTables)
{
    EXPECT_EQ(SizeCodeThread(u"13"), QStringLiteral("16"));
    EXPECT_EQ(SizeCodeThread(u"25"), QString());
    EXPECT_EQ(SizeCodeThreadLong(u"26"), QStringLiteral("48"));
    EXPECT_EQ(SizeCodeThreadLong(u"09"), QString());
    EXPECT_EQ(SizeCodeThreadNext(u"24"), QStringLiteral("80"));
    EXPECT_EQ(SizeCodeThreadNext(u"13"), QStringLiteral("20"));
}
