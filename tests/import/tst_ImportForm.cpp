// "Read support data" offscreen over fresh databases: files loaded and their
// columns bound automatically (the four cases and the log), the pick list
// under a column's title, column-list files, the column table, the import
// range, the include column and the grid copied to a workbook.

#include "../platform/excel/PythonCheck.h"
#include "ImportFixture.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "import/ImportConsts.h"
#include "import/ImportOpt.h"
#include "import/excel/Export2ExcelUtils.h"
#include "import/gui/MIV20.h"
#include "support/DataModulesFixture.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using zapra::test::importFixture;

namespace {

// Runs the real form offscreen. Whatever would wait for a user (file dialogs, options, log,
// message boxes) goes through hooks or recorders, so a test sets the answer first, clicks, and
// then reads what was recorded.
class ImportForm : public zapra::test::DataModulesFixture
{
protected:
    // The import dialogs are replaced before the form is created. The message recorder is cleared
    // last, so the tests see only the boxes that their own steps cause.
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        ResetImportOptions();
        CmdLineImportFile.clear();
        previousDialogs = SetImportDialogs(&dialogs);
        form = std::make_unique<TFMIV20>();
        form->ShowOptions = [this](const QPoint &) { ++optionsShown; };
        // Keeps both forms of the log, the text and the memo as displayed, because the log window
        // is gone by the time the test compares them.
        form->ExecuteLog = [this](TFMIV20Log &log) {
            logText = log.LogText();
            memoText = log.memoLogErrors->toPlainText();
        };
        form->show();
        messages.Clear();
    }

    void TearDown() override
    {
        // The form goes first, while the dialogs and hooks it was set up with still exist.
        form.reset();
        SetImportDialogs(previousDialogs);
        ResetImportOptions();
        CmdLineImportFile.clear();
        DataModulesFixture::TearDown();
    }

    /// Loads a file through "Select" as the user would, the file dialog
    /// choosing `file`.
    void load(const QString &file)
    {
        // Marks the options as already confirmed; otherwise the first "Select" asks for them
        // before the file.
        form->OptionsChecked = true;
        // The file name is captured by value because the hook stays on ImportData after this
        // method returns.
        form->ImportData->OpenDialogImportFile = [file](QString &name, int &index) {
            name = file;
            index = 1;
            return true;
        };
        QTest::mouseClick(form->ImportDataBtn, Qt::LeftButton);
    }

    // Row 0 of the grid holds the captions. Columns 0 and 1 are the form's own "Number" and
    // "Include", so tests skip them with mid(2), and column n of the file is grid column n + 1.
    QStringList captions() const
    {
        QStringList texts;
        for (int col = 0; col < form->ImportDataGrid->ColCount(); ++col)
            texts << form->ImportDataGrid->Cells(col, 0);
        return texts;
    }

    // The data rows of one column, top to bottom; they start at row 1, below the captions.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 1; row < form->ImportDataGrid->RowCount(); ++row)
            texts << form->ImportDataGrid->Cells(col, row);
        return texts;
    }

    QStringList pickList() const
    {
        QStringList items;
        for (int i = 0; i < form->FormListbox()->Count(); ++i)
            items << form->FormListbox()->Item(i);
        return items;
    }

    // The recorded message boxes as "type:text", in the order they came. The prefixes info,
    // warning and error further down are built the same way, so one comparison checks both kind
    // and wording.
    QStringList boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << QString::number(r.type) + QLatin1Char(':') + r.text;
        return texts;
    }

    /// Presses and releases the mouse on a column's title.
    void clickTitle(int col)
    {
        QHeaderView *header = form->ImportDataGrid->horizontalHeader();
        // Scrolls the column into view first, since a click outside the viewport wouldn't reach
        // its title.
        form->ImportDataGrid->scrollTo(form->ImportDataGrid->model()->index(0, col));
        const QPoint at(header->sectionViewportPosition(col) + 10, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
    }

    /// Clicks the include cell of a data row.
    void clickInclude(int row)
    {
        TImportDataGrid *grid = form->ImportDataGrid;
        // Cells() counts the caption row as row 0, but the model holds data rows only. Data row 2
        // is therefore model row 1.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    zapra::test::RecordingDialogs dialogs;
    // The dialogs that were installed before the test, put back in TearDown.
    IImportDialogs *previousDialogs = nullptr;
    std::unique_ptr<TFMIV20> form;
    int optionsShown = 0;
    QString logText;
    QString memoText;
};

const QString info = QString::number(mtInformation) + QLatin1Char(':');
const QString warning = QString::number(mtWarning) + QLatin1Char(':');
const QString error = QString::number(mtError) + QLatin1Char(':');

} // namespace

TEST_F(ImportForm, StartsWithEverythingThatNeedsAFileDisabled)
{
    EXPECT_EQ(FMIV20, form.get());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - Read support data"))) << form->windowTitle().toStdString();
    // Before a file is loaded the grid has a default size: the two columns of its own plus 13
    // empty ones, and a caption row plus one data row.
    EXPECT_EQ(form->ImportDataGrid->ColCount(), 15);
    EXPECT_EQ(form->ImportDataGrid->RowCount(), 2);
    EXPECT_EQ(captions().mid(0, 3), (QStringList{QStringLiteral("Number"), QStringLiteral("Include"), QString()}));
    EXPECT_EQ(form->ImportDataGrid->columnWidth(0), 60);
    EXPECT_EQ(form->ImportDataGrid->columnWidth(2), 120);
    for (QWidget *w : {static_cast<QWidget *>(form->ImportDataGrid), static_cast<QWidget *>(form->LoadFieldAssignBtn),
                       static_cast<QWidget *>(form->SaveFieldAssignBtn), static_cast<QWidget *>(form->GenerateSupBtn),
                       static_cast<QWidget *>(form->ShowProtocolBtn), static_cast<QWidget *>(form->BexcelExport),
                       static_cast<QWidget *>(form->FirstImportRow), static_cast<QWidget *>(form->LastImportRow)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->BitBtn1->isVisibleTo(form.get()));
    EXPECT_EQ(form->LastImportRow->maximum(), 500);
    // The pick list: every name once, sorted, the empty one first.
    const QStringList names = pickList();
    EXPECT_EQ(names.size(), 65);
    EXPECT_EQ(names.first(), QString());
    QStringList sorted = names;
    // Sorted without regard to case, by the same rule the list is expected to follow. A stable
    // sort leaves names that compare equal in their given order, so they can't cause a false
    // difference.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(form->PickListIndexOf(QStringLiteral("Load")), names.indexOf(QStringLiteral("Load")));
    // The search respects case, and a name that isn't there gives the number of entries (65), not
    // -1.
    EXPECT_EQ(form->PickListIndexOf(QStringLiteral("load")), 65);
}

TEST_F(ImportForm, NamesOfTheFileAreBoundAndTheUnknownOnesLogged)
{
    // Makes the first line of the file count as column names instead of data.
    dialogs.firstRow = true;
    load(importFixture("form_names.txt"));

    // The file's columns 5 and 7 are grid columns 6 and 8. The unknown name and the missing one
    // both leave an empty caption, while the columns around them are still bound.
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Number"), QStringLiteral("Include"), QStringLiteral("Hanger mark"),
                                       QStringLiteral("Config. No"), QStringLiteral("Temp"), QStringLiteral("Load"),
                                       QString(), QStringLiteral("Pipe"), QString(), QStringLiteral("Insul")}));
    // The log counts columns as the file does, from 1 and without "Number" and "Include", so grid
    // column 6 is reported as "Column 5".
    EXPECT_EQ(logText, QStringLiteral("Field assignment was done automatically !\r\n\r\n"
                                      "There were some errors in the field names !\r\n"
                                      "This columns were not assigned to a field name !\r\n\r\n"
                                      "The following field names are unknown or not specified:\r\n\r\n"
                                      "Column 5 : \"Bad Name\" \r\n"
                                      "Column 7 : No name specified !\r\n"));
    EXPECT_TRUE(memoText.contains(QStringLiteral("\nColumn 5 : \"Bad Name\" \nColumn 7 : No name specified !\n")));
    // The log has already told the user the outcome, so no message box may follow it.
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
    // Bound names left the pick list; the empty one stays.
    EXPECT_FALSE(pickList().contains(QStringLiteral("Hanger mark")));
    EXPECT_TRUE(pickList().contains(QString()));
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("true"), QStringLiteral("true")}));
    EXPECT_EQ(column(5), (QStringList{QStringLiteral("12.5"), QStringLiteral("3")}));
    EXPECT_EQ(form->CurrentImportFile, importFixture("form_names.txt"));
    EXPECT_TRUE(form->CurrentImportZFGFile.endsWith(QStringLiteral("/form_names.ZFG")));
    for (QWidget *w : {static_cast<QWidget *>(form->ImportDataGrid), static_cast<QWidget *>(form->LoadFieldAssignBtn),
                       static_cast<QWidget *>(form->SaveFieldAssignBtn), static_cast<QWidget *>(form->GenerateSupBtn),
                       static_cast<QWidget *>(form->BexcelExport), static_cast<QWidget *>(form->FirstImportRow),
                       static_cast<QWidget *>(form->LastImportRow)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Loading a file isn't enough to enable the protocol button.
    EXPECT_FALSE(form->ShowProtocolBtn->isEnabled());
    // The range counts data rows: the line with the names isn't one of them, and the first row
    // can't be set beyond the last.
    EXPECT_EQ(form->LastImportRow->value(), 2);
    EXPECT_EQ(form->FirstImportRow->maximum(), 2);
}

// Binding from the file's own names is all or nothing when the counts differ. No column gets a
// caption, the pick list stays complete at 65 names, and the log isn't opened.
TEST_F(ImportForm, AKnownFormatWithFewerDataFieldsThanNamesBindsNothing)
{
    load(importFixture("form_short_rows.apxt"));
    // (The reader's own notes on units and axis come first.)
    EXPECT_EQ(boxes().mid(boxes().size() - 1), QStringList{warning + QStringLiteral("Automatically field assignment not possible!\r"
                                                            "Count of data fields does not match with header titles!")});
    EXPECT_EQ(captions().mid(2), QStringList(10, QString()));
    EXPECT_EQ(pickList().size(), 65);
    EXPECT_TRUE(logText.isEmpty());
}

TEST_F(ImportForm, AColumnListBesideAFileWithoutNamesIsOffered)
{
    const struct
    {
        int answer;
        QStringList captions;
        QStringList boxes;
    } cases[] = {
        {mrYes,
         {QStringLiteral("Hanger mark"), QStringLiteral("Config. No"), QStringLiteral("Temp"), QStringLiteral("Load")},
         {info + QStringLiteral("Field assignment was done automatically !")}},
        {mrNo, QStringList(4, QString()), {warning + QStringLiteral("Automatically field assignment not possible!")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        messages.Clear();
        // The answer has to be queued before the load, because the question comes up while the
        // file is being read in.
        messages.Answer(c.answer);
        load(importFixture("form_plain.txt"));
        ASSERT_FALSE(messages.Requests().empty());
        // The question is the first box and names the list found beside the import file. The
        // outcome follows it, which is why the later comparison starts at mid(1).
        EXPECT_EQ(messages.Requests().front().text,
                  QStringLiteral("Should the ZAPRA User Config File (%1) be used for automatic field assignment?")
                      .arg(importFixture("form_plain.ZFG")));
        // With "No" the four data columns are there but have no captions; the list is read only
        // after "Yes".
        EXPECT_EQ(captions().mid(2), c.captions);
        EXPECT_EQ(boxes().mid(1), c.boxes);
    }
}

TEST_F(ImportForm, ThePickListBindsAndTheEmptyEntryClearsAColumn)
{
    dialogs.firstRow = true;
    load(importFixture("form_names.txt"));
    QRect shownAt;
    QString choose = QString();
    QStringList cut; // names the list shows only in part
    // Stands in for showing the list. It records where the list would appear and which names would
    // be cut off, then picks the entry named in `choose`. The locals are captured by reference, so
    // the test can change the choice between clicks.
    form->ExecutePickList = [&](TFormListbox &list) {
        shownAt = list.geometry();
        // The width left for text: the list's width less its frame on both sides and the space a
        // vertical scroll bar takes.
        const int room = list.width() - 2 * list.ListBox1->frameWidth()
                         - list.ListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list.ListBox1);
        for (int i = 0; i < list.Count(); ++i)
            if (list.ListBox1->fontMetrics().horizontalAdvance(list.Item(i)) > room)
                cut << list.Item(i);
        const QList<QListWidgetItem *> items = list.ListBox1->findItems(choose, Qt::MatchExactly);
        // A name that isn't in the list plays the user cancelling.
        if (items.isEmpty())
            return int(QDialog::Rejected);
        list.ListBox1->setCurrentItem(items.first());
        return int(QDialog::Accepted);
    };

    // The empty entry: the caption goes, the name comes back to the list.
    clickTitle(2);
    EXPECT_EQ(form->ImportDataGrid->Cells(2, 0), QString());
    EXPECT_TRUE(pickList().contains(QStringLiteral("Hanger mark")));
    // The list already has its permanent empty entry. Clearing a column must give back the
    // column's old name and not add a second empty one.
    EXPECT_EQ(pickList().count(QString()), 1);
    // The list opens directly under the title cell. QRect::bottom() is the last row of pixels
    // inside the cell, hence the + 1.
    const QPoint below = form->ImportDataGrid->mapToGlobal(
        QPoint(form->ImportDataGrid->CellRect(2, 0).left(), form->ImportDataGrid->CellRect(2, 0).bottom() + 1));
    EXPECT_EQ(shownAt.topLeft(), below);
    // Every name whole, "Type 11/25 feet/plate" too, several names at once.
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_GE(shownAt.height(), 10 * form->FormListbox()->ListBox1->fontMetrics().height());

    // A name: bound, and gone from the list.
    choose = QStringLiteral("Calc No");
    // Column 6 held "Bad Name" in the file and so has no caption yet; binding it has no old name
    // to give back.
    clickTitle(6);
    EXPECT_EQ(form->ImportDataGrid->Cells(6, 0), QStringLiteral("Calc No"));
    EXPECT_FALSE(pickList().contains(QStringLiteral("Calc No")));

    // Cancel keeps the caption, and the list does not get it twice.
    choose = QStringLiteral("no such entry");
    // Opening the list for a bound column may offer its current name again, so a cancel must leave
    // that name both in the caption and out of the list.
    clickTitle(6);
    EXPECT_EQ(form->ImportDataGrid->Cells(6, 0), QStringLiteral("Calc No"));
    EXPECT_FALSE(pickList().contains(QStringLiteral("Calc No")));

    // The last column: the list ends 5 pixels inside the form.
    const int last = form->ImportDataGrid->ColCount() - 1;
    // A narrow form brings the last title close to the right edge, where a list placed at the
    // title's left side has to be moved to stay inside.
    form->resize(500, 400);
    clickTitle(last);
    const int formRight = form->mapToGlobal(QPoint(form->width(), 0)).x();
    // QRect::right() is the last pixel inside the list, so right() + 1 is the edge to compare with
    // the form's.
    EXPECT_LE(shownAt.right() + 1, formRight - 5);
    // The number and include titles open nothing.
    shownAt = QRect();
    clickTitle(1);
    // The rectangle was reset before the click, so it is still null if the pick list hook wasn't
    // called.
    EXPECT_TRUE(shownAt.isNull());
}

TEST_F(ImportForm, AColumnListFillsTheColumnsThereAre)
{
    load(importFixture("form_plain.txt")); // no list: answer No
    const QString file = folder() + QStringLiteral("/long.ZFG");
    // Six names for a file with four columns: the last two have no column to go to, and the third
    // is not a known field.
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark"), QStringLiteral("Config. No"), QStringLiteral("Nonsense"),
                              QStringLiteral("Load"), QStringLiteral("Temp"), QStringLiteral("Pipe")},
                             zapra::TTextEncoding::Utf8);
    form->ExecuteFileDialog = [&](QFileDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("OpenDialogZFG"));
        dialog.selectFile(file);
        return true;
    };
    QTest::mouseClick(form->LoadFieldAssignBtn, Qt::LeftButton);
    // Captions are taken from the list as they stand, "Nonsense" included. Whether a caption names
    // a field is decided when the column table is built.
    EXPECT_EQ(captions().mid(2), (QStringList{QStringLiteral("Hanger mark"), QStringLiteral("Config. No"),
                                              QStringLiteral("Nonsense"), QStringLiteral("Load")}));
    // "Temp" and "Pipe" fell beyond the fourth column, so they are still free to pick. "Load"
    // found a column and is gone from the list.
    EXPECT_TRUE(pickList().contains(QStringLiteral("Temp")));
    EXPECT_TRUE(pickList().contains(QStringLiteral("Pipe")));
    EXPECT_FALSE(pickList().contains(QStringLiteral("Load")));

    // Turns the captions into a table from field index to grid column. A field without a column
    // gets 0, which can't be mistaken for a data column because column 0 is "Number".
    form->BuildColumnTable();
    EXPECT_EQ(form->ImportColumnOfField[ImportFieldIndex(QStringLiteral("Hanger mark"))], 2);
    // "Load" is the fourth name in the list, and the data starts at grid column 2: 2 + 3 = 5.
    EXPECT_EQ(form->ImportColumnOfField[ImportFieldIndex(QStringLiteral("Load"))], 5);
    EXPECT_EQ(form->ImportColumnOfField[ImportFieldIndex(QStringLiteral("Temp"))], 0);
    int bound = 0;
    for (int c : form->ImportColumnOfField)
        bound += c != 0;
    EXPECT_EQ(bound, 3); // "Nonsense" names no field

    // Damaged lists: binary bytes and 10,000 lines fill the four columns
    // only; a list that is not valid text leaves the captions and says why.
    QFile binary(folder() + QStringLiteral("/binary.ZFG"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The explicit length is needed because the bytes begin with a zero; taken as a plain C string
    // they would be empty.
    binary.write(QByteArray("\x00\x01\xff\xfe\x80 Load\x00\r\n\x7f", 12));
    binary.close();
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many << QStringLiteral("Load");
    zapra::SaveTextFileLines(folder() + QStringLiteral("/many.ZFG"), many, zapra::TTextEncoding::Utf8);
    QFile invalid(folder() + QStringLiteral("/invalid.ZFG"));
    ASSERT_TRUE(invalid.open(QIODevice::WriteOnly));
    // The mark promises UTF-8, but C3 opens a two-byte character and 28 can't continue one. The
    // text is therefore invalid, unlike the file without a mark above, which is still accepted.
    invalid.write("\xEF\xBB\xBFHanger mark\r\n\xC3\x28\r\n");
    invalid.close();
    // The order matters: "many.ZFG" comes last and leaves "Load" in the four columns, which is the
    // state the invalid list must not change.
    for (const char *name : {"binary.ZFG", "many.ZFG"}) {
        SCOPED_TRACE(name);
        form->ExecuteFileDialog = [&](QFileDialog &dialog) {
            dialog.selectFile(folder() + QLatin1Char('/') + QLatin1String(name));
            return true;
        };
        messages.Clear();
        QTest::mouseClick(form->LoadFieldAssignBtn, Qt::LeftButton);
        EXPECT_TRUE(boxes().isEmpty());
        // Two columns of the form's own plus four from the file; a long list doesn't widen the
        // grid.
        EXPECT_EQ(form->ImportDataGrid->ColCount(), 6);
    }
    EXPECT_EQ(captions().mid(2), QStringList(4, QStringLiteral("Load")));
    form->ExecuteFileDialog = [&](QFileDialog &dialog) {
        dialog.selectFile(invalid.fileName());
        return true;
    };
    messages.Clear();
    QTest::mouseClick(form->LoadFieldAssignBtn, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtError);
    EXPECT_TRUE(messages.Requests().front().text.contains(QStringLiteral("invalid.ZFG")));
    // The first line of the invalid list was readable, yet no caption changed. A list is applied
    // as a whole or not at all.
    EXPECT_EQ(captions().mid(2), QStringList(4, QStringLiteral("Load")));
}

TEST_F(ImportForm, TheColumnListIsSavedAndAFailedSaveKeepsTheOldFile)
{
    dialogs.firstRow = true;
    load(importFixture("form_names.txt"));
    const QString file = folder() + QStringLiteral("/saved.ZFG");
    form->ExecuteFileDialog = [&](QFileDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("SaveDialogZFG"));
        // The dialog proposes a name derived from the import file. This also holds for the second
        // save below, although the first one went to "saved.ZFG".
        EXPECT_TRUE(dialog.selectedFiles().value(0).endsWith(QStringLiteral("/form_names.ZFG")))
            << dialog.selectedFiles().value(0).toStdString();
        dialog.selectFile(file);
        return true;
    };
    QTest::mouseClick(form->SaveFieldAssignBtn, Qt::LeftButton);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    // Unbound columns are written as blank lines, here the fifth and seventh, so that the names
    // after them return to their own columns when the list is loaded.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBFHanger mark\r\nConfig. No\r\nTemp\r\nLoad\r\n\r\nPipe\r\n\r\nInsul\r\n"));

    // Changes what would be written. Without this, a save that went through despite the fault
    // would produce the same bytes and go unnoticed.
    form->ImportDataGrid->SetCells(2, 0, QString());
    // From here a text file write fails. The fault is taken away again straight after the click,
    // before an assertion can end the test.
    zapra::SetTextFileWriteFault([](const QString &) { return false; });
    messages.Clear();
    QTest::mouseClick(form->SaveFieldAssignBtn, Qt::LeftButton);
    zapra::SetTextFileWriteFault({});
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtError);
    EXPECT_TRUE(messages.Requests().front().text.contains(QStringLiteral("saved.ZFG")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
}

TEST_F(ImportForm, TwoColumnsOfOneCaptionGiveTheHigherColumn)
{
    dialogs.firstRow = true;
    load(importFixture("form_names.txt"));
    // The file already put "Load" in column 5. The grid doesn't refuse a second one, so the table
    // has to choose between 5 and 8.
    form->ImportDataGrid->SetCells(8, 0, QStringLiteral("Load"));
    form->BuildColumnTable();
    EXPECT_EQ(form->ImportColumnOfField[ImportFieldIndex(QStringLiteral("Load"))], 8);
}

TEST_F(ImportForm, AFieldFarToTheRightIsRecordedWithItsFullColumn)
{
    QStringList names, row;
    for (int i = 1; i <= 200; ++i) {
        // Name 199 is the one known field in the line and lands in grid column 200. That number is
        // above 127, so a table with signed one-byte entries couldn't hold it.
        names << (i == 199 ? QStringLiteral("Load") : QStringLiteral("x%1").arg(i));
        row << QString::number(i);
    }
    const QString file = folder() + QStringLiteral("/wide.txt");
    zapra::SaveTextFileLines(file, {names.join(QLatin1Char(';')), row.join(QLatin1Char(';'))},
                             zapra::TTextEncoding::Windows1252);
    dialogs.firstRow = true;
    load(file);
    form->BuildColumnTable();
    EXPECT_EQ(form->ImportColumnOfField[ImportFieldIndex(QStringLiteral("Load"))], 200);
}

// Follows the range through shrinking, widening and a change of the first row. Rows that stay in
// view keep their include mark; rows that left come back from the file with a fresh one.
TEST_F(ImportForm, TheRangeShowsExactlyItsRowsAndNewOnesComeBackIncluded)
{
    load(importFixture("form_ten_rows.txt"));
    EXPECT_EQ(form->LastImportRow->value(), 10);
    clickInclude(2);
    clickInclude(5);
    EXPECT_EQ(form->ImportDataGrid->Cells(1, 2), QStringLiteral("false"));
    EXPECT_EQ(form->ImportDataGrid->Cells(1, 5), QStringLiteral("false"));

    // A change in the spin box doesn't refill the grid at once but starts a 500 ms timer. The test
    // calls the timer's handler itself instead of waiting, and the handler has to stop the timer.
    form->LastImportRow->setValue(3);
    EXPECT_TRUE(form->Timer2->isActive());
    EXPECT_EQ(form->Timer2->interval(), 500);
    form->Timer2Timer();
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The two boxes limit each other: the last row is the highest first row allowed, and further
    // down the first row becomes the lowest last row.
    EXPECT_EQ(form->FirstImportRow->maximum(), 3);
    EXPECT_TRUE(form->LastImportRow->isEnabled());

    form->LastImportRow->setValue(10);
    form->Timer2Timer();
    QStringList numbers, includes;
    for (int i = 1; i <= 10; ++i) {
        numbers << QString::number(i);
        // Row 2 stayed inside the range 1 to 3 and keeps its "false". Row 5 was dropped by it, so
        // its mark is lost and it returns as "true".
        includes << (i == 2 ? QStringLiteral("false") : QStringLiteral("true"));
    }
    EXPECT_EQ(column(0), numbers);
    EXPECT_EQ(column(1), includes);
    EXPECT_EQ(column(2).last(), QStringLiteral("H-10"));
    EXPECT_EQ(column(5).last(), QStringLiteral("10.5"));

    // The first row: clamped to the last, and the last may not go below it.
    form->FirstImportRow->setMaximum(20);
    // The maximum was raised just above so that the box accepts 12 at all. It is then the timer's
    // handler that brings the value back to the last row, 10.
    form->FirstImportRow->setValue(12);
    EXPECT_TRUE(form->Timer1->isActive());
    form->Timer1Timer();
    EXPECT_EQ(form->FirstImportRow->value(), 10);
    EXPECT_EQ(column(0), QStringList{QStringLiteral("10")});
    EXPECT_EQ(form->LastImportRow->minimum(), 10);
    form->FirstImportRow->setValue(4);
    form->Timer1Timer();
    EXPECT_EQ(column(0).first(), QStringLiteral("4"));
    // Rows 4 to 10, both ends included, make 7.
    EXPECT_EQ(column(0).size(), 7);
    // The form remembers the range it has just shown.
    EXPECT_EQ(form->PrevFirstRow, 4);
    EXPECT_EQ(form->PrevLastRow, 10);
}

TEST_F(ImportForm, TheIncludeCellTogglesOnlyTrueAndFalse)
{
    load(importFixture("form_ten_rows.txt"));
    // A value other than "true" or "false" has nothing to switch to, so a click must leave it
    // alone.
    form->ImportDataGrid->SetCells(1, 3, QStringLiteral("maybe"));
    clickInclude(1);
    clickInclude(3);
    EXPECT_EQ(form->ImportDataGrid->Cells(1, 1), QStringLiteral("false"));
    EXPECT_EQ(form->ImportDataGrid->Cells(1, 3), QStringLiteral("maybe"));
    clickInclude(1);
    EXPECT_EQ(form->ImportDataGrid->Cells(1, 1), QStringLiteral("true"));
    // The right button on the same cell must not toggle it; model row 0 is data row 1.
    QTest::mouseClick(form->ImportDataGrid->viewport(), Qt::RightButton, {},
                      form->ImportDataGrid->visualRect(form->ImportDataGrid->model()->index(0, 1)).center());
    EXPECT_EQ(form->ImportDataGrid->Cells(1, 1), QStringLiteral("true"));
}

TEST_F(ImportForm, AFileTheReaderRefusesLeavesTheGrid)
{
    load(importFixture("form_ten_rows.txt"));
    messages.Clear();
    // The reader rejects this file in its first line, after a good file has filled the grid.
    load(importFixture("alias_config_no.alx"));
    EXPECT_EQ(boxes(), QStringList{error + QStringLiteral("Alias export file error : Line 1 with wrong format !")});
    EXPECT_EQ(column(2).size(), 10);
    // The current file name is emptied although the old rows are still shown, so an empty name
    // doesn't mean an empty grid.
    EXPECT_TRUE(form->CurrentImportFile.isEmpty());
    // The range still refills from the file the grid shows.
    form->LastImportRow->setValue(2);
    // Shrinking to 2 rows and widening to 10 forces rows 3 to 10 to be fetched again. They can
    // come back only if the data of the earlier file outlived the failed load.
    form->Timer2Timer();
    form->LastImportRow->setValue(10);
    form->Timer2Timer();
    EXPECT_EQ(column(2).last(), QStringLiteral("H-10"));
}

TEST_F(ImportForm, TheCommandLineFileIsLoadedOnceWithoutAsking)
{
    // Set after the form is up, because the file is picked up when the window is activated.
    CmdLineImportFile = importFixture("alias_ok.alx");
    form->ImportData->OpenDialogImportFile = [](QString &, int &) {
        ADD_FAILURE() << "the open dialog was shown";
        return false;
    };
    form->activateWindow();
    // Waits in steps of 20 ms for at most 5 seconds (250 x 20 ms) and stops as soon as a file is
    // loaded. The event loop has to run, since the load starts from the activation.
    for (int i = 0; i < 250 && form->CurrentImportFile.isEmpty(); ++i)
        QTest::qWait(20);
    // The name is used up by the load, so activating the window again doesn't load the file a
    // second time.
    EXPECT_TRUE(CmdLineImportFile.isEmpty());
    ASSERT_FALSE(form->CurrentImportFile.isEmpty());
    EXPECT_EQ(optionsShown, 0);
    // The 18 default ALIAS columns plus "Number" and "Include".
    EXPECT_EQ(form->ImportDataGrid->ColCount(), 20);
    EXPECT_EQ(captions().mid(2), LoadDefaultColumnList(ftAlias));
    EXPECT_EQ(form->StatusBar1->currentMessage(),
              QStringLiteral("Attention : Import data values will be read in as kN, mm, \u00b0C units!"));

    // A later "Select" asks for the options first.
    form->ImportData->OpenDialogImportFile = [](QString &, int &) { return false; };
    QTest::mouseClick(form->ImportDataBtn, Qt::LeftButton);
    // The file from the command line skipped the options and didn't count them as confirmed. The
    // first "Select" therefore still asks, even though its file dialog is then cancelled.
    EXPECT_EQ(optionsShown, 1);
    EXPECT_TRUE(form->OptionsChecked);
    form->close();
}

TEST_F(ImportForm, TheGridGoesToAWorkbook)
{
    QStringList opened;
    // Records the workbook's name instead of starting a program, and reports success. The call
    // returns the hook that was there before, which is put back right after the click.
    const auto previous = zapra::excel::SetOpenFileHook([&](const QString &name) {
        opened << name;
        return true;
    });
    load(importFixture("alias_ok.alx"));
    messages.Clear();
    QTest::mouseClick(form->BexcelExport, Qt::LeftButton);
    zapra::excel::SetOpenFileHook(previous);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(ExcelObjectsReady);

    // Reading the workbook back needs openpyxl. Without it the test has still checked that one
    // file was written and opened without a message.
    if (!zapra::test::pythonHas(QStringLiteral("openpyxl"))) {
        QFile::remove(opened.front());
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    // Prints the cells as one JSON object. Row 1 of the sheet holds the title, row 2 the captions,
    // and the data starts in row 3.
    const auto result = zapra::test::runPython(
        QStringLiteral("import json, sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                       "ws = wb.worksheets[0]\n"
                       "print(json.dumps({'sheets': wb.sheetnames, 'title': ws['D1'].value, 'c1': ws['C1'].value,"
                       " 'row2': [c.value for c in ws[2]][:5], 'pipe': ws['S3'].value, 'pipeNumber':"
                       " isinstance(ws['S3'].value, float), 'mark': ws['C3'].value, 'first': ws['A3'].value,"
                       " 'include': ws['B3'].value, 'freeze': ws.freeze_panes, 'rows': ws.max_row}))\n"),
        {opened.front()});
    QFile::remove(opened.front());
    ReleaseExcelObjects();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(out[QStringLiteral("sheets")].toVariant().toStringList(),
              QStringList{QStringLiteral("Import Data & Field Assignment")});
    // The title cell has two blanks before the "&", the sheet's name just one.
    EXPECT_EQ(out[QStringLiteral("title")].toString(), QStringLiteral("Import Data  & Field Assignment"));
    EXPECT_TRUE(out[QStringLiteral("c1")].isNull());
    EXPECT_EQ(out[QStringLiteral("row2")].toVariant().toStringList(),
              (QStringList{QStringLiteral("Number"), QStringLiteral("Include"), QStringLiteral("Hanger mark"),
                           QStringLiteral("Config. No"), QStringLiteral("Temp")}));
    // Sheet column S is the 19th, which is grid column 18, the 17th name of the ALIAS list. The
    // grid holds text, so a value has to be converted to arrive as a number.
    EXPECT_DOUBLE_EQ(out[QStringLiteral("pipe")].toDouble(), 168.3);
    EXPECT_TRUE(out[QStringLiteral("pipeNumber")].toBool());
    // A mark that merely ends in a number stays text.
    EXPECT_EQ(out[QStringLiteral("mark")].toString(), QStringLiteral("H-1.5"));
    EXPECT_EQ(out[QStringLiteral("first")].toInt(), 1);
    EXPECT_EQ(out[QStringLiteral("include")].toString(), QStringLiteral("true"));
    // Freezing at C3 keeps rows 1 and 2 and the columns "Number" and "Include" in view while
    // scrolling.
    EXPECT_EQ(out[QStringLiteral("freeze")].toString(), QStringLiteral("C3"));
    EXPECT_EQ(out[QStringLiteral("rows")].toInt(), 4);
}

TEST_F(ImportForm, AWorkbookForTheProtocolViewerStaysHeldAndOneNotShownIsReported)
{
    load(importFixture("alias_ok.alx"));
    QObject viewerButton;
    // The handler looks at who called it. For a sender other than the form's own button it builds
    // the workbook, leaves it minimized and doesn't open it, so no file has been shown yet.
    form->BexcelExportClick(&viewerButton);
    EXPECT_TRUE(ExcelObjectsReady);
    ASSERT_NE(ExcelWindow, nullptr);
    EXPECT_EQ(ExcelWindow->WindowState, xlMinimized);
    EXPECT_EQ(ExcelApp->ShownFile, QString());
    // Lets go of the held workbook so that the next export starts with new objects.
    ReleaseExcelObjects();

    // A workbook no program opens is kept in the user's folder: one box says
    // where, no error.
    const auto previous = zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    QTemporaryDir documents;
    // The temporary folder takes the place of the user's own, and the previous setting is kept for
    // the end of the test.
    const QString keptBefore = zapra::excel::SetKeptWorkbookFolder(documents.path());
    messages.Clear();
    QTest::mouseClick(form->BexcelExport, Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().front().startsWith(info)) << boxes().front().toStdString();
    // ShownFile now names the kept copy, so the file the message speaks of really exists.
    EXPECT_TRUE(QFile::exists(ExcelApp->ShownFile));
    ReleaseExcelObjects();

    // A workbook that cannot be written: the reason, the form's own message,
    // and the form stays usable.
    zapra::excel::SetKeptWorkbookFolder(QStringLiteral("/proc/zapra-cannot-be-here"));
    messages.Clear();
    QTest::mouseClick(form->BexcelExport, Qt::LeftButton);
    // Both settings outlive the form, so they are put back before the assertion below, which ends
    // the test if it fails.
    zapra::excel::SetOpenFileHook(previous);
    zapra::excel::SetKeptWorkbookFolder(keptBefore);
    // First the reason the write failed, then the form's own message; the order is part of what
    // the user sees.
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes().front().startsWith(error));
    EXPECT_EQ(boxes().back(), error + QStringLiteral("Excel can not be displayed !"));
    EXPECT_TRUE(form->BexcelExport->isEnabled());
    ReleaseExcelObjects();
}

TEST(ImportFormTexts, NumbersForTheWorkbook)
{
    // Text counts as a number when the whole of it is one, with a point as decimal sign. Blanks
    // around it and an exponent are accepted; a decimal comma, "nan" and a value too large for a
    // double (1e999) are not.
    const struct
    {
        const char *text;
        bool number;
        double value;
    } cases[] = {{"114.3", true, 114.3}, {"H-1.5", false, 0}, {"12,5", false, 0}, {"-3", true, -3},
                 {"1e-3", true, 0.001},  {"true", false, 0},  {"", false, 0},     {"nan", false, 0},
                 {"1e999", false, 0},    {" 7 ", true, 7}};
    for (const auto &c : cases) {
        double value = 0;
        EXPECT_EQ(ExcelNumberOfText(QString::fromLatin1(c.text), value), c.number) << c.text;
        // The value is compared for numbers only; for other text the result alone matters.
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// The window says which column titles the import takes for the fields most
// files have; each title it names is one the import binds to its field.
TEST_F(ImportForm, TheWindowNamesTheTitlesTheImportTakes)
{
    QStringList named;
    // Picks out each title the hint puts in double quotes, without the quotes.
    const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    for (const QRegularExpressionMatch &m : quoted.globalMatch(form->ColumnNamesHint->text()))
        named << m.captured(1);
    // The fields the hint must mention, by index; 15 is "Hanger mark", 38 "Config. No" and 1
    // "Load". Taking the captions from the table makes the test fail if the hint and the table
    // drift apart.
    for (const int field : {15, 38, 3, 10, 1, 20})
        EXPECT_TRUE(named.contains(ImportFieldNames()[std::size_t(field)].Name)) << field;
    // The other direction: a quoted title that is no field caption would give 0, and a user who
    // followed the hint would get an unbound column.
    for (const QString &name : named)
        EXPECT_NE(ImportFieldIndex(name), 0) << name.toStdString();
}
