// The new user's parts lists: four supports designed and saved through the
// designer, three of them chosen in "Parts list" and in "Summary" of the
// main window, and every output those windows offer written: the parts-list
// sheets and the summary printed (the printer's PDF switch), text files
// and workbooks. Each output is read back as another program reads it
// (pdftotext, openpyxl) and compared with the parts the project database
// holds for the chosen drawings; the drawing left out appears nowhere.

#include "UserWalkFixture.h"

#include "support/OutputFiles.h"
#include "support/TestEnvironment.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "forms/LMULSELCT.h"
#include "lists/gui/MIV4.h"
#include "platform/excel/Workbook.h"
#include "platform/print/Printer.h"
#include "sheets/gui/MIV7.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace zapra::test;

/// A part of a stored drawing as the project database holds it.
struct TStoredPart
{
    std::int64_t key = 0;
    QString type;
    int quantity = 0; ///< per support
    int supports = 0; ///< identical supports of the drawing
};

/// The parts of the drawings `keys` as the project database holds them.
std::vector<TStoredPart> StoredParts(const std::vector<std::int64_t> &keys)
{
    std::vector<TStoredPart> parts;
    QSqlQuery rows = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
        QStringLiteral("select b.KB_F_NR_AUS, trim(b.KB_BTL_ZUS), b.KB_ANZ, k.K_ABHG_ANZ from KONBTL10 b "
                       "join KONSTR10 k on k.K_F_NR_AUS = b.KB_F_NR_AUS"));
    while (rows.next()) {
        TStoredPart part{rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toInt(), rows.value(3).toInt()};
        if (std::find(keys.begin(), keys.end(), part.key) != keys.end())
            parts.push_back(part);
    }
    return parts;
}

/// A number as the outputs compare: 7 for "7", "7.0" and " 7".
QString Number(const QString &text) { return QString::number(text.trimmed().toDouble()); }

/// True when `text` names drawing `number` ("12-3-100"), also spaced as
/// the summary's index prints it ("   12 - 3 - 100").
bool NamesDrawing(const QString &text, const QString &number)
{
    QString spaced = QRegularExpression::escape(number);
    spaced.replace(QStringLiteral("\\-3\\-"), QStringLiteral("\\s*-\\s*3\\s*-\\s*"));
    return QRegularExpression(QStringLiteral("(?<![0-9])") + spaced + QStringLiteral("(?![0-9])")).match(text).hasMatch();
}

/// Moves the drawings `keys` from the left list to the right one, each
/// chosen and moved by its own ">" as a user does.
void ChooseDrawings(T_TemplateFormSelGrids &list, const std::vector<std::int64_t> &keys)
{
    for (const std::int64_t key : keys) {
        int found = 0;
        for (int row = 1; row < list.StringGrid1->RowCount() && found == 0; ++row)
            if (list.StringGrid1->Cells(5, row) == QString::number(key))
                found = row;
        ASSERT_GT(found, 0) << "drawing " << key << " is not offered";
        list.StringGrid1->SelectRows(found, found);
        QTest::mouseClick(list.SingelRechts, Qt::LeftButton);
    }
}

/// The PDF switch on a folder for a test's time, and the workbooks the
/// program shows caught instead of opened.
class TOutputs
{
public:
    TOutputs()
    {
        zapra::print::SetPdfFolder(fPdf.path());
        fBefore = zapra::excel::SetOpenFileHook([this](const QString &file) {
            shown << file;
            return true;
        });
    }
    ~TOutputs()
    {
        zapra::print::SetPdfFolder(QString());
        zapra::excel::SetOpenFileHook(fBefore);
        for (const QString &file : shown)
            QFile::remove(file);
    }
    /// The PDF files printed so far, in job order.
    QStringList Pdfs() const
    {
        QStringList files;
        for (const QString &name : QDir(fPdf.path()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name))
            files << QDir(fPdf.path()).filePath(name);
        return files;
    }
    QString File(const QString &name) const { return QDir(fFiles.path()).filePath(name); }
    /// Keeps a copy of an output beside the walk's pictures.
    static void Keep(const QString &file, const QString &name)
    {
        const QString shots = ShotFolder();
        if (shots.isEmpty() || file.isEmpty())
            return;
        QFile::remove(shots + QLatin1Char('/') + name);
        QFile::copy(file, shots + QLatin1Char('/') + name);
    }
    QStringList shown; ///< workbooks shown, in order

private:
    QTemporaryDir fPdf;
    QTemporaryDir fFiles;
    zapra::excel::TOpenFileHook fBefore;
};

/// The user names the file in the save dialog and presses Save.
void NameTheFile(QFileDialog &dialog, const QString &file)
{
    dialog.selectFile(file);
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    ASSERT_NE(save, nullptr) << "the save dialog has a Save button";
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
}

/// Four supports saved through the designer: a spring hanger, a second one
/// the user will leave out, a cold support and a dynamic one. Answers their
/// keys in that order (0 for one not stored).
template <class Store>
std::vector<std::int64_t> StoreFourDrawings(Store store)
{
    std::vector<std::int64_t> keys;
    for (const int configuration : {101, 101, 202, 303})
        keys.push_back(store(configuration));
    return keys;
}

TEST_F(UserWalk, ThePartsListsOfThreeChosenDrawingsArePrintedAndWrittenToTextAndWorkbook)
{
    const std::vector<std::int64_t> stored =
        StoreFourDrawings([this](int c) { return StoreThroughDesigner([this, c] { DesignDemo(c); }); });
    for (const std::int64_t key : stored)
        ASSERT_GT(key, 0) << LastMessageText.toStdString();
    const std::vector<std::int64_t> chosen{stored[0], stored[2], stored[3]};
    const QString leftOut = DrawingNumberFromKey(stored[1]);
    const std::vector<TStoredPart> parts = StoredParts(chosen);
    ASSERT_FALSE(parts.empty());
    window->FirstActivation();
    QPushButton *partsList = window->Command(QStringLiteral("RUNMIV7"))->button;
    ASSERT_TRUE(partsList->isEnabled());

    TOutputs outputs;
    const QString textFile = outputs.File(QStringLiteral("ZAPRA BOM.txt"));
    QStringList offered;
    QString pagedTo;
    QString textStatus;
    messages.Clear();
    TScriptedUser user;
    user.Then<TFMULSELECT>(QStringLiteral("choose three drawings"),
                           [&](TFMULSELECT &list) {
                               Enlarge(list, QSize(1000, 700));
                               ChooseDrawings(list, chosen);
                               Shot(list, QStringLiteral("parts-list-selection"));
                               QTest::mouseClick(list.WEITER, Qt::LeftButton);
                           })
        .Then<TFMIV7>(
            QStringLiteral("page, print, write the text file and the workbook, return"),
            [&](TFMIV7 &lists) {
                for (QWidget *output : std::initializer_list<QWidget *>{lists.PRINTEN, lists.MAKETXT, lists.STARTEXCEL})
                    if (output->isEnabled())
                        offered << output->objectName();
                Enlarge(lists);
                QTest::qWait(50);
                Shot(lists, QStringLiteral("parts-list"));
                QTest::mouseClick(lists.B_Rechts, Qt::LeftButton);
                pagedTo = lists.StaticText1->text();
                QTest::mouseClick(lists.PRINTEN, Qt::LeftButton);
                QTest::mouseClick(lists.MAKETXT, Qt::LeftButton); // the save dialog
                textStatus = lists.StatusBar1->currentMessage();
                QTest::mouseClick(lists.STARTEXCEL, Qt::LeftButton);
                QTest::mouseClick(lists.ENDE, Qt::LeftButton);
            },
            [](TFMIV7 &lists) { return lists.PRINTEN->isEnabled(); })
        .Then<QFileDialog>(QStringLiteral("name the text file"), [&](QFileDialog &dialog) { NameTheFile(dialog, textFile); });
    QTest::mouseClick(partsList, Qt::LeftButton);

    ASSERT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << MessagesShown();
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    EXPECT_EQ(offered, (QStringList{QStringLiteral("PRINTEN"), QStringLiteral("MAKETXT"), QStringLiteral("STARTEXCEL")}));
    EXPECT_EQ(pagedTo, DrawingNumberFromKey(chosen[1])) << "\">\" shows the second chosen drawing";

    // What each output must hold: one line per part of the chosen drawings.
    QStringList expectedTextRows;
    QStringList expectedBookRows;
    std::map<QString, QStringList> typesOf;
    for (const TStoredPart &part : parts) {
        const QString number = DrawingNumberFromKey(part.key);
        expectedTextRows << number + u'|' + part.type + u'|' + QString::number(part.quantity * part.supports);
        expectedBookRows << number + u'|' + part.type + u'|' + QString::number(part.quantity) + u'|' +
                                QString::number(part.supports);
        typesOf[number] << part.type;
    }
    expectedTextRows.sort();
    expectedBookRows.sort();

    // Printed: one portrait sheet per drawing, each with its number and parts.
    const QStringList pdfs = outputs.Pdfs();
    ASSERT_EQ(pdfs.size(), 3) << pdfs.join(QStringLiteral(", ")).toStdString();
    std::set<QString> printed;
    for (const QString &pdf : pdfs) {
        SCOPED_TRACE(pdf.toStdString());
        const PdfText sheet = ReadPdf(pdf);
        EXPECT_EQ(sheet.pages, 1);
        EXPECT_LT(sheet.width, sheet.height) << "portrait";
        EXPECT_FALSE(NamesDrawing(sheet.text, leftOut)) << sheet.text.toStdString();
        for (const auto &[number, types] : typesOf) {
            if (!NamesDrawing(sheet.text, number))
                continue;
            printed.insert(number);
            for (const QString &type : types)
                EXPECT_TRUE(sheet.text.contains(type)) << number.toStdString() << " " << type.toStdString() << "\n"
                                                       << sheet.text.toStdString();
        }
        TOutputs::Keep(pdf, QStringLiteral("parts-list-sheet-%1.pdf").arg(pdfs.indexOf(pdf) + 1));
    }
    EXPECT_EQ(printed.size(), 3u) << "each chosen drawing printed";

    // The text file: a title line, then drawing, counter, mark, customer
    // number, description, type, quantity (times the supports), ...
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << textFile.toStdString() << "; status: " << textStatus.toStdString();
    EXPECT_TRUE(textStatus.contains(QStringLiteral("has been created"))) << textStatus.toStdString();
    const QStringList lines = QString::fromUtf8(text.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ZAPRA drawing no."))) << lines[0].toStdString();
    QStringList textRows;
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(u';');
        ASSERT_GE(cells.size(), 10) << line.toStdString();
        textRows << cells[0].trimmed() + u'|' + cells[5].trimmed() + u'|' + Number(cells[6]);
    }
    textRows.sort();
    EXPECT_EQ(textRows, expectedTextRows);
    TOutputs::Keep(textFile, QStringLiteral("parts-list.txt"));

    // The workbook shown: titles in row 1, then drawing, number, mark,
    // customer number, description, type, quantity, ... supports in column 12.
    ASSERT_EQ(outputs.shown.size(), 1);
    const std::vector<WorkbookSheet> book = ReadWorkbook(outputs.shown[0]);
    ASSERT_FALSE(book.empty());
    const WorkbookSheet &sheet = book.front();
    EXPECT_EQ(sheet.Cell(1, 1), QStringLiteral("Drw n°"));
    QStringList bookRows;
    for (int row = 2; row <= sheet.rows.size(); ++row)
        bookRows << sheet.Cell(row, 1) + u'|' + sheet.Cell(row, 6) + u'|' + Number(sheet.Cell(row, 7)) + u'|' +
                        Number(sheet.Cell(row, 12));
    bookRows.sort();
    EXPECT_EQ(bookRows, expectedBookRows);
    TOutputs::Keep(outputs.shown[0], QStringLiteral("parts-list.xlsx"));
}

TEST_F(UserWalk, TheSummaryOfThreeChosenDrawingsIsPrintedAndWrittenToTextAndWorkbook)
{
    const std::vector<std::int64_t> stored =
        StoreFourDrawings([this](int c) { return StoreThroughDesigner([this, c] { DesignDemo(c); }); });
    for (const std::int64_t key : stored)
        ASSERT_GT(key, 0) << LastMessageText.toStdString();
    const std::vector<std::int64_t> chosen{stored[0], stored[2], stored[3]};
    const QString leftOut = DrawingNumberFromKey(stored[1]);
    const std::vector<TStoredPart> parts = StoredParts(chosen);
    ASSERT_FALSE(parts.empty());
    // The summary adds the quantities of each type over the drawings and
    // their identical supports.
    std::map<QString, int> quantityOf;
    for (const TStoredPart &part : parts)
        quantityOf[part.type] += part.quantity * part.supports;
    window->FirstActivation();
    QPushButton *summary = window->Command(QStringLiteral("RUNMIV4"))->button;
    ASSERT_TRUE(summary->isEnabled());

    TOutputs outputs;
    const QString textFile = outputs.File(QStringLiteral("ZAPRA_SUMMARY.txt"));
    QStringList offered;
    bool previewShown = false;
    QString textStatus;
    messages.Clear();
    TScriptedUser user;
    user.Then<TFMIV4>(QStringLiteral("choose three drawings, start, look, print, write the text file and the workbook"),
                      [&](TFMIV4 &lists) {
                          Enlarge(lists);
                          ChooseDrawings(lists, chosen);
                          QTest::mouseClick(lists.DRK_MIT_REF, Qt::LeftButton); // with the index of the drawings
                          QTest::mouseClick(lists.START, Qt::LeftButton);
                          for (QToolButton *output :
                               {lists.btnPreview, lists.DRUCK, lists.SETUPBTN, lists.MAKETXT, lists.STARTEXCEL})
                              if (output->isEnabled())
                                  offered << output->objectName();
                          QTest::qWait(50);
                          Shot(lists, QStringLiteral("summary"));
                          QTest::mouseClick(lists.btnPreview, Qt::LeftButton); // the preview window
                          QTest::mouseClick(lists.DRUCK, Qt::LeftButton);
                          QTest::mouseClick(lists.MAKETXT, Qt::LeftButton); // the save dialog
                          textStatus = lists.StatusBar1->currentMessage();
                          QTest::mouseClick(lists.STARTEXCEL, Qt::LeftButton);
                          QTest::mouseClick(lists.BitBtn1, Qt::LeftButton);
                      })
        .Then<QPrintPreviewDialog>(QStringLiteral("look at the preview and close it"),
                                   [&](QPrintPreviewDialog &preview) {
                                       previewShown = true;
                                       Enlarge(preview, QSize(1000, 800));
                                       QTest::qWait(100);
                                       Shot(preview, QStringLiteral("summary-preview"));
                                       preview.reject();
                                   })
        .Then<QFileDialog>(QStringLiteral("name the text file"), [&](QFileDialog &dialog) { NameTheFile(dialog, textFile); });
    QTest::mouseClick(summary, Qt::LeftButton);

    ASSERT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << MessagesShown();
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    EXPECT_EQ(offered, (QStringList{QStringLiteral("btnPreview"), QStringLiteral("DRUCK"), QStringLiteral("SETUPBTN"),
                                    QStringLiteral("MAKETXT"), QStringLiteral("STARTEXCEL")}));
    EXPECT_TRUE(previewShown);

    // Printed: the summary's pages, then the index naming the chosen
    // drawings and not the one left out.
    const QStringList pdfs = outputs.Pdfs();
    ASSERT_EQ(pdfs.size(), 1) << "Print writes one document";
    const PdfText printed = ReadPdf(pdfs[0]);
    EXPECT_GE(printed.pages, 2);
    EXPECT_TRUE(printed.text.contains(QStringLiteral("Summary of Parts Lists"))) << printed.text.toStdString();
    EXPECT_TRUE(printed.text.contains(QStringLiteral("supports reference list")));
    for (const auto &[type, quantity] : quantityOf)
        EXPECT_TRUE(printed.text.contains(type)) << type.toStdString();
    for (const std::int64_t key : chosen)
        EXPECT_TRUE(NamesDrawing(printed.text, DrawingNumberFromKey(key))) << key;
    EXPECT_FALSE(NamesDrawing(printed.text, leftOut)) << printed.text.toStdString();
    TOutputs::Keep(pdfs[0], QStringLiteral("summary.pdf"));

    // The text file: "No.;Description;Type;Dimension;Quantity;Weight;Material",
    // a line per type and dimension.
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << textFile.toStdString() << "; status: " << textStatus.toStdString();
    EXPECT_EQ(textStatus, QStringLiteral("File ZAPRA_SUMMARY.txt has been created !"));
    const QStringList lines = QString::fromUtf8(text.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("No.;Description;Type;Dimension;Quantity;Weight;Material")))
        << lines[0].toStdString();
    std::map<QString, int> textQuantities;
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(u';');
        ASSERT_GE(cells.size(), 7) << line.toStdString();
        textQuantities[cells[2]] += cells[4].toInt();
    }
    EXPECT_EQ(textQuantities, quantityOf);
    TOutputs::Keep(textFile, QStringLiteral("summary.txt"));

    // The workbook: titles in row 2, a row per type from row 3, the total
    // two rows below; the index of the drawings on the second sheet.
    ASSERT_EQ(outputs.shown.size(), 1);
    const std::vector<WorkbookSheet> book = ReadWorkbook(outputs.shown[0]);
    ASSERT_EQ(book.size(), 2u);
    const WorkbookSheet &rows = book[0];
    EXPECT_EQ(rows.name, QStringLiteral("Summary of parts list"));
    EXPECT_EQ(rows.Cell(2, 4), QStringLiteral("Quantity"));
    std::map<QString, int> bookQuantities;
    int row = 3;
    for (; !rows.Cell(row, 1).isEmpty(); ++row)
        bookQuantities[rows.Cell(row, 3)] += int(rows.Cell(row, 4).toDouble());
    EXPECT_EQ(bookQuantities, quantityOf);
    EXPECT_EQ(rows.Cell(row + 1, 4), QStringLiteral("Total:"));
    EXPECT_EQ(rows.Cell(row + 1, 5), QStringLiteral("=SUM(E3:E%1)").arg(row - 1));
    const WorkbookSheet &index = book[1];
    EXPECT_EQ(index.name, QStringLiteral("Index of dwgs."));
    QStringList indexed;
    for (int r = 3; r <= index.rows.size(); ++r)
        indexed << index.Cell(r, 1);
    QStringList expectedIndex;
    for (const std::int64_t key : chosen)
        expectedIndex << DrawingNumberFromKey(key);
    indexed.sort();
    expectedIndex.sort();
    EXPECT_EQ(indexed, expectedIndex);
    TOutputs::Keep(outputs.shown[0], QStringLiteral("summary.xlsx"));
}

} // namespace
