/*
 * Lets the user pick a clamp base variant with its force class and guide beam or its PTFE sliding
 * plate, and turns the widgets into one settings record. A new foot temperature rebuilds the
 * temperature limits, these rebuild the plate filter, and the filter refills the grid;
 * SettingChanged feeds loads and temperatures from other frames into this chain. A refill puts the
 * grid on its first row, so a restored plate must be located again after it. Panel visibility is
 * part of the state, since it decides whether plate and beam data count. Signal blockers keep
 * grouped changes from filtering half-set values.
 */
#include "input/gui/ufrmClampBase.h"

#include "input/gui/ufrmOptionParts.h"

#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/ArrayOfChar.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/uTemperatureUtils.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Cuts trailing blanks only, so that padded texts compare equal: "P1  " becomes "P1", while
// leading blanks stay.
QString WholeText(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

/// Format("%0:s (%1:s %2:d)", ...) of the lateral force group.
QString LateralForceCaption(const TResStringRec &force)
{
    // The two-text arg() fills %1 and %2 in one pass, and the second call fills the remaining %3,
    // which gives a caption ending in "(Type 76)".
    return QStringLiteral("%1 (%2 %3)").arg(LoadResString(force), LoadResString(STypeWord)).arg(76);
}

/// Replaces "%0:d" and "%1:s" of a format text.
QString TemperatureItemText(int limit, const QString &unit)
{
    // These placeholders are not Qt's %1 markers, so arg() cannot fill them and they are replaced
    // by hand. A limit of 150 turns "%0:d %1:s" into "150" and the unit.
    QString text = LoadResString(SWithPTFEPlateUpTo);
    text.replace(QStringLiteral("%0:d"), QString::number(limit));
    text.replace(QStringLiteral("%1:s"), unit);
    return text;
}

void ShowPlainBox(const QString &text)
{
    ShowProgramMessage(nullptr, text, mtCustom, mbOKOnly, false);
}

// The position of a text is the item index that the Templates rows, the pictures and
// TravikImageComboBox1Change rely on, so a new order must be made in all of them. The list ends
// with an empty twelfth item that has neither a template nor a picture.
QStringList VariantItems()
{
    return {QStringLiteral("Clamp base"),
            QStringLiteral("Clamp base with lift-off restraint"),
            QStringLiteral("Clamp base with guide"),
            QStringLiteral("Clamp base with guide and lift-off restraint"),
            QStringLiteral("Clamp base, 2-way at right angle"),
            QStringLiteral("Clamp base, 2-way parallel"),
            QStringLiteral("Clamp base, triple-way"),
            QStringLiteral("Clamp base, quadruple-way"),
            QStringLiteral("Welded pipe shoe"),
            QStringLiteral("Clamp base, 2-way parallel with lift-off restraint"),
            QStringLiteral("Clamp base, 2-way parallel with guide"),
            QString()};
}

// Matched to the variant texts by position, not by the number in the name: item 8, the welded pipe
// shoe, uses CLAMPBASE_1.
QStringList VariantPictures()
{
    return {QStringLiteral("CLAMPBASE_0"),       QStringLiteral("CLAMPBASE_LO"),     QStringLiteral("CLAMPBASE_GUIDE"),
            QStringLiteral("CLAMPBASE_GUIDE_LO"), QStringLiteral("CLAMPBASE_3"),      QStringLiteral("CLAMPBASE_4"),
            QStringLiteral("CLAMPBASE_5"),       QStringLiteral("CLAMPBASE_6"),      QStringLiteral("CLAMPBASE_1"),
            QStringLiteral("CLAMPBASE_G2P_LO"),  QStringLiteral("CLAMPBASE_G2P_GUIDE")};
}

// Filling an empty combo box selects its first item, so callers that want no selection set the
// index to -1 afterwards.
QComboBox *MakeCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

} // namespace

TfrmClampBase::TfrmClampBase(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_BOTTOM_CON_HORI_T49.toString());
    // Must be set before the first ApplyPlateFilter, which dereferences it even while the plate
    // panel is closed.
    fPlates = zapra::data::CatalogueTable(QStringLiteral("PLATE70"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Bottom connection"));
    TravikImageComboBox1 = MakePictureCombo(this, GroupBox1, "TravikImageComboBox1", VariantItems(), VariantPictures());
    frmInlayTamberin1 = new TfrmInlayTamberin(this);
    frmInlayTamberin1->setObjectName(QStringLiteral("frmInlayTamberin1"));
    layout->addWidget(frmInlayTamberin1);

    RGfx = new TRadioGroup(QStringLiteral("Maximum permissble lateral load"), {QStringLiteral("Fx")}, this);
    RGfx->setObjectName(QStringLiteral("RGfx"));
    RGfx->hide();
    layout->addWidget(RGfx);

    gbBeamClamp = AddGroup(this, "gbBeamClamp", QStringLiteral("Guide attach to beam:"));
    auto *beamRow = new QHBoxLayout;
    // The cast holds only as long as AddGroup gives its group boxes a QVBoxLayout.
    static_cast<QVBoxLayout *>(gbBeamClamp->layout())->addLayout(beamRow);
    cbProfilTyp = MakeCombo(gbBeamClamp, "cbProfilTyp",
                            {QStringLiteral("I"), QStringLiteral("HEB"), QStringLiteral("IPE"), QStringLiteral("HEA"),
                             QStringLiteral("HEM")});
    // No beam is chosen at the start; GetClampBaseRecord leaves the beam out while the series text
    // is empty.
    cbProfilTyp->setCurrentIndex(-1);
    cbProfileHeight = MakeCombo(gbBeamClamp, "cbProfileHeight", {});
    edProfil_Name = new QLineEdit(gbBeamClamp);
    edProfil_Name->setObjectName(QStringLiteral("edProfil_Name"));
    edProfil_Name->setReadOnly(true);
    beamRow->addWidget(cbProfilTyp);
    beamRow->addWidget(cbProfileHeight);
    beamRow->addWidget(edProfil_Name, 1);
    gbBeamClamp->hide();

    pnlPTFEoptions = new QFrame(this);
    pnlPTFEoptions->setObjectName(QStringLiteral("pnlPTFEoptions"));
    auto *options = new QVBoxLayout(pnlPTFEoptions);
    options->setContentsMargins(0, 0, 0, 0);
    // Only index 1 opens the plate selection; the empty third item keeps it closed just as index 0
    // does.
    cbPTFEslidingPlate = MakeCombo(pnlPTFEoptions, "cbPTFEslidingPlate",
                                   {QStringLiteral("Without PTFE sliding plate"), QStringLiteral("With PTFE sliding plate"),
                                    QString()});
    cbPTFEslidingPlate->setCurrentIndex(0);
    options->addWidget(cbPTFEslidingPlate);
    pnlPTFEselection = new QFrame(pnlPTFEoptions);
    pnlPTFEselection->setObjectName(QStringLiteral("pnlPTFEselection"));
    auto *selection = new QGridLayout(pnlPTFEselection);
    selection->setContentsMargins(0, 0, 0, 0);
    cbPTFEslidingPlateConType = MakeCombo(pnlPTFEselection, "cbPTFEslidingPlateConType",
                                          {QStringLiteral("Welded"), QStringLiteral("Bolted")});
    // With no choice made, the filter tests for index 1 and so takes the connection as not bolted;
    // the placeholder shows that same state as "Welded".
    cbPTFEslidingPlateConType->setCurrentIndex(-1);
    cbPTFEslidingPlateConType->setPlaceholderText(QStringLiteral("Welded"));
    cbPTFEslidingPlateShape = MakeCombo(pnlPTFEselection, "cbPTFEslidingPlateShape",
                                        {QStringLiteral("Rectangular"), QStringLiteral("Round")});
    cbPTFEslidingPlateShape->setCurrentIndex(0);
    auto *temperatureLabel = new QLabel(QStringLiteral("Temperature at sliding surface"), pnlPTFEselection);
    temperatureLabel->setObjectName(QStringLiteral("lblTempSlidingSurface"));
    cbSupPTFETempSel = MakeCombo(pnlPTFEselection, "cbSupPTFETempSel", {});
    edTempClampBaseFoot = new TTemperatureEdit(pnlPTFEselection);
    edTempClampBaseFoot->setObjectName(QStringLiteral("edTempClampBaseFoot"));
    auto *unit = new QLabel(QStringLiteral("[ \u00B0C ]"), pnlPTFEselection);
    unit->setObjectName(QStringLiteral("lblTempClampBaseFootUnit"));
    edTempClampBaseFoot->SetTemperatureUnits(TTemperatureUnits::Celsius);
    edTempClampBaseFoot->SetDigits(1);
    edTempClampBaseFoot->SetMinCelsius(0);
    edTempClampBaseFoot->SetMaxCelsius(700);
    edTempClampBaseFoot->SetValue(0);
    // The user cannot type here; the value comes from SetFootTemperature.
    edTempClampBaseFoot->setReadOnly(true);
    edTempClampBaseFoot->SetUnitLabel(unit);
    DBGrid1 = new QTableWidget(0, 5, pnlPTFEselection);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Description"),
                                        QStringLiteral("max. Load [kN]"), QStringLiteral("T_MAX"), QStringLiteral("N8")});
    // The hidden columns still carry data: GetClampBaseRecord reads N8 from column 4. The headers
    // must keep the order of the column list in ApplyPlateFilter.
    DBGrid1->setColumnHidden(3, true);
    DBGrid1->setColumnHidden(4, true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setMinimumHeight(120);
    selection->addWidget(cbPTFEslidingPlateConType, 0, 0);
    selection->addWidget(cbPTFEslidingPlateShape, 0, 1);
    selection->addWidget(cbSupPTFETempSel, 0, 2, 1, 2);
    selection->addWidget(temperatureLabel, 1, 0, 1, 2);
    selection->addWidget(edTempClampBaseFoot, 1, 2);
    selection->addWidget(unit, 1, 3);
    selection->addWidget(DBGrid1, 2, 0, 1, 4);
    selection->setRowStretch(2, 1);
    options->addWidget(pnlPTFEselection, 1);
    pnlPTFEselection->hide();
    layout->addWidget(pnlPTFEoptions, 1);

    TimerClearLastSelecetedPlate = new QTimer(this);
    TimerClearLastSelecetedPlate->setObjectName(QStringLiteral("TimerClearLastSelecetedPlate"));
    TimerClearLastSelecetedPlate->setInterval(300);
    // The timer would repeat, so it stops itself on the first timeout. Clearing both values ends
    // the restore: from then on a refilled list stays on its first row and a rebuilt temperature
    // list chooses its first item.
    connect(TimerClearLastSelecetedPlate, &QTimer::timeout, this, [this] {
        TimerClearLastSelecetedPlate->stop();
        fLastSelectedPlate.clear();
        fRestoredTempLimit = 0;
    });

    TravikImageComboBox1->OnChange = [this](QObject *) { TravikImageComboBox1Change(); };
    connect(cbPTFEslidingPlate, &QComboBox::currentIndexChanged, this, [this] {
        // Visibility is set before filtering, because ApplyPlateFilter reads it to decide whether
        // to list anything.
        pnlPTFEselection->setVisible(cbPTFEslidingPlate->currentIndex() == 1);
        ApplyPlateFilter();
    });
    for (QComboBox *combo : {cbPTFEslidingPlateConType, cbPTFEslidingPlateShape, cbSupPTFETempSel})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ApplyPlateFilter(); });
    connect(edTempClampBaseFoot, &QLineEdit::textChanged, this, [this] { RebuildTempSelection(); });
    connect(cbProfilTyp, &QComboBox::currentIndexChanged, this, [this] {
        // FillProfileHeights leaves the heights without a selection, so the first one is chosen
        // here. Its signal is blocked, and the name is then built once by the explicit call below.
        FillProfileHeights();
        if (cbProfileHeight->count() > 0) {
            const QSignalBlocker block(cbProfileHeight);
            cbProfileHeight->setCurrentIndex(0);
        }
        Set_ProfileName();
    });
    connect(cbProfileHeight, &QComboBox::currentIndexChanged, this, [this] { Set_ProfileName(); });

    // The handlers were connected after the widgets were filled, so nothing has run yet. The foot
    // value of 0 admits all three limits and chooses 150, while the plate list stays empty behind
    // its hidden panel.
    RebuildTempSelection();
    ApplyPlateFilter();
}

void TfrmClampBase::Init()
{
    TravikImageComboBox1->SetItemIndex(0);
    // Counts from 0, unlike GuideIdx in the record, which counts from 1.
    myGuideIDX = 0;
}

void TfrmClampBase::TravikImageComboBox1Change()
{
    // Everything is hidden first and then shown again by variant, so nothing of the previous
    // variant remains. Items 1, 8 and 9 end up with none of these controls.
    pnlPTFEoptions->hide();
    RGfx->hide();
    gbBeamClamp->hide();
    const int item = TravikImageComboBox1->ItemIndex();
    if (item == 0 || (item >= 4 && item <= 7))
        pnlPTFEoptions->show();
    // These are the three items whose Templates row has IsGuide set; a new guided variant must be
    // added here as well. Item 3 also restrains lift-off, so its classes state Fz besides Fx.
    if (item == 2 || item == 3 || item == 10) {
        RGfx->show();
        if (item == 3) {
            RGfx->setTitle(LateralForceCaption(SMaxLateralLiftOffLoad));
            RGfx->SetItems({QStringLiteral("Fx = 1,0 kN    /    Fz = 3,5 kN"), QStringLiteral("Fx = 1,7 kN    /    Fz = 4,5 kN"),
                            QStringLiteral("Fx = 2,8 kN    /    Fz = 6,5 kN"), QStringLiteral("Fx = 4,7 kN    /    Fz = 6,5 kN")});
        } else {
            RGfx->setTitle(LateralForceCaption(SMaxLateralLoad));
            RGfx->SetItems({QStringLiteral("Fx = 1,0 kN"), QStringLiteral("Fx = 1,7 kN"), QStringLiteral("Fx = 2,8 kN"),
                            QStringLiteral("Fx = 4,7 kN")});
        }
        // The items were just replaced, so the class is chosen anew; an index outside the new list
        // falls back to the first class.
        RGfx->SetItemIndex(myGuideIDX >= 0 && myGuideIDX < RGfx->Count() ? myGuideIDX : 0);
        gbBeamClamp->show();
    }
    // Comes last, since the record reads the force class and the panel visibility set above.
    BroadcastSettingChanged(this, FieldName(), GetClampBaseRecord());
}

TsettingsRecord TfrmClampBase::GetClampBaseRecord() const
{
    const TClampBaseTemplateRow t = ClampBaseTemplate(TravikImageComboBox1->ItemIndex());
    // Starting from zeros means that parts skipped below, such as the plate, the guide class or
    // the beam, go out empty or 0.
    TsettingsRecord record = ZeroSettingsRecord();
    record.DataType = dtBottomConHoriT49;
    TBottomConHoriT49Record &b = record.BottomConHoriT49;
    b.ConPart = t.ConPart;
    b.IsGuide = t.IsGuide;
    b.IsLiftOff = t.IsLiftOff;
    b.BaseType = t.BaseType;
    // The first force class is stored as 1, which keeps 0 free for variants without a guide.
    if (b.IsGuide)
        b.GuideIdx = RGfx->ItemIndex() + 1;
    const int current = DBGrid1->currentRow();
    // A variant change hides the outer pnlPTFEoptions while pnlPTFEselection keeps its own state,
    // hence the test that takes in the parents. Otherwise a plate chosen for an earlier variant
    // would go into the record.
    if (IsVisibleWithParents(pnlPTFEselection) && current >= 0 && current < DBGrid1->rowCount()) {
        StringArrayOfChar(b.Type70, DBGrid1->item(current, 0)->text().left(20));
        StringArrayOfChar(b.Type70_8, DBGrid1->item(current, 4)->text().left(20));
    }
    const QString series = cbProfilTyp->currentText();
    const QString height = cbProfileHeight->currentText();
    // Asks for the group's own hidden state, so the beam is also stored while the frame as a whole
    // is not on screen. A height text that is no number becomes 0, which SetEditValues treats as
    // no beam.
    if (!gbBeamClamp->isHidden() && !series.isEmpty() && !height.isEmpty()) {
        StringArrayOfChar(b.BeamType, series.left(10));
        b.BeamHeight = height.trimmed().toInt();
    }
    return record;
}

void TfrmClampBase::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), GetClampBaseRecord());
}

// ---------------------------------------------------------------- the plate list

void TfrmClampBase::AddPlateCondition(const QString &condition)
{
    // The two-argument arg() does not scan inserted text again, so a percent sign in an earlier
    // condition does no harm.
    fPlateFilterText = fPlateFilterText.isEmpty() ? QStringLiteral("(%1)").arg(condition)
                                                  : QStringLiteral("%1 AND (%2)").arg(fPlateFilterText, condition);
}

int TfrmClampBase::PlateTempLimit() const
{
    const int item = cbSupPTFETempSel->currentIndex();
    // The item data is the limit in Celsius, even when the item shows Fahrenheit. T_MAX is tested
    // for equality, so 999 lists just the plates that carry exactly that value.
    return item < 0 ? 999 : cbSupPTFETempSel->itemData(item).toInt();
}

void TfrmClampBase::ApplyPlateFilter()
{
    // Reset before the visibility test, so a closed panel leaves an empty list and no filter text;
    // fPlateFilter itself keeps its last values.
    fPlateListOpen = false;
    fListedRows.clear();
    fPlateFilterText.clear();
    if (!pnlPTFEselection->isHidden()) {
        // The larger of the two loads counts and is rounded up: 12.3 and 8 give 13, so a plate
        // with LAST 12 drops out and one with 13 stays.
        fPlateFilter.MinLoad = static_cast<int>(std::ceil(std::max(fLOAD, fLOAD_HYDRO)));
        fPlateFilter.Bolted = cbPTFEslidingPlateConType->currentIndex() == 1;
        fPlateFilter.Round = cbPTFEslidingPlateShape->currentIndex() == 1;
        fPlateFilter.TMax = PlateTempLimit();
        const auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
        // The text only mirrors the filter; the rows are chosen by the typed comparisons in the
        // loop below, so a changed condition must be changed in both places.
        AddPlateCondition(QStringLiteral("LAST >= %1").arg(fPlateFilter.MinLoad));
        AddPlateCondition(QStringLiteral("VERSCHRAUBT = %1").arg(boolText(fPlateFilter.Bolted)));
        AddPlateCondition(QStringLiteral("RUNDE_FORM = %1").arg(boolText(fPlateFilter.Round)));
        AddPlateCondition(QStringLiteral("T_MAX = %1").arg(fPlateFilter.TMax));
        const zapra::data::TCatalogueTable &t = *fPlates;
        const int last = t.Column(QStringLiteral("LAST"));
        const int bolted = t.Column(QStringLiteral("VERSCHRAUBT"));
        const int round = t.Column(QStringLiteral("RUNDE_FORM"));
        const int tMax = t.Column(QStringLiteral("T_MAX"));
        // A null value matches no condition, as in the database.
        for (int row = 0; row < t.RowCount(); ++row) {
            if (t.IsNull(row, last) || t.IsNull(row, bolted) || t.IsNull(row, round) || t.IsNull(row, tMax))
                continue;
            // The load is a lower bound, but the temperature limit must match exactly: with 180
            // chosen, plates for 350 are not listed.
            if (t.AsFloat(row, last) >= fPlateFilter.MinLoad && t.AsBoolean(row, bolted) == fPlateFilter.Bolted &&
                t.AsBoolean(row, round) == fPlateFilter.Round && t.AsInteger(row, tMax) == fPlateFilter.TMax)
                fListedRows.push_back(row);
        }
        fPlateListOpen = true;
    }
    // Silences the table widget's own signals during the refill; its model still updates the view.
    const QSignalBlocker block(DBGrid1);
    DBGrid1->setRowCount(static_cast<int>(fListedRows.size()));
    const zapra::data::TCatalogueTable &t = *fPlates;
    // The position here is the grid column: 0 is read as the plate type and 4 as N8 elsewhere in
    // this class.
    const char *columns[] = {"TYP", "TTEXT", "LAST", "T_MAX", "N8"};
    for (int gridRow = 0; gridRow < DBGrid1->rowCount(); ++gridRow) {
        const int row = fListedRows[static_cast<std::size_t>(gridRow)];
        for (int c = 0; c < 5; ++c) {
            const int column = t.Column(QString::fromLatin1(columns[c]));
            // A null becomes an item with empty text rather than a missing item, because the
            // readers use item() without a null check.
            DBGrid1->setItem(gridRow, c, new QTableWidgetItem(t.IsNull(row, column) ? QString() : t.AsString(row, column)));
        }
    }
    // An opened list stands on its first row.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 0);
}

QStringList TfrmClampBase::ListedPlates() const
{
    QStringList types;
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        types << DBGrid1->item(row, 0)->text();
    return types;
}

QString TfrmClampBase::CurrentPlate() const
{
    const int row = DBGrid1->currentRow();
    return row >= 0 && row < DBGrid1->rowCount() ? DBGrid1->item(row, 0)->text() : QString();
}

std::optional<int> TfrmClampBase::FindPlateRow(const QString &type) const
{
    // The whole type, case ignored: "P1" is not "P10".
    const int typ = fPlates->Column(QStringLiteral("TYP"));
    // Searches the whole catalogue table, whatever the filter currently lists; with duplicate
    // types the first row wins.
    for (int row = 0; row < fPlates->RowCount(); ++row)
        if (!fPlates->IsNull(row, typ) &&
            WholeText(fPlates->AsString(row, typ)).compare(WholeText(type), Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

// Searches only the rows now in the grid and makes the first match current. Without a match it
// returns false and leaves the current row alone.
bool TfrmClampBase::LocatePlate(const QString &type)
{
    for (int gridRow = 0; gridRow < DBGrid1->rowCount(); ++gridRow) {
        if (WholeText(DBGrid1->item(gridRow, 0)->text()).compare(WholeText(type), Qt::CaseInsensitive) == 0) {
            DBGrid1->setCurrentCell(gridRow, 0);
            return true;
        }
    }
    return false;
}

void TfrmClampBase::RelocateLastPlate()
{
    // Does nothing once the timer has cleared the type. If the new list lacks the plate, the first
    // row chosen by the filter stays current.
    if (!fLastSelectedPlate.isEmpty())
        LocatePlate(fLastSelectedPlate);
}

void TfrmClampBase::RebuildTempSelection()
{
    // Without the block, clearing and refilling would filter the plates at each change of index;
    // the call at the end does it once.
    const QSignalBlocker block(cbSupPTFETempSel);
    cbSupPTFETempSel->clear();
    const long double foot = edTempClampBaseFoot->ValueAsCelsius();
    const bool fahrenheit = edTempClampBaseFoot->TemperatureUnits() == TTemperatureUnits::Fahrenheit;
    for (const int limit : {150, 180, 350}) {
        // A limit equal to the foot temperature still counts. At 160 the 150 item drops out and
        // 180 and 350 remain; above 350 the list is empty and PlateTempLimit returns 999.
        if (foot > limit)
            continue;
        // Only the shown number is converted, 150 to 302 for example; the item data stays in
        // Celsius to match T_MAX.
        const int shown = fahrenheit ? static_cast<int>(std::lround(static_cast<double>(C2F(limit)))) : limit;
        cbSupPTFETempSel->addItem(TemperatureItemText(shown, LoadResString(fahrenheit ? SFahrenheitUnit : SCelsiusUnit)),
                                  limit);
    }
    // While a stored plate is being restored its own limit stays chosen, so
    // that a foot temperature arriving later does not swap the plate for
    // another.
    int chosen = cbSupPTFETempSel->count() > 0 ? 0 : -1;
    if (!fLastSelectedPlate.isEmpty() && fRestoredTempLimit != 0) {
        // If the foot temperature has already ruled out the restored limit, findData returns -1
        // and the first offered item is taken.
        const int restored = cbSupPTFETempSel->findData(fRestoredTempLimit);
        if (restored >= 0)
            chosen = restored;
    }
    cbSupPTFETempSel->setCurrentIndex(chosen);
    ApplyPlateFilter();
}

void TfrmClampBase::SetFootTemperature()
{
    // The gradient is a percentage of the pipe temperature: 50 and 300 give 150. When this changes
    // the text of the field, its textChanged handler rebuilds the limits and filters the plates.
    edTempClampBaseFoot->SetValueAsCelsius(static_cast<long double>(TEMPERATUR_GRADIENT) / 100.0L *
                                           static_cast<long double>(TEMPERATUR_MEDIUM));
}

void TfrmClampBase::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    if (valueName == GUI_HOTCOLD_LOAD) {
        fLOAD = record.HotColdLoadValue.Load.KNValue;
        // Filtering puts the grid on its first row, so relocating has to come second.
        ApplyPlateFilter();
        RelocateLastPlate();
    } else if (valueName == GUI_LOAD || valueName == GUI_LOAD_HYDRO) {
        // Both value names write the same field, so the value that arrived last is the one
        // compared with fLOAD.
        fLOAD_HYDRO = record.LoadValue.KNValue;
        ApplyPlateFilter();
        RelocateLastPlate();
    } else if (valueName == GUI_PIPE_TEMP) {
        TEMPERATUR_MEDIUM = record.TempValue.CelsiusValue;
        // No filter call is needed here, because a changed foot temperature filters through the
        // textChanged handler.
        SetFootTemperature();
        RelocateLastPlate();
    } else if (valueName == GUI_T49TEMP_GRAD) {
        TEMPERATUR_GRADIENT = record.IntValue;
        SetFootTemperature();
        RelocateLastPlate();
    }
}

// ---------------------------------------------------------------- loading

void TfrmClampBase::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    // A record of another type ends the load before any of the widgets below are touched.
    if (record.DataType != dtBottomConHoriT49) {
        FrameTrace(QStringLiteral("%1.TfrmClampBase.SetEditValues: Datatype not of type dtBottomConHoriT49!").arg(objectName()));
        return;
    }
    const TBottomConHoriT49Record &b = record.BottomConHoriT49;
    // The variant comes first, because the steps below depend on the number of force classes and
    // on which panels are visible.
    TravikImageComboBox1->SetItemIndex(FindClampBaseTemplate(b));

    // Set before any filtering, since RebuildTempSelection and RelocateLastPlate take a non-empty
    // text as a restore in progress.
    fLastSelectedPlate = FixedCharsText(b.Type70).trimmed();
    myGuideIDX = 0;
    if (b.IsGuide) {
        // Maps 1..Count to 0..Count-1, so a stored 3 selects the third class; 0 or a value beyond
        // the list selects the first.
        if (b.GuideIdx > 0 && b.GuideIdx <= RGfx->Count())
            myGuideIDX = b.GuideIdx - 1;
        RGfx->SetItemIndex(myGuideIDX);
    }
    if (!fLastSelectedPlate.isEmpty()) {
        // The blocked handler would filter with the old connection and shape, so the panel is
        // shown by hand instead.
        const QSignalBlocker block(cbPTFEslidingPlate);
        cbPTFEslidingPlate->setCurrentIndex(1);
        pnlPTFEselection->show();
    }
    if (IsVisibleWithParents(pnlPTFEselection)) {
        const std::optional<int> row = FindPlateRow(fLastSelectedPlate);
        if (!row) {
            ShowPlainBox(QStringLiteral("PTFE sliding plate couldn't be set to previous selection (1)!"));
        } else {
            const zapra::data::TCatalogueTable &t = *fPlates;
            // Connection, shape and limit are taken from the plate's catalogue row, so that the
            // filter set from them can list the plate again.
            const bool bolted = t.AsBoolean(*row, t.Column(QStringLiteral("VERSCHRAUBT")));
            const bool round = t.AsBoolean(*row, t.Column(QStringLiteral("RUNDE_FORM")));
            const int tMax = t.AsInteger(*row, t.Column(QStringLiteral("T_MAX")));
            // Must precede RebuildTempSelection, which uses it to choose the plate's own limit.
            fRestoredTempLimit = tMax;
            RebuildTempSelection();
            {
                // The three choices belong together; blocking their signals lets the single
                // ApplyPlateFilter after this block see all of them.
                const QSignalBlocker block1(cbSupPTFETempSel);
                const QSignalBlocker block2(cbPTFEslidingPlateConType);
                const QSignalBlocker block3(cbPTFEslidingPlateShape);
                for (int i = 0; i < cbSupPTFETempSel->count(); ++i) {
                    if (cbSupPTFETempSel->itemData(i).toInt() == tMax) {
                        cbSupPTFETempSel->setCurrentIndex(i);
                        break;
                    }
                }
                cbPTFEslidingPlateConType->setCurrentIndex(bolted ? 1 : 0);
                cbPTFEslidingPlateShape->setCurrentIndex(round ? 1 : 0);
            }
            ApplyPlateFilter();
            // Failing here means that the catalogue has the plate but the filter does not list it,
            // for instance with LAST 12 against a load of 13.
            if (!LocatePlate(fLastSelectedPlate))
                ShowPlainBox(QStringLiteral("PTFE sliding plate couldn't be set to previous selection (2)!"));
            // Also starts when locating failed, because a load broadcast within the interval can
            // still bring the plate into the list.
            TimerClearLastSelecetedPlate->start();
        }
    }
    if (!gbBeamClamp->isHidden() && !FixedCharsText(b.BeamType).isEmpty() && b.BeamHeight != 0) {
        // The series must be set before the height, since its change handler fills the heights
        // searched next. A text that is not found gives -1 and clears the selection.
        cbProfilTyp->setCurrentIndex(cbProfilTyp->findText(FixedCharsText(b.BeamType)));
        cbProfileHeight->setCurrentIndex(cbProfileHeight->findText(QString::number(b.BeamHeight)));
    }
}

void TfrmClampBase::FillProfileHeights()
{
    // The block holds back the handler that builds the name; callers choose a height and then call
    // Set_ProfileName.
    const QSignalBlocker block(cbProfileHeight);
    cbProfileHeight->clear();
    cbProfileHeight->addItems(ProfileHeightTexts(cbProfilTyp->currentText()));
    cbProfileHeight->setCurrentIndex(-1);
}

void TfrmClampBase::Set_ProfileName()
{
    // A series without heights has no profile to name, so an old name is removed.
    if (cbProfileHeight->count() == 0)
        edProfil_Name->clear();
    else
        edProfil_Name->setText(ProfileNameOf(cbProfilTyp->currentText(), cbProfileHeight->currentText()));
}

#include "moc_ufrmClampBase.cpp"
