#pragma once

// The clamp base frame of configuration 130: the clamp base variant under
// the pipe (plain, lift-off restraint, guide, multi-way, welded pipe shoe),
// the lateral force class and guide beam of the guided variants, and, for
// the unguided ones, a PTFE sliding plate from the catalogue table PLATE70.
// The plate list follows the loads and the temperature at the clamp base
// foot (gradient x pipe temperature) that the other frames broadcast. It
// writes one record, GUI_BOTTOM_CON_HORI_T49 (dtBottomConHoriT49).
//
// Restoring a stored plate: SetEditValues sets connection, shape and
// temperature from the plate's own row, filters and locates it; the loads
// and temperatures the form loads into the other frames arrive afterwards as
// broadcasts, and for 300 ms (TimerClearLastSelecetedPlate) each of them
// locates the restored plate again in the list it filtered anew.
//
// The plate rows are the catalogue's PLATE70 rows held in memory, filtered
// by typed comparisons (PlateFilter); the filter text is kept only to show
// what the list holds.

#include "input/gui/ufrmConnectionParts.h"

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QTableWidget;
class QTimer;
class TRadioGroup;
class TTemperatureEdit;
class TTravikImageComboBox;

namespace zapra::data {
class TCatalogueTable;
}

inline constexpr TResStringRec SMaxLateralLoad{64106, "Max. zul\u00E4ssige Seitenkraft"};
inline constexpr TResStringRec SMaxLateralLiftOffLoad{64107, "Max. zul\u00E4ssige Seiten- / Abhebekraft"};
inline constexpr TResStringRec STypeWord{64108, "Type"};
inline constexpr TResStringRec SWithPTFEPlateUpTo{64109, "with PTFE plate up to %0:d %1:s"};
inline constexpr TResStringRec SFahrenheitUnit{64110, "\u00B0F"};
inline constexpr TResStringRec SCelsiusUnit{64111, "\u00B0C"};

/// The four conditions of the plate list, as typed values.
struct TPlateFilter
{
    int MinLoad = 0;     ///< LAST >= MinLoad
    bool Bolted = false; ///< VERSCHRAUBT
    bool Round = false;  ///< RUNDE_FORM
    int TMax = 999;      ///< T_MAX
};

class TfrmClampBase : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmClampBase(QWidget *owner = nullptr);

    static constexpr TClampBaseTemplateRow Templates[11] = {
        {49, false, false, TClampBaseType::Normal}, {49, false, true, TClampBaseType::Normal},
        {49, true, false, TClampBaseType::Normal},  {49, true, true, TClampBaseType::Normal},
        {49, false, false, TClampBaseType::G2A},    {49, false, false, TClampBaseType::G2P},
        {49, false, false, TClampBaseType::G3},     {49, false, false, TClampBaseType::G4},
        {57, false, false, TClampBaseType::Normal}, {49, false, true, TClampBaseType::G2P},
        {49, true, false, TClampBaseType::G2P}};
    static TClampBaseTemplateRow ClampBaseTemplate(int itemIndex) { return TemplateRowOf(Templates, itemIndex); }
    static int FindClampBaseTemplate(const TBottomConHoriT49Record &record) { return FindTemplateRow(Templates, record); }

    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    void SettingChanged(const QString &valueName, TsettingsRecord record) override;

    /// The variant's controls, then its record broadcast.
    void TravikImageComboBox1Change();
    TsettingsRecord GetClampBaseRecord() const;
    /// The plate list for loads, connection, shape and temperature limit;
    /// empty while the plate selection is off.
    void ApplyPlateFilter();
    /// The temperature items the foot temperature allows, item 0 chosen
    /// (while a plate is restored: its own limit, if offered).
    void RebuildTempSelection();
    /// The limit of the chosen temperature item; 999 with none.
    int PlateTempLimit() const;
    /// The restored plate current again, if it is listed.
    void RelocateLastPlate();

    /// Whether the plate list is filtered at all, its conditions and their
    /// text ("(LAST >= 13) AND (VERSCHRAUBT = False) AND ...").
    bool PlateListOpen() const { return fPlateListOpen; }
    const TPlateFilter &PlateFilter() const { return fPlateFilter; }
    QString PlateFilterText() const { return fPlateFilterText; }
    /// TYP of the listed plates, in table order.
    QStringList ListedPlates() const;
    /// TYP of the current plate; empty with none.
    QString CurrentPlate() const;
    QString LastSelectedPlate() const { return fLastSelectedPlate; }

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *TravikImageComboBox1 = nullptr;
    TfrmInlayTamberin *frmInlayTamberin1 = nullptr;
    TRadioGroup *RGfx = nullptr;
    QGroupBox *gbBeamClamp = nullptr;
    QComboBox *cbProfilTyp = nullptr;
    QComboBox *cbProfileHeight = nullptr;
    QLineEdit *edProfil_Name = nullptr;
    QFrame *pnlPTFEoptions = nullptr;
    QComboBox *cbPTFEslidingPlate = nullptr;
    QFrame *pnlPTFEselection = nullptr;
    QComboBox *cbPTFEslidingPlateConType = nullptr;
    QComboBox *cbPTFEslidingPlateShape = nullptr;
    QComboBox *cbSupPTFETempSel = nullptr;
    TTemperatureEdit *edTempClampBaseFoot = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QTimer *TimerClearLastSelecetedPlate = nullptr;

    double TEMPERATUR_MEDIUM = 0;
    double TEMPERATUR_GRADIENT = 50;
    double fLOAD = 0;
    double fLOAD_HYDRO = 0;
    int myGuideIDX = 0;

private:
    /// AND-joins one more condition to the shown filter text.
    void AddPlateCondition(const QString &condition);
    /// The table row of TYP (whole text, case ignored) among all rows or
    /// among the listed ones; nothing when none.
    std::optional<int> FindPlateRow(const QString &type) const;
    bool LocatePlate(const QString &type);
    void SetFootTemperature();
    void FillProfileHeights();
    void Set_ProfileName();

    std::shared_ptr<const zapra::data::TCatalogueTable> fPlates;
    std::vector<int> fListedRows; ///< table rows in the grid
    bool fPlateListOpen = false;
    TPlateFilter fPlateFilter;
    QString fPlateFilterText;
    QString fLastSelectedPlate;
    int fRestoredTempLimit = 0; ///< T_MAX of the plate being restored
};
