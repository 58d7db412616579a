// The catalogue window's list on paper and in a workbook: the material list
// report (preview, printer, PDF) with running weight and price sums, and the
// export, which first prices every row from the price table and stores the
// prices, then writes the rows into a new workbook and opens it.

#include "input/gui/MIV8.h"
#include "common/LanguageModules.h"

#include "common/FRtranslate.h"
#include "common/FormatSettings.h"
#include "common/MultiLang.h"
#include "common/WorkbookReport.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "common/gui/WaitCursor.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/uPartPrices.h"
#include "data/config/uCurrentProject.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/excel/Workbook.h"

#include <QDate>
#include <QHash>
#include <QPrinter>
#include <QSqlQuery>

#include <cstring>
#include <stdexcept>

namespace {

// The texts of the material list and the workbook, read in the print
// language.
struct TMIV8Text
{
    const char *key; ///< report key, or the workbook title it stands for
    TResStringRec text;
};

/// The list's title: the report's, and the name its workbook is kept under.
const TResStringRec MIV8ListTitle{64778, "Materialliste"};
// PrepareReport registers all of these before it reads any of them back through Tr, the price
// heading even when the price column is left out.
const TMIV8Text ReportKeys[] = {
    {"frMIV8ColTitleNo", {64770, "No."}},
    {"frMIV8ColTitleUPos", {64771, "Hanger mark no."}},
    {"frMIV8ColTitleTyp", {64772, "Type"}},
    {"frMIV8ColTitleBez", {64773, "Description"}},
    {"frMIV8ColTitleAnz", {64774, "Quantity"}},
    {"frMIV8ColTitleGew", {64775, "Weight"}},
    {"frMIV8ColTitleWST", {64776, "Material"}},
    {"frMIV8ColTitlePrs", {64777, "Price"}},
    {"frMIV8RepTitle", MIV8ListTitle},
    {"frMIV8Page", {64527, "Page"}},
    {"frMIV8of", {64528, "of"}},
};
const TResStringRec OnRequestText{64779, "O/R"};
// Searched by the title callback in STARTEXCELClick. The key must match the title that
// MIV8SheetRows asks for letter by letter, otherwise the key itself becomes the heading.
const TMIV8Text SheetTitles[] = {
    {"No.", {64780, "No."}},
    {"Hanger mark no.", {64781, "Hanger mark no."}},
    {"Description", {64782, "Description"}},
    {"Type", {64783, "Type"}},
    {"Quantity", {64784, "Quantity"}},
    {"Weight", {64785, "Weight"}},
    {"Material", {64786, "Material"}},
    {"Width", {64787, "Width"}},
    {"Pipe diameter", {64788, "Pipe diameter"}},
    {"Load", {64789, "Load"}},
    {"F(Bk)", {64790, "F(Bk)"}},
    {"Blocking", {64791, "Blocking"}},
    {"Price", {64792, "Price"}},
};

// Meant for the stretch of PrepareReport between the AddTranslation loop and the closing
// ClearTranslations.
QString Tr(const char *key)
{
    return TranslateKey(QString::fromLatin1(key));
}

/// The material names of the catalogue by number.
QHash<int, QString> MaterialNames()
{
    QHash<int, QString> names;
    // Without the system database the table stays empty, and each material number then shows as an
    // empty text instead of stopping the output.
    if (DM_ZAPRA_SYSDB == nullptr)
        return names;
    // The whole table is read once, so the rows of a list need no query of their own. If a number
    // occurs twice, the later row wins.
    QSqlQuery q = DM_ZAPRA_SYSDB->ZAPRA_SYSDB.exec(QStringLiteral("SELECT W_NR, W_BZ FROM WST"));
    while (q.next())
        names.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return names;
}

/// Restores the tool bar when the export ends, however it ends.
struct TEnableOnExit
{
    // Not owned. It must not be null and must outlive this object, since the destructor uses it
    // unchecked.
    QWidget *widget;
    ~TEnableOnExit() { widget->setEnabled(true); }
};

} // namespace

// Rebuilds fReport from the current list rows and print settings. DRUCKClick calls it before each
// preview, so changes to the list or the settings show in the next print.
void TFMIV8::PrepareReport()
{
    using zapra::report::TReportColumn;
    ClearTranslations();
    for (const TMIV8Text &k : ReportKeys)
        AddTranslation(QString::fromLatin1(k.key), k.text);
    // This switch decides on the heading, the cell and the footer sum together. All three must
    // follow it, so that a row has as many cells as the report has columns: seven without prices,
    // eight with them.
    const bool prices = PrintSettings.PREISE;
    const bool kg = PrintSettings.DRCK_GEW_KZ;

    zapra::input::TMIV8PrintSettings settings;
    settings.exchangeRate = PrintSettings.TGKURS;
    settings.weightsInKg = kg;
    settings.decimalSeparator = ProgramDecimalSeparator();
    {
        // The print language holds only inside this block.
        TLanguageResStringsScope printLanguage;
        settings.onRequest = LoadResString(OnRequestText);
    }
    const QHash<int, QString> materials = MaterialNames();
    // The callback refers to the local table, so settings must not be used after this method
    // returns. An unknown number gives an empty name.
    settings.materialName = [&materials](int number) { return materials.value(number); };
    settings.typeName = [](const QString &code) { return BtlKbezIdToName(code); };
    const std::vector<zapra::input::TMIV8PrintRow> table = zapra::input::MIV8PrintTable(ListRows(), settings);

    fReport = {};
    fReport.Title = Tr("frMIV8RepTitle");
    // With the default texts this gives "Page %1 of %2".
    fReport.PageText = Tr("frMIV8Page") + QStringLiteral(" %1 ") + Tr("frMIV8of") + QStringLiteral(" %2");
    // The order here must match the order of the cells below. The widths add up to 178, and to 190
    // with the price column.
    fReport.Columns = {TReportColumn{Tr("frMIV8ColTitleNo"), 9, true},
                       TReportColumn{Tr("frMIV8ColTitleTyp"), 27, false},
                       TReportColumn{Tr("frMIV8ColTitleBez"), 47, false},
                       TReportColumn{Tr("frMIV8ColTitleUPos"), 27, false},
                       TReportColumn{Tr("frMIV8ColTitleAnz"), 17, true},
                       TReportColumn{Tr("frMIV8ColTitleGew"), 29, true},
                       TReportColumn{QStringLiteral(" ") + Tr("frMIV8ColTitleWST"), 22, false}};
    if (prices)
        fReport.Columns.push_back(TReportColumn{Tr("frMIV8ColTitlePrs"), 12, true});
    int line = 0;
    for (const zapra::input::TMIV8PrintRow &row : table) {
        // Lines are numbered from 1 in list order. The material cell starts with a space, as its
        // heading does, so that the two line up.
        QStringList cells{QString::number(++line), row.N6,       row.BT_NAME, row.HangerMark, QString::number(row.ANZ),
                          row.GEW_STR, QStringLiteral(" ") + row.WST_BEZ};
        if (prices)
            cells << row.CALC_PRS_STR;
        fReport.Rows.push_back(cells);
    }
    fReport.FooterDate = FormatShortDate(QDate::currentDate());
    const QString weightUnit = kg ? QStringLiteral("kg") : QStringLiteral("lbs");
    const QString currency = PrintSettings.PRS_EINHEIT.trimmed();
    // The callback is kept in fReport beyond this method, so it captures copies and no references.
    // It needs a valid row index, because the access is unchecked, and takes the running sums held
    // in that row.
    fReport.FooterFields = [table, weightUnit, prices, currency](int last) {
        const zapra::input::TMIV8PrintRow &row = table[static_cast<std::size_t>(last)];
        QStringList fields{row.GES_GEW_STR + QLatin1Char(' ') + weightUnit};
        // A sum that is on request is a text, so no currency follows it.
        if (prices)
            fields << (row.PRS_GES_ON_REQUEST ? row.PRS_GES_STR : row.PRS_GES_STR + QLatin1Char(' ') + currency);
        return fields;
    };
    fReport.Prepare();
    // The texts are already copied into fReport, so the table is no longer needed.
    ClearTranslations();
}

void TFMIV8::DRUCKClick()
{
    {
        // The inner block ends the wait cursor before the preview opens and waits for the user.
        TWaitCursorScope wait;
        PrepareReport();
    }
    // A callback set in ShowPreview takes the place of the printer and the preview dialog.
    if (ShowPreview) {
        ShowPreview(fReport);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        fReport.Preview(this, printer);
    }
    setVisible(true);
}

void TFMIV8::STARTEXCELClick()
{
    // The tool bar is off while the export runs, so no second export can be started from it. The
    // guard is set up before the rows are read, so an exception there also brings the tool bar
    // back.
    ToolBar1->setEnabled(false);
    TEnableOnExit enable{ToolBar1};
    TWaitCursorScope wait;

    // Every export prices the rows afresh and keeps the prices in the list.
    std::vector<zapra::input::TMIV8Row> rows = ListRows();
    const QChar diameterFlag(KFields.K_RDM_KZ[0]);
    {
        zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        // The commit comes after the last row, so a failure on the way leaves before any of the
        // new prices are committed.
        zapra::db::TransactionGuard transaction(db);
        // The loop needs the reference: the price goes into the local rows as well, and these are
        // what the workbook is filled from.
        for (zapra::input::TMIV8Row &row : rows) {
            const zapra::input::TMIV8PriceKey key = zapra::input::MIV8PriceKey(row, diameterFlag);
            // A callback set in PartPrice replaces the price table. Only the price table call
            // narrows the width to 16 bits, which holds values up to 32767.
            row.PRS = PartPrice ? PartPrice(key)
                                : GetPartPrice(key.partNumber, static_cast<std::int16_t>(key.width), key.hdPrice,
                                               key.withFactor);
            db.exec(QStringLiteral("UPDATE MIV8 SET PRS = ? WHERE ZAEHLER = ?"), {row.PRS, row.ZAEHLER});
        }
        transaction.commit();
    }

    // A type code that names no type ends the export with its reason.
    const QHash<int, QString> materials = MaterialNames();
    std::vector<std::vector<QVariant>> cells;
    QString title;
    {
        // The scope must cover the MIV8SheetRows call too, because the headings are loaded by the
        // callback while that call runs.
        TLanguageResStringsScope printLanguage;
        title = LoadResString(MIV8ListTitle);
        const QString onRequest = LoadResString(OnRequestText);
        cells = zapra::input::MIV8SheetRows(
            rows, PrintSettings.PREISE,
            [](const char *key) {
                for (const TMIV8Text &t : SheetTitles)
                    if (std::strcmp(t.key, key) == 0)
                        return LoadResString(t.text);
                return QString::fromLatin1(key);
            },
            [&materials](int number) { return materials.value(number); },
            [](const QString &code) { return BtlKbezIdToName(code); }, onRequest);
    }
    zapra::excel::TShowResult shown;
    // Only workbook errors are caught here and turned into a message. The prices are committed by
    // now and stay stored even if the workbook fails.
    try {
        zapra::excel::TWorkbook book;
        book.PutRange(1, 1, cells);
        // Has to follow PutRange, since the widths depend on the contents.
        book.AutoFitColumns();
        shown = book.Present(title);
    } catch (const std::exception &e) {
        shown.error = QString::fromUtf8(e.what());
    }
    // Three outcomes: an error is shown with its text, a workbook that was kept but not opened is
    // reported with its file name, and an opened one needs no message.
    if (!shown.error.isEmpty())
        FormMsgInfoOk(this, QStringLiteral("Unable to load EXCEL") + u'\n' + shown.error);
    else if (!shown.opened)
        ReportKeptWorkbook(this, shown.fileName);
}
