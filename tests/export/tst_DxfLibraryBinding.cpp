// The binding of the DXF picture library: the call with the current
// records, its result messages, entity text and measuring, and the loading
// of text resources.

#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/BRIDGE.h"
#include "export/DXF_DLL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Plays the picture library for the binding: a test presets the result, the texts and the
// rectangle to hand out, fakeEntry delivers them and records what it was given, and the test
// checks both sides after DXFDll_Run. The state is one global instance because the entry is a
// plain function pointer that can carry none itself. SetUp renews it, so presets do not reach the
// next test.
struct FakeLibrary
{
    std::int32_t result = 0;
    std::u16string entities;
    std::u16string message;
    bool fillBuffer = false;
    bool nullText = false;
    TDrwRect measured{1.0F, 2.0F, 3.0F, 4.0F};
    int calls = 0;
    bool sawBounds = false;
    TDrwRect boundsOnEntry{};
    int messageBytes = 0;
    std::u16string cfgFirstLayer;
};

FakeLibrary fake;

std::int32_t fakeEntry(const TUebergabe4 *, TUebergabe3, TUebergabe2, const TUebergabe1 *, TDxfCfgRec cfg,
                       const char16_t **entityText, char16_t *message, std::int32_t messageBytes, TDrwRect *bounds)
{
    ++fake.calls;
    fake.messageBytes = messageBytes;
    // The length is given as 5 units because the test that checks this copies just the letters of
    // CONTI into the field, without a terminator.
    fake.cfgFirstLayer.assign(cfg.LY_DWG_CONT, 5);
    fake.sawBounds = bounds != nullptr;
    if (bounds) {
        // Saved before the overwrite, so a test can see which rectangle the caller passed in.
        fake.boundsOnEntry = *bounds;
        *bounds = fake.measured;
    }
    *entityText = fake.nullText ? nullptr : fake.entities.c_str();
    if (fake.fillBuffer) {
        // The size counts bytes and a unit takes two, so 32768 bytes give 16384 units. The loop
        // writes up to the last one and leaves no terminating NUL.
        for (int i = 0; i < messageBytes / 2; ++i)
            message[i] = u'A' + static_cast<char16_t>(i % 26);
        // Replaces the 'A' at the start, so the text begins with BCD once it is trimmed.
        message[0] = u' ';
    } else {
        // The extra unit copies the terminating NUL.
        std::memcpy(message, fake.message.c_str(), (fake.message.size() + 1) * sizeof(char16_t));
    }
    return fake.result;
}

// Points the global DxfLibraryCall at fakeEntry for one test and puts the previous entry back
// afterwards, while a scripted presenter collects the messages instead of showing dialogs.
class DxfLibraryBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake = FakeLibrary{};
        previous = DxfLibraryCall;
        DxfLibraryCall = &fakeEntry;
    }
    void TearDown() override { DxfLibraryCall = previous; }

    QStringList messages() const
    {
        QStringList texts;
        for (const TMessageRequest &r : presenter.Requests())
            texts << r.text;
        return texts;
    }

    DxfLibraryEntry_t previous = nullptr;
    TScriptedMessagePresenter presenter;
    // Declared after the presenter because it holds its address: members are destroyed in reverse
    // order, so the scope ends first.
    TScopedMessagePresenter scope{&presenter};
};

} // namespace

TEST_F(DxfLibraryBinding, ResultsAreReportedByTheirRange)
{
    // The cases sit on the range borders: zero and below are silent, 1 to 99999 is a file error,
    // 600001 to 699999 a dimension error, and 100000 to 600000 as well as 700000 quote the
    // library's own message.
    const struct
    {
        std::int32_t result;
        const char *message;
    } cases[] = {
        {0, nullptr},
        {-5, nullptr},
        {1, "Error # 1 detected!\r\nUnable to open file."},
        {99999, "Error # 99999 detected!\r\nUnable to open file."},
        {100000, "Error # 100000 (graphic not found: 620120) detected! Drawing impossible"},
        {600000, "Error # 600000 (graphic not found: 620120) detected! Drawing impossible"},
        {600001, "Error # 600001 detected!\r\nCheck input dimensions."},
        {699999, "Error # 699999 detected!\r\nCheck input dimensions."},
        {700000, "Error # 700000 (graphic not found: 620120) detected! Drawing impossible"},
    };
    for (const auto &c : cases) {
        presenter.Clear();
        fake.result = c.result;
        // Blanks in front and a line break behind show that the message is trimmed before it is
        // quoted.
        fake.message = u"  graphic not found: 620120\r\n";
        fake.entities = u"  0\r\nLINE";
        TdxfStringList list;
        list.append(QStringLiteral("before"));
        list.DXFDll_Run(nullptr);
        EXPECT_EQ(list, (QStringList{"before", "  0", "LINE"})) << "entity text is appended whatever the result";
        if (c.message)
            EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)}) << c.result;
        else
            EXPECT_TRUE(messages().isEmpty()) << c.result;
    }
    EXPECT_EQ(fake.messageBytes, 32768);
}

TEST_F(DxfLibraryBinding, AFullBufferWithoutNulIsShownWhole)
{
    fake.result = 300000;
    fake.fillBuffer = true;
    TdxfStringList list;
    list.DXFDll_Run(nullptr);
    ASSERT_EQ(messages().size(), 1);
    const QString text = messages().first();
    const QString prefix = QStringLiteral("Error # 300000 (");
    ASSERT_TRUE(text.startsWith(prefix));
    // What remains without the fixed words around it is the quoted message: 16384 units less the
    // leading blank are 16383.
    const qsizetype inner = text.size() - prefix.size() - QStringLiteral(") detected! Drawing impossible").size();
    EXPECT_EQ(inner, 16383) << "16384 units, the leading blank trimmed";
    EXPECT_TRUE(text.mid(prefix.size()).startsWith(QStringLiteral("BCD")));
}

TEST_F(DxfLibraryBinding, MeasuringNeverAppendsAndStartsFromZero)
{
    fake.entities = u"  0\r\nLINE";
    TdxfStringList list;
    // The nines make it visible that DXFDll_Run clears the rectangle before the call.
    TDrwRect bounds{9.0F, 9.0F, 9.0F, 9.0F};
    list.DXFDll_Run(&bounds);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(fake.sawBounds);
    EXPECT_EQ(fake.boundsOnEntry.Top, 0.0F);
    EXPECT_EQ(fake.boundsOnEntry.Right, 0.0F);
    EXPECT_EQ(bounds.Right, 4.0F);

    fake.result = 100001;
    fake.message = u"x";
    // The fake now writes zeros, so the 4 of the first run must not survive the failure.
    fake.measured = TDrwRect{};
    list.DXFDll_Run(&bounds);
    EXPECT_EQ(bounds.Right, 0.0F) << "a failed measurement leaves what the library left";
    EXPECT_EQ(messages().size(), 1);

    fake.nullText = true;
    fake.result = 0;
    list.DXFDll_Run(nullptr);
    EXPECT_TRUE(list.isEmpty()) << "no text adds nothing";
}

TEST_F(DxfLibraryBinding, TheLibraryGetsTheCurrentSettingsRecord)
{
    // Ten bytes are the five UTF-16 units of CONTI.
    std::memcpy(DxfCfg.LY_DWG_CONT, u"CONTI", 10);
    TdxfStringList list;
    list.DXFDll_Run(nullptr);
    EXPECT_EQ(fake.cfgFirstLayer, u"CONTI");
    // The fixture does not reset this global record, so the test does it itself.
    DxfCfg = TDxfCfgRec{};
}

TEST(TextResources, LoadingReplacesTheLinesAndAMissingNameIsNamed)
{
    QStringList lines = {"old"};
    LoadStringsFromResource(lines, QStringLiteral("TEST_ANSI"));
    // The empty line in the middle is kept, and "old" is gone.
    EXPECT_EQ(lines, (QStringList{QStringLiteral(u"N° 1"), QString(), QStringLiteral("last")}));
    LoadStringsFromResource(lines, QStringLiteral("TEST_UTF8"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral(u"€ ä")}));

    try {
        LoadStringsFromResource(lines, QStringLiteral("NO_SUCH_TEXT"));
        FAIL() << "no error";
    } catch (const EResNotFound &error) {
        EXPECT_NE(std::string(error.what()).find("NO_SUCH_TEXT"), std::string::npos);
    }

    TdxfStringList list;
    list.append(QStringLiteral("first"));
    list.AddFromResource(QStringLiteral("TEST_ANSI"));
    // Here the resource is appended: one line before plus its three.
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.first(), QStringLiteral("first"));
}

TEST(TextResources, AddTextLinesSplitsAtEveryLineBreak)
{
    QStringList lines;
    AddTextLines(lines, QString());
    EXPECT_TRUE(lines.isEmpty());
    // CR LF counts as one break, otherwise an empty line would stand between a and b.
    AddTextLines(lines, QStringLiteral("a\r\nb\rc\nd"));
    EXPECT_EQ(lines, (QStringList{"a", "b", "c", "d"}));
}
