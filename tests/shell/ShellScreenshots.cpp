/*
 * Builds the catalogue of window pictures: ShellScreenshotList pairs a file name with a factory
 * that creates one window and brings it into a state worth showing, and the two render functions
 * turn a finished window into an image. The factories run when the caller asks for a picture, not
 * while the list is made, so the data modules and demo databases must exist by then. They drive
 * the real forms by calling their handlers directly, with helpers writing demo rows or filling the
 * support records first. The order of the list matters, because the factories share the project
 * database, the global support records and several global switches. The drawing prints, for
 * instance, look for the support that the parts-list entries stored.
 */
#include "ShellScreenshots.h"

#include "common/diafeld.h"
#include "common/gui/DirSelWindow.h"
#include "common/gui/FPROGRESS.h"
#include "forms/FtemplateSelGo.h"
#include "forms/FtemplateSelGoPrintExcel.h"
#include "forms/LMULSELCT.h"
#include "forms/MIVO.h"
#include "forms/Password1.h"
#include <QTabWidget>
#include "forms/MIVP_SELECT.h"
#include "lists/gui/MIV12.h"
#include "lists/gui/MIV14.h"
#include "lists/gui/MIV31.h"
#include "lists/gui/MIV4.h"
#include "platform/excel/Workbook.h"
#include "lists/gui/MIV51.h"
#include "lists/gui/MIVS10.h"
#include "lists/gui/MIVS11.h"
#include "lists/gui/MIVS12.h"
#include "lists/gui/MIVS2.h"
#include "lists/gui/MIVS20.h"
#include "lists/gui/MIVS21.h"
#include "lists/gui/MIVS71.h"
#include "lists/gui/MIVS8.h"
#include "lists/gui/MIVS8mail.h"
#include "lists/gui/MIVS9.h"
#include "lists/gui/MIVCP.h"
#include "lists/uBackupWriter.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/Connection.h"
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPageLayout>
#include <QPageSize>
#include "common/CblTools.h"
#include "input/gui/MIV100.h"
#include "shell/INFO.h"
#include "shell/MIVM.h"
#include "shell/MIVP.h"
#include "shell/MIVP_EDIT.h"
#include "shell/OleServerSplashU.h"
#include "shell/SplashScreenLoader.h"
#include "shell/uHistory.h"
#include "sheets/gui/MIV3.h"
#include "sheets/gui/MIV3V.h"
#include "platform/print/Printer.h"
#include "sheets/gui/MIV3VMOD.h"
#include "sheets/gui/MIV5.h"
#include "sheets/gui/MIV6.h"
#include "sheets/gui/MIV7.h"
#include "forms/LMULSELCT.h"
#include "data/store/uSupportRecordStore.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "sheets/gui/Zoom.h"
#include "DemoSheet.h"
#include "DemoSupport.h"

#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QSlider>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <cstring>

namespace {

// Makes a selection window of type T, hands it back as a plain QWidget and leaves showing it to
// others. Callers that need T's own members cast it back, which holds as long as they name the
// same T. With moveSome false both grids stay as the form made them.
template <class T>
std::unique_ptr<QWidget> SelectionWindow(const QString &subTitle, bool moveSome)
{
    std::unique_ptr<T> form(new T());
    form->SetSubTitle(subTitle);
    form->EnsureFormCreated();
    if (moveSome) {
        form->StringGrid1->SelectRows(2, 3);
        form->StringGrid1->SelectionMoveTo(form->StringGrid2);
        form->ToDoAfterNewSelction(form->StringGrid1);
    }
    return form;
}

/// A demo spring hanger as a stored drawing stands in the records after it
/// was read (drawn by the real library from the graphic data beside the
/// program).
void LoadDemoSheetSupport()
{
    // ProgramDir needs the closing slash, while the loader below gets the same folder without one.
    const QString folder = QCoreApplication::applicationDirPath();
    ProgramDir = folder + QLatin1Char('/');
    zapra::test::LoadDemoSupport(ZAPRA_SUPPORT_RECORDS_DIR, "spring-hanger", folder.toStdU16String());
    const char16_t name[] = u"SXHRSLXH";
    // Copies 16 bytes, the eight characters of the name, and leaves out the terminating zero that
    // the literal carries. A name of another length would need the count changed with it.
    std::memcpy(T_ABHG_Rec.A_NAME.data(), name, 8 * sizeof(char16_t));
    zapra::test::FillDemoSheetData(false);
    zapra::test::FillDemoPartList();
    // The key is worked out from the numbers standing in the record at this moment, so this
    // belongs after the calls that fill the records. The review's caption, the parts-list window
    // and the print list all use this key later.
    KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    CustomerLogo = zapra::test::DemoCustomerLogo();
}

/// The review as the designer's preview of the demo support.
std::unique_ptr<TFMIV3V> DemoReview(int magnification, int horizontal, int vertical)
{
    // The records and both globals are set before the window is constructed, so they are in place
    // whenever it first reads them. The key text is composed from the record just loaded and would
    // otherwise describe an earlier support.
    LoadDemoSheetSupport();
    DrawingWindowNormalMode = false;
    CurrentSupportKeyText = ComposeSupportKeyText();
    auto review = std::make_unique<TFMIV3V>();
    review->Selected = 1;
    review->SetCaptionSubTitle(QStringLiteral("Demo project"), DrawingNumberFromKey(KFields.K_F_NR_AUS),
                               QStringLiteral("H-1024"));
    review->resize(1100, 780);
    // Magnification goes first and the scroll positions after it. A Qt slider cuts a value to the
    // range it has at that moment, so a position such as 55 must be set once the bar has its range
    // for the chosen magnification.
    review->TrackBar1->setValue(magnification);
    review->horizScrollBar->setValue(horizontal);
    review->vertScrollBar->setValue(vertical);
    return review;
}

/// Parts lists for the first drawings of the current project (the demo
/// drawings have none), so the summary has rows to show.
void AddSummaryDemoParts()
{
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    // Makes repeated calls harmless: several factories come through here, and the first one fills
    // the table. The count covers the whole table and not just the current project, so a parts
    // list of another project also ends the function here.
    if (project.scalar(QStringLiteral("SELECT COUNT(*) FROM KONBTL10")).toInt() > 0)
        return;
    // One row per part position, the same five for each chosen drawing. The members stand in a
    // different order from the placeholders of the INSERT below, which takes price, material and
    // weight in that order, so a new member has to be placed in both.
    const struct
    {
        const char *type, *dimension, *code;
        int material, quantity;
        double weight, price;
    } parts[] = {{"361201", "M12 x 80", "36", 1, 2, 0.35, 4.2},   {"430311", "DN 100", "43", 2, 1, 2.75, 20.94},
                 {"491201", "B 12", "49", 1, 1, 1.8, 44.0},       {"630123", "M16", "63", 1, 2, 0.25, 1.5},
                 {"934100", "", "934", 3, 1, 0.0, 0.0}};
    // Takes the four lowest keys of the current project; a project with fewer drawings simply
    // gives fewer.
    QSqlQuery keys = project.exec(QStringLiteral("SELECT FIRST 4 K_F_NR_AUS FROM KONSTR10 WHERE K_PRJINF_ID = ? ORDER BY 1"),
                                  {ZapraConfig().CurrentProject().GetProjectId()});
    // The keys are read into a vector first, because the loop below updates the same table that
    // this query reads.
    std::vector<qint64> chosen;
    while (keys.next())
        chosen.push_back(keys.value(0).toLongLong());
    // Ends the read before the writes start, so no open cursor on KONSTR10 remains during the
    // updates.
    keys.finish();
    for (qint64 key : chosen) {
        // Each drawing gets a hanger count of 2, then positions numbered from 1: pos is raised
        // before it is bound, so the five parts become 1 to 5. Four drawings therefore give 20
        // rows in KONBTL10.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 2 WHERE K_F_NR_AUS = ?"), {key});
        int pos = 0;
        for (const auto &p : parts)
            project.exec(QStringLiteral("INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, "
                                        "KB_BREITE, KB_BREITE_2, KB_ZUS, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, "
                                        "KB_HD_KZ) VALUES (0, ?, ?, 0, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, '', 0)"),
                         {key, ++pos, QString::fromLatin1(p.type), QString::fromLatin1(p.type),
                          QString::fromLatin1(p.dimension), p.quantity, QString::fromLatin1(p.code), p.price, p.material,
                          p.weight});
        // One additional part per drawing in the separate table KONETR10, so a summary has a row
        // of that kind to work with as well.
        project.exec(QStringLiteral("INSERT INTO KONETR10 (ID, KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, "
                                    "KE_ZUS, KE_WST) VALUES (0, ?, 'X1', 'Shim plate', 0.4, 2.5, 2, '5 mm', 'S235')"),
                     {key});
    }
}

/// Hangers for the first drawings of the current project: spring hangers
/// of the demo catalogue, a constant hanger, a dynamic configuration.
void AddHangerDemoValues()
{
    // Comes first so that the drawings have parts lists too. That call returns early once parts
    // exist, whereas the updates below run every time and write the same values again, so calling
    // this function repeatedly leaves the same data.
    AddSummaryDemoParts();
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QSqlQuery keys = project.exec(QStringLiteral("SELECT FIRST 4 K_F_NR_AUS FROM KONSTR10 WHERE K_PRJINF_ID = ? ORDER BY 1"),
                                  {ZapraConfig().CurrentProject().GetProjectId()});
    std::vector<qint64> chosen;
    while (keys.next())
        chosen.push_back(keys.value(0).toLongLong());
    keys.finish();
    // Rows are matched to drawings by position: the lowest key gets the first row, the next key
    // the second. The last two rows have a rate of 0, and the last one, configuration 301, also
    // has no hanger number.
    const struct
    {
        qint64 hanger;
        int configuration;
        double x, y, z, load, rate;
    } values[] = {{11010115, 101, 12.5, -4.0, 35.0, 8.4, 65.0},
                  {11011115, 102, 0.0, 6.5, -22.0, 12.1, 92.0},
                  {71509365, 110, 30.0, 0.0, 120.0, 24.6, 0.0},
                  {0, 301, 15.0, -15.0, 0.0, 40.0, 0.0}};
    // Stops at the shorter of the two lists, so a project with two drawings uses the first two
    // rows. The blocking load is derived as 1.1 times the load: 8.4 becomes 9.24. The columns with
    // literal values are the same for each drawing.
    for (size_t i = 0; i < chosen.size() && i < std::size(values); ++i)
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_STA_NRN = ?, K_A_NR = ?, K_WEG_X = ?, K_WEG_Y = ?, "
                                    "K_WEG_Z = ?, K_LAST = ?, K_LAST_BLOK = ?, K_FDR_RATE = ?, K_BLOCKIER = 10, "
                                    "K_ARBWEG = 100, K_FDIFF_EFF = 12 WHERE K_F_NR_AUS = ?"),
                     {values[i].hanger, values[i].configuration, values[i].x, values[i].y, values[i].z,
                      values[i].load, values[i].load * 1.1, values[i].rate, chosen[i]});
}

/// A list window after a start over the first four drawings.
template <class TWindow>
std::unique_ptr<TWindow> StartedList()
{
    // Writes the demo values before the window exists, so that its list and the start below find
    // them in the database.
    AddHangerDemoValues();
    std::unique_ptr<TWindow> form(T_TemplateFormSelGrids::CreateForm<TWindow>());
    form->show();
    // Rows 1 to 4 go to the right-hand grid, the form is told of the new selection, and then the
    // start runs over it. The start has to come last because it works on what has been moved.
    form->StringGrid1->SelectRows(1, 4);
    form->StringGrid1->SelectionMoveTo(form->StringGrid2);
    form->ToDoAfterNewSelction(form->StringGrid1);
    form->STARTClick();
    return form;
}

/// The prepared report of a started list in the print preview.
template <class TWindow>
std::unique_ptr<QWidget> ListPreview()
{
    // The preview dialog gets a bare pointer to this printer and does not own it. The shared
    // pointer is therefore copied into the paint handler below, which keeps the printer alive
    // after this function returns.
    auto printer = std::make_shared<QPrinter>();
    // Shared ownership lets the paint handler hold the form, whose Report() is needed whenever the
    // preview draws. StartedList has already shown the window, so it is hidden here while
    // remaining alive.
    std::shared_ptr<TWindow> form(StartedList<TWindow>());
    form->hide();
    // Full-page mode puts the origin at the corner of the paper instead of the printable area,
    // which goes together with the empty margins of the layout below.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    auto preview = std::make_unique<QPrintPreviewDialog>(printer.get());
    // The preview emits paintRequested when it needs its pages, possibly more than once, and the
    // report is rendered anew each time onto the printer it passes. The connection belongs to the
    // preview, so destroying the preview also releases the form and the printer.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                     [form, printer](QPrinter *p) { form->Report().Render(*p); });
    preview->resize(1100, 740);
    preview->show();
    return preview;
}

} // namespace

// Only describes the windows; nothing is created until a factory is called. Every entry leaves the
// tab text empty, and the caller then fills in the current page of the window's QTabWidget if
// there is one. The caller destroys each window before it runs the next factory, so what passes
// between entries is the database and the global variables.
QList<ShellScreenshot> ShellScreenshotList()
{
    QList<ShellScreenshot> list;
    list.append({QStringLiteral("selection_grids"), QString(),
                 [] { return SelectionWindow<T_TemplateFormSelGrids>(QStringLiteral(" [ Drawing selection ] "), true); }});
    list.append({QStringLiteral("selection_go"), QString(),
                 [] { return SelectionWindow<T_FtemplateSelGo>(QStringLiteral(" [ Delete drawings ] "), true); }});
    list.append({QStringLiteral("selection_go_print_excel"), QString(), [] {
                     auto form = SelectionWindow<T_FtemplateSelGoPrintExcel>(QStringLiteral(" [ Drawing list ] "), true);
                     // The helper returns a QWidget, so the cast names the same type that was just
                     // created. The buttons are enabled directly to match the rows already moved.
                     static_cast<T_FtemplateSelGoPrintExcel *>(form.get())->EnableButtons(true);
                     return form;
                 }});
    // "Select drawings" after a filter on the hanger mark ran; "Delete
    // drawing" with that filter ticked and two drawings chosen.
    list.append({QStringLiteral("select_drawings"), QString(), [] {
                     auto form = std::make_unique<TFMIV51>();
                     form->show();
                     form->UPosLikeCheck->setChecked(true);
                     // The percent sign is SQL's wildcard for any run of characters. Of the demo
                     // marks, PS-1001 to PS-1004 fit this pattern, while the HG-, SA- and R- marks
                     // do not.
                     form->Upos3->setText(QStringLiteral("PS-%"));
                     form->Bearb->setText(QStringLiteral("M%"));
                     // Unticked after its text was entered, so the picture shows an entry in a
                     // field whose box is off when the search runs.
                     form->BearbCheck->setChecked(false);
                     form->SELKButtonClick();
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    list.append({QStringLiteral("delete_drawings"), QString(), [] {
                     auto form = std::make_unique<TFMIVS2>();
                     form->show();
                     form->Selktion->setChecked(true);
                     // In Qt, setChecked does not emit clicked, so the click handler is called
                     // here to follow the tick.
                     form->SelktionClick();
                     form->StringGrid1->SelectRows(2, 3);
                     form->StringGrid1->SelectionMoveTo(form->StringGrid2);
                     form->Loeschen->setEnabled(true);
                     form->StatusBar1->showMessage(QStringLiteral("2-3-100"));
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    list.append({QStringLiteral("backup_drawings"), QString(), [] {
                     auto form = std::make_unique<TFMIVS8>();
                     form->show();
                     form->StringGrid1->SelectRows(1, 3);
                     form->StringGrid1->SelectionMoveTo(form->StringGrid2);
                     form->Start->setEnabled(true);
                     form->chkbCopyCatalogParts->setChecked(true);
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    list.append({QStringLiteral("mail_drawings"), QString(), [] {
                     auto form = std::make_unique<TFMIVS8mail>();
                     form->show();
                     form->StringGrid1->SelectRows(2, 2);
                     form->StringGrid1->SelectionMoveTo(form->StringGrid2);
                     form->Start->setEnabled(true);
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    // Reading a backup back: a file of the project's first drawings opened
    // as from the command line, two of them chosen.
    list.append({QStringLiteral("read_backup"), QString(), [] {
                     // Static, so the folder and the backup in it last until the program ends
                     // rather than vanishing when this factory returns. A second run finds the
                     // file and skips writing it.
                     static QTemporaryDir folder;
                     const QString file = QDir(folder.path()).filePath(QStringLiteral("drawings.ZBF100"));
                     if (!QFileInfo::exists(file)) {
                         zapra::lists::TBackupWriter writer(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
                         const qint64 project = ZapraConfig().CurrentProject().GetProjectId();
                         // Up to six drawings go into the file, which leaves enough rows for the
                         // two chosen below.
                         QSqlQuery keys = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
                             QStringLiteral("SELECT FIRST 6 K_F_NR_AUS FROM KONSTR10 WHERE K_PRJINF_ID = ? ORDER BY 1"),
                             {project});
                         while (keys.next())
                             writer.Keys.push_back(keys.value(0).toLongLong());
                         // Project, destination and login are all set before Run, which takes no
                         // arguments and works from the writer's members.
                         writer.ProjectId = project;
                         writer.Destination = file;
                         writer.Login.userName = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.database().userName();
                         writer.Run();
                     }
                     // Set before the window is constructed, because this global is how a file
                     // from the command line reaches it.
                     CmdLineBackupFile = file;
                     auto form = std::make_unique<TFMIVS9>();
                     form->show();
                     // The file is made current before the drawings are chosen, since the rows
                     // selected next are those of this file.
                     form->FileListView->setCurrentRow(0);
                     form->StringGrid1->SelectRows(2, 3);
                     form->StringGrid1->SelectionMoveTo(form->StringGrid2);
                     form->Start->setEnabled(true);
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    // The summary of the parts lists after a start over four drawings.
    list.append({QStringLiteral("summary_of_parts_lists"), QString(), [] {
                     // The demo drawings have no parts of their own, so these rows must be written
                     // before the start below sums them up.
                     AddSummaryDemoParts();
                     std::unique_ptr<TFMIV4> form(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
                     form->show();
                     form->StringGrid1->SelectRows(1, 4);
                     form->StringGrid1->SelectionMoveTo(form->StringGrid2);
                     form->ToDoAfterNewSelction(form->StringGrid1);
                     form->STARTClick();
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    // Its report in the preview, the index of drawings behind it.
    list.append({QStringLiteral("summary_preview"), QString(), [] {
                     auto printer = std::make_shared<QPrinter>();
                     AddSummaryDemoParts();
                     // Held by a shared pointer because the preview's paint handler must keep both
                     // form and printer alive, as in ListPreview. This form is never shown, since
                     // starting it does not depend on being visible here.
                     std::shared_ptr<TFMIV4> form(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
                     // Ticked before the start, so that the report is prepared with the index of
                     // drawings included.
                     form->DRK_MIT_REF->setChecked(true);
                     form->StringGrid1->SelectRows(1, 4);
                     form->StringGrid1->SelectionMoveTo(form->StringGrid2);
                     form->ToDoAfterNewSelction(form->StringGrid1);
                     form->STARTClick();
                     printer->setFullPage(true);
                     printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
                     auto preview = std::make_unique<QPrintPreviewDialog>(printer.get());
                     QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                                      [form, printer](QPrinter *p) { form->Report().Render(*p); });
                     preview->resize(1000, 740);
                     preview->show();
                     return std::unique_ptr<QWidget>(std::move(preview));
                 }});
    // The hanger lists after a start over four drawings, their reports in
    // the preview, and the extended transfer (the workbook kept unopened).
    list.append({QStringLiteral("hanger_mark_list"), QString(), [] {
                     return std::unique_ptr<QWidget>(StartedList<TFMIV12>());
                 }});
    list.append({QStringLiteral("hanger_mark_preview"), QString(), [] { return ListPreview<TFMIV12>(); }});
    list.append({QStringLiteral("hanger_data_list"), QString(), [] {
                     return std::unique_ptr<QWidget>(StartedList<TFMIV14>());
                 }});
    list.append({QStringLiteral("hanger_data_preview"), QString(), [] { return ListPreview<TFMIV14>(); }});
    list.append({QStringLiteral("extended_transfer"), QString(), [] {
                     // The hook stands in for opening the finished workbook and deletes the file
                     // instead. It has to be installed before StartedList, which presses start,
                     // and the previous hook is put back afterwards so that later transfers behave
                     // as before.
                     const auto previous = zapra::excel::SetOpenFileHook([](const QString &file) { return QFile::remove(file); });
                     auto form = StartedList<TFMIV31>();
                     zapra::excel::SetOpenFileHook(previous);
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    // Copy / move with the second project as source, its drawing chosen.
    list.append({QStringLiteral("copy_move_drawings"), QString(), [] {
                     std::unique_ptr<TFMIVCP> form(T_TemplateFormSelGrids::CreateForm<TFMIVCP>());
                     form->RunProjectDialog = [](TFMIVP_SELECT &dialog) {
                         dialog.SelectId(2);
                         return int(QDialog::Accepted);
                     };
                     form->btnSelectSourceProjectClick();
                     form->show();
                     // The demo data gives the second project a single drawing, R-1, so the range
                     // is just row 1.
                     form->StringGrid1->SelectRows(1, 1);
                     form->StringGrid1->SelectionMoveTo(form->StringGrid2);
                     form->btnCopy->setEnabled(true);
                     form->btnMove->setEnabled(true);
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    // The windows that change many drawings at once: header data with the
    // date panel open, the checked-by entry, the hanger marks' preview.
    list.append({QStringLiteral("modify_project_data"), QString(), [] {
                     auto form = SelectionWindow<TFMIVS11>(QString(), true);
                     form->show();
                     auto *window = static_cast<TFMIVS11 *>(form.get());
                     // Uses click() and not setChecked(), because click() also emits clicked,
                     // which lets the form react as it would to a user. The date box below is
                     // treated the same way and its panel opens that way.
                     window->Fields[0].box->click();
                     window->Fields[0].edit->setText(QStringLiteral("Refinery Inc."));
                     window->CBoxDate->click();
                     return form;
                 }});
    list.append({QStringLiteral("set_checked_by"), QString(), [] {
                     auto form = SelectionWindow<TFMIVS12>(QString(), true);
                     form->show();
                     static_cast<TFMIVS12 *>(form.get())->Edit1->setText(QStringLiteral("J. Checker"));
                     return form;
                 }});
    list.append({QStringLiteral("change_hanger_marks"), QString(), [] {
                     auto form = SelectionWindow<TFMIVS21>(QString(), true);
                     form->show();
                     auto *window = static_cast<TFMIVS21 *>(form.get());
                     window->EstartPos->setValue(4);
                     window->EnumChars->setValue(2);
                     window->EreplaceWithStr->setText(QStringLiteral("XY"));
                     return form;
                 }});
    list.append({QStringLiteral("hd_design_add"), QString(), [] {
                     // The window's constructor takes no argument, so its mode is chosen through
                     // this global beforehand. The value is not put back afterwards.
                     HdSwitchToHd = true;
                     auto form = SelectionWindow<TFMIVS20>(QString(), true);
                     form->show();
                     return form;
                 }});
    list.append({QStringLiteral("additional_feats_add"), QString(), [] {
                     // As with the previous entry, the mode is a global that has to be set before
                     // the window is made.
                     AdditionalFeatsDelete = false;
                     auto form = SelectionWindow<TFMIVS10>(QString(), true);
                     form->show();
                     auto *window = static_cast<TFMIVS10 *>(form.get());
                     window->CBpreassembly->setChecked(true);
                     window->CBpreset->setChecked(true);
                     return form;
                 }});
    list.append({QStringLiteral("nuclear_to_standard"), QString(), [] {
                     auto form = SelectionWindow<TFMIVS71>(QString(), true);
                     form->show();
                     static_cast<TFMIVS71 *>(form.get())->TN2S->setChecked(true);
                     return form;
                 }});
    list.append({QStringLiteral("multi_select"), QString(),
                 [] { return SelectionWindow<TFMULSELECT>(QString(), false); }});
    list.append({QStringLiteral("progress"), QString(), [] {
                     auto progress = std::make_unique<TFPROGRESS>();
                     progress->setWindowTitle(QStringLiteral("Saving drawings"));
                     progress->Label1->setText(QStringLiteral("Drawing 100-1-7"));
                     progress->ProgressBar1->SetPosition(40);
                     return std::unique_ptr<QWidget>(std::move(progress));
                 }});
    list.append({QStringLiteral("folder_selection"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFDirSelWindow>()); }});
    list.append({QStringLiteral("about"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFAboutBox>()); }});
    list.append({QStringLiteral("history"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFHistory>()); }});
    // The options dialog, one picture per page, as the main window opens it.
    for (int page = 0; page < 8; ++page) {
        // The index is the page number, so these names must stay in the order of the dialog's
        // pages, and a new page needs both a name and a higher loop limit. The page is captured by
        // value because the factory runs after the loop has ended.
        static const char *const names[] = {"options_project_data", "options_specifications", "options_settings",
                                            "options_configurations", "options_additional_services",
                                            "options_print", "options_hot_dip_galvanised", "options_system_settings"};
        list.append({QString::fromLatin1(names[page]), QString(), [page] {
                         auto options = std::make_unique<TFMIVO>();
                         options->show();
                         options->PageControl1->setCurrentIndex(page);
                         return std::unique_ptr<QWidget>(std::move(options));
                     }});
    }
    list.append({QStringLiteral("main_window"), QString(), [] {
                     auto window = std::make_unique<TFMIVM>();
                     window->show();
                     return std::unique_ptr<QWidget>(std::move(window));
                 }});
    // The project administration, one picture per page, and its dialogs.
    for (int page = 0; page < 4; ++page) {
        // Again indexed by page number, with one name for each of the four pages.
        static const char *const names[] = {"projects_current", "projects_list", "projects_filter_options",
                                            "projects_search"};
        list.append({QString::fromLatin1(names[page]), QString(), [page] {
                         auto form = std::make_unique<TFMIVP>();
                         form->show();
                         form->PageControl1->setCurrentIndex(page);
                         // The search page would have no results without a search, so one runs for
                         // the hanger mark "H" before the picture is taken.
                         if (page == 3) {
                             form->edHangerMark->setText(QStringLiteral("H"));
                             form->Search();
                         }
                         return std::unique_ptr<QWidget>(std::move(form));
                     }});
    }
    list.append({QStringLiteral("project_description"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFMIVP_EDIT>()); }});
    list.append({QStringLiteral("project_selection"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFMIVP_SELECT>()); }});
    list.append({QStringLiteral("password_set"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFPassword1>()); }});
    // The splash screen of the start (from its library beside the program)
    // after two of its six status lines, and the automation server's notice.
    list.append({QStringLiteral("splash_screen"), QString(), [] {
                     // The splash screen is a window of its own that the library controls, so its
                     // image is copied into this label, which can be returned and owned like any
                     // other window.
                     auto picture = std::make_unique<QLabel>();
                     picture->setWindowTitle(QStringLiteral("Splash screen (libZapraV10Splash.so)"));
                     // Null when the library cannot provide a splash screen; the picture then
                     // carries a text saying so and the run goes on.
                     std::unique_ptr<ISplashScreen> splash = GetSplashScreen(6);
                     if (splash) {
                         splash->ShowStatus(u"ZAPRA is starting ...");
                         splash->ShowStatus(u"Style manager will be initialized ...");
                         // The interface gives no access to the widget, so it is looked up among
                         // the top-level windows by object name. It must be grabbed while still
                         // visible, which is why Close comes after this loop.
                         for (QWidget *w : QApplication::topLevelWidgets())
                             if (w->objectName() == QLatin1String("ZapraSplashScreen") && w->isVisible())
                                 picture->setPixmap(w->grab());
                         splash->Close();
                     } else {
                         picture->setText(QStringLiteral("The splash screen library is missing"));
                     }
                     return std::unique_ptr<QWidget>(std::move(picture));
                 }});
    list.append({QStringLiteral("automation_notice"), QString(), [] {
                     auto notice = std::make_unique<TFOleServerSplash>();
                     notice->setWindowTitle(QStringLiteral("Automation server start"));
                     return std::unique_ptr<QWidget>(std::move(notice));
                 }});
    // The review of drawing sheets and the drawing lists.
    list.append({QStringLiteral("drawing_selection"), QString(), [] {
                     // Cleared before the window is made, so that a key left by earlier work does
                     // not carry over into this picture.
                     SelectedSupportKey = 0;
                     auto form = std::make_unique<TFSELECT>();
                     // Stands in for a click on a column heading; sections count from 0, so 3 is
                     // the fourth column. The current cell is set afterwards, so it refers to the
                     // rows in whatever order the click left them.
                     emit form->DBGrid1->horizontalHeader()->sectionClicked(3);
                     form->DBGrid1->setCurrentCell(2, 0);
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    list.append({QStringLiteral("drawing_list"), QString(), [] {
                     auto form = std::make_unique<TFMIV5>();
                     // Called directly because the window has not been shown yet, let alone
                     // activated.
                     form->FormActivate();
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    // The printer setup the print windows' setup commands open: the
    // platform's dialog in the session's language.
    list.append({QStringLiteral("printer_setup"), QString(), [] {
                     // The dialog receives a bare pointer to this device. The handler connected
                     // below does nothing when called; its purpose is the copy of the shared
                     // pointer that it captures.
                     std::shared_ptr<QPrinter> device = zapra::print::Printer().MakeDevice();
                     std::unique_ptr<QPrintDialog> dialog = zapra::print::MakePrinterSetupDialog(device.get(), nullptr);
                     // The device lives as long as the dialog that shows it.
                     QObject::connect(dialog.get(), &QObject::destroyed, [device] {});
                     return std::unique_ptr<QWidget>(std::move(dialog));
                 }});
    list.append({QStringLiteral("review_sheet"), QString(),
                 [] { return std::unique_ptr<QWidget>(DemoReview(10, 0, 0)); }});
    list.append({QStringLiteral("review_sheet_magnified"), QString(),
                 [] { return std::unique_ptr<QWidget>(DemoReview(30, 55, 30)); }});
    list.append({QStringLiteral("stored_drawing_preview"), QString(), [] {
                     // Loaded before the preview is constructed, since the window is given no
                     // drawing and relies on the global records.
                     LoadDemoSheetSupport();
                     auto preview = std::make_unique<TFMIV3VMOD>();
                     preview->SetSubTitle(QStringLiteral("Preview"));
                     preview->resize(1000, 720);
                     return std::unique_ptr<QWidget>(std::move(preview));
                 }});
    list.append({QStringLiteral("loupe"), QString(), [] {
                     // The loupe at 4 x over the review's title block.
                     // The loupe owns the review it looks at, so both go together.
                     auto loupe = std::make_unique<TFZOOM>();
                     // release() gives up the smart pointer's ownership and setParent on the next
                     // line passes it to the loupe, whose destructor then deletes the review.
                     TFMIV3V *review = DemoReview(10, 0, 0).release();
                     // Passing the existing window flags keeps the review a window of its own;
                     // without them setParent would turn it into a child embedded in the loupe.
                     // Changing the parent also hides a widget, so it has to be shown again below.
                     review->setParent(loupe.get(), review->windowFlags());
                     review->move(0, 0);
                     review->show();
                     // Lets the review finish its layout, because the size of its PaintBox1 is
                     // used further down.
                     QApplication::processEvents();
                     // Stopped so that no timer tick alters the view; the spot is set once, by
                     // UpdateAt below.
                     loupe->Timer1->stop();
                     // The review is 1100 pixels wide and starts at x = 0, so x = 1120 places the
                     // loupe beside it and leaves the sheet uncovered.
                     loupe->setGeometry(1120, 40, 320, 320);
                     loupe->show();
                     QApplication::processEvents();
                     loupe->SetSliderItemIndex(1);
                     // The spot is measured from the bottom right corner, where the title block
                     // is: a paint box of 800 by 600 would give (570, 450). It is then converted
                     // to screen coordinates for UpdateAt.
                     const QPoint on = review->PaintBox1->mapToGlobal(
                         QPoint(review->PaintBox1->width() - 230, review->PaintBox1->height() - 150));
                     loupe->UpdateAt(on);
                     return std::unique_ptr<QWidget>(std::move(loupe));
                 }});
    // The parts-list window over the demo support stored as drawing 17-3-4,
    // metric with prices and imperial without.
    for (const bool imperial : {false, true}) {
        list.append({imperial ? QStringLiteral("parts_list_imperial") : QStringLiteral("parts_list_metric"), QString(),
                     [imperial] {
                         // Reloads the records for each of the two variants, so both start from
                         // the same support. The loop below then takes each part number from the
                         // first eight characters of the position's text; toInt gives 0 when these
                         // are not a number, and the list would end at that position.
                         LoadDemoSheetSupport();
                         KFields.K_SCHRIFT_1 = QStringLiteral("Demo Engineering");
                         // A stored parts list ends at the first position without a part number.
                         for (int i = 1; i <= PartList.Count; ++i)
                             PartList.KB_BTL_8[i] = PartList.KB_BTL_ZUS[i].left(8).toInt();
                         // Overwrite lets the second variant store the same key again. A failure
                         // is reported as a warning and the window is still made, so a wrong
                         // picture should be checked against that message.
                         QString error;
                         if (!SaveSupport(TSupportSaveKind::Overwrite, &error))
                             qWarning("%s", qPrintable(error));
                         // Both settings are written before the window is made: 1 and 1 for
                         // metric, 0 and 0 for imperial. They are stored in the dataset and not
                         // restored, so the imperial values remain for the entries that follow.
                         DM_ZAPRA_GLOBDAT->FIRDAT.edit();
                         DM_ZAPRA_GLOBDAT->FIRDAT.setValue(QStringLiteral("F_DRCK_GEW_KZ"), imperial ? 0 : 1);
                         DM_ZAPRA_GLOBDAT->FIRDAT.setValue(QStringLiteral("F_PREISE"), imperial ? 0 : 1);
                         DM_ZAPRA_GLOBDAT->FIRDAT.post();
                         auto form = std::make_unique<TFMIV7>();
                         const QString key = QString::number(KFields.K_F_NR_AUS);
                         // Takes the place of the selection dialog by putting the one key into the
                         // global selection list. The key is captured as text by value, so it does
                         // not depend on the records staying unchanged.
                         form->RunSelection = [key](TFMIV7 &) { *MultiSelectionKeys = QStringList{key}; };
                         // Must be off before show(), so that activating the window does not start
                         // a selection of its own; SelectBClick below runs it at a known point.
                         form->SelectOnActivate = false;
                         form->resize(820, 520);
                         form->show();
                         form->SelectBClick();
                         form->FormResize();
                         // With the PDF switch on (ZAPRA_PRINT_PDF_DIR) its
                         // parts-list sheet is printed there too.
                         if (!zapra::print::PdfFolder().isEmpty())
                             form->PRINTENClick();
                         return std::unique_ptr<QWidget>(std::move(form));
                     }});
    }
    // Prints of drawings: the demo support stored above (17-3-4) and two
    // more drawings of the project in the print list.
    list.append({QStringLiteral("drawing_prints"), QString(), [] {
                     // (The window clears the support records when it is made.)
                     const QString demoKey = QString::number(KFields.K_F_NR_AUS);
                     // Made after the key was saved above, because constructing this window clears
                     // the record that the key comes from.
                     std::unique_ptr<TFMIV3> form(T_TemplateFormSelGrids::CreateForm<TFMIV3>());
                     form->resize(860, 480);
                     form->show();
                     // Starts at 1 to pass over the heading row and compares the key in column 5
                     // as text. If no row matches, the demo support is simply not moved to the
                     // print list.
                     for (int row = 1; row < form->StringGrid1->RowCount(); ++row)
                         if (form->StringGrid1->Cells(5, row) == demoKey) {
                             form->StringGrid1->SelectRows(row, row);
                             form->SingelRechts->click();
                         }
                     // With the PDF switch on its sheet is printed there too.
                     if (!zapra::print::PdfFolder().isEmpty())
                         form->DruckenClick();
                     // Row 1 is taken twice, which gives two different drawings because the next
                     // one moves up once the first has left the grid. They are added after the
                     // printing above, so the PDF does not include them.
                     for (int i = 0; i < 2; ++i) {
                         form->StringGrid1->SelectRows(1, 1);
                         form->SingelRechts->click();
                     }
                     form->FormActivate();
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    // The input form of a dynamic support, its part label naming the
    // configuration's energy absorber.
    list.append({QStringLiteral("input_form_dynamic"), QString(), [] {
                     // Empties the records first, so that nothing of the demo support used by
                     // earlier entries appears in the form.
                     ClearSupportRecord();
                     KFields.K_NR = 1;
                     KFields.K_LFD_NR = 17;
                     KFields.K_A_NR = 304;
                     // The hanger mark is a field of fixed characters and not a QString, so it is
                     // filled through this helper.
                     MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("H-101"));
                     KFields.K_LAST = 12.5;
                     KFields.K_RDM = 114.3;
                     auto form = std::make_unique<TFMIV100>();
                     // The form does not follow the records by itself here; this copies the fields
                     // set above into its controls and so has to come after them.
                     form->SetGuiDataFromKfields();
                     return std::unique_ptr<QWidget>(std::move(form));
                 }});
    list.append({QStringLiteral("password_enter"), QString(),
                 [] { return std::unique_ptr<QWidget>(std::make_unique<TFPassword2>()); }});
    return list;
}

// Draws a title bar because grab() delivers the window's contents without the frame a desktop
// would add. The picture gets a one-pixel rim: a window of 1100 by 780 becomes 1102 by 809, with
// the title in rows 1 to 27 and the contents from row 28.
QImage RenderWithTitle(QWidget *window)
{
    const QPixmap content = window->grab();
    const int titleHeight = 28;
    QImage image(content.width() + 2, content.height() + titleHeight + 1, QImage::Format_RGB32);
    // Fills everything with the rim colour first; the title and contents are painted over it,
    // leaving one pixel visible on each side.
    image.fill(QColor(0x60, 0x60, 0x60));
    QPainter painter(&image);
    painter.fillRect(QRect(1, 1, content.width(), titleHeight - 1), QColor(0x2b, 0x57, 0x9a));
    QFont font = QApplication::font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text is kept eight pixels from the left edge, and a title too long for the rectangle is
    // clipped.
    painter.drawText(QRect(8, 1, content.width() - 16, titleHeight - 1), Qt::AlignVCenter | Qt::AlignLeft,
                     window->windowTitle());
    painter.drawPixmap(1, titleHeight, content);
    return image;
}

// Adds an open menu to the titled picture. A popup menu is a separate top-level window that
// grabbing the main window does not include, so it is grabbed on its own and painted in at its
// place. The menu is still open on return, and the caller has to hide it.
QImage RenderWithOpenMenu(QWidget *window, QMenu *menu)
{
    QImage image = RenderWithTitle(window);
    // Used as it stands when the window has no menu bar, which puts the menu at the top left
    // corner of the contents.
    QPoint at(0, 0);
    if (auto *bar = window->findChild<QMenuBar *>()) {
        const QRect item = bar->actionGeometry(menu->menuAction());
        // QRect's bottom is the last row inside the rectangle, so one is added to start directly
        // below the item: an item 22 pixels high at y = 0 ends at 21 and the menu starts at 22.
        // mapTo then converts from the bar's coordinates to the window's.
        at = bar->mapTo(window, item.bottomLeft() + QPoint(0, 1));
    }
    // popup() returns at once, whereas exec() would wait for a choice. The events processed next
    // let the menu appear before it is grabbed.
    menu->popup(window->mapToGlobal(at));
    QApplication::processEvents();
    const QPixmap open = menu->grab();
    QPainter painter(&image);
    // The picture's frame: one pixel, then the 28-pixel title.
    painter.drawPixmap(at + QPoint(1, 28), open);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // Qt draws a one-pixel outline one pixel wider and higher than its rectangle, so the rectangle
    // is reduced by one: for a menu of 200 by 300, a rectangle of 199 by 299 outlines exactly the
    // menu's edge.
    painter.drawRect(QRect(at + QPoint(1, 28), open.size()).adjusted(0, 0, -1, -1));
    return image;
}
