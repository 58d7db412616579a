// The options dialog as a user walks it: typing into its edits with a real
// box in between, writing the options file and finding it again, the
// product names of the galvanising page in the chosen language.
#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "forms/MIVO.h"
#include "support/DataModulesFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

/// Shows every box as a real modal window that takes the activation, and
/// closes it as a user pressing OK would.
class RealBoxes : public IMessagePresenter
{
public:
    int Present(const TMessageRequest &request) override
    {
        texts.append(request.text);
        // Boxes that keep coming back are counted, not shown for ever.
        if (texts.size() > 3)
            return mrOk;
        QDialog box;
        box.setWindowTitle(QStringLiteral("box"));
        QTimer::singleShot(50, &box, &QDialog::accept);
        box.exec();
        return mrOk;
    }
    QStringList texts;
};

class WalkOptions : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        dialog = std::make_unique<TFMIVO>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    void TearDown() override
    {
        dialog.reset();
        DataModulesFixture::TearDown();
    }

    QLineEdit *Edit(const char *column) const
    {
        return qobject_cast<QLineEdit *>(dialog->ColumnControl(QString::fromLatin1(column)));
    }

    /// Shows the page that holds `widget`.
    void ShowPageOf(QWidget *widget)
    {
        for (int i = 0; i < dialog->PageControl1->count(); ++i)
            if (dialog->PageControl1->widget(i)->isAncestorOf(widget))
                dialog->PageControl1->setCurrentIndex(i);
    }

    std::unique_ptr<TFMIVO> dialog;
};

} // namespace

// A user who gives the first axis the name of the second and goes on with
// Tab meets the warning once: the box taking the focus from the next edit is
// no leaving of that edit.
TEST_F(WalkOptions, ANameGivenTwiceIsWarnedOnceWhenTheUserTabsOn)
{
    RealBoxes boxes;
    TScopedMessagePresenter scope(&boxes);
    QLineEdit *first = Edit("F_KRZ_BEZ_H");
    QLineEdit *second = Edit("F_KRZ_BEZ_L");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ShowPageOf(first);
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, second->text());
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::qWait(300);
    EXPECT_EQ(dialog->focusWidget(), second);
    EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes.texts.value(0), QStringLiteral("Bezeichnung doppelt vorhanden"));

    // Typing the name again into the second edit and leaving it warns again.
    boxes.texts.clear();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ASSERT_EQ(dialog->focusWidget(), second);
    second->selectAll();
    QTest::keyClicks(second, first->text());
    QTest::keyClick(second, Qt::Key_Tab);
    QTest::qWait(300);
    EXPECT_EQ(boxes.texts.size(), 1);
}

// "Write file" under a plain name, then "Read file": the open dialog lists
// *.ini files, so the written file carries that extension and is read back.
TEST_F(WalkOptions, AnOptionsFileWrittenUnderAPlainNameIsFoundAndReadBack)
{
    const QString typed = folder() + QStringLiteral("/myoptions");
    const auto answerFileDialog = [](const QString &file, QString *filter) {
        QTimer::singleShot(0, [file, filter] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            *filter = chooser->selectedNameFilter();
            chooser->selectFile(file);
            QMetaObject::invokeMethod(chooser, "accept");
        });
    };
    Edit("F_FDIFF")->setText(QStringLiteral("17"));
    dialog->FieldExit(QStringLiteral("F_FDIFF"));
    QString filter;
    answerFileDialog(typed, &filter);
    dialog->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_EQ(filter, QStringLiteral("*.ini"));
    EXPECT_TRUE(QFileInfo::exists(typed + QStringLiteral(".ini")));
    EXPECT_FALSE(QFileInfo::exists(typed));
    EXPECT_EQ(QDir(folder()).entryList({filter}, QDir::Files), QStringList{QStringLiteral("myoptions.ini")});

    Edit("F_FDIFF")->setText(QStringLiteral("20"));
    dialog->FieldExit(QStringLiteral("F_FDIFF"));
    filter.clear();
    answerFileDialog(typed + QStringLiteral(".ini"), &filter);
    dialog->findChild<QToolButton *>(QStringLiteral("SpeedButton3"))->click();
    EXPECT_EQ(filter, QStringLiteral("*.ini"));
    EXPECT_EQ(Edit("F_FDIFF")->text(), QStringLiteral("17"));
    EXPECT_TRUE(messages.Requests().empty());
}

// A user who chose German for the user interface, the print language left
// English: the galvanising page names the product types in German, as the
// German module has them; in English they stay English.
TEST_F(WalkOptions, TheGalvanisingPageNamesTheProductTypesInTheLanguageOfTheUserInterface)
{
    const auto uBolt = [this] {
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("HD_40"));
        return box != nullptr ? box->text() : QString();
    };
    EXPECT_EQ(uBolt(), QStringLiteral("U-bolt"));

    const QString programFile = LanguageModuleProgramFile();
    SetLanguageModuleProgramFile(QStringLiteral(ZAPRA_TEST_BIN_DIR "/ZapraV10"));
    const bool loaded = LoadLanguageResourceModule(QStringLiteral("DE")) != nullptr;
    dialog = std::make_unique<TFMIVO>();
    const QString german = uBolt();
    dialog.reset();
    UnloadLanguageResourceModule();
    SetLanguageModuleProgramFile(programFile);
    ASSERT_TRUE(loaded) << "the German module beside the program";
    EXPECT_EQ(german, QStringLiteral("U-Bügel"));
}
