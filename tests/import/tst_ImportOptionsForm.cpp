// The dialog "Import Options" offscreen: loading and storing the settings,
// the unit-dependent edits, the disabled separator groups, a bad entry that
// stores nothing and the spring flag that changes at once.

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/TRAVIKGroupBox.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "import/ImportOpt.h"
#include "import/gui/ImportFileDialog.h"
#include "import/gui/ImportInfoDialogs.h"
#include "import/gui/ImportOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Value copy of the import settings, so that a test can compare them before and after a dialog
// with a single ==. A new setting needs both a member here and an entry in take(); a member
// appended at the end without an entry would be value-initialised in both copies, and a change to
// the setting would go unnoticed.
struct Snapshot
{
    bool useHeight, useWidth, fixed, unc, excelFirst, textFirst, axial, cold;
    double height, width;
    int clamp, sheet;
    QString feet, inch, config;
    QString separators;

    static Snapshot take()
    {
        // The list fills the members by position, so its order must match the declarations above.
        // The leading QString makes each + append text, which packs the separators into one
        // string.
        return {ImpOpt_UseDefaultHeight, ImpOpt_UseDefaultWidth, ImpOpt_FixedWidth, ImpOpt_FeetInchInput,
                ImpOpt_ExcelFieldNamesInFirstRow, ImpOpt_TextFieldNamesInFirstRow, ImpOpt_CaesarAxialLateral,
                ImpOpt_LoadIsCold, ImpOpt_DefaultHeight, ImpOpt_DefaultWidth, ImpOpt_VertClampType,
                ImpOpt_ExcelSheetNo, ImpOpt_FeetSymbol, ImpOpt_InchSymbol, ImpOpt_CaesarConfigNo,
                QString(ImpOpt_ExcelDecimalSeparator) + ImpOpt_AliasDecimalSeparator + ImpOpt_SigmaDecimalSeparator +
                    ImpOpt_BentleyDecimalSeparator + ImpOpt_TextDecimalSeparator + ImpOpt_AliasFieldSeparator +
                    ImpOpt_SigmaFieldSeparator + ImpOpt_BentleyFieldSeparator + ImpOpt_TextFieldSeparator};
    }
    // Compares member by member, the doubles exactly, so a height that lost digits on its way
    // through the edit field would count as a change.
    bool operator==(const Snapshot &) const = default;
};

class ImportOptionsForm : public ::testing::Test
{
protected:
    void SetUp() override { ResetImportOptions(); }
    void TearDown() override
    {
        // The settings are globals and outlive the dialog. Unlike them, KFields is reset only
        // here, so a test that sets a flag in it relies on this step to keep the next test
        // unaffected.
        ResetImportOptions();
        KFields = TKFields{};
    }
    // Must be declared before scope, which holds its address: members are built in this order and
    // destroyed in reverse.
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
};

} // namespace

TEST_F(ImportOptionsForm, OkWithoutChangesKeepsEverySetting)
{
    ImpOpt_UseDefaultHeight = true;
    ImpOpt_DefaultHeight = 2345.5;
    ImpOpt_UseDefaultWidth = true;
    ImpOpt_FixedWidth = false;
    ImpOpt_DefaultWidth = 750.0;
    ImpOpt_VertClampType = 48;
    ImpOpt_FeetInchInput = true;
    ImpOpt_FeetSymbol = QStringLiteral("ft");
    ImpOpt_ExcelSheetNo = 3;
    ImpOpt_ExcelFieldNamesInFirstRow = true;
    ImpOpt_TextFieldNamesInFirstRow = true;
    ImpOpt_CaesarAxialLateral = false;
    ImpOpt_CaesarConfigNo = QStringLiteral("27");
    // Taken after the assignments, so the comparison is against these values and not the start
    // values.
    const Snapshot before = Snapshot::take();

    TFImportOptions dialog;
    LoadImportOptionsToDialog(dialog);
    dialog.show();
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Snapshot::take() == before);
    EXPECT_TRUE(presenter.Requests().empty());
    // Only the feet symbol was changed, and the sample label picks it up.
    EXPECT_EQ(dialog.Label11->text(), QStringLiteral("8ft10\""));
    EXPECT_EQ(dialog.PageControl1->count(), 7);
}

TEST_F(ImportOptionsForm, ImperialSupportsShowFeetAndInches)
{
    KFields.K_EINH_KZ = true;
    TFImportOptions dialog;
    LoadImportOptionsToDialog(dialog);
    // isVisible() is true only once the parent window is shown, so the visibility checks need this
    // call first.
    dialog.show();
    // The start height of 2000 is 2000 / 25.4 = 78.74 inches, that is 6 feet (72 inches) and 6.74
    // inches.
    EXPECT_EQ(dialog.EdefHeight_Unc->text(), QStringLiteral("6'-6.74\""));
    EXPECT_TRUE(dialog.EdefHeight_Unc->isVisible());
    EXPECT_FALSE(dialog.EdefHeight->isVisible());
    EXPECT_FALSE(dialog.EdefHeight_Unc->isEnabled()) << "follows the unchecked box";
    QTest::mouseClick(dialog.CBdefHeight, Qt::LeftButton);
    EXPECT_TRUE(dialog.EdefHeight_Unc->isEnabled());
    EXPECT_EQ(dialog.Label11->text(), QStringLiteral("8'-10\""));

    KFields.K_EINH_KZ = false;
    TFImportOptions metric;
    LoadImportOptionsToDialog(metric);
    metric.show();
    EXPECT_TRUE(metric.EdefHeight->isVisible());
    EXPECT_FALSE(metric.EdefHeight_Unc->isVisible());
    EXPECT_EQ(metric.EdefHeight->text(), QStringLiteral("2000"));
}

TEST_F(ImportOptionsForm, TheSeparatorGroupsAreDisabled)
{
    TFImportOptions dialog;
    LoadImportOptionsToDialog(dialog);
    for (TTRAVIKGroupBox *group : {dialog.RGexcelDecSep, dialog.RGaliasDecSep, dialog.RGaliasfieldSep,
                                   dialog.RGsigmaDecSep, dialog.RGsigmaFieldSep, dialog.RGbentleyDecSep,
                                   dialog.RGbentleyFieldSep, dialog.RGtextDecSep, dialog.RGtextFieldSep})
        EXPECT_FALSE(group->Enabled()) << group->objectName().toStdString();
    EXPECT_EQ(dialog.RGaliasDecSep->ItemIndex(), 1) << "the comma start value";
    EXPECT_EQ(dialog.RGaliasfieldSep->ItemIndex(), 0);
    EXPECT_EQ(dialog.GroupBoxVertical->ItemIndex(), 1) << "type 46";
    // Storing works on a dialog that was never shown, and the disabled groups still hand back
    // their loaded choices: index 0 gives the semicolon, index 1 the comma.
    ASSERT_TRUE(StoreImportOptionsFromDialog(dialog));
    EXPECT_EQ(ImpOpt_AliasFieldSeparator, QLatin1Char(';'));
    EXPECT_EQ(ImpOpt_TextDecimalSeparator, QLatin1Char(','));
}

TEST_F(ImportOptionsForm, ABadHeightStoresNothing)
{
    const Snapshot before = Snapshot::take();
    TFImportOptions dialog;
    LoadImportOptionsToDialog(dialog);
    dialog.show();
    // The width box and the sheet number are valid changes made before the bad height. If storing
    // went field by field up to the error, the snapshot comparison could reveal them.
    QTest::mouseClick(dialog.CBdefWidth, Qt::LeftButton);
    dialog.CBactiveSheet->setCurrentText(QStringLiteral("4"));
    // The box for the default height is never clicked, yet its text is still checked on OK.
    dialog.EdefHeight->setText(QStringLiteral("12a"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    // ASSERT rather than EXPECT, because front() on an empty list is undefined.
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().text, QStringLiteral("'12a' is not a valid floating point value"));
    EXPECT_TRUE(Snapshot::take() == before);

    // The same dialog goes on with its other entries intact, so the second OK stores the height,
    // the width box and sheet 4 together.
    dialog.EdefHeight->setText(QStringLiteral("1800"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ImpOpt_DefaultHeight, 1800.0);
    EXPECT_TRUE(ImpOpt_UseDefaultWidth);
    EXPECT_EQ(ImpOpt_ExcelSheetNo, 4);
}

TEST_F(ImportOptionsForm, TheSpringFlagChangesAtOnceEvenOnCancel)
{
    KFields.K_KALWAR_KZ = true;
    TFImportOptions dialog;
    EXPECT_TRUE(ImpOpt_LoadIsCold);
    dialog.show();
    EXPECT_FALSE(dialog.CBwithExtention->isChecked());
    // The click writes straight into KFields, without waiting for OK, which is why Cancel below
    // leaves the flag set.
    QTest::mouseClick(dialog.CBwithExtention, Qt::LeftButton);
    EXPECT_TRUE(KFields.K_ZUG_DRUCK_KZ);
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(KFields.K_ZUG_DRUCK_KZ);
}

TEST_F(ImportOptionsForm, InformationDialogsShowTheFileAndReturnTheChoice)
{
    TQtImportDialogs dialogs;
    QString caption;
    dialogs.BeforeShow = [&](TImportInfoDialog &d) {
        caption = d.windowTitle();
        // ShowInformation returns only after the choice is made, so the click is queued here and
        // runs once the dialog's event loop turns. With &d as context, the timer is dropped if the
        // dialog is destroyed first.
        QTimer::singleShot(0, &d, [&d] {
            // findChild returns null when a dialog has no such box, and this hook also serves the
            // Bentley run below.
            if (auto *box = d.findChild<QCheckBox *>(QStringLiteral("CBfirstRow")))
                box->setChecked(true);
            QTest::mouseClick(d.Bok, Qt::LeftButton);
        });
    };
    TImportInformation info;
    info.kind = TImportInformation::Kind::Text;
    info.fileName = QStringLiteral("a.txt");
    EXPECT_TRUE(dialogs.ShowInformation(info));
    EXPECT_TRUE(info.firstRow);
    EXPECT_EQ(caption, QStringLiteral("Textfile Import Information"));

    info.kind = TImportInformation::Kind::Bentley;
    EXPECT_TRUE(dialogs.ShowInformation(info));
    EXPECT_EQ(caption, QStringLiteral("AutoPipe Import Information"));

    // Replaces the first hook, so this run is answered with Cancel and the caption is no longer
    // updated.
    dialogs.BeforeShow = [](TImportInfoDialog &d) {
        QTimer::singleShot(0, &d, [&d] { QTest::mouseClick(d.Bcancel, Qt::LeftButton); });
    };
    info.kind = TImportInformation::Kind::Sigma;
    EXPECT_FALSE(dialogs.ShowInformation(info));
}

TEST(ImportFileDialog, ChangingTheFilterClearsTheFileName)
{
    TImportFileDialog dialog;
    EXPECT_EQ(dialog.nameFilters().size(), 8);
    dialog.SetFilterIndex(8);
    EXPECT_EQ(dialog.FilterIndex(), 8);
    dialog.show();
    // fileNameEdit and fileTypeCombo are object names inside Qt's own file dialog; a native system
    // dialog would not offer these widgets.
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("plant.alx"));
    EXPECT_EQ(name->text(), QStringLiteral("plant.alx"));
    auto *filters = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(filters, nullptr);
    filters->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it by hand.
    Q_EMIT filters->activated(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(name->text().isEmpty());
    // FilterIndex counts from 1 and the combo box from 0, so entry 1 there is filter 2 here, and 8
    // above was the last of eight.
    EXPECT_EQ(dialog.FilterIndex(), 2);
}
