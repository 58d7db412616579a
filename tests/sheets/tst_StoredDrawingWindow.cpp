// The window of a stored drawing over fresh embedded databases: demo
// supports of users 4 and 2148 stored, loaded, saved, saved as new,
// modified, printed and exported; checked with isql-fb.

#include "DrawingWindowSupport.h"

#include "calc/uChainState.h"
#include "common/CblTools.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "input/gui/Hzdim.h"
#include "input/gui/MIV100.h"
#include "platform/print/Printer.h"
#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "sheets/gui/CHECKDWG.h"
#include "sheets/gui/MIV2.h"
#include "sheets/gui/MIVOPRJ.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "sheets/gui/SmallEditDialogs.h"
#include "support/UserHome.h"

#include <QAction>
#include <QKeySequence>
#include <QRegularExpression>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zapra::data::DatabaseKind;

// Runs the window of a stored drawing against real databases. Stored saves a calculated support
// through the program's own save routine and returns its key; Open empties the global record,
// hands the key over in CurrentSupportKeyText and lets a new window load it. Column and Parts then
// ask the project database directly, so a test compares what was written with what the window and
// the globals KFields and PartList show. A test normally calls Stored, then Open, then acts on the
// window; dialogs and file writers are replaced by functions that TearDown removes again.
class StoredDrawingWindow : public zapra::test::DrawingWindowTest
{
protected:
    void TearDown() override
    {
        // The window goes first, while the databases set up by the base class still exist. The
        // replaced functions are emptied next, because they often capture local variables of the
        // test that has just ended.
        window.reset();
        zapra::sheets::RunDrawingSelection = {};
        zapra::sheets::ChooseExportFile = {};
        zapra::sheets::WriteSupportModelFile = {};
        zapra::sheets::WritePlantMacroFile = {};
        OpenedFromReview = false;
        DrawingWindowTest::TearDown();
    }
    /// Support 101 calculated and stored as a new drawing of user `user`,
    /// with the view given; its key.
    std::int64_t Stored(int user = 4, int panX = 0, float zoom = 1.0f)
    {
        // The user number becomes part of the drawing key. The row is changed in the database
        // directly, so the already opened FIRDAT has to be refreshed before the save reads it.
        connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_NR = ?"), {user});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
        Calculated();
        // The view is set before the save because it is stored with the drawing; a later Open must
        // bring it back.
        Uebergabe2.PanX = panX;
        Uebergabe2.Zoom = zoom;
        QString error;
        EXPECT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
        // The save has put the new drawing's key into the record.
        return KFields.K_F_NR_AUS;
    }
    /// Opens the window on `key` as the review's Modify does.
    void Open(std::int64_t key)
    {
        // Empties what Stored left in memory, so that whatever a test sees after Open was really
        // loaded from the database.
        ClearSupportRecord();
        ClearPartList();
        CurrentSupportKeyText = QString::number(key);
        // Has to be set before the window loads: with it the window takes the key above, without
        // it it asks the user to choose from the drawing list.
        OpenedFromReview = true;
        // The new window is built before the assignment destroys an old one. Tests that open twice
        // therefore call window.reset() first.
        window = std::make_unique<TFMIV2>();
        window->show();
        // Loading is posted to the event loop by show(), so events have to run before anything can
        // be checked.
        QTest::qWait(30); // the queued load
    }
    // One column of one drawing, read through the isql tool. The value is wrapped in < and > to
    // find it in the tool's output and to keep its blanks; without a row there are no brackets and
    // the result is "(none)".
    QString Column(std::int64_t key, const char *column)
    {
        const QString out =
            Project(QStringLiteral("select '<' || %1 || '>' from KONSTR10 where K_F_NR_AUS = %2;").arg(QLatin1String(column)).arg(key));
        const int a = out.indexOf(u'<');
        const int b = out.indexOf(u'>', a);
        return a < 0 || b < 0 ? QStringLiteral("(none)") : out.mid(a + 1, b - a - 1);
    }
    // Number of parts stored for a drawing. The marker N= separates the count from the rest of the
    // output; the digits run up to the next blank.
    int Parts(std::int64_t key)
    {
        const QString out = Project(QStringLiteral("select 'N=' || count(*) from KONBTL10 where KB_F_NR_AUS = %1;").arg(key));
        return out.mid(out.indexOf(QLatin1String("N=")) + 2).section(u' ', 0, 0).toInt();
    }

    std::unique_ptr<TFMIV2> window;
};

TEST_F(StoredDrawingWindow, OpenedFromTheReviewItShowsTheStoredViewWithoutTheList)
{
    const std::int64_t key = Stored(4, 100, 2.0f);
    // Taken now, because Open clears the parts list before loading it again.
    const int parts = PartList.Count;
    bool listed = false;
    // Records that the list was asked for and answers as if a drawing had been chosen, so a wrong
    // call shows up in `listed` and not as a hanging dialog.
    zapra::sheets::RunDrawingSelection = [&](QWidget *) { return listed = true; };
    Open(key);
    EXPECT_FALSE(listed);
    // The scroll bars show the stored view: the pan value as it is, the zoom in tenths, so 2.0
    // stands at 20. The grid has one row more than there are parts, for the header.
    EXPECT_EQ(window->ScrollBar1->value(), 100);
    EXPECT_EQ(window->ScrollBar3->value(), 20);
    EXPECT_EQ(window->StringGrid1->rowCount(), parts + 1);
    EXPECT_TRUE(window->xExtDraw->PictVisible());
    EXPECT_FALSE(window->btnSTORE->isEnabled());
    EXPECT_TRUE(window->windowTitle().contains(DrawingNumberFromKey(key))) << window->windowTitle().toStdString();
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();

    // A stored zoom of 0 comes back as 1.0.
    connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_RES_NUM2 = 0"));
    // Closes the first window before the second is built, so that only one works on the global
    // record.
    window.reset();
    Open(key);
    EXPECT_EQ(window->ScrollBar3->value(), 10);
}

/// Every key the text names in brackets belongs to the command named just
/// before it: '"Modify" menu (F5)' needs F5 to open the menu "Modify".
static void ExpectKeysDoWhatTheTextSays(const QWidget &window, const QString &text)
{
    // Group 1 is the quoted name, group 2 the key in the brackets after it. No quote or bracket
    // may stand between them, so in '"Halterungsdaten" im Menü "Ändern" (F5)' the key F5 is paired
    // with "Ändern" and not with the first name.
    static const QRegularExpression named(QStringLiteral(R"re("([^"]+)"[^"(]*\(([^)]+)\))re"));
    int keys = 0;
    for (auto it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QKeySequence key(m.captured(2));
        ASSERT_FALSE(key.isEmpty()) << m.captured(2).toStdString();
        ++keys;
        QStringList commands;
        // Collects every command that has the key. Comparing with a list of exactly one name also
        // catches two commands sharing a shortcut. The & that marks the underlined letter is
        // removed, since the status text does not contain it.
        for (const QAction *action : window.findChildren<QAction *>())
            if (action->shortcut() == key)
                commands << action->text().remove(u'&');
        EXPECT_EQ(commands, QStringList{m.captured(1)}) << m.captured(2).toStdString() << " in: " << text.toStdString();
    }
    // Without this a text that names no key would pass, as the loop would never run.
    EXPECT_GT(keys, 0) << text.toStdString();
}

TEST_F(StoredDrawingWindow, InputDimensionsLeadsNowhereHereAndSaysSoInTheStatusBar)
{
    // Loaded, after Modify -> Next (a design) and after saving it: the item
    // stays disabled and the status bar says why whenever the mouse rests on it.
    Open(Stored());
    // Replaces the modal input form by the answer Next, and below it other dialogs by the result
    // 1, so the test does not wait for a user.
    window->RunInputForm = [](TFMIV100 &) { return ModalResultNext; };
    window->ExecDialog = [](QDialog &) { return 1; };
    messages.Answer(mrYes); // Overwrite drawing?
    // The steps run in this order on one window and build on each other: the design gives the save
    // something to store, and the save uses the answer queued above.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"loaded", [] {}},
        {"designed", [this] { window->btnShowMIV100->trigger(); }},
        {"saved", [this] { window->btnSTORE->trigger(); }},
    };
    for (const auto &[state, step] : steps) {
        SCOPED_TRACE(state);
        step();
        EXPECT_FALSE(window->Konfiguration1->isEnabled());
        EXPECT_TRUE(window->Eingabedaten1->isEnabled()); // the way to the input form
        // Removes an earlier message, so that the text read next can only come from resting the
        // mouse on the item.
        window->StatusBar1->clearMessage();
        const QString said = zapra::test::StatusWhileHovered(*window, *window->miDatei, *window->Konfiguration1);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Input dimensions:"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("\"Support data\""))) << said.toStdString();
        ExpectKeysDoWhatTheTextSays(*window, said);
    }
    // Shows that the last step really saved; otherwise "saved" would have been checked on an
    // unsaved drawing.
    EXPECT_FALSE(window->btnSTORE->isEnabled()) << "saved";
}

TEST_F(StoredDrawingWindow, InputDimensionsSaysWhichKeyLeadsOnInAGermanSessionToo)
{
    // The program file name is process-wide. It is remembered here and restored at the end, so
    // later tests find the value they expect.
    const QString programFile = LanguageModuleProgramFile();
    // Must be set before the language module is loaded, as the module is searched for by the
    // program file's name.
    SetLanguageModuleProgramFile(QStringLiteral(ZAPRA_TEST_BIN_DIR "/ZapraV10"));
    ASSERT_NE(LoadLanguageResourceModule(QStringLiteral("DE")), nullptr);
    Open(Stored());
    window->StatusBar1->clearMessage();
    const QString said = zapra::test::StatusWhileHovered(*window, *window->miDatei, *window->Konfiguration1);
    // The shortcuts are checked while the window still lives. After that the window is destroyed
    // before the module is unloaded, and only the copied text is compared.
    ExpectKeysDoWhatTheTextSays(*window, said);
    window.reset();
    UnloadLanguageResourceModule();
    SetLanguageModuleProgramFile(programFile);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Eingabemaße:"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\"Halterungsdaten\" im Menü \"Ändern\" (F5)"))) << said.toStdString();
}

TEST_F(StoredDrawingWindow, ACancelledListLeavesAlmostEveryCommandDisabled)
{
    // Answers the drawing list as cancelled. OpenedFromReview was not set, so the window asks for
    // the list on showing.
    zapra::sheets::RunDrawingSelection = [](QWidget *) { return false; };
    window = std::make_unique<TFMIV2>();
    window->show();
    QTest::qWait(30);
    // Ends the test when there is no message, because first() on an empty list is not allowed.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().first(), QStringLiteral("No drawing selected!"));
    for (QAction *a : {window->btnShowMIV100, window->btnOPTIONEN, window->btnSTORE, window->PosNr, window->BEMAS})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(window->SpinEditQuantity->isEnabled());
    EXPECT_FALSE(window->ScrollBar3->isEnabled());
}

TEST_F(StoredDrawingWindow, ASupportReadInWithErrorsIsNotDrawnAndOpensTheInputFormAtOnce)
{
    const std::int64_t key = Stored();
    // Changes the stored row after the save, so the error mark is met only when the window loads
    // the drawing.
    connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_FMT_NR = 1"));
    int forms = 0;
    // The steps of Open are written out here because RunInputForm must be replaced between making
    // the window and showing it: the load opens the input form by itself.
    ClearSupportRecord();
    CurrentSupportKeyText = QString::number(key);
    OpenedFromReview = true;
    window = std::make_unique<TFMIV2>();
    window->RunInputForm = [&](TFMIV100 &) {
        ++forms;
        // Anything but Next counts as cancelled here, which brings the second of the two messages
        // checked below.
        return 2;
    };
    window->show();
    QTest::qWait(30);
    EXPECT_EQ(forms, 1);
    EXPECT_FALSE(window->xExtDraw->PictVisible());
    // The parts list must stay empty; an unfilled cell may have no item at all or an item without
    // text.
    EXPECT_TRUE(window->StringGrid1->item(1, 0) == nullptr || window->StringGrid1->item(1, 0)->text().isEmpty());
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Support was read in automatically\rand contains errors !\rPlease check datas !")));
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Modify procedure canceled!")));
}

TEST_F(StoredDrawingWindow, SavingTwiceRaisesTheRevisionAndRewritesOnlyTheLoadedDrawing)
{
    // A second drawing of the same user, which must come through both saves unchanged. Both are
    // stored in the same way, so they start with the same revision.
    const std::int64_t other = Stored();
    const std::int64_t key = Stored();
    ASSERT_NE(other, key);
    const int parts = Parts(key);
    const int revision = Column(key, "K_REVIS").toInt();
    // The row is given an entry for who checked it, so the save has something to reset; a changed
    // drawing no longer counts as checked.
    connection(DatabaseKind::Project)
        .exec(QStringLiteral("UPDATE KONSTR10 SET K_PRUEF = 'R. Roe', K_DAT_PRUEF = '2026-10-06' WHERE K_F_NR_AUS = ?"),
              {QVariant::fromValue<qint64>(key)});
    Open(key);
    // Accepts the revision dialog and declines others. The class name is wrapped in QByteArray so
    // that the characters are compared and not two pointers.
    window->ExecDialog = [](QDialog &dialog) { return dialog.metaObject()->className() == QByteArray("TFKDN_REVIS") ? 1 : 0; };

    // The selection list rewrote the key text while the user browsed.
    CurrentSupportKeyText = QString::number(other);
    // Row 0 is the header, so row 3 is the third part. The selection covers columns 0 to 7 and the
    // delete command works on it.
    window->StringGrid1->setRangeSelected(QTableWidgetSelectionRange(3, 0, 3, 7), true);
    window->Deleteitem1->trigger();
    // Drops messages recorded so far, so that the check for the "Checked by" message sees only
    // those of the save.
    messages.Clear();
    messages.Answer(mrYes);
    window->Sichern1Click();
    EXPECT_EQ(Column(key, "K_REVIS").toInt(), revision + 1);
    EXPECT_EQ(Parts(key), parts - 1);
    // CurrentSupportKeyText names the other drawing at this point. Had the save followed it, that
    // drawing would have lost its parts list to this one; the save must use the key it loaded.
    EXPECT_EQ(Parts(other), parts);
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Field \"Checked by\" was reseted!"))) << Boxes().join(u'|').toStdString();
    EXPECT_EQ(Column(key, "K_PRUEF"), QString());
    EXPECT_FALSE(window->btnSTORE->isEnabled());

    // Each save asks again before overwriting, so a further answer is needed. The deletion is
    // already stored: the revision rises once more but the number of parts stays.
    messages.Answer(mrYes);
    window->Sichern1Click();
    EXPECT_EQ(Column(key, "K_REVIS").toInt(), revision + 2);
    EXPECT_EQ(Parts(key), parts - 1);
    EXPECT_EQ(Column(other, "K_REVIS").toInt(), revision);
}

// A drawing with twelve stored extra items (two of them written by other
// means) shows the ten it can hold and, saved again, keeps all twelve.
TEST_F(StoredDrawingWindow, SavingKeepsTheExtraItemsPastTheTenth)
{
    const std::int64_t key = Stored();
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    // Removes extra items the calculated support may have brought, so the twelve below are all
    // there are.
    project.exec(QStringLiteral("DELETE FROM KONETR10 WHERE KE_F_NR_AUS = ?"), {QVariant::fromValue<qint64>(key)});
    QStringList stored;
    for (int n = 1; n <= 12; ++n) {
        stored << QStringLiteral("stored %1").arg(n);
        project.exec(QStringLiteral("INSERT INTO KONETR10 (KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, "
                                    "KE_WST) VALUES (?, 'S', ?, 1, 1, ?, 'S', 'S')"),
                     {QVariant::fromValue<qint64>(key), stored.last(), n});
    }
    const int parts = Parts(key);
    Open(key);
    // Header, parts and the ten extra items that fit. Row parts + 10 is thus the last one and
    // shows the tenth item.
    ASSERT_EQ(window->StringGrid1->rowCount(), 1 + parts + 10);
    EXPECT_EQ(window->StringGrid1->item(parts + 10, 2)->text(), QStringLiteral("stored 10"));
    window->ExecDialog = [](QDialog &dialog) { return dialog.metaObject()->className() == QByteArray("TFKDN_REVIS") ? 1 : 0; };
    messages.Clear();
    messages.Answer(mrYes);
    window->Sichern1Click();
    EXPECT_FALSE(window->btnSTORE->isEnabled()) << Boxes().join(u'|').toStdString();

    // Read in the order of ID, so the comparison covers order as well as content: a save that
    // wrote the ten shown items and lost or moved the other two would fail.
    QStringList names;
    QSqlQuery q = project.exec(QStringLiteral("SELECT KE_BEZ FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID"),
                               {QVariant::fromValue<qint64>(key)});
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, stored);
    EXPECT_EQ(Parts(key), parts);
}

// The stored drawing's grid shows quantities with two digits, a leading
// zero below ten (the designer's window shows plain numbers).
TEST_F(StoredDrawingWindow, ThePartsGridShowsQuantitiesWithTwoDigits)
{
    const std::int64_t key = Stored();
    // Gives the first part a quantity that already has two digits, to show that such a number gets
    // no extra zero.
    connection(DatabaseKind::Project)
        .exec(QStringLiteral("UPDATE KONBTL10 SET KB_ANZ = 12 WHERE KB_F_NR_AUS = ? AND KB_POS = 1"),
              {QVariant::fromValue<qint64>(key)});
    Open(key);
    ASSERT_GE(PartList.Count, 3);
    QStringList shown;
    QStringList expected;
    for (int r = 1; r <= PartList.Count; ++r) {
        shown << window->StringGrid1->item(r, 3)->text();
        // Pads to two places with zeros: 1 becomes 01, 12 stays 12.
        expected << QStringLiteral("%1").arg(PartList.KB_ANZ[r], 2, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.first(), QStringLiteral("12"));
    // At least one quantity below ten has to occur, or the leading zero would not have been
    // tested.
    EXPECT_TRUE(shown.contains(QStringLiteral("01"))) << shown.join(u' ').toStdString();
}

TEST_F(StoredDrawingWindow, SaveAsNewTakesTheNextNumberOfTheUserAboveTwoToThe31)
{
    const std::int64_t key = Stored(2148);
    // Makes sure the case is what the test's name says: 2^31 is 2147483648, and a key above it is
    // lost wherever it passes through a signed 32-bit number.
    ASSERT_GT(key, std::int64_t{1} << 31);
    Open(key);
    const QString title = window->windowTitle();
    // The next running number is read before saving, since saving raises the counter. Together
    // with the user it gives the key the copy must get.
    const int next = DM_ZAPRA_GLOBDAT->FIRDAT.value(QStringLiteral("F_LFD_NR")).toInt();
    const std::int64_t copy = ComposeSupportKey(2148, next);
    messages.Clear();
    window->Saveasnewsupport1Click();
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Drawing saved under no. %1 -3- 2148.").arg(next))) << Boxes().join(u'|').toStdString();
    EXPECT_EQ(Parts(copy), Parts(key));
    // Save as new writes a copy, but the window stays with the drawing it had: key and title do
    // not change, only the user's counter goes up by one.
    EXPECT_EQ(KFields.K_F_NR_AUS, key);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(StoredCounter(), next + 1);

    // Saving again overwrites the drawing the window shows.
    const int revision = Column(key, "K_REVIS").toInt();
    // The dialogs are answered with 0 this time. The revision must rise all the same, and on the
    // drawing shown, not on the copy.
    window->ExecDialog = [](QDialog &) { return 0; };
    messages.Answer(mrYes);
    window->Sichern1Click();
    EXPECT_EQ(Column(key, "K_REVIS").toInt(), revision + 1);
    EXPECT_EQ(Column(copy, "K_REVIS").toInt(), revision);
}

TEST_F(StoredDrawingWindow, TheHangerMarkDialogClosedWithoutAChangeChangesNothing)
{
    const std::int64_t key = Stored();
    // Set in the database before opening, so the mark compared later is the loaded one.
    connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_POS_NR = 'H-1'"));
    Open(key);
    const QString stored = SupportHangerMark();
    ASSERT_EQ(stored, QStringLiteral("H-1"));
    const QString title = window->windowTitle();
    ASSERT_TRUE(title.contains(QStringLiteral("Project: "))) << title.toStdString();
    // The case that changes the mark comes last: each round begins by asserting that Save is
    // disabled, and after a real change it no longer is.
    const struct
    {
        const char *name;
        const char *typed; ///< typed into the mark before closing; null: nothing
        bool ok;           ///< closed with OK, else with Escape
        bool changes;
    } cases[] = {
        {"Escape after typing", "H-99", false, false},
        {"Escape at once", nullptr, false, false},
        {"OK on the same mark", nullptr, true, false},
        {"OK on a new mark", "H-99", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(window->btnSTORE->isEnabled());
        window->ExecDialog = [&c](QDialog &dialog) {
            // The cast to a reference throws if the command opens a different dialog, so the test
            // cannot go on with the wrong one.
            auto &edit = dynamic_cast<TFUPOSEDIT &>(dialog);
            dialog.show();
            if (c.typed)
                edit.UPOS->setText(QString::fromLatin1(c.typed));
            if (c.ok)
                QTest::mouseClick(edit.Button1, Qt::LeftButton);
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            // The result is what the button or Escape left in the dialog, so the window sees the
            // same value as after a real modal run.
            return dialog.result();
        };
        window->UPositionsNr1->trigger();
        // The function refers to this round's case and is removed before the round ends.
        window->ExecDialog = nullptr;
        if (c.changes) {
            EXPECT_EQ(SupportHangerMark(), QStringLiteral("H-99"));
            EXPECT_TRUE(window->btnSTORE->isEnabled()) << "a new mark is a change to save";
            // The project and the drawing stay named beside the new mark.
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Project: "))) << window->windowTitle().toStdString();
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("H-99"))) << window->windowTitle().toStdString();
            EXPECT_TRUE(window->windowTitle().contains(DrawingNumberFromKey(key))) << window->windowTitle().toStdString();
        } else {
            EXPECT_EQ(SupportHangerMark(), stored);
            EXPECT_FALSE(window->btnSTORE->isEnabled()) << "nothing to save";
            EXPECT_EQ(window->windowTitle(), title);
        }
    }
}

TEST_F(StoredDrawingWindow, ModifyThroughTheInputFormEnablesSaveOrWarnsWhenCancelled)
{
    const std::int64_t key = Stored();
    Open(key);
    // The form is already filled when it is handed over, which the catalogue label shows. Next
    // without any edit still counts as a new design and enables Save.
    window->RunInputForm = [](TFMIV100 &form) {
        EXPECT_FALSE(form.LStrCataloginUse->text().isEmpty());
        return ModalResultNext;
    };
    window->btnShowMIV100->trigger();
    EXPECT_TRUE(window->btnSTORE->isEnabled());
    EXPECT_TRUE(window->xExtDraw->PictVisible());
    // A design made in this window marks the record with C, as the support of another origin
    // further down is marked with M.
    EXPECT_EQ(KFields.K_KONST_KZ[0], u'C');

    window->RunInputForm = [](TFMIV100 &) { return 2; };
    messages.Clear();
    window->btnShowMIV100->trigger();
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Modify procedure canceled!")));
}

TEST_F(StoredDrawingWindow, PrintWritesTheSheetWithTheKeyInItsTitleAndEndsTheJob)
{
    const std::int64_t key = Stored();
    Open(key);
    QTemporaryDir folder;
    // Redirects printing to PDF files in a temporary folder. It is reset right after the print so
    // that no later print goes to a folder that will be deleted.
    zapra::print::SetPdfFolder(folder.path());
    window->btnDRUCKEN->trigger();
    zapra::print::SetPdfFolder(QString());
    EXPECT_EQ(zapra::print::Printer().Title(), QStringLiteral("ZAPRA") + QString::number(key));
    ASSERT_TRUE(QFileInfo::exists(zapra::print::Printer().LastPdfFile()));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {zapra::print::Printer().LastPdfFile()});
    ASSERT_TRUE(info.waitForFinished(30000));
    // Page size in points: A4 landscape, 297 mm / 25.4 * 72 = 842 by 210 mm / 25.4 * 72 = 595.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("842 x 595")));
    // The job has to be ended after printing, or the next print would find the shared printer
    // busy.
    EXPECT_FALSE(zapra::print::Printer().Printing());
}

// Modify prints the sheet with prices as the user's options say, as the
// review and "Prints of drawings" do: opening it after the support record
// was cleared (which switches prices off) does not print the material.
TEST_F(StoredDrawingWindow, PrintStatesPricesAsTheUsersOptionsSay)
{
    const std::int64_t key = Stored();
    for (const bool prices : {true, false}) {
        SCOPED_TRACE(prices);
        // Written to the user's row and refreshed before the window opens, because the options
        // must come from there and not from the support record, which Open clears.
        connection(DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_PREISE = ?, F_TGKURS = 1, F_PRS_EINHEIT = 'EUR'"), {prices ? 1 : 0});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
        window.reset();
        Open(key);
        QTemporaryDir folder;
        zapra::print::SetPdfFolder(folder.path());
        window->btnDRUCKEN->trigger();
        zapra::print::SetPdfFolder(QString());
        ASSERT_TRUE(QFileInfo::exists(zapra::print::Printer().LastPdfFile()));
        QProcess text;
        // Converts the PDF to text; the final "-" sends it to standard output, where the test
        // reads it.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), zapra::print::Printer().LastPdfFile(),
                                                 QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString sheet = QString::fromUtf8(text.readAllStandardOutput());
        // Currency and price list must appear exactly when prices are switched on, so the
        // comparison with the flag checks both presence and absence.
        EXPECT_EQ(sheet.contains(QStringLiteral("[EUR]")), prices) << sheet.toStdString();
        EXPECT_EQ(sheet.contains(QStringLiteral("Price List")), prices) << sheet.toStdString();
    }
}

TEST_F(StoredDrawingWindow, ClipboardHoldsThePartsListAsTextAndTheDrawingCutToThePanel)
{
    const std::int64_t key = Stored();
    Open(key);
    window->CopyPartsListClick();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("No.\tType\tDescription\tQuantity\tWeight [kg]\tMaterial\tDimension\t")));
    // Each grid row, the header included, ends with its own line break, so the breaks equal the
    // row count and a grid with only the header gives one.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), window->StringGrid1->rowCount());
    const QImage image = window->DrawingImage();
    // The copied picture is smaller than the panel by 21 in width and 19 in height.
    EXPECT_EQ(image.width(), window->Panel1->width() - 21);
    EXPECT_EQ(image.height(), window->Panel1->height() - 19);

    // A grid with the header only: one line.
    window->StringGrid1->setRowCount(1);
    EXPECT_EQ(window->PartsListText().count(QStringLiteral("\r\n")), 1);
}

TEST_F(StoredDrawingWindow, ModelAndPlantFilesAreRefusedOrProposedUnderTheHangerMark)
{
    const std::int64_t key = Stored();
    Open(key);
    QStringList written;
    QString proposed;
    // Replaces the writers and the file chooser: they only record what they are given, so no model
    // file is created and no dialog opens.
    zapra::sheets::WriteSupportModelFile = [&](const QString &file, int, bool) { written << file; };
    zapra::sheets::WritePlantMacroFile = [&](const QString &file, bool, bool) { written << file; };
    zapra::sheets::ChooseExportFile = [&](QWidget *, const QString &, const QString &name, const QString &, const QString &) {
        proposed = name;
        return QStringLiteral("/tmp/") + name;
    };
    struct TCase
    {
        const char *mark;
        double clamp;
        const char *refusal;
    };
    // The loaded clamp value is kept for the first two cases, so that they are refused for their
    // mark alone. The third has a valid mark and no clamp.
    const double clamp = KFields.K_RSL_NRN;
    for (const TCase c : {TCase{"", clamp, "ZOF file needs ATTA name (Hanger mark number) !"},
                          TCase{"H 1", clamp, "No spaces or special characters allowed within ATTA name (Hanger mark number) !"},
                          TCase{"H1", 0.0, "ZOF file needs a pipe clamp !"}}) {
        MoveStr2Chars(TCharsRef(KFields.K_POS_NR), QString::fromLatin1(c.mark));
        KFields.K_RSL_NRN = c.clamp;
        messages.Clear();
        window->ExportFileClick(true, false);
        EXPECT_EQ(Boxes(), QStringList{QString::fromLatin1(c.refusal)});
    }
    // All three refusals must come before anything is written.
    EXPECT_TRUE(written.isEmpty());
    // The other kind of file has looser rules: the mark with a blank is accepted, and the clamp is
    // still 0 from the last case above. The name is the mark plus the extension, and the file is
    // written to the path the chooser returned.
    MoveStr2Chars(TCharsRef(KFields.K_POS_NR), QStringLiteral("H 1"));
    window->ExportFileClick(false, false);
    EXPECT_EQ(proposed, QStringLiteral("H 1.Z3D"));
    EXPECT_EQ(written, QStringList{QStringLiteral("/tmp/H 1.Z3D")});
}

TEST_F(StoredDrawingWindow, ModelFilesAreProposedInThe3DFolderElseInTheUsersFolderNeverTheProgramFolder)
{
    // Gives the test a home directory of its own, so the documents folder is not that of the
    // person running it.
    zapra::test::TUserHome home;
    const std::int64_t key = Stored();
    Open(key);
    QStringList folders;
    zapra::sheets::WriteSupportModelFile = [](const QString &, int, bool) {};
    zapra::sheets::ChooseExportFile = [&](QWidget *, const QString &folder, const QString &name, const QString &,
                                          const QString &) {
        folders << folder;
        return folder + QStringLiteral("/") + name;
    };
    const QString models = home.Path() + QStringLiteral("/models");
    ASSERT_TRUE(QDir().mkpath(models));
    // No folder set, a folder that does not exist, and an existing one, each tried with the stored
    // drawing's window and then with the designer, for which nullptr stands. That gives six
    // entries: four times the documents folder, then twice the models folder.
    for (const QString &path3D : {QString(), home.Path() + QStringLiteral("/gone"), models})
        for (TDrawingWindowBase *w : std::initializer_list<TDrawingWindowBase *>{window.get(), nullptr}) {
            ZapraConfig().Settings().SetPath3D(path3D);
            if (w != nullptr) {
                w->ExportFileClick(false, false);
            } else {
                TFMIVGRAPH100 designer;
                designer.show();
                // Marks the designer's support as saved, so the export does not first ask whether
                // to update the modifications.
                designer.SetGESPEICHERT(true);
                designer.ExportFileClick(false, false);
            }
        }
    const QString documents = home.Documents();
    EXPECT_EQ(folders, (QStringList{documents, documents, documents, documents, models, models}));
    EXPECT_FALSE(folders.contains(ProgramDir));
}

TEST_F(StoredDrawingWindow, AnUnsavedDesignerSupportAnsweredNoWritesNoFile)
{
    // Calculated but not stored, so the designer has to ask before it exports.
    Calculated();
    TFMIVGRAPH100 designer;
    designer.show();
    QStringList written;
    zapra::sheets::WritePlantMacroFile = [&](const QString &file, bool, bool) { written << file; };
    zapra::sheets::ChooseExportFile = [](QWidget *, const QString &, const QString &name, const QString &, const QString &) {
        return name;
    };
    MoveStr2Chars(TCharsRef(KFields.K_POS_NR), QStringLiteral("H1"));
    messages.Answer(mrNo); // Update modifications?
    designer.ExportFileClick(true, false);
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Update modifications?")});
    // No must mean neither: no file, and no drawing saved on the way.
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 0);
}

TEST_F(StoredDrawingWindow, TheZDimensionRewritesTrapezeRowsAndChecksTheWidth)
{
    const std::int64_t key = Stored();
    Open(key);
    // Turns part 2 into a trapeze row 800 wide, whatever the demo support holds there, so the
    // rewritten dimension texts are known.
    PartList.KB_BTL_8[2] = 79512345;
    PartList.KB_BREITE[2] = 800;
    // The width needed is this minimum plus Z, compared with the 1000 set below. Z 500 needs 800
    // and passes; Z 800 needs 1100 and brings the message, in imperial units as 1100 / 25.4 =
    // 43.31 inch, or 3 feet 7.31.
    Chain.MinimumWidth = 300;
    KFields.K_BREITE = 1000;
    struct TCase
    {
        bool imperial;
        int z;
        bool accepted;
        const char *box;
    };
    for (const TCase c : {TCase{false, 500, true, nullptr},
                          TCase{false, 800, true, "At least a minimum width required of 1100 mm "},
                          TCase{true, 800, true, "At least a minimum width required of 3'-7.31'' (43.31 inch) "},
                          TCase{false, 0, false, "At least a minimum width required of 1100 mm "}}) {
        KFields.K_EINH_KZ = c.imperial;
        window->ExecDialog = [c](QDialog &dialog) {
            auto &z = dynamic_cast<TFzdim &>(dialog);
            // The value is put into the dialog in each case, also when it is cancelled. In the
            // last case it must be ignored, so the check still runs with the earlier 800 and
            // reports 1100 again.
            z.zdim = c.z;
            return c.accepted ? 1 : 0;
        };
        messages.Clear();
        window->EditZdimensionClick();
        if (c.box == nullptr) {
            EXPECT_TRUE(Boxes().isEmpty());
            EXPECT_TRUE(window->btnSTORE->isEnabled());
            EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("800; Z=500"));
            // The row keeps a metric and an inch text side by side: 800 / 25.4 = 31.5 and 500 /
            // 25.4 = 19.69.
            EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("31.5; Z=19.69"));
        } else {
            EXPECT_EQ(Boxes(), QStringList{QString::fromLatin1(c.box)});
            EXPECT_FALSE(window->btnSTORE->isEnabled());
        }
    }
    EXPECT_EQ(KFields.K_Z_MASS, 800); // the cancelled dialog kept it

    // The designer proposes Z from the highest level that is set.
    Calculated();
    TFMIVGRAPH100 designer;
    designer.ExecDialog = [](QDialog &) { return 0; };
    for (const bool imperial : {false, true}) {
        KFields.K_EINH_KZ = imperial;
        // Level 6 is 0 and counts as not set, so level 5 is proposed: 1250, or 1250 / 25.4 =
        // 49.213 inch. The proposal reaches the record although the dialog returns 0.
        KFields.K_HM_Q_6 = 0;
        KFields.K_HM_Q_5 = 1250;
        designer.N3DReferenzKoordinaten1Click();
        EXPECT_DOUBLE_EQ(KFields.K_KOOR_Z, imperial ? 49.213 : 1250.0);
    }
}

} // namespace

namespace {

TEST_F(StoredDrawingWindow, AFailingSheetEndsItsJobAndAFailingPreviewGivesTheRecordBack)
{
    Calculated();
    TFMIVGRAPH100 designer;
    designer.show();
    designer.FormActivate();
    // A parts list the sheet cannot name.
    PartList.KB_KBEZ[1] = QStringLiteral("4x");
    QTemporaryDir folder;
    zapra::print::SetPdfFolder(folder.path());
    designer.PrintClick();
    zapra::print::SetPdfFolder(QString());
    // A sheet that fails halfway must still end its job, and the user gets one message, not
    // several.
    EXPECT_FALSE(zapra::print::Printer().Printing());
    EXPECT_EQ(Boxes().size(), 1);

    // The preview: the drawing record comes back even when it fails.
    zapra::sheets::RunSheetPreview = [](QWidget *, bool designerPreview, const TPreviewMarks &) {
        // During the preview the record has no drawing key and the side view is 0, although it is
        // set to 1 before the button is pressed. The designer changes the shared record for the
        // preview and must undo that even when the preview throws.
        EXPECT_TRUE(designerPreview);
        EXPECT_EQ(KFields.K_F_NR_AUS, 0);
        EXPECT_EQ(Uebergabe2.SideView, 0);
        throw std::runtime_error("preview failed");
    };
    // Called after the preview function has been set, so that the preview button becomes enabled
    // and its trigger has an effect.
    designer.EnableOutputSeams();
    EXPECT_TRUE(designer.btnPreview->isEnabled());
    designer.bRotMarker = true;
    Uebergabe2.SideView = 1;
    Uebergabe2.PanX = 123;
    designer.btnPreview->trigger();
    // TearDown does not clear this function, so the test does it itself.
    zapra::sheets::RunSheetPreview = {};
    // The values from before the preview are back, and the exception has become a message while
    // the window stays open.
    EXPECT_EQ(Uebergabe2.SideView, 1);
    EXPECT_EQ(Uebergabe2.PanX, 123);
    EXPECT_TRUE(designer.isVisible());
    EXPECT_EQ(Boxes().last(), QStringLiteral("preview failed"));
}

TEST_F(StoredDrawingWindow, ASupportOfThePlantDesignAutomationCannotBeRevised)
{
    const std::int64_t key = Stored();
    // Changes the origin mark of the stored row before loading; the window decides from it which
    // commands it offers.
    connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_KONST_KZ = 'M'"));
    Open(key);
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Support was created with ZAPRA_ORB.\rSupport can not be revised !")));
    for (QAction *a : {window->btnDREH_AS, window->btnDREH_S, window->PosNr, window->BEMAS, window->btnOPTIONEN,
                       window->btnRESET, window->Lageplan1, window->EditZdimension})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(window->SpinEditQuantity->isEnabled());
    // Only changing is barred: the drawing can still be printed.
    EXPECT_TRUE(window->btnDRUCKEN->isEnabled());
}

} // namespace

namespace {

TEST_F(StoredDrawingWindow, CheckedByIsStoredInTheRowAndTakenIntoTheSupport)
{
    const std::int64_t key = Stored();
    Open(key);
    // A copy of the global date format, put back once the dialog is done. The test sets its own,
    // so that 06.10.2026 is read as day, month, year on every system.
    const TFormatSettings format = FormatSettings();
    FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    FormatSettings().DateSeparator = u'.';
    window->ExecDialog = [](QDialog &dialog) {
        auto &checked = dynamic_cast<TFCHECKDWG &>(dialog);
        checked.show();
        checked.Edit1->setText(QStringLiteral("R. Roe"));
        checked.Edit2->setText(QStringLiteral("06.10.2026"));
        checked.Button1->click();
        return 1;
    };
    window->EditCheckstatus1Click();
    FormatSettings() = format;
    EXPECT_EQ(Column(key, "K_PRUEF"), QStringLiteral("R. Roe"));
    EXPECT_EQ(KFields.K_PRUEF.trimmed(), QStringLiteral("R. Roe"));
    // The date is held as days since 30 December 1899, which makes 6 October 2026 day 46301.
    EXPECT_DOUBLE_EQ(KFields.K_DAT_PRUEF, static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2026, 10, 6))));
}

} // namespace

namespace {

TEST_F(StoredDrawingWindow, TitleBlockDataSavedInTheDialogComeBackIntoTheSupport)
{
    const std::int64_t key = Stored();
    Open(key);
    window->ExecDialog = [](QDialog &dialog) {
        auto &data = dynamic_cast<TFMIVOPRJ &>(dialog);
        data.show();
        QLineEdit *customer = data.FieldEdit(QStringLiteral("K_BEST"));
        EXPECT_NE(customer, nullptr);
        if (customer != nullptr) {
            customer->setText(QStringLiteral("ACME Power"));
            // setText alone does not send this signal, which the line edit normally emits on
            // Return or on losing the focus; the test sends it as a user's edit would.
            customer->editingFinished();
        }
        data.Speichern->click();
        return 1;
    };
    window->btnOPTIONENClick();
    // The dialog writes to the database row, and the window must then take the new value into its
    // record. Otherwise the next save would put the old customer back.
    EXPECT_EQ(Column(key, "K_BEST"), QStringLiteral("ACME Power"));
    EXPECT_EQ(KFields.K_BEST.trimmed(), QStringLiteral("ACME Power"));
    EXPECT_TRUE(window->isVisible());
}

} // namespace
