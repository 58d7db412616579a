// Product type names in the print language, their two failures, the demo
// catalogue's codes; the message boxes' captions from the language modules.
#include "LanguageModuleFixture.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

#include <functional>
#include <string>

namespace {

// Checks the names that product type codes get in the print language, and the captions of message
// boxes. Codes go in as text through BtlKbezIdToName or as numbers through ProductTypeName, and
// ErrorOf turns a refusal into its message so that the wording can be compared. The tests work on
// program-wide language settings, in which the print language is set apart from the language of
// the user interface. CatalogueCodes reads the codes the demo catalogue really uses, and these are
// held against the shipped German module.
std::string ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::invalid_argument &e) {
        // Only std::invalid_argument becomes text; an exception of another type leaves ErrorOf and
        // fails the calling test.
        return e.what();
    }
    return "(no error)";
}

class TypeNamesTest : public LanguageModuleFixture
{};

/// The type codes of one catalogue table's CSV file (column `column`).
QSet<int> CatalogueCodes(const QString &file, const QString &column)
{
    QSet<int> codes;
    QFile csv(QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/assets/catalogue/") + file);
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    QTextStream in(&csv);
    // The first row holds the column titles. indexOf gives -1 for a missing one, and since
    // EXPECT_GE does not end the function, the loop has to test the index again.
    const int index = in.readLine().split(u',').indexOf(column);
    EXPECT_GE(index, 0) << column.toStdString();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u',');
        // Rows too short for the column and empty cells add no code; a cell that is not a number
        // would add 0, which toInt returns on failure.
        if (index >= 0 && index < fields.size() && !fields.at(index).isEmpty())
            codes << fields.at(index).toInt();
    }
    return codes;
}

TEST_F(TypeNamesTest, CodeTextIsTrimmedAndMustBeANumber)
{
    EXPECT_EQ(BtlKbezIdToName(QStringLiteral(" 42 ")), ProductTypeName(42));
    EXPECT_EQ(ProductTypeName(42), QStringLiteral("Pipe clamp, 3-bolt"));
    EXPECT_EQ(ErrorOf([] { BtlKbezIdToName(QStringLiteral("4x")); }),
              "BtlKbezIdToName: Parameter kBezStr string \"4x\" isn't a number!");
    EXPECT_EQ(ErrorOf([] { BtlKbezIdToName(QString()); }),
              "BtlKbezIdToName: Parameter kBezStr string \"\" isn't a number!");
    EXPECT_EQ(ErrorOf([] { ProductTypeName(4711); }),
              "BtlKbezToBtlName: Parameter kBezNum (4711) not translated to a string (case missing ?!)!");
    // "-1" is a number, so the text check lets it through and the lookup refuses it, with the
    // lookup's own message.
    EXPECT_EQ(ErrorOf([] { BtlKbezIdToName(QStringLiteral("-1")); }),
              "BtlKbezToBtlName: Parameter kBezNum (-1) not translated to a string (case missing ?!)!");
}

TEST_F(TypeNamesTest, PrintLanguageWithFallbackAndUserInterfaceUntouched)
{
    // A type's name has the identifier 50000 plus its code, so 50042 belongs to code 42. Code 41
    // is left out to force the fallback to the program's own text.
    writeModule(QStringLiteral("DE"), {{50042, QStringLiteral("Dreischraubige Schelle")}, {62101, QStringLiteral("Projekt")}});
    writeModule(QStringLiteral("FR"), {{62101, QStringLiteral("Projet")}});
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("FR")));
    SetLanguageModule(QStringLiteral("DE"));

    EXPECT_EQ(ProductTypeName(42), QStringLiteral("Dreischraubige Schelle"));
    EXPECT_EQ(ProductTypeName(41), QStringLiteral("Pipe clamp, 2-bolt")) << "the module lacks it";
    EXPECT_FALSE(LanguageResStringsActive());
    EXPECT_EQ(LoadResString({62101, "Project"}), QStringLiteral("Projet"));
    // A lookup that throws must also leave the print language strings switched off, or later
    // interface texts could come out in the print language.
    EXPECT_THROW(ProductTypeName(4711), std::invalid_argument);
    EXPECT_FALSE(LanguageResStringsActive());
}

TEST_F(TypeNamesTest, EveryDemoCatalogueCodeHasANameInBothShippedLanguages)
{
    QSet<int> codes = CatalogueCodes(QStringLiteral("PGSTAT.csv"), QStringLiteral("STA_KBEZ"));
    codes += CatalogueCodes(QStringLiteral("PGRSRSL.csv"), QStringLiteral("RSL_KBEZ"));
    codes += CatalogueCodes(QStringLiteral("PGDYNA.csv"), QStringLiteral("DYN_KBEZ"));
    codes += CatalogueCodes(QStringLiteral("PGCLDSTA.csv"), QStringLiteral("CLD_KBEZ"));
    EXPECT_GE(codes.size(), 20);

    SetLanguageModuleProgramFile(zapra::test::binDir() + QStringLiteral("/ZapraV10"));
    SetLanguageModule(QStringLiteral("DE"));
    ASSERT_NE(PrintLanguageModule, nullptr);
    for (int code : codes) {
        EXPECT_NO_THROW(ProductTypeName(code)) << code;
        QString german;
        // The module is asked directly, since ProductTypeName would fall back to the program's own
        // text and hide a missing translation.
        EXPECT_TRUE(PrintLanguageModule->FindString(50000 + code, german)) << code;
    }
    // Every name the program has is translated, and no two share a text.
    QSet<QString> names;
    for (const TProductTypeNameEntry &entry : ProductTypeNames()) {
        QString german;
        EXPECT_TRUE(PrintLanguageModule->FindString(entry.Name.Identifier, german)) << entry.Code;
        EXPECT_EQ(entry.Name.Identifier, 50000 + entry.Code);
        names << entry.Name.OwnText();
    }
    EXPECT_EQ(names.size(), int(ProductTypeNames().size()));
    EXPECT_EQ(ProductTypeName(49), QStringLiteral("Rohrlager"));
}

TEST_F(TypeNamesTest, MessageBoxCaptionsComeFromTheModule)
{
    EXPECT_EQ(ButtonCaption(mbYes), QStringLiteral("&Ja"));
    EXPECT_EQ(TypeCaption(mtWarning), QStringLiteral("Warnung"));
    SetLanguageModuleProgramFile(zapra::test::binDir() + QStringLiteral("/ZapraV10"));
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("EN")));
    EXPECT_EQ(ButtonCaption(mbYes), QStringLiteral("&Yes"));
    EXPECT_EQ(ButtonCaption(mbNoToAll), QStringLiteral("N&o to All"));
    EXPECT_EQ(ButtonCaption(mbClose), QStringLiteral("&Close"));
    EXPECT_EQ(TypeCaption(mtError), QStringLiteral("Error"));
    EXPECT_EQ(TypeCaption(mtConfirmation), QStringLiteral("Confirm"));
    EXPECT_EQ(ButtonName(mbYes), QStringLiteral("Yes")) << "names stay";
}

} // namespace
