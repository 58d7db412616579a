/*
 * Shows the hangers of a catalogue table in a one-choice grid, narrowed to the family that the
 * configuration's letters stand for. ApplyHangerFilter collects the matching table rows in fRows
 * and fills the grid from them, so a grid row is turned back into its table row through that list.
 * Whenever the current row changes, CurrentRowChanged copies its part number and STA_NRN into the
 * members the caller reads after OK. The public constructors do the first fill, and a change of
 * the special-design flag fills the grid again and goes back to the first row.
 */
#include "input/gui/HaengerTyp.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"
#include "common/gui/PrintWindowImage.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/KFields.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

/// The family column, the part-number column and whether special designs
/// are listed, for the configuration's letters.
struct THangerFamily
{
    QString FamilyColumn; ///< empty: no family
    QString PartNumberField = QStringLiteral("STA_L_NR");
    bool Special = false;
};

// The order of the tests decides: letter 4 comes before letter 7, so an 'F' at 4 with an 'A' at 7
// gives T20, not T25.
THangerFamily HangerFamilyOf(bool specialDesign)
{
    const char16_t letter4 = ConfigurationLetter(4);
    const char16_t letter7 = ConfigurationLetter(7);
    if (letter4 == u'F')
        return {QStringLiteral("T20"), QStringLiteral("STA_L_NR_20"), specialDesign};
    if (letter4 == u'R')
        return {QStringLiteral("T29"), QStringLiteral("STA_L_NR_29"), specialDesign};
    // This family ignores the caller's wish and is restricted to rows that are not special
    // designs.
    if (letter7 == u'A')
        return {QStringLiteral("T25"), QStringLiteral("STA_L_NR_25"), false};
    if (letter7 >= u'B' && letter7 <= u'H')
        return {QStringLiteral("T21"), QStringLiteral("STA_L_NR"), specialDesign};
    return {};
}

} // namespace

TFTyp::TFTyp(QWidget *owner) : TFTyp(owner, "HAENGER", 118)
{
    // Called here and not in the shared constructor: there the virtual SpringRateField would still
    // resolve to the base version, and the spring list would get no rate column.
    ApplyHangerFilter();
}

TFTyp::TFTyp(QWidget *owner, const char *tableName, int formWidth) : TTemplateFormMultiLang(owner), fFormWidth(formWidth)
{
    setObjectName(QStringLiteral("FTyp"));
    setWindowTitle(QStringLiteral("Type"));
    setWindowFlag(Qt::Tool);
    // At its narrow width the frame's buttons left no room for the title
    // ("..."): the list is as wide as its title bar needs.
    fFormWidth = std::max(fFormWidth, TitleBarLeastWidth(this));
    fTable = zapra::data::CatalogueTable(QString::fromLatin1(tableName));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    DBGrid1 = new QTableWidget(0, 1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Type/Springrate"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(DBGrid1, 1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    layout->addWidget(BitBtn1);
    setFixedWidth(fFormWidth);

    // Placed over the active window: centred, its top and height (of its
    // inside: the list's frame then ends where the window's does, on the
    // screen).
    QWidget *form = QApplication::activeWindow();
    if (form == nullptr && owner != nullptr)
        form = owner->window();
    if (form != nullptr) {
        const QRect area = form->geometry();
        // For a window at left 200, 1000 wide, and a list 158 wide, the left edge is 200 + 500 -
        // 79 = 621.
        setGeometry(area.left() + area.width() / 2 - fFormWidth / 2, area.top(), fFormWidth, area.height());
    } else {
        resize(fFormWidth, 400);
    }

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        // CurrentRowChanged can throw on a bad key. The exception is caught here and shown as a
        // message, because it must not travel through Qt's signal delivery.
        try {
            CurrentRowChanged(row);
        } catch (const std::exception &e) {
            ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
        }
    });
}

void TFTyp::SetIsSpecialHangerDesign(bool value)
{
    fIsSpecialHangerDesign = value;
    ApplyHangerFilter();
}

void TFTyp::ApplyHangerFilter()
{
    const THangerFamily family = HangerFamilyOf(fIsSpecialHangerDesign);
    fPartNumberField = family.PartNumberField;
    const zapra::data::TCatalogueTable &t = *fTable;
    const int special = t.Column(QStringLiteral("SPECIAL"));
    const int familyColumn = family.FamilyColumn.isEmpty() ? -1 : t.Column(family.FamilyColumn);
    fRows.clear();
    for (int row = 0; row < t.RowCount(); ++row) {
        const bool isSpecial = t.AsBoolean(row, special);
        // Without a family the rows that are not special designs are listed. With one, a row must
        // be marked in the family column and its SPECIAL flag must equal the wanted one, so asking
        // for special designs hides the normal ones.
        if (familyColumn < 0 ? !isSpecial : (t.AsBoolean(row, familyColumn) && isSpecial == family.Special))
            fRows.push_back(row);
    }

    const QString rateField = SpringRateField();
    const int partColumn = t.Column(fPartNumberField);
    const int rateColumn = rateField.isEmpty() ? -1 : t.Column(rateField);
    // Clearing and refilling the grid would otherwise send currentCellChanged in between. The
    // blocker holds until the method ends, which is why CurrentRowChanged is called directly
    // below.
    const QSignalBlocker quiet(DBGrid1);
    DBGrid1->clear();
    // clear() removes the headers as well, so they are set on each fill. The second column exists
    // only for a list with a spring rate.
    DBGrid1->setColumnCount(rateColumn < 0 ? 1 : 2);
    DBGrid1->setHorizontalHeaderLabels(rateColumn < 0 ? QStringList{QStringLiteral("Type")}
                                                      : QStringList{QStringLiteral("Type"), QStringLiteral("Rate")});
    DBGrid1->setRowCount(static_cast<int>(fRows.size()));
    DBGrid1->setColumnWidth(0, 70);
    for (int i = 0; i < static_cast<int>(fRows.size()); ++i) {
        const int row = fRows[static_cast<std::size_t>(i)];
        DBGrid1->setItem(i, 0, new QTableWidgetItem(t.AsString(row, partColumn)));
        if (rateColumn >= 0)
            DBGrid1->setItem(i, 1, new QTableWidgetItem(zapra::GeneralFloatText(t.AsFloat(row, rateColumn),
                                                                                ProgramDecimalSeparator())));
    }
    if (!fRows.empty()) {
        DBGrid1->setCurrentCell(0, 0);
        CurrentRowChanged(0);
    }
}

void TFTyp::CurrentRowChanged(int gridRow)
{
    // Qt passes -1 when no cell is current; the values taken last then stay.
    if (gridRow < 0 || gridRow >= static_cast<int>(fRows.size()))
        return;
    const int row = fRows[static_cast<std::size_t>(gridRow)];
    fHG_VGB_6 = fTable->AsString(row, fTable->Column(fPartNumberField));
    const double key = fTable->AsFloat(row, fTable->Column(QStringLiteral("STA_NRN")));
    // Checked before the cast, since converting a double outside the 32-bit range is undefined.
    // The negated comparison also catches NaN. 1234.0 passes, 12.5 fails on its fraction and
    // 2147483648.0 on its size.
    if (!(std::fabs(key) < 2147483648.0) || key != std::trunc(key))
        throw std::invalid_argument("'" + fTable->Value(row, fTable->Column(QStringLiteral("STA_NRN"))).toString().toStdString() +
                                    "' is not a valid integer value");
    fHG_VGB_8 = static_cast<std::int32_t>(key);
    fK_VGB_KZ = true;
}

int TFTyp::RowCount() const
{
    return DBGrid1->rowCount();
}

QString TFTyp::Cell(int row, int column) const
{
    const QTableWidgetItem *item = DBGrid1->item(row, column);
    return item != nullptr ? item->text() : QString();
}

void TFTyp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

void TFTyp::resizeEvent(QResizeEvent *event)
{
    TTemplateFormMultiLang::resizeEvent(event);
    // Keeps 75 pixels for the button and margins: a height of 400 gives a grid of 325. It never
    // falls below 40.
    DBGrid1->setFixedHeight(std::max(height() - 75, 40));
}

TFTypSH::TFTypSH(QWidget *owner) : TFTyp(owner, "HAENGER_SH", 158)
{
    setObjectName(QStringLiteral("FTypSH"));
    // At this point the object is already a TFTypSH, so the fill sees its spring-rate column.
    ApplyHangerFilter();
}

QString TFTypSH::SpringRateField() const
{
    // Read on each fill, so the column follows the flag's value at that time.
    return KFields.K_KATA_KZ ? QStringLiteral("FDR_I") : QStringLiteral("FDR_M");
}

#include "moc_HaengerTyp.cpp"
