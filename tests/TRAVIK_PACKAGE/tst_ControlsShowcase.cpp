// The window of the controls' screenshot: every control shows its value in
// its unit.
#include "ControlsShowcase.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TRAVIKGroupBox.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "TRAVIK_PACKAGE/xrSpeedButton.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Opens the showcase form and looks up its controls by object name, comparing what they show with
// fixed expectations. The number fields are checked by text or value and by unit label, the
// picture controls by whether a picture is there. Renaming a control in the form breaks the lookup
// here, because the results of findChild are used without a null check.
TEST(ControlsShowcase, EveryControlShowsItsValueInItsUnit)
{
    // Must outlive the form, which is given this folder for its sample pictures.
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    TFControlsShowcase form(pictures.path());
    form.show();

    EXPECT_EQ(form.findChild<TFloatEdit *>(QStringLiteral("edFloat"))->text(), QStringLiteral("42.50"));
    EXPECT_EQ(form.findChild<TIntegerEdit *>(QStringLiteral("edInteger"))->text(), QStringLiteral("7"));
    // 1676 is 5'-6" in whole millimetres: 66 inches × 25.4 = 1676.4.
    EXPECT_EQ(form.findChild<TUncHoehe *>(QStringLiteral("edHeight"))->Value(), 1676);
    auto *mm = form.findChild<TmmUncEdit *>(QStringLiteral("edLengthMM"));
    EXPECT_EQ(mm->text(), QStringLiteral("1000"));
    EXPECT_EQ(mm->UnitLabel()->text(), QStringLiteral("[ mm ]"));
    auto *unc = form.findChild<TmmUncEdit *>(QStringLiteral("edLengthUNC"));
    EXPECT_EQ(unc->text(), QStringLiteral("5'-6 1/2\""));
    EXPECT_EQ(unc->UnitLabel()->text(), QStringLiteral("[ Ft/In ]"));
    auto *temperature = form.findChild<TTemperatureEdit *>(QStringLiteral("edTemperature"));
    // 212 °F is the boiling point of water, 100 °C.
    EXPECT_EQ(temperature->text(), QStringLiteral("212"));
    EXPECT_EQ(temperature->UnitLabel()->text(), QStringLiteral("[ °F ]"));
    auto *load = form.findChild<TLoadEdit *>(QStringLiteral("edLoad"));
    EXPECT_EQ(load->text(), QStringLiteral("2809.2"));
    EXPECT_EQ(load->UnitLabel()->text(), QStringLiteral("[ LBS ]"));
    auto *group = form.findChild<TTRAVIKGroupBox *>(QStringLiteral("rgVariant"));
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_FALSE(group->Image()->pixmap().isNull());
    auto *combo = form.findChild<TTravikImageComboBox *>(QStringLiteral("cbDesign"));
    EXPECT_FALSE(combo->ItemBitmap(0).isNull());
    // Indexes start at 0: the third item has no picture, while the first has one.
    EXPECT_TRUE(combo->ItemBitmap(2).isNull());
    auto *button = form.findChild<TxrSpeedButton *>(QStringLiteral("sbClamp"));
    // text() is the caption as displayed, with the line break already in it.
    EXPECT_EQ(button->text(), QStringLiteral("Bolted\nclamp"));
    EXPECT_FALSE(button->icon().isNull());
    // Only the end of the title, the block with the project data, is fixed; what stands before it
    // is left open.
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" -  [ 123-3-4 | Hanger mark no.: H-7 | Project: Demo project ] ")));
}
