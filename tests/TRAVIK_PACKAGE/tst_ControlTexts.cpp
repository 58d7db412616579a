// The controls' own texts follow the user-interface language: unit labels
// of an open form change with the language, messages come in it.
#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TravikTestHost.h"
#include "common/gui/TravikFormTemplate.h"
#include "common/gui/reinit.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs the controls against a small German language module that is written to a temporary folder
// for each test. SetUp writes the file but does not load it; the tests load it themselves, and
// TearDown unloads it. One test switches the language under an open form, the other provokes an
// exception and a message box and compares their texts.
class ControlTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetLanguageModuleProgramFile(m_dir.filePath(QStringLiteral("ZapraV10")));
        // The module's version lines are filled from the running program's own version texts, so
        // the two agree whatever the version is.
        QString fileVersion;
        QString productVersion;
        GetProgramVersionTexts(fileVersion, productVersion);
        QFile file(m_dir.filePath(QStringLiteral("ZapraV10.DE")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ZAPRA language module\nFileVersion=" + fileVersion.toUtf8() + "\nProductVersion="
                   + productVersion.toUtf8()
                   + "\n[Strings]\n62000=( %s )\n62001=Minimum zu gross !\n62007=Kein mm-Wert!\n");
    }
    void TearDown() override
    {
        // The language module and the program file name are shared by the whole process, so both
        // are reset before the next test.
        UnloadLanguageResourceModule();
        SetLanguageModuleProgramFile(QString());
    }

    QTemporaryDir m_dir;
};

TEST_F(ControlTexts, UnitLabelsOfAnOpenFormFollowTheLanguage)
{
    TTravikForm form;
    auto *length = new TmmUncEdit(&form);
    auto *lengthUnit = new QLabel(&form);
    auto *load = new TLoadEdit(&form);
    auto *loadUnit = new QLabel(&form);
    auto *temperature = new TTemperatureEdit(&form);
    auto *temperatureUnit = new QLabel(&form);
    length->SetUnitLabel(lengthUnit);
    // Switches the length field to feet and inches, hence "Ft/In" in its label below.
    length->SetIsUNC(true);
    load->SetUnitLabel(loadUnit);
    temperature->SetUnitLabel(temperatureUnit);
    form.show();

    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    // The labels are compared only after this call, which follows both the loading and the
    // unloading. String 62000 is the pattern around the unit: "( %s )" gives "( KN )".
    ReloadAllForms();
    EXPECT_EQ(lengthUnit->text(), QStringLiteral("( Ft/In )"));
    EXPECT_EQ(loadUnit->text(), QStringLiteral("( KN )"));
    EXPECT_EQ(temperatureUnit->text(), QStringLiteral("( °C )"));

    UnloadLanguageResourceModule();
    ReloadAllForms();
    EXPECT_EQ(lengthUnit->text(), QStringLiteral("[ Ft/In ]"));
}

TEST_F(ControlTexts, MessagesComeInTheInterfaceLanguage)
{
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    TFloatEdit edit;
    try {
        // A new edit has the maximum 100, so a minimum of 500 would cross it and raises string
        // 62001.
        edit.SetMin(500);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Minimum zu gross !");
    }

    RecordedBoxes boxes;
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    host.enter();
    // Sets the text through the base class instead of typing it; leaving the field then brings up
    // string 62007.
    host.control()->QLineEdit::setText(QStringLiteral("x"));
    host.leave();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Kein mm-Wert!")});
}

} // namespace
