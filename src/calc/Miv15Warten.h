#pragma once

// The calculation driver: turns the support held in the support record
// (KFields) into a designed support. It checks the movements, the headroom
// and the rod angles, selects the hanger (or the load groups of supports
// without one), builds the parts of the configuration, repeats the passes
// for the load and the parts' own weight, runs the hydro-test checks, adds
// the notes of some parts and finally builds the dimension chain and the
// parts list.
//
// Two entries: CalculateSupport (the input form; interactive, shows the
// result's message) and CalculateSupportBatch (the import; no questions, no
// windows). Both return the result code:
//   0 done; 2 done with a note in LastMessageText; 5 stopped or noted by a
//   numbered builder message (K_FMT_NR 9099, or minus the number in batch
//   runs); 7 failed (LastMessageText, K_FMT_NR the message number);
//   8 the load-group rule stopped the run.
//
// In a batch run (CalcInputs.BatchRun) every failure carries a message
// number in K_FMT_NR, also those that have none interactively (movement
// checks, minimum width, exceptions, a stop of the load-group rule, a parts
// list that could not be filled), so that the import never records a
// failed support as calculated.
//
// The windows are reached through the two small interfaces below, which the
// GUI implements (zapra_calc_gui); a null pointer means none (batch runs,
// tests, the automation server).

#include "common/LanguageModules.h"

#include <QString>

#include <functional>

namespace calcmsg {

// Numbers 2881..2889: the driver's failures that have no number of their
// own, given one in batch runs.
inline constexpr TResStringRec LateralMovement{2881, "Lateral movement <> 0 !"};
inline constexpr TResStringRec VerticalMovementsOnly{2882, "Vertical movements only!"};
inline constexpr TResStringRec MinimumWidthRequired{2883, "At least a minimum width required of %s"};
inline constexpr TResStringRec CalculationException{
    2884, "(Exception occurred in procedure \"Intern_BerechneHalterung\")"};
inline constexpr TResStringRec UnknownSelectionError{2885, "Unknown error occured during part selection process !"};
inline constexpr TResStringRec FailedWithoutMessage{
    2886, "The calculation failed without a message. Please check the support manually!"};
inline constexpr TResStringRec TooManyPiecesInSlot{
    2866, "Too many parts! The support needs %1 pieces of part %2 in one place; the support record holds at most 9. "
          "Please check the support manually!"};
inline constexpr TResStringRec SelectionAborted{9099, "Part selection aborted (check Support manually) !"};

} // namespace calcmsg

/// The window that starts a calculation, as the calculation sees it.
class ICalculationForm
{
public:
    virtual ~ICalculationForm() = default;
    /// Creates and shows the wait window "Calculation in progress", centred
    /// on this window (on the screen when it stands for none).
    virtual void ShowWaitWindow() = 0;
    /// Repaints the wait window (the calculation runs without an event loop).
    virtual void RefreshWaitWindow() = 0;
    /// Frees the wait window when there is one and puts the screen cursor
    /// back to its default; never fails.
    virtual void CloseWaitWindow() noexcept = 0;
    /// The dialog of a preselected constant hanger's preset position is
    /// prepared before the preselected hanger is checked and released after
    /// its own-weight pass.
    virtual void PreparePresetDialog() {}
    virtual void ReleasePresetDialog() noexcept {}
};

/// The status-bar panel of the calling window.
class ICalculationStatusPanel
{
public:
    virtual ~ICalculationStatusPanel() = default;
    virtual void SetText(const QString &text) = 0;
    /// The run dropped the preselected hanger type because it does not take
    /// the load, and designs without it; called before "AUTO" is shown. A
    /// run stopped by a selection (a height to correct) shows "AUTO" without
    /// it: the user's choice stands for the next run.
    virtual void PreselectionDropped() {}
};

/// The checks, selections and chain steps the driver runs. The real ones
/// unless replaced (tests script them to reach a branch).
struct TCalculationSteps
{
    using TStep = std::function<void()>;
    std::function<void(int configuration)> ReadConfiguration;
    TStep CheckHeadroom;
    TStep CheckRodAngles;
    TStep SelectSpringOrConstantHanger;
    TStep SelectConstantHangerRange;
    TStep SelectPipeClamp;
    TStep DetermineRigidSupportLoadGroups;
    TStep DetermineDynamicLoadGroups;
    TStep DetermineColdSupportLoadGroup;
    TStep DetermineReducedLoadGroup;
    TStep BuildSupportParts;
    TStep CheckHydroLoad;
    TStep CheckHydroLoadDynamic;
    TStep CheckHydroLoadConstantHanger;
    TStep BuildDimensionChain;
};

/// The real steps of the calculation.
TCalculationSteps DefaultCalculationSteps();
/// The steps the driver runs now.
TCalculationSteps &CalculationSteps();

/// Replaces the steps for its lifetime (tests).
class TScopedCalculationSteps
{
public:
    explicit TScopedCalculationSteps(TCalculationSteps steps);
    ~TScopedCalculationSteps();
    TScopedCalculationSteps(const TScopedCalculationSteps &) = delete;
    TScopedCalculationSteps &operator=(const TScopedCalculationSteps &) = delete;

private:
    TCalculationSteps m_previous;
};

/// The least pin-to-pin width of two hangers side by side (configuration
/// letter 5 'D', hung or seated): their rods 30 mm clear of the pipe's
/// insulation on either side, their bodies (the calculation's last hanger)
/// clear of each other; in whole tens of mm. 0 for every other support.
int TwinHangerWidthNeeded();

/// The driver. `lateralCheck` above 0 refuses a lateral movement of a
/// base-mounted static support with a clamp base; `uBoltMaterialIndex` (0 or
/// 1) goes to SetUBoltMaterialState; `interactive` lets the load-group rule
/// ask before it raises the load group.
int Intern_BerechneHalterung(ICalculationForm *form, ICalculationStatusPanel *statusPanel, int lateralCheck,
                             int uBoltMaterialIndex, bool showWaitForm, bool interactive, int configurationNumber);

/// The input form's entry: interactive, then the result's message box (2
/// information, 4 warning, 7 error, 8 "Unknown error ..."). Answers the
/// driver's code.
int CalculateSupport(ICalculationForm *form, ICalculationStatusPanel *statusPanel, int lateralCheck,
                     int uBoltMaterialIndex, bool showWaitForm, int configurationNumber);

/// The import's entry: no wait window, no questions. The import sets
/// CalcInputs.BatchRun around the call and reads K_FMT_NR and
/// LastMessageText.
int CalculateSupportBatch(ICalculationForm *form, ICalculationStatusPanel *statusPanel, int lateralCheck,
                          int uBoltMaterialIndex, int configurationNumber);

/// The note of a design that does not reach its height (an additional base
/// it needs, a headroom it exceeds) goes with the support: into the first
/// empty info line (K_INFO1..3, printed on the sheet), in place of such a
/// note an earlier design of the support left there. `note` is the note's
/// text, empty when the design left none; lines the user wrote stay.
void KeepHeightNoteInInfoLines(const QString &note);

/// The four movement texts K_KOOR_MOV_N/E/S/W: "0", then the horizontal
/// movements K_WEG_X and K_WEG_Y in the direction the axis definition
/// K_KOORAXES_DEF (0/360, 90, 180, 270) gives them; a value of 0 or below
/// goes, as its absolute value, to the opposite direction. Any other axis
/// definition leaves all four "0".
void SetAxisMovementTexts();
