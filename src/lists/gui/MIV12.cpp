/*
 * Lists the chosen drawings one per row with weight and price, and offers the result as a grid, a
 * report, a text file and a workbook. STARTClick reads the keys from StringGrid2, builds fList
 * from the project database and fills the grid and the totals from it, after which PrepareReport
 * lays out the same fList for printing. The text and workbook handlers also work from fList and
 * not from the grid, so a Start has to come first. ClearList empties that shared result before a
 * new one is built.
 */
#include "lists/gui/MIV12.h"
#include "common/CommonTexts.h"

#include "common/gui/FormUtils.h"
#include "common/FRtranslate.h"
#include "common/FormatSettings.h"
#include "common/MultiLang.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uKeyLists.h"
#include "lists/uSummaryOfPartsList.h"
#include "platform/excel/Workbook.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Keys and texts of the printed report. PrepareReport looks its words up by these exact strings,
// so a key has to be spelled alike in both places, "repMIV12Tile" included.
const THangerReportKey HangerMarkReportKeys[] = {
    {"repMIV12Tile", {64572, "Hanger mark list"}},
    {"repMIV12no", {64573, "N\u00b0"}},
    {"repMIV12ZAPRADwgNo", {64574, "ZAPRA Dwg No."}},
    {"repMIV12Hangermarkno", {64575, "Hanger mark no."}},
    {"repMIV12PlantNo", {64576, "Plant no."}},
    {"repMIV12Revision", {64577, "Revision"}},
    {"repMIV12CustomerdwgNo", {64578, "Customer dwg. No."}},
    {"repMIV12Projectmanager", {64579, "Project manager"}},
    {"repMIV12Build", {64580, " Build"}},
    {"repMIV12Qty", {64581, "Qty."}},
    {"repMIV12Totalweight", {64582, "Total weight"}},
    {"repMIV12Price", zapra::lists::texts::Price},
    {"repMIV12Page", {64583, "Page"}},
    {"repMIV12of", {64584, "of"}},
};

} // namespace

TFMIV12::TFMIV12(QWidget *owner)
    : THangerListWindow(owner)
{
    setObjectName(QStringLiteral("FMIV12"));
    // The column order is fixed by the cells that STARTClick pushes; a new column has to be added
    // in both places, and the column indexes passed to FillGrid and SetUpOptions have to follow.
    DBGrid1->setColumnCount(11);
    DBGrid1->setHorizontalHeaderLabels(commontexts::LoadResStrings(
        {{65030, "Nr."}, {65031, "Prg.-Id."}, {65032, "Rev."}, {65033, "Anlage"}, {65034, "U-Positions-Nr."},
         {65035, "Kdn.-Zeichnungs-Nr."}, {65036, "Erstellt"}, {65037, "Anz."}, {65038, "Bearbeiter"},
         {65039, "Gewicht/Ges"}, {65040, "Preis/Ges"}}));
    FitColumnsToContents(DBGrid1);
    // These members are second names for widgets of the base class, not widgets of their own. The
    // object names are then changed to the ones used in this window.
    Egew = WeightEdit;
    Label1 = WeightLabel;
    Eprs = PriceEdit;
    Label2 = PriceLabel;
    Egew->setObjectName(QStringLiteral("Egew"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Eprs->setObjectName(QStringLiteral("Eprs"));
    Label2->setObjectName(QStringLiteral("Label2"));
    LPrsInfo = new QLabel(QStringLiteral("(*)"), Panel7);
    LPrsInfo->setObjectName(QStringLiteral("LPrsInfo"));
    LPrsInfo->setCursor(Qt::WhatsThisCursor);
    LPrsInfo->hide();
    // A QLabel has no clicked signal, so the mouse release is caught in eventFilter.
    LPrsInfo->installEventFilter(this);
    // Kept as a replaceable function, so the way a file name is obtained can be exchanged without
    // touching the export.
    ChooseTextFile = [this] { return AskTextFile(QStringLiteral("ZAPRA Hanger mark list"), QStringLiteral("ZAPRA_HANGER_MARK")); };
    connect(MAKETXT, &QToolButton::clicked, this, [this] { MAKETXTClick(); });
    connect(STARTEXCEL, &QToolButton::clicked, this, [this] { STARTEXCELClick(); });
}

void TFMIV12::FormCreate()
{
    SetSubTitle(LoadResString(zapra::lists::texts::HangerMarkListing));
    THangerListWindow::FormCreate();
    // 10 is the zero-based index of the price column, the last of the eleven.
    SetUpOptions(10);
}

bool TFMIV12::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the release on the "(*)" label; every other event goes on to the
    // base class.
    if (watched == LPrsInfo && event->type() == QEvent::MouseButtonRelease) {
        LPrsInfoClick();
        return true;
    }
    return THangerListWindow::eventFilter(watched, event);
}

void TFMIV12::LPrsInfoClick()
{
    FormMsgWarningOk(this, LoadResString(zapra::lists::texts::PricesOnRequest));
}

void TFMIV12::ClearList()
{
    THangerListWindow::ClearList();
    // Assigning an empty list also drops the total texts and the missing-price mark, so nothing
    // from an earlier selection can reach the report or an export.
    fList = {};
    LPrsInfo->hide();
}

void TFMIV12::STARTClick()
{
    // The buttons go off before the test for an empty selection, so starting with nothing chosen
    // leaves them off and the list empty.
    EnableButtons(false);
    ClearList();
    if (StringGrid2->IsEmpty())
        return;
    StringGrid1->setEnabled(false);
    StringGrid2->setEnabled(false);
    // The result is built and shown inside the function given to BuildList. Its last two
    // statements release the output, so an exception thrown earlier in it never gets that far.
    BuildList([this] {
        const std::vector<qint64> keys = zapra::lists::KeysOfGrid(StringGrid2);
        fList = zapra::lists::BuildHangerMarkList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, keys, fOptions);
        std::vector<QStringList> rows;
        rows.reserve(fList.rows.size());
        for (const zapra::lists::THangerMarkRow &row : fList.rows)
            rows.push_back({QString::number(row.K_LFD_NR), QString::number(row.K_NR), row.K_KDN_REVIS, row.K_NR_ANL,
                            row.K_POS_NR, row.K_KDN_ZNR, FormatShortDate(row.K_DAT_BEARB),
                            QString::number(row.K_ABHG_ANZ), row.K_BEARB,
                            zapra::lists::SummaryNumber(row.CALC_GEW_GES), row.CALC_PRS_TGK_STR});
        // The indexes name the columns with figures: running number, program number, count, weight
        // and price.
        FillGrid(rows, {0, 1, 7, 9, 10});
        Eprs->setText(fList.priceText);
        // The "(*)" mark appears only when prices are switched on and at least one could not be
        // given; clicking it explains why.
        if (fOptions.prices && fList.missingPrice)
            LPrsInfo->show();
        Egew->setText(fList.weightText);
        fHasRows = true;
        EnableButtons(true);
    });
    {
        // The scope object keeps the print language active just for the report's words. The inner
        // braces end it before the window is touched again.
        TLanguageResStringsScope printLanguage;
        PrepareReport();
    }
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
    Panel7Resize();
}

// Lays out the report from fList. The cells follow another order than the grid's, so the column
// titles, the cells and the footer indexes have to be changed together.
void TFMIV12::PrepareReport()
{
    using zapra::report::TReportColumn;
    BeginReport(HangerMarkReportKeys, 15, "repMIV12Tile");
    fReport.Columns = {TReportColumn{TranslatedKey("repMIV12no"), 10, true},
                       TReportColumn{TranslatedKey("repMIV12ZAPRADwgNo"), 26, false},
                       TReportColumn{TranslatedKey("repMIV12Hangermarkno"), 38, false},
                       TReportColumn{TranslatedKey("repMIV12PlantNo"), 17, false},
                       TReportColumn{TranslatedKey("repMIV12Revision"), 16, false},
                       TReportColumn{TranslatedKey("repMIV12CustomerdwgNo"), 38, false},
                       TReportColumn{TranslatedKey("repMIV12Projectmanager"), 30, false},
                       TReportColumn{TranslatedKey("repMIV12Build"), 20, false},
                       TReportColumn{TranslatedKey("repMIV12Qty"), 11, true},
                       TReportColumn{TranslatedKey("repMIV12Totalweight"), 24, true}};
    // The price column is appended last. Without prices the report has ten columns, indexes 0 to
    // 9, and with them eleven.
    if (fOptions.prices)
        fReport.Columns.push_back(TReportColumn{
            TranslatedKey("repMIV12Price") + QStringLiteral(" [") + fOptions.currency + u']', 22, true});
    // The print states what the window states: the drawing number as the
    // lists write it, the customer's revision, the date in the user's
    // format, the weight of all identical supports and the drawing's price.
    int line = 0;
    for (const zapra::lists::THangerMarkRow &row : fList.rows) {
        QStringList cells{QString::number(++line), FormatDrawingNumber(row.K_NR, row.K_LFD_NR), row.K_POS_NR,
                          row.K_NR_ANL, row.K_KDN_REVIS, row.K_KDN_ZNR, row.K_BEARB, FormatShortDate(row.K_DAT_BEARB),
                          QString::number(row.K_ABHG_ANZ), zapra::lists::SummaryNumber(row.CALC_GEW_GES)};
        if (fOptions.prices)
            cells << row.CALC_PRS_TGK_STR;
        fReport.Rows.push_back(cells);
    }
    // The window's totals under their columns on every page.
    fReport.FooterColumnTexts = QStringList(fReport.Columns.size());
    fReport.FooterColumnTexts[9] = fList.weightText;
    if (fOptions.prices)
        fReport.FooterColumnTexts[10] = fList.priceText;
    const QDateTime now = QDateTime::currentDateTime();
    // The date follows the user's format, while the C locale keeps the time in plain digits such
    // as 14:05:09.
    fReport.FooterDate =
        FormatShortDate(now.date()) + u' ' + QLocale::c().toString(now.time(), QStringLiteral("hh:mm:ss"));
    FinishReport("repMIV12Page", "repMIV12of");
}

void TFMIV12::MAKETXTClick()
{
    // Passed as a function, so the lines are made when WriteTextFile asks for them, from the list
    // and options held at that moment.
    WriteTextFile([this] { return zapra::lists::HangerMarkTextLines(fList, fOptions); });
}

void TFMIV12::STARTEXCELClick()
{
    ShowWorkbook([this](zapra::excel::TWorkbook &book) { zapra::lists::FillHangerMarkWorkbook(book, fList, fOptions); },
                 QStringLiteral("Unable to load EXCEL"));
}

void TFMIV12::Panel7Resize()
{
    THangerListWindow::Panel7Resize();
    LPrsInfo->adjustSize();
    // The mark lies in no layout and has to follow the price field by hand. With the field at x
    // 400 and 120 wide, it lands at x 523, three pixels to the right.
    LPrsInfo->move(Eprs->x() + Eprs->width() + 3, Eprs->y() + 3);
}

#include "moc_MIV12.cpp"
