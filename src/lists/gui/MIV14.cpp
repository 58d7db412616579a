/*
 * Lists the hangers of the chosen drawings with movements, loads, weight and price. STARTClick
 * takes the keys from StringGrid2, builds fList from both the project and the system database, and
 * fills the grid and the total fields. PrepareReport then lays out the same rows, but reads the
 * totals back from those fields, so it has to run after they are set. The text file and the
 * workbook are produced from fList. Drawings without a result row are reported to the user and do
 * not stop the list.
 */
#include "lists/gui/MIV14.h"

#include "common/gui/FormUtils.h"
#include "common/FRtranslate.h"
#include "common/FormatSettings.h"
#include "common/MultiLang.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uKeyLists.h"
#include "platform/excel/Workbook.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Keys and texts for the printed report. PrepareReport refers to them by string, so an entry
// renamed here has to be renamed there as well.
const THangerReportKey HangerDataReportKeys[] = {
    {"repMIV14Title", {64585, "Hanger list"}},
    {"repMIV14ZAPRADrwno", {64586, "ZAPRA Dwg No."}},
    {"repMIV14PreisTotal", {64587, "Preis/Total"}},
    {"repMIV14WeightTotal", {64588, "Weight/Total"}},
    {"repMIV14Count", {64589, "Count"}},
    {"repMIV14F_Bk", {64590, "F(Bk)"}},
    {"repMIV14F_H", {64591, "F(H)"}},
    {"repMIV14Blocking", {64592, "Blocking"}},
    {"repMIV14Vertical", {64593, "Vertical"}},
    {"repMIV14Lateral", {64594, "Lateral"}},
    {"repMIV14Horizontal", {64595, "Horizontal"}},
    {"repMIV14SpringRate", {64596, "Spring Rate"}},
    {"repMIV14Description", {64597, "Description"}},
    {"repMIV14Type", {64598, "Type"}},
    {"repMIV14Hangermark", {64599, "Hanger mark"}},
    {"repMIV14Page", {64600, "Page"}},
    {"repMIV14of", {64601, "of"}},
};

// Zero-based index of the price column, the last of the fourteen in the grid.
constexpr int PriceColumn = 13;

} // namespace

TFMIV14::TFMIV14(QWidget *owner)
    : THangerListWindow(owner)
{
    setObjectName(QStringLiteral("FMIV14"));
    DBGrid1->setColumnCount(14);
    // The titles come from a function that the extended transfer window uses too, with true
    // instead of false. The cells pushed in STARTClick have to keep the order of these titles.
    DBGrid1->setHorizontalHeaderLabels(HangerListColumnTitles(false));
    FitColumnsToContents(DBGrid1);
    // Second names for the base class's total fields; no new widgets are made here.
    EditGESAMT_GEW = WeightEdit;
    Label1 = WeightLabel;
    EditGESAMT_PRS = PriceEdit;
    Label3 = PriceLabel;
    EditGESAMT_GEW->setObjectName(QStringLiteral("EditGESAMT_GEW"));
    Label1->setObjectName(QStringLiteral("Label1"));
    EditGESAMT_PRS->setObjectName(QStringLiteral("EditGESAMT_PRS"));
    Label3->setObjectName(QStringLiteral("Label3"));
    ChooseTextFile = [this] { return AskTextFile(QStringLiteral("ZAPRA Hanger data list"), QStringLiteral("ZAPRA_HANGER_DATA")); };
    connect(MAKETXT, &QToolButton::clicked, this, [this] { MAKETXTClick(); });
    connect(STARTEXCEL, &QToolButton::clicked, this, [this] { STARTEXCELClick(); });
}

void TFMIV14::FormCreate()
{
    SetSubTitle(LoadResString(zapra::lists::texts::HangerDataListing));
    THangerListWindow::FormCreate();
    // Tells the base class which grid column holds the price.
    SetUpOptions(PriceColumn);
}

void TFMIV14::ClearList()
{
    THangerListWindow::ClearList();
    // Resets rows and total texts together, so a failed or empty start cannot leave old data for
    // the exports.
    fList = {};
}

void TFMIV14::STARTClick()
{
    ClearList();
    if (StringGrid2->IsEmpty())
        return;
    // The grids are disabled before events are processed, so a click already waiting for them is
    // dropped and cannot change the selection before its keys are read.
    StringGrid1->setEnabled(false);
    StringGrid2->setEnabled(false);
    EnableButtons(false);
    // Lets the window paint its disabled state before the long work begins.
    QApplication::processEvents();
    BuildList([this] {
        const std::vector<qint64> keys = zapra::lists::KeysOfGrid(StringGrid2);
        fList = zapra::lists::BuildHangerDataList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys, fOptions);
        std::vector<QStringList> rows;
        rows.reserve(fList.rows.size());
        const auto number = [](double value) { return zapra::lists::GeneralNumberText(value); };
        // The movements and loads are numbers and are formatted here, while weight and price
        // arrive as finished texts.
        for (const zapra::lists::THangerValues &row : fList.rows)
            rows.push_back({row.CALC_ZNR, row.K_POS_NR, row.CALC_TYP_NR, row.CALC_BEZ, number(row.CALC_FDR_RATE),
                            number(row.CALC_WEG_X), number(row.CALC_WEG_Y), number(row.CALC_WEG_Z),
                            number(row.CALC_BLOCKIER), number(row.CALC_K_LAST), number(row.CALC_LAST_BLOK),
                            QString::number(row.K_ABHG_ANZ), row.CALC_GEW_GES_STR, row.CALC_PRS_GES_STR});
        // Columns 4 to 13 hold the figures, from the spring rate to the price; 0 to 3 are
        // descriptive text.
        FillGrid(rows, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
        EditGESAMT_GEW->setText(fList.weightText);
        EditGESAMT_PRS->setText(fList.priceText);
        // With no rows the user gets a message and the output stays off, because fHasRows and the
        // buttons are set in the other branch alone.
        if (fList.rows.empty()) {
            FormMsgInfoOk(this, LoadResString(zapra::lists::texts::NoHangers));
        } else {
            // Fewer rows than keys means that some drawings gave none: 12 chosen drawings with 9
            // rows bring up the notice, but the 9 rows can still be printed and exported.
            if (fList.rows.size() != keys.size())
                FormMsgInfoOk(this, LoadResString(zapra::lists::texts::NotInEachDrawing));
            fHasRows = true;
            EnableButtons(true);
        }
    });
    // A report that cannot be prepared costs the user just the print and its preview; the grid and
    // the list stay as they are.
    if (!PrepareReport())
        MsgWarningOk(LoadResString(zapra::lists::texts::ReportFailed) + u'\n' +
                     LoadResString(zapra::lists::texts::NoPreview));
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
    Panel7Resize();
}

// Builds the report in the print language and turns any std::exception into false. The language
// scope lies inside the try block, so it has already ended when the handler runs, and the caller's
// warning appears in the window's language.
bool TFMIV14::PrepareReport()
{
    using zapra::report::TReportColumn;
    try {
        TLanguageResStringsScope printLanguage;
        BeginReport(HangerDataReportKeys, 20, "repMIV14Title");
        // Always fourteen columns, with or without prices, so the cell and footer indexes below
        // never shift.
        fReport.Columns = {TReportColumn{TranslatedKey("repMIV14ZAPRADrwno"), 26, false},
                           TReportColumn{TranslatedKey("repMIV14Hangermark"), 22, false},
                           TReportColumn{TranslatedKey("repMIV14Type"), 13, false},
                           TReportColumn{TranslatedKey("repMIV14Description"), 33, false},
                           TReportColumn{TranslatedKey("repMIV14SpringRate"), 20, true},
                           TReportColumn{TranslatedKey("repMIV14Horizontal"), 18, true},
                           TReportColumn{TranslatedKey("repMIV14Lateral"), 14, true},
                           TReportColumn{TranslatedKey("repMIV14Vertical"), 15, true},
                           TReportColumn{TranslatedKey("repMIV14Blocking"), 16, true},
                           TReportColumn{TranslatedKey("repMIV14F_H"), 13, true},
                           TReportColumn{TranslatedKey("repMIV14F_Bk"), 13, true},
                           TReportColumn{TranslatedKey("repMIV14Count"), 12, true},
                           TReportColumn{TranslatedKey("repMIV14WeightTotal"), 22, true},
                           TReportColumn{TranslatedKey("repMIV14PreisTotal"), 20, true}};
        const auto number = [](double value) { return zapra::lists::GeneralNumberText(value); };
        // Same order as the grid. When prices are off, the price cell is left blank instead of
        // being dropped, to keep fourteen cells per row.
        for (const zapra::lists::THangerValues &row : fList.rows)
            fReport.Rows.push_back({row.CALC_ZNR, row.K_POS_NR, row.CALC_TYP_NR, row.CALC_BEZ,
                                    number(row.CALC_FDR_RATE), number(row.CALC_WEG_X), number(row.CALC_WEG_Y),
                                    number(row.CALC_WEG_Z), number(row.CALC_BLOCKIER), number(row.CALC_K_LAST),
                                    number(row.CALC_LAST_BLOK), QString::number(row.K_ABHG_ANZ), row.CALC_GEW_GES_STR,
                                    fOptions.prices ? row.CALC_PRS_GES_STR : QString()});
        // The totals under the weight and price columns of every page.
        fReport.FooterColumnTexts = QStringList(14);
        // Taken from the fields on screen, so print and window show the same total text.
        fReport.FooterColumnTexts[12] = EditGESAMT_GEW->text();
        fReport.FooterColumnTexts[13] = fOptions.prices ? EditGESAMT_PRS->text() : QString();
        const QDateTime now = QDateTime::currentDateTime();
        fReport.FooterDate = FormatShortDate(now.date()) + u' ' + QLocale::c().toString(now.time(), QStringLiteral("hh:mm:ss"));
        FinishReport("repMIV14Page", "repMIV14of");
        return true;
    } catch (const std::exception &) {
        // An exception can leave the report's keys registered; they are dropped here so that they
        // do not remain in the table.
        ClearTranslations();
        return false;
    }
}

void TFMIV14::MAKETXTClick()
{
    // The lines are produced from fList on request, with the options that were used to build it.
    WriteTextFile([this] { return zapra::lists::HangerDataTextLines(fList, fOptions); });
}

void TFMIV14::STARTEXCELClick()
{
    // The base class supplies the workbook and this function fills it; the last argument is the
    // text for a failed transfer.
    ShowWorkbook([this](zapra::excel::TWorkbook &book) { zapra::lists::FillHangerDataWorkbook(book, fList, fOptions); },
                 QStringLiteral("Unable to load EXCEL"));
}

#include "moc_MIV14.cpp"
