#include "layers/LayerTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;
using namespace zapra::test::layers;

namespace {

const fs::path SourceDir = ZAPRA_LAYERS_SOURCE_DIR;

TLayerTable realTable()
{
    return TLayerTable::Read(SourceDir / "src" / "layers.txt");
}

} // namespace

TEST(Layers, TheSourceTreeKeepsToTheLayerTable)
{
    const auto violations = CheckTree(realTable(), SourceDir / "src");
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

TEST(Layers, EveryEntryOfTheTableNamesSomethingThatExists)
{
    const auto dangling = realTable().DanglingEntries(SourceDir / "src");
    EXPECT_TRUE(dangling.empty()) << ::testing::PrintToString(dangling);
}

// The table of docs/DEVELOPING.md names the same library folders as the
// table the check reads, so the text a developer reads stays true.
TEST(Layers, TheDeveloperNotesListTheSameFolders)
{
    std::ifstream notes(SourceDir / "docs" / "DEVELOPING.md");
    ASSERT_TRUE(notes);
    std::string text;
    bool inTable = false;
    std::set<std::string> documented;
    while (std::getline(notes, text)) {
        if (text.rfind("| library | folder | may include", 0) == 0)
            inTable = true;
        else if (inTable && text.rfind("|", 0) != 0)
            break;
        if (!inTable)
            continue;
        // The second cell: "src/<folder>".
        std::istringstream cells(text);
        std::string cell;
        std::getline(cells, cell, '|');
        std::getline(cells, cell, '|');
        std::getline(cells, cell, '|');
        std::istringstream words(cell);
        std::string folder;
        if (words >> folder && folder.rfind("src/", 0) == 0)
            documented.insert(folder.substr(4));
    }
    std::set<std::string> checked;
    const TLayerTable table = realTable();
    for (const TLayerRow &row : table.Rows())
        checked.insert(row.folder);
    EXPECT_EQ(documented, checked);
}

// The fixture tree holds allowed and forbidden includes side by side; the
// check reports exactly the forbidden ones.
TEST(Layers, ReportsEveryIncludeTheTableForbids)
{
    const auto violations = CheckTree(realTable(), SourceDir / "tests" / "fixtures" / "layers" / "src");
    std::set<std::tuple<std::string, int, std::string>> found;
    for (const TLayerViolation &v : violations)
        found.insert({v.file, v.line, v.include});
    const std::set<std::tuple<std::string, int, std::string>> expected{
        {"common/Leaks.h", 5, "data/store/KFields.h"},            // a lower layer includes a higher one
        {"data/store/Records.h", 5, "draw/Draw.h"},               // of the drawing library only its records
        {"data/store/Records.h", 6, "common/gui/MessageForm.h"},  // a gui sub-library is not its parent
        {"data/store/Records.h", 7, "data/pictures/TBolbFieldHelperU.h"}, // nor is a library below one's folder
        {"calc/Uses.cpp", 4, "calc/gui/KH_INP_MSG.h"},
        {"calc/Uses.cpp", 5, "shell/MIVM.h"},                     // written with spaces around the #
        {"calc/Uses.cpp", 7, "../outside.h"},
        {"export/Dxf.cpp", 2, "draw/SupportLayout.h"},
        {"newlib/Thing.h", 0, ""},                                // a folder without a row
    };
    EXPECT_EQ(found, expected) << Describe(violations);
}

TEST(Layers, ReportsTheFolderAndTheIncludeItMayNotHave)
{
    const auto violations = CheckTree(realTable(), SourceDir / "tests" / "fixtures" / "layers" / "src");
    const std::string text = Describe(violations);
    EXPECT_NE(text.find("src/common/Leaks.h:5: #include \"data/store/KFields.h\": common may not include data\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("src/newlib/Thing.h: src/newlib has no row in the layer table\n"), std::string::npos) << text;
}

TEST(Layers, RefusesAMalformedTable)
{
    for (const char *table : {"common -\ncommon -\n", "data\n", "data - common\n"}) {
        std::istringstream in(table);
        EXPECT_THROW(TLayerTable::Parse(in), std::runtime_error) << table;
    }
}
