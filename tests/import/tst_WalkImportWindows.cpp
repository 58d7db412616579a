// The import's small windows as a new user meets them on the laptop screen:
// the options dialog with every item of its groups and every page title
// readable, the information dialog of a file with its whole date and name,
// and the protocol viewer titled as the import protocol once it is shown.

#include "TRAVIK_PACKAGE/TRAVIKGroupBox.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"
#include "ImportFixture.h"
#include "common/TextFiles.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "import/ImportOpt.h"
#include "import/gui/ImportFileDialog.h"
#include "import/gui/ImportInfoDialogs.h"
#include "import/gui/ImportOptionsForm.h"
#include "import/gui/MIV20.h"
#include "import/gui/MIV20I.h"
#include "import/gui/MIV30.h"
#include "support/DataModulesFixture.h"
#include "support/WindowFitCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class WalkImportWindows : public ::testing::Test
{
protected:
    void SetUp() override { ResetImportOptions(); }
    void TearDown() override
    {
        ResetImportOptions();
        KFields = TKFields{};
    }
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
};

/// What of the group's items a user cannot read at the group's size: a
/// button lower than its text, outside the group, or over its neighbour.
QStringList SqueezedItems(TTRAVIKGroupBox &group)
{
    QStringList faults;
    QRect previous;
    for (QRadioButton *button : group.findChildren<QRadioButton *>()) {
        const QString name = group.objectName() + u' ' + button->text();
        const QRect r = button->geometry();
        if (r.height() < button->sizeHint().height())
            faults << QStringLiteral("%1: %2 high, needs %3").arg(name).arg(r.height()).arg(button->sizeHint().height());
        if (!group.rect().contains(r))
            faults << name + QStringLiteral(": outside the group");
        if (previous.isValid() && previous.intersects(r))
            faults << name + QStringLiteral(": over the item before");
        previous = r;
    }
    return faults;
}

} // namespace

TEST_F(WalkImportWindows, TheOptionsShowEveryItemAndEveryPageTitleWhole)
{
    // The dialog as "Select" opens it: laid out at its own size. Both pages
    // with radio groups are looked at, the default page with its width
    // type as a user ticks "Use default" for the width.
    TFImportOptions dialog;
    LoadImportOptionsToDialog(dialog);
    dialog.adjustSize();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.CBdefWidth, Qt::LeftButton);
    QApplication::processEvents();

    QStringList faults;
    for (TTRAVIKGroupBox *group : {dialog.RGwidthType, dialog.GroupBoxVertical})
        faults << SqueezedItems(*group);
    dialog.PageControl1->setCurrentWidget(dialog.TabSheet1);
    QApplication::processEvents();
    faults << SqueezedItems(*dialog.RG_CaesarVersion);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(dialog.RGwidthType->isEnabled());

    // Every page's title in the bar where the screen has the room for them.
    QTabBar *tabs = dialog.PageControl1->tabBar();
    const QRect screen = AvailableScreenArea(&dialog);
    if (tabs->sizeHint().width() + 60 <= screen.width()) {
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << tabs->tabText(i).toStdString();
    }
    if (zapra::test::OnTheLaptopScreen()) {
        const QStringList fit = zapra::test::FitFaultsOf(dialog);
        EXPECT_TRUE(fit.isEmpty()) << fit.join(u'\n').toStdString();
    }
}

TEST_F(WalkImportWindows, TheInformationOfAFileShowsItsWholeDateAndName)
{
    // The text file's dialog as the reader fills it: a plant engineer's
    // file name and the date the file system gives.
    TImportInformation information;
    information.kind = TImportInformation::Kind::Text;
    information.fileName = QStringLiteral("Unit 4 hangers after stress run 12 (revision C).txt");
    information.fileType = QStringLiteral("Text file");
    information.createDate = QStringLiteral("16 Dec 2026 08:09:05");
    information.firstRow = true;
    QStringList cut;
    bool shown = false;
    TQtImportDialogs dialogs;
    dialogs.BeforeShow = [&](TImportInfoDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            shown = dialog.isVisible();
            for (QLineEdit *edit : {dialog.Efilename, dialog.Efiletype, dialog.Ecreatedate}) {
                const int room = edit->contentsRect().width() - 8;
                const int text = edit->fontMetrics().horizontalAdvance(edit->text());
                if (text > room)
                    cut << QStringLiteral("%1: '%2' %3 > %4").arg(edit->objectName(), edit->text()).arg(text).arg(room);
            }
            if (zapra::test::OnTheLaptopScreen())
                cut << zapra::test::FitFaultsOf(dialog);
            QTest::mouseClick(dialog.Bok, Qt::LeftButton);
        });
    };
    ASSERT_TRUE(dialogs.ShowInformation(information));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(information.firstRow) << "Ok keeps the choice";
}

TEST_F(WalkImportWindows, TheFileDialogShowsTheFilesColumnsAndTheLongestFilterWhole)
{
    // A folder of result files as a stress program leaves them; the dialog
    // as "Select" opens it, with its first filter.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"Unit 4 hangers after stress run 12.txt", "plant_area3.alx", "line 200-A.zcd"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Hanger mark;Load\r\nH-1;4.5\r\n");
    }
    TImportFileDialog dialog;
    dialog.setDirectory(folder.path());
    dialog.SetFilterIndex(1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(files, nullptr);
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 3; }, 5000));
    QApplication::processEvents();

    QStringList cut;
    // The filter of all formats is long: whole on the laptop screen.
    const int typeText = types->fontMetrics().horizontalAdvance(types->currentText());
    if (zapra::test::OnTheLaptopScreen() && typeText > types->width() - 30)
        cut << QStringLiteral("filter '%1' %2 > %3").arg(types->currentText()).arg(typeText).arg(types->width() - 30);
    // Every cell of the size, type and date columns whole.
    for (int row = 0; row < files->model()->rowCount(files->rootIndex()); ++row)
        for (int col = 1; col < files->model()->columnCount(files->rootIndex()); ++col) {
            const QString text = files->model()->index(row, col, files->rootIndex()).data().toString();
            const int width = files->fontMetrics().horizontalAdvance(text) + 6; // the item's margins
            if (width > files->header()->sectionSize(col))
                cut << QStringLiteral("'%1' %2 > %3").arg(text).arg(width).arg(files->header()->sectionSize(col));
        }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    dialog.reject();
}

class WalkImportModuleWindows : public zapra::test::DataModulesFixture
{
};

TEST_F(WalkImportModuleWindows, TheShownProtocolIsTitledTheImportProtocol)
{
    // The form texts the program puts in when a window is first shown used
    // to replace the caption with the bare program title.
    TFMIV20I viewer;
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("ZAPRA - Import protocol"));
    viewer.hide();
}

TEST_F(WalkImportModuleWindows, SupportDataToAsciiShowsEveryCaptionWhole)
{
    // "Support data to ASCII" as it opens: its table's first row holds the
    // import captions the file will carry; each column shows its caption.
    TFMIV30 form;
    form.resize(1200, 720);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QStringList cut;
    for (int col = 0; col < form.sgExcelSheet->columnCount(); ++col) {
        const QString caption = form.Cells(col, 0);
        const int text = form.sgExcelSheet->fontMetrics().horizontalAdvance(caption);
        if (text > form.sgExcelSheet->columnWidth(col) - 6)
            cut << QStringLiteral("%1 (%2 in %3)").arg(caption).arg(text).arg(form.sgExcelSheet->columnWidth(col));
    }
    EXPECT_EQ(form.sgExcelSheet->columnCount(), 40);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// A plant file whose rows name their configurations as the form and the
// configuration list do (101, 102, ... 301), imported twice into a project
// that wants unique hanger marks: the first run stores each row as the
// configuration it names, the second stores none of them again and says
// why in the protocol. With ZAPRA_SCREENSHOT_DIR the screen is pictured at
// each step (under a window manager on a real display: the grid, the
// column-name list, the protocol of each run).
TEST_F(WalkImportModuleWindows, RowsNumberedAsTheFormNamesThemImportedTwiceWithUniqueMarks)
{
    const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
    const auto shot = [&](const QString &name) {
        QTest::qWait(300);
        if (!shots.isEmpty() && QGuiApplication::primaryScreen() != nullptr)
            QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    ICurrentProject &project = ZapraConfig().CurrentProject();
    const bool uniqueBefore = project.GetUniqueHangerMarkRequired();
    project.SetUniqueHangerMarkRequired(true);
    const auto restoreOption = qScopeGuard([&] { project.SetUniqueHangerMarkRequired(uniqueBefore); });
    zapra::test::RecordingDialogs dialogs;
    dialogs.firstRow = true;
    IImportDialogs *previousDialogs = SetImportDialogs(&dialogs);
    const auto restoreDialogs = qScopeGuard([&] { SetImportDialogs(previousDialogs); });
    ResetImportOptions();

    const struct
    {
        const char *mark;
        int configuration;
        const char *row;
    } rows[] = {
        {"L-1", 101, "200;2600;3;45;139.7"}, {"L-2", 102, "200;2600;10;-20;114.3"},
        {"L-3", 103, "200;2200;10;-20;168.3"}, {"L-4", 118, "200;2600;4;25;139.7"},
        {"L-5", 111, "200;1200;5;20;114.3"},  {"L-6", 120, "200;1500;5;0;114.3"},
        {"L-7", 301, "200;1000;10;0;168.3"},  {"L-8", 201, "-50;500;5;0;114.3"},
    };
    QStringList lines{QStringLiteral("Hanger mark;Config. No;Temp;DIM 1;Load;Move Z;Pipe")};
    for (const auto &r : rows)
        lines << QStringLiteral("%1;%2;%3").arg(QLatin1String(r.mark)).arg(r.configuration).arg(QLatin1String(r.row));
    const QString file = folder() + QStringLiteral("/plant.txt");
    zapra::SaveTextFileLines(file, lines, zapra::TTextEncoding::Windows1252);

    TFMIV20 form;
    form.OptionsChecked = true;
    form.ShowProtocolAfterRun = false;
    form.ImportData->OpenDialogImportFile = [file](QString &chosen, int &index) {
        chosen = file;
        index = 1;
        return true;
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form.resize(std::min(1200, screen.width()), std::min(720, screen.height() - 40));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ImportDataBtnClick();
    ASSERT_EQ(form.ImportDataGrid->RowCount(), lines.size());
    shot(QStringLiteral("01-import-grid"));

    // The names a column can take, under the configuration's title.
    form.ExecutePickList = [&](TFormListbox &list) {
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        shot(QStringLiteral("02-column-names"));
        list.hide();
        return int(QDialog::Rejected);
    };
    QHeaderView *header = form.ImportDataGrid->horizontalHeader();
    const QPoint title(header->sectionViewportPosition(3) + 10, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, title);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, title);

    const auto stored = [] {
        QStringList out;
        QSqlQuery q = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
            QStringLiteral("SELECT K_POS_NR, K_A_NR FROM KONSTR10 ORDER BY K_LFD_NR"));
        while (q.next())
            out << QStringLiteral("%1 %2").arg(q.value(0).toString().trimmed()).arg(q.value(1).toInt());
        return out;
    };
    const auto showProtocol = [&](const QString &name) {
        TFMIV20I viewer;
        viewer.resize(form.size());
        viewer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        QStringList texts;
        for (int r = 0; r < viewer.DBGrid1->rowCount(); ++r)
            texts << viewer.DBGrid1->item(r, 3)->text().trimmed() + u' ' + viewer.DBGrid1->item(r, 4)->text() + u' '
                         + viewer.DBGrid1->item(r, 5)->text().trimmed();
        shot(name);
        viewer.hide();
        return texts;
    };

    form.RunGeneration();
    QStringList expected;
    for (const auto &r : rows)
        expected << QStringLiteral("%1 %2").arg(QLatin1String(r.mark)).arg(r.configuration);
    EXPECT_EQ(stored(), expected);
    showProtocol(QStringLiteral("03-protocol-first-run"));

    form.RunGeneration();
    EXPECT_EQ(stored(), expected) << "nothing stored twice";
    const QStringList protocol = showProtocol(QStringLiteral("04-protocol-second-run"));
    for (const auto &r : rows)
        EXPECT_TRUE(protocol.contains(QStringLiteral(u"%1 8900 Support with Hanger mark n\u00B0 \"%1\" already exist!")
                                          .arg(QLatin1String(r.mark))))
            << r.mark << "\n" << protocol.join(u'\n').toStdString();
    form.hide();
}
