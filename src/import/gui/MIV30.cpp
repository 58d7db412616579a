/*
 * Lists the selected supports in a table of 40 text columns and copies that table to a workbook.
 * The selection dialog works with MultiSelectionKeys; Build then reads one support record per key
 * through the shared KFields and formats it either metrically or in feet and inches. Changing the
 * unit or the precision reads the records again instead of converting the texts shown. Row 0 of
 * the table holds the captions, so the export copies cells one to one and takes exactly what is on
 * screen.
 */
#include "import/gui/MIV30.h"

#include "calc/uCalcState.h"
#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "common/NumberText.h"
#include "common/WorkbookReport.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/store/KFields.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/LMULSELCT.h"
#include "import/gui/WaitCursor.h"
#include "platform/excel/Workbook.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Asked on each call, so a changed separator takes effect with the next build.
QChar Point() { return ProgramDecimalSeparator(); }

/// The shortest decimal form with at most 7 significant digits.
QString General(double value)
{
    // From seven digits before the point upwards the exponent form can appear: 12345678 becomes
    // 1.234568E+07, with the E raised by toUpper. 1234.5678 becomes 1234.568.
    QString text = QString::number(value, 'g', 7).toUpper();
    return text.replace(QLatin1Char('.'), Point());
}

// Keeps trailing zeros, unlike General: 1.5 with two decimals gives 1.50.
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), Point());
}

// The length is passed explicitly, so the field needs no terminator and its padding stays in the
// text. Build relies on this when it picks single characters by position.
template <std::size_t N>
QString FixedText(const TFixedChars<N> &field)
{
    return QString::fromUtf16(field.data(), static_cast<qsizetype>(N));
}

// Applied to the text fields of the record; the numeric cells do not pass through it.
QString NoSemicolons(QString text) { return text.replace(QLatin1Char(';'), QLatin1Char('_')); }

} // namespace

// The index is the table column. Build addresses columns by number, so inserting or moving a
// caption means renumbering its SetCell calls, and the constructor needs at least 40 entries.
const QStringList &MIV30Captions()
{
    static const QStringList captions = {
        QStringLiteral("Drawing N\u00b0"), QStringLiteral("Calc No"),     QStringLiteral("Axis 1"),
        QStringLiteral("Axis 2"),          QStringLiteral("Axis 3"),      QStringLiteral("Axis 4"),
        QStringLiteral("Config. No"),      QStringLiteral("Cust DWG No"), QStringLiteral("DIM 1"),
        QStringLiteral("DIM 2"),           QStringLiteral("DIM 3"),       QStringLiteral("DIM 4"),
        QStringLiteral("Dist A"),          QStringLiteral("Dist B"),      QStringLiteral("Dist C"),
        QStringLiteral("Dist D"),          QStringLiteral("Elev 1/L"),    QStringLiteral("Elev 2/R"),
        QStringLiteral("Elev 3"),          QStringLiteral("Elev 4"),      QStringLiteral("Elev 5"),
        QStringLiteral("Hanger mark"),     QStringLiteral("Hydro Load"),  QStringLiteral("Insul"),
        QStringLiteral("Load"),            QStringLiteral("Move X"),      QStringLiteral("Move Y"),
        QStringLiteral("Move Z"),          QStringLiteral("Pipe"),        QStringLiteral("Rot_Z_Turn"),
        QStringLiteral("Temp"),            QStringLiteral("Top Con"),     QStringLiteral("Width"),
        QStringLiteral("X_Coor"),          QStringLiteral("Y_Coor"),      QStringLiteral("Z_Coor"),
        QStringLiteral("Qty"),             QStringLiteral("Botton Con"),  QStringLiteral("V_Cl_Type"),
        QStringLiteral("Hng_Type"),
    };
    return captions;
}

// Rounds the length to the given number of decimals of an inch, splits off the feet and writes the
// rest as whole inches, a binary fraction or decimals. At precision 3, 317.5 mm is 12.5 inches and
// becomes 1'-0 1/2".
QString FeetInchTextOfMM(double mm, int precision)
{
    const long double f = std::pow(10.0L, precision);
    // Rounding comes before the split so that a carry reaches the feet. 304.79 mm is 11.9996
    // inches, rounds to 12.000 at precision 3 and gives 1'-0"; rounding after the split would give
    // 0'-12".
    long double d = static_cast<long double>(Round(mm / 25.4L * f)) / f;
    QString text;
    // The sign is taken off first so that feet and inches are both split from a positive value. A
    // tiny negative length has already been rounded to 0 and gets no minus sign.
    if (d < 0) {
        text = QStringLiteral("-");
        d = -d;
    }
    const std::int64_t feet = Trunc(d / 12);
    text += QString::number(feet) + QStringLiteral("'-");
    d -= feet * 12;
    const double inches = static_cast<double>(d);
    if (inches == std::trunc(inches))
        return text + zapra::GeneralFloatText(inches, Point()) + QLatin1Char('"');
    // Only multiples of 1/256 are written as fractions; other values keep decimals. Since the
    // value was rounded to decimals before, the precision limits the fractions that can occur:
    // down to 1/8 with three decimals and 1/16 with four.
    if (inches * 256 != std::trunc(inches * 256)) {
        double value = inches;
        // A fraction such as 0.1234 takes six characters. A longer text means digits left over
        // from the binary subtraction, and rounding to thousandths removes them.
        if (zapra::GeneralFloatText(inches - std::trunc(inches), Point()).size() > 6)
            value = static_cast<double>(Round(inches * 1000.0L)) / 1000;
        return text + zapra::GeneralFloatText(value, Point()) + QLatin1Char('"');
    }
    const std::int64_t whole = Trunc(inches);
    // Whole inches have returned above, so the numerator is at least 1 here.
    std::int64_t numerator = static_cast<std::int64_t>((inches - static_cast<double>(whole)) * 256);
    std::int64_t denominator = 256;
    // Halves both numbers until the numerator is odd: 128/256 ends as 1/2, and 96/256 as 3/8.
    while (numerator > 1 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    return text + QString::number(whole) + QLatin1Char(' ') + QString::number(numerator) + QLatin1Char('/')
           + QString::number(denominator) + QLatin1Char('"');
}

// Default states are set before the signals are connected, so building the form does not trigger a
// rebuild. The table starts with its caption row alone.
TFMIV30::TFMIV30(QWidget *owner) : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV30"));
    auto *layout = new QVBoxLayout(this);
    pnButtonPanel = new QFrame(this);
    pnButtonPanel->setObjectName(QStringLiteral("pnButtonPanel"));
    auto *buttons = new QHBoxLayout(pnButtonPanel);
    SelectB = new QPushButton(QStringLiteral("Selection"), pnButtonPanel);
    SelectB->setObjectName(QStringLiteral("SelectB"));
    SelectB->setToolTip(QStringLiteral("Open drawing selection window"));
    SIButton = new QRadioButton(QStringLiteral("SI"), pnButtonPanel);
    SIButton->setObjectName(QStringLiteral("SIButton"));
    SIButton->setChecked(true);
    UNCButton = new QRadioButton(QStringLiteral("UNC"), pnButtonPanel);
    UNCButton->setObjectName(QStringLiteral("UNCButton"));
    auto *precisionLabel = new QLabel(QStringLiteral("Precision of elevations"), pnButtonPanel);
    Precision = new QSpinBox(pnButtonPanel);
    Precision->setObjectName(QStringLiteral("Precision"));
    // This range also bounds the precision that i2s passes to FeetInchTextOfMM.
    Precision->setRange(0, 4);
    Precision->setValue(3);
    precisionLabel->setBuddy(Precision);
    btnExcel = new QPushButton(QStringLiteral("Excl"), pnButtonPanel);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnExcel->setToolTip(QStringLiteral("Start transfer"));
    btnText = new QToolButton(pnButtonPanel);
    btnText->setObjectName(QStringLiteral("btnText"));
    btnText->setText(QStringLiteral("TXT"));
    btnText->setToolTip(QStringLiteral("Export text to MIV4.TXT"));
    ENDE = new QPushButton(pnButtonPanel);
    ENDE->setObjectName(QStringLiteral("ENDE"));
    ENDE->setToolTip(QStringLiteral("Return to main menu"));
    ENDE->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QWidget *w : {static_cast<QWidget *>(SelectB), static_cast<QWidget *>(SIButton),
                       static_cast<QWidget *>(UNCButton), static_cast<QWidget *>(precisionLabel),
                       static_cast<QWidget *>(Precision), static_cast<QWidget *>(btnExcel),
                       static_cast<QWidget *>(btnText)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(ENDE);
    layout->addWidget(pnButtonPanel);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    sgExcelSheet = new QTableWidget(1, 40, this);
    sgExcelSheet->setObjectName(QStringLiteral("sgExcelSheet"));
    // The captions are ordinary cells in row 0, not header texts, so the export picks them up like
    // any other row.
    sgExcelSheet->horizontalHeader()->hide();
    sgExcelSheet->verticalHeader()->hide();
    sgExcelSheet->horizontalHeader()->setDefaultSectionSize(50);
    sgExcelSheet->verticalHeader()->setDefaultSectionSize(18);
    sgExcelSheet->setColumnWidth(0, 70);
    sgExcelSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(sgExcelSheet, 1);
    for (int col = 0; col < 40; ++col)
        SetCell(col, 0, MIV30Captions().at(col));
    FitColumnsToTexts();

    // Kept in a replaceable function so that the selection can be answered without showing the
    // dialog. The default places it centred over the form at the form's height; the unique_ptr
    // deletes it as soon as exec returns, ahead of its parent.
    ExecuteSelection = [](TFMIV30 &form) {
        std::unique_ptr<TFMULSELECT> dialog(T_TemplateFormSelGrids::CreateForm<TFMULSELECT>(&form));
        dialog->setGeometry(form.x() + (form.width() - dialog->width()) / 2, form.y(), dialog->width(), form.height());
        dialog->exec();
    };
    connect(SelectB, &QPushButton::clicked, this, [this] {
        try {
            SelectBClick();
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    });
    // Catches here because exceptions must not pass through Qt's signal delivery. The wait cursor
    // lies inside the try, so it is gone before the message box opens.
    const auto rebuild = [this] {
        try {
            TWaitCursor wait;
            GridAufbauen();
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    };
    // clicked comes only from the button pressed. toggled would come from both buttons on a change
    // and build the table twice.
    connect(SIButton, &QRadioButton::clicked, this, rebuild);
    connect(UNCButton, &QRadioButton::clicked, this, rebuild);
    connect(Precision, &QSpinBox::valueChanged, this, rebuild);
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnText, &QToolButton::clicked, this, [this] { FormMsgInfoOk(this, QStringLiteral("Not implemented yet!")); });
    connect(ENDE, &QPushButton::clicked, this, &QWidget::close);

    SetSubTitle(QStringLiteral("Support data to ASCII"));
    FormCreate();
    MultiSelectionKeys = std::make_unique<QStringList>();
    resize(900, 500);
}

// Gives up the key list with the form; Build and SelectBClick both cope with it being absent.
TFMIV30::~TFMIV30() { MultiSelectionKeys.reset(); }

void TFMIV30::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

// Takes column before row, the reverse of QTableWidget, and returns an empty text for a cell that
// has no item yet.
QString TFMIV30::Cells(int col, int row) const
{
    const QTableWidgetItem *item = sgExcelSheet->item(row, col);
    return item ? item->text() : QString();
}

int TFMIV30::RowCount() const { return sgExcelSheet->rowCount(); }

// New rows start without items, so the first write creates one, which the table then owns. Later
// builds reuse it and change only the text.
void TFMIV30::SetCell(int col, int row, const QString &text)
{
    QTableWidgetItem *item = sgExcelSheet->item(row, col);
    if (item == nullptr)
        sgExcelSheet->setItem(row, col, new QTableWidgetItem(text));
    else
        item->setText(text);
}

void TFMIV30::SelectBClick()
{
    if (!MultiSelectionKeys)
        MultiSelectionKeys = std::make_unique<QStringList>();
    // Cleared before the dialog opens: if it adds no keys, the rebuild leaves the captions alone
    // and does not bring back the earlier selection.
    MultiSelectionKeys->clear();
    ExecuteSelection(*this);
    // Created after the dialog has closed, so the wait cursor covers only the reading of the
    // records.
    TWaitCursor wait;
    GridAufbauen();
}

void TFMIV30::GridAufbauen()
{
    if (SIButton->isChecked())
        GridAufbau();
    else
        GridAufbau_unc();
}

void TFMIV30::GridAufbau() { Build(false); }

void TFMIV30::GridAufbau_unc() { Build(true); }

// Reads the spin box at the moment of the call. The metric build never comes here, so the
// precision affects only the feet and inch lengths.
QString TFMIV30::i2s(double mm) const { return FeetInchTextOfMM(mm, Precision->value()); }

// Fills one row per key, in the order of the list. Each pass writes all 40 columns, including
// empty texts; a skipped column would keep the value of the support shown there before.
void TFMIV30::Build(bool feetInch)
{
    // Works on its own copy of the list, so a change to MultiSelectionKeys during the loop cannot
    // shift the rows.
    const QStringList keys = MultiSelectionKeys ? *MultiSelectionKeys : QStringList();
    // One row more than keys, for the captions. With no keys only row 0 remains.
    sgExcelSheet->setRowCount(static_cast<int>(keys.size()) + 1);
    for (int row = 1; row <= keys.size(); ++row) {
        const QString &key = keys.at(row - 1);
        SetCell(0, row, DrawingNumberFromKeyText(key));
        // ReadSupportRecord takes no argument: the key is handed over in CurrentSupportKeyText and
        // the record arrives in KFields, so the key must be set before the read.
        CurrentSupportKeyText = key;
        ClearPartBuffer();
        ReadSupportRecord();
        // A reference to shared data that the next pass overwrites. Values have to be turned into
        // cell texts before another record is read.
        const TKFields &k = KFields;
        const auto length = [&](double mm) { return feetInch ? i2s(mm) : General(mm); };
        const auto load = [&](double kN) {
            if (feetInch)
                return Fixed(kN * 224.8201439, 0);
            // The print setting counts only in the metric build. With 'B' the load is shown as
            // kilograms-force, so 9.81 kN gives 1000; otherwise the kN value stays as it is.
            return General(PrintSettings.DRCK_EH_KZ == u'B' ? kN * 1000 / 9.81 : kN);
        };
        SetCell(1, row, NoSemicolons(FixedText(k.K_CALC_NR)));
        // One field holds four one-character entries, and character i goes to column 2 + i. A
        // position beyond the text gives an empty cell.
        const QString places = FixedText(k.K_ORT_1);
        for (int i = 0; i < 4; ++i)
            SetCell(2 + i, row, NoSemicolons(places.mid(i, 1)));
        QString configuration = QString::number(k.K_A_NR);
        if (!configuration.isEmpty()) {
            // Only the leading digit is replaced, by S, C or Y for 1, 2 or 3: 1234 becomes S234.
            // Other leading digits stay.
            const QChar first = configuration.at(0);
            if (first == QLatin1Char('1'))
                configuration[0] = QLatin1Char('S');
            else if (first == QLatin1Char('2'))
                configuration[0] = QLatin1Char('C');
            else if (first == QLatin1Char('3'))
                configuration[0] = QLatin1Char('Y');
        }
        SetCell(6, row, configuration);
        SetCell(7, row, NoSemicolons(FixedText(k.K_KDN_ZNR)));
        const double dims[4] = {k.K_HM_D_1, k.K_HM_D_2, k.K_HM_D_3, k.K_HM_D_4};
        for (int i = 0; i < 4; ++i)
            SetCell(8 + i, row, length(dims[i]));
        const QString dists[4] = {FixedText(k.K_OMASS_1), FixedText(k.K_OMASS_2), FixedText(k.K_OMASS_3),
                                  FixedText(k.K_OMASS_4)};
        for (int i = 0; i < 4; ++i)
            SetCell(12 + i, row, NoSemicolons(dists[i]));
        const double levels[5] = {k.K_HM_Q_1, k.K_HM_Q_2, k.K_HM_Q_3, k.K_HM_Q_4, k.K_HM_Q_5};
        for (int i = 0; i < 5; ++i)
            SetCell(16 + i, row, length(levels[i]));
        SetCell(21, row, NoSemicolons(FixedText(k.K_POS_NR)));
        SetCell(22, row, load(k.K_HYDRO_LAST));
        // Inches with a fixed number of decimals here, not feet and inches: 50.8 gives 2.0.
        // Movements and pipe diameter follow the same pattern with two decimals.
        SetCell(23, row, feetInch ? Fixed(k.K_DAEMMST / 25.4, 1) : General(k.K_DAEMMST));
        SetCell(24, row, load(k.K_LAST));
        const double moves[3] = {k.K_WEG_X, k.K_WEG_Y, k.K_WEG_Z};
        for (int i = 0; i < 3; ++i)
            SetCell(25 + i, row, feetInch ? Fixed(moves[i] / 25.4, 2) : General(moves[i]));
        SetCell(28, row, feetInch ? Fixed(k.K_RDM / 25.4, 2) : General(k.K_RDM));
        SetCell(29, row, feetInch ? Fixed(k.K_DREH_Z, 1) : General(k.K_DREH_Z));
        // The two builds show two different stored fields; no temperature is converted here.
        SetCell(30, row, feetInch ? Fixed(k.K_TEM_I, 0) : General(k.K_TEM));
        SetCell(31, row, QString::number(k.K_AN_GEB));
        SetCell(32, row, length(k.K_BREITE));
        // With K_EINH_KZ set, the coordinates are brought to millimetres first, since length
        // expects them. A stored 100 becomes 2540, shown as 2540 or as 8'-4".
        const double scale = k.K_EINH_KZ ? 25.4 : 1;
        const double coordinates[3] = {k.K_KOOR_X * scale, k.K_KOOR_Y * scale, k.K_KOOR_Z * scale};
        for (int i = 0; i < 3; ++i)
            SetCell(33 + i, row, length(coordinates[i]));
        SetCell(36, row, General(k.K_ABHG_ANZ));
        // Columns 37 and 38 exclude each other: this one is filled only with K_RSRL_OHNE set, the
        // next only without it.
        SetCell(37, row, k.K_RSRL_OHNE ? QString::number(k.K_RSRL_OHNE_NR) : QString());
        QString clamp;
        if (!k.K_RSRL_OHNE && DM_ZAPRA_SYSDB != nullptr) {
            zapra::db::Dataset &table = DM_ZAPRA_SYSDB->ABHGDB;
            // Stays empty when the configuration has no entry or its entry is marked HORIZONTAL.
            // The lookup moves the current row of the shared table, and value reads from that row,
            // so locate must succeed first.
            if (table.locate({QStringLiteral("A_NR")}, {int(k.K_A_NR)})
                && !table.value(QStringLiteral("HORIZONTAL")).toBool())
                clamp = k.K_KNAG_KZ ? QStringLiteral("46") : QStringLiteral("48");
        }
        SetCell(38, row, clamp);
        QString hanger;
        if (k.K_VGB_KZ) {
            const QString number = QString::number(static_cast<qint64>(k.K_STA_NRN));
            // Joins digits 1 and 2 with digits 5 to 8 and leaves out the third and fourth:
            // 12345678 gives 125678. A shorter number simply yields fewer characters.
            hanger = number.mid(0, 2) + number.mid(4, 4);
        }
        SetCell(39, row, hanger);
    }
    FitColumnsToTexts();
}

void TFMIV30::FitColumnsToTexts()
{
    // The captions of row 0 and the values under them read whole: the
    // table is the file the user sends on, so a cut caption hides what a
    // column holds.
    sgExcelSheet->resizeColumnsToContents();
}

// Exports the table as it stands without reading records again. Errors end here in a message box,
// since the slot connected to the button catches nothing itself.
void TFMIV30::btnExcelClick()
{
    TWaitCursor wait;
    try {
        zapra::excel::TWorkbook book;
        if (const QString error = book.SetSheetName(QStringLiteral("Test")); !error.isEmpty())
            throw std::runtime_error(error.toStdString());
        // The workbook counts from 1 and the table from 0, so the captions land in row 1. Numbers
        // go over as text as well, in the form shown on screen.
        for (int row = 0; row < RowCount(); ++row)
            for (int col = 0; col < 40; ++col)
                book.SetText(row + 1, col + 1, Cells(col, row));
        book.AutoFitColumns();
        // Kept under the command's name: the sheet's own name says nothing.
        const zapra::excel::TShowResult shown = book.Present(TranslatedWindowText(QStringLiteral("Support data to ASCII")));
        // An error text and a workbook that merely did not open are separate cases: the first is
        // raised as a failure, the second tells the user which file was kept.
        if (!shown.error.isEmpty())
            throw std::runtime_error(shown.error.toStdString());
        if (!shown.opened)
            ReportKeptWorkbook(this, shown.fileName);
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

#include "moc_MIV30.cpp"
