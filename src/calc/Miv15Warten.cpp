/*
 * Drives one support calculation through a fixed order of steps that work on shared globals:
 * KFields holds inputs and stored results, Calc the working values, and ReadStatus with
 * CalcMessage what a step reports back. TCalculationRun::Execute calls Start and then Run, which
 * checks the inputs, repeats selection and building in Passes until no further pass is asked for,
 * and closes with Finish. The steps are called through a replaceable table of functions.
 * CalculateSupport turns the result code into a message box, while CalculateSupportBatch just
 * returns it.
 */
#include "calc/Miv15Warten.h"
#include "common/LanguageModules.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "calc/uDimensionChain.h"
#include "calc/uHangerSelect.h"
#include "calc/uHeadroomCheck.h"
#include "calc/uHydroTestCheck.h"
#include "calc/uInputChecks.h"
#include "calc/uLoadGroups.h"
#include "calc/uPartNumberTexts.h"
#include "calc/uPipeClampSelect.h"
#include "calc/uSupportBuilder.h"
#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGRSRL.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Built at the first call and handed out by reference, so an assignment through it replaces the
// steps for the whole process.
TCalculationSteps &LiveCalculationSteps()
{
    static TCalculationSteps steps = DefaultCalculationSteps();
    return steps;
}

/// One run of the driver: the result and the windows it works with.
class TCalculationRun
{
public:
    TCalculationRun(ICalculationForm *form, ICalculationStatusPanel *statusPanel, int lateralCheck,
                    int uBoltMaterialIndex, bool showWaitForm, bool interactive, int configurationNumber)
        : m_form(form), m_statusPanel(statusPanel), m_lateralCheck(lateralCheck),
          m_uBoltMaterialIndex(uBoltMaterialIndex), m_showWaitForm(showWaitForm), m_interactive(interactive),
          m_configuration(configurationNumber), m_steps(CalculationSteps())
    {
    }

    int Execute();

private:
    // Separate from m_interactive: CalculateSupportBatch passes interactive as false but does not
    // set this flag, so it has to be set in CalcInputs beforehand for message numbers to be
    // recorded.
    static bool Batch() { return CalcInputs.BatchRun; }

    void Start();
    /// Steps 5 to the end.
    void Run();
    void Passes();
    /// The builder step and what follows it up to the load-group rule.
    enum class TAfterBuilder { NextPass, Continue, Returned };
    // NextPass makes Passes start again at the rod angles. Continue and Returned both leave its
    // loop; Run then looks at m_returned to decide whether Finish is still called.
    TAfterBuilder BuilderAndRepeats();
    /// False when the run ended there.
    bool BuilderStep();
    /// Takes back the height note of the pass before (the headroom it
    /// needed, the base it left, the bottom level written with it): the
    /// pass that follows builds the parts again and answers for the height.
    void WithdrawHeightNote();
    void SelectHanger();
    void Finish();

    void ErrorExit();
    /// `refused`: the type does not take the load (the panel drops it too).
    void DropPreselection(bool refused);
    /// A batch run's failure without a message number gets `message`'s.
    void NumberBatchFailure(const TResStringRec &message);

    ICalculationForm *m_form;
    ICalculationStatusPanel *m_statusPanel;
    int m_lateralCheck;
    int m_uBoltMaterialIndex;
    bool m_showWaitForm;
    bool m_interactive;
    int m_configuration;
    // Refers to the shared table and is no copy, so a table exchanged during a run would change
    // the steps of that run too.
    const TCalculationSteps &m_steps;

    // 8 is undecided and turned into 0 by Finish; 2 is a finished calculation with a note to show;
    // 5 is a builder message in a batch run or an aborted selection; 7 is a failure.
    int m_result = 8;
    // 0.0 also means "not estimated yet": once the share is above 0, later passes skip the
    // estimate.
    double m_clampShare = 0.0;
    bool m_returned = false;
    /// The builder ran once: the bottom level as the input gave it, and
    /// whether the last pass left a height note.
    bool m_built = false;
    QString m_inputBottomLevel;
    bool m_heightNote = false;
};

namespace {

// Callers also pass -K_FMT_NR, because BuilderStep stores a batch run's note with its number
// negated.
bool IsHeightNote(int number)
{
    return number == calcmsg::MinimumHeadroom.Identifier || number == calcmsg::AdditionalBase.Identifier;
}

} // namespace

// Carries the failing step's message over into LastMessageText and K_FMT_NR and only then clears
// CalcMessage; the other way round the message would be lost. Setting m_returned keeps Run from
// going on to Finish.
void TCalculationRun::ErrorExit()
{
    LastMessageText = CalcMessage.Msg;
    KFields.K_FMT_NR = CalcMessage.NR;
    m_result = 7;
    ReadStatus = 0;
    ClearTxtFmt(CalcMessage);
    if (KFields.K_FMT_NR <= 0)
        NumberBatchFailure(calcmsg::FailedWithoutMessage);
    m_returned = true;
}

// Overwrites the number but keeps a text that is already there, so a caller with a more exact text
// sets LastMessageText first. Callers also decide for themselves whether a number is missing.
void TCalculationRun::NumberBatchFailure(const TResStringRec &message)
{
    if (!Batch())
        return;
    KFields.K_FMT_NR = static_cast<std::int16_t>(message.Identifier);
    if (LastMessageText.isEmpty())
        LastMessageText = CalcMessageText(message);
}

void TCalculationRun::DropPreselection(bool refused)
{
    KFields.K_VGB_KZ = false;
    if (m_statusPanel && refused)
        m_statusPanel->PreselectionDropped();
    if (m_statusPanel)
        m_statusPanel->SetText(QStringLiteral("AUTO"));
    CalcInputs.PreselectedHangerPartNo = QStringLiteral("000000");
    CalcInputs.PreselectedHangerKey = 0;
}

// Everything left from the calculation before is cleared ahead of the first check, so a run that
// is refused early does not show old parts or an old message. The inputs in KFields stay.
void TCalculationRun::Start()
{
    // 1. Results and part slots of the previous calculation away.
    KFields.K_FMT_NR = 0;
    LastMessageText.clear();
    Calc.CorrectionValue = 0.0L;
    Calc.CorrectionValue2 = 0;
    Calc.CorrectionField.clear();
    SetAxisMovementTexts();
    m_clampShare = 0.0;
    m_result = 8;
    KFields.K_BTL_8.Clear();
    KFields.K_ANZ.Clear();
    KFields.K_FDIFF_EFF = 0;
    KFields.K_RES_ACTUAL_S_TOP = 0;
    KFields.K_RES_ACTUAL_S_BUT = 0;
    KFields.K_RSL_NRN = 0;
    ClearPartList();
    ClearExtraItems();

    // 2. The wait window.
    if (m_showWaitForm && m_form) {
        m_form->ShowWaitWindow();
        m_form->RefreshWaitWindow();
    }

    // 3. The user's defaults and the working values.
    bool angleCheck = KFields.K_WINKEL_KZ;
    bool preassembly = KFields.K_VORKOS_KZ;
    // The flags in KFields are only the fallback. When there is a user record it decides both, and
    // a column missing from it reads as 0, which is off.
    if (DM_ZAPRA_GLOBDAT && !DM_ZAPRA_GLOBDAT->FIRDAT.isEmpty()) {
        angleCheck = DM_ZAPRA_GLOBDAT->FIRDAT.value(QStringLiteral("F_WINKEL_KZ")).toInt() != 0;
        preassembly = DM_ZAPRA_GLOBDAT->FIRDAT.value(QStringLiteral("F_VORKOS_KZ")).toInt() != 0;
    }
    KFields.K_WINKEL_KZ = angleCheck;
    CalcInputs.UserVorkosSetting = preassembly;
    ClearPartList();
    KFields.K_VORKOS_KZ = CalcInputs.UserVorkosSetting;
    ResetCalculationState();
    ResetChainInputs();

    // 4. The configuration.
    m_steps.ReadConfiguration(m_configuration);
}

int TCalculationRun::Execute()
{
    try {
        Start();
        Run();
    } catch (const std::exception &error) {
        // A correction prepared before the exception must not be offered along with the
        // exception's text.
        Calc.CorrectionValue = 0.0L;
        Calc.CorrectionField.clear();
        LastMessageText = QString::fromUtf8(error.what()) + QLatin1Char('\n')
                          + CalcMessageText(calcmsg::CalculationException) + QLatin1Char('\n')
                          + QStringLiteral("Please send screen copy to TRAVIK");
        m_result = 7;
        if (Batch())
            KFields.K_FMT_NR = static_cast<std::int16_t>(calcmsg::CalculationException.Identifier);
    }
    // Placed after the catch so that an exception does not leave the window open. Finish has
    // closed it already on the normal path, and Start may not have shown it, so CloseWaitWindow
    // has to bear both.
    if (m_form)
        m_form->CloseWaitWindow();
    return m_result;
}

void TCalculationRun::Run()
{
    // Numbers the selection cannot work with, or whose results could not
    // be stored, are refused before anything is selected.
    if (!CheckCalculationInputs()) {
        ErrorExit();
        return;
    }

    // 5. Movements a configuration cannot take.
    if (ConfigurationLetter(1) == u'S' && ConfigurationLetter(4) == u'R' && ConfigurationLetter(6) == u'L' && m_lateralCheck > 0 && KFields.K_WEG_Y != 0.0) {
        LastMessageText = CalcMessageText(calcmsg::LateralMovement);
        m_result = 7;
        NumberBatchFailure(calcmsg::LateralMovement);
        return;
    }
    // Unlike the case above, a movement along either axis is refused here, and m_lateralCheck is
    // not asked.
    if (ConfigurationLetter(1) == u'D' && ConfigurationLetter(4) == u'R' && ConfigurationLetter(8) == u'H' && ConfigurationLetter(7) == u'F'
        && (KFields.K_WEG_X != 0.0 || KFields.K_WEG_Y != 0.0)) {
        LastMessageText = CalcMessageText(calcmsg::VerticalMovementsOnly);
        m_result = 7;
        NumberBatchFailure(calcmsg::VerticalMovementsOnly);
        return;
    }

    // 6. A cold support on a clamp base of its own has no pipe diameter.
    if (ConfigurationLetter(1) == u'C' && ConfigurationLetter(7) == u'B') {
        KFields.K_RDM = 0.0;
        KFields.K_RDM_I = 0.0;
    }

    // 7. Headroom.
    m_steps.CheckHeadroom();
    // CheckCalculatedHeadroom is called only when CheckHeadroom reported nothing, so the message
    // of the first failure is the one that ErrorExit passes on.
    if (ReadStatus != 0 || !CheckCalculatedHeadroom()) {
        ErrorExit();
        return;
    }

    Passes();
    if (m_returned)
        return;
    Finish();
}

// Each request for another pass first sets a value in Calc that rules out the same request later:
// LoadPassRepeated, OwnWeightAdded or FirstPassDeadWeight. The loop ends because of this, so the
// steps must leave these values alone. With F in position 4 and no preselected hanger a run can
// take four passes: the first, one repeat for the load and two for the own weight.
void TCalculationRun::Passes()
{
    // 8. No pre-assembly angle for clamp bases of hanging supports or
    // vertical pipes.
    const bool noAngleCheck = (ConfigurationLetter(6) == u'L' && ConfigurationLetter(4) != u'R') || ConfigurationLetter(3) == u'V';
    // Holds for the rod angle check of the first pass only; BuilderAndRepeats switches the check
    // on again once the parts are built.
    if (noAngleCheck)
        Calc.AngleCheckOn = false;

    for (;;) {
        // 9. A pass.
        ReadStatus = 0;
        m_steps.CheckRodAngles();
        if (ReadStatus == 6) {
            ErrorExit();
            return;
        }
        // In a repeated pass this status is recorded as a failure, yet the pass goes on:
        // ReadStatus is cleared so that the test after SelectHanger does not end the run. Finish
        // turns only an 8 into 0, so the 7 set here is not taken for a success. ReadStatus 8 and
        // m_result 8 are unrelated.
        if (ReadStatus == 8 && Calc.LoadPassRepeated) {
            LastMessageText = CalcMessage.Msg;
            KFields.K_FMT_NR = CalcMessage.NR;
            m_result = 7;
            ReadStatus = 0;
            ClearTxtFmt(CalcMessage);
        }

        // 10. Per-pass values.
        if (ConfigurationLetter(1) == u'S' && ConfigurationLetter(5) == u'X' && ConfigurationLetter(6) == u'X')
            SetUBoltMaterialState(m_uBoltMaterialIndex);
        KFields.K_ROHRRI_KZ = ConfigurationLetter(3) == u'H';
        KFields.K_DYN_RSBK_KZ = false;
        if (T_ABHG_Rec.A_BER[0] == u'I')
            Calc.DesignLoad = Calc.DesignLoad / 2.0;
        Calc.SelectedHangerKey = 0.0;
        Calc.ClampCallMode = u' ';
        // The weight of the pass before has already gone into DesignLoad where it was wanted.
        // Starting at 0 lets OwnWeight stand for the parts of this pass alone.
        OwnWeight = 0.0;
        Calc.OwnWeightActive = false;

        // 11., 12. The hanger or the load groups.
        SelectHanger();
        if (m_returned)
            return;
        if (ReadStatus > 0) {
            ErrorExit();
            return;
        }

        const TAfterBuilder after = BuilderAndRepeats();
        if (after == TAfterBuilder::NextPass)
            continue;
        return;
    }
}

// The first match wins, so the order of the tests matters: C in position 1 is taken before Y or G
// in position 4 is looked at, and a preselected hanger counts only when none of these apply and
// position 8 is H. Whatever remains is treated as a rigid support. Failures are left in ReadStatus
// for Passes to handle.
void TCalculationRun::SelectHanger()
{
    if (ConfigurationLetter(1) == u'C') {
        m_steps.DetermineColdSupportLoadGroup();
    } else if (ConfigurationLetter(4) == u'Y') {
        m_steps.DetermineDynamicLoadGroups();
    } else if (ConfigurationLetter(4) == u'G') {
        m_steps.DetermineReducedLoadGroup();
    } else if (ConfigurationLetter(8) == u'H' && KFields.K_VGB_KZ) {
        if (m_form)
            m_form->PreparePresetDialog();
        m_steps.SelectConstantHangerRange();
        if (m_form && m_showWaitForm)
            m_form->RefreshWaitWindow();
        // ReadStatus stays above 0, so Passes still ends this run through ErrorExit. Clearing the
        // preselection matters to a later calculation, which then selects the hanger by itself.
        if (ReadStatus > 0)
            DropPreselection(true);
    } else if (ConfigurationLetter(8) == u'H') {
        // The clamp's weight counts in the hanger's load; estimated once.
        if (!KFields.K_RSRL_OHNE && ConfigurationLetter(4) != u'F' && ConfigurationLetter(4) != u'Y' && ConfigurationLetter(4) != u'G' && m_clampShare == 0.0) {
            Calc.ClampCallMode = u'8';
            m_steps.SelectPipeClamp();
            Calc.ClampCallMode = u' ';
            // The clamp was selected for its weight only. If that failed, the failure must not end
            // the run, so status and message are dropped before the hanger is selected.
            ReadStatus = 0;
            ClearTxtFmt(CalcMessage);
            const double weights[] = {T_RSL_Rec.RSL_GEW_1, T_RSL_Rec.RSL_GEW_2, T_RSL_Rec.RSL_GEW_3,
                                      T_RSL_Rec.RSL_GEW_4, T_RSL_Rec.RSL_GEW_5};
            // Guards the array index; with another column no share is added. With ColumnIndex 3
            // and RSL_GEW_3 at 12 the share is 0.12, or 0.06 when A_BER starts with I, because
            // Passes has already halved DesignLoad in that case.
            if (Calc.ColumnIndex >= 1 && Calc.ColumnIndex <= 5) {
                m_clampShare = weights[Calc.ColumnIndex - 1] / 100.0;
                if (T_ABHG_Rec.A_BER[0] == u'I')
                    m_clampShare /= 2.0;
                // Counts for this pass only: the repeats open to a configuration with H in
                // position 8 set DesignLoad anew from K_LAST, so the share does not add up from
                // pass to pass.
                Calc.DesignLoad = Calc.DesignLoad + m_clampShare;
            }
        }
        m_steps.SelectSpringOrConstantHanger();
    } else {
        m_steps.DetermineRigidSupportLoadGroups();
    }
}

// The note can be in two places: in CalcMessage, or in a batch run already moved to K_FMT_NR with
// m_result 5. Both are tested for a height note, so another message, or a failure recorded as 7,
// stays as it is.
void TCalculationRun::WithdrawHeightNote()
{
    if (!m_heightNote)
        return;
    m_heightNote = false;
    if (IsHeightNote(CalcMessage.NR))
        ClearTxtFmt(CalcMessage);
    if (m_result == 5 && IsHeightNote(-KFields.K_FMT_NR)) {
        m_result = 8;
        KFields.K_FMT_NR = 0;
        LastMessageText.clear();
    }
    KFields.K_MHOEHE_UNTEN = m_inputBottomLevel;
}

bool TCalculationRun::BuilderStep()
{
    // 13. The parts of the configuration.
    if (!m_built) {
        // Read once, before the first build; later the field may hold the level written with a
        // height note.
        m_built = true;
        m_inputBottomLevel = KFields.K_MHOEHE_UNTEN;
    }
    WithdrawHeightNote();
    m_steps.BuildSupportParts();
    // Has to be read before the batch branch below clears CalcMessage.
    m_heightNote = IsHeightNote(CalcMessage.NR);
    // A message without a failing status is a note. A batch run stores it with its number negated,
    // for example 120 as -120, which tells it apart from a failure; otherwise it stays in
    // CalcMessage for Finish.
    if (CalcMessage.NR != 0 && ReadStatus == 0 && Batch()) {
        m_result = 5;
        LastMessageText = CalcMessage.Msg;
        KFields.K_FMT_NR = static_cast<std::int16_t>(-CalcMessage.NR);
        ClearTxtFmt(CalcMessage);
    }
    if (ReadStatus == 6) {
        // An aborted selection gives 5 and not 7, and CalculateSupport shows no box for 5.
        // DropPreselection(false) sets the panel to AUTO without reporting the type as refused.
        m_result = 5;
        ReadStatus = 0;
        ClearTxtFmt(CalcMessage);
        KFields.K_FMT_NR = static_cast<std::int16_t>(calcmsg::SelectionAborted.Identifier);
        if (LastMessageText.isEmpty())
            LastMessageText = CalcMessageText(calcmsg::SelectionAborted);
        DropPreselection(false);
        m_returned = true;
        return false;
    }
    if (ReadStatus > 0) {
        ErrorExit();
        return false;
    }
    return true;
}

// The loop here goes round only when the load group is raised, which builds the parts again
// without a new hanger selection. Anything that needs a new selection goes back to Passes as
// NextPass.
TCalculationRun::TAfterBuilder TCalculationRun::BuilderAndRepeats()
{
    // Must stay the same condition as in Passes: there it switches the angle check off, here it
    // switches it on again.
    const bool noAngleCheck = (ConfigurationLetter(6) == u'L' && ConfigurationLetter(4) != u'R') || ConfigurationLetter(3) == u'V';
    for (;;) {
        if (!BuilderStep())
            return TAfterBuilder::Returned;

        // 14.
        if (noAngleCheck)
            Calc.AngleCheckOn = true;

        // 15. Passes repeated for the load.
        if (ConfigurationLetter(8) == u'S' && ConfigurationLetter(4) == u'A' && !Calc.LoadPassRepeated) {
            // Set before the pass is asked for; without it this branch would be taken after each
            // build and the run would not end.
            Calc.LoadPassRepeated = true;
            Calc.OffsetCounterH = 1.0;
            Calc.OffsetCounterL = 1.0;
            return TAfterBuilder::NextPass;
        }
        // A preselected hanger is left out because it gets its second selection further down,
        // within this call.
        if ((ConfigurationLetter(4) == u'F' || ConfigurationLetter(4) == u'G' || ConfigurationLetter(1) == u'G') && !KFields.K_VGB_KZ && !Calc.LoadPassRepeated) {
            Calc.LoadPassRepeated = true;
            Calc.DesignLoad = KFields.K_LAST;
            return TAfterBuilder::NextPass;
        }

        // 16.
        if (KFields.K_VGB_KZ) {
            Calc.OffsetCounterH = 1.0;
            Calc.OffsetCounterL = 1.0;
            m_steps.CheckRodAngles();
        }

        // 17. Passes with the parts' own weight (kg into kN: / 101.937).
        if (ConfigurationLetter(8) != u'S' && ConfigurationLetter(4) != u'Y' && ConfigurationLetter(4) != u'G') {
            if (KFields.K_VGB_KZ) {
                Calc.DesignLoad = KFields.K_LAST + OwnWeight / 101.937;
                // Passes halves the load at the start of a pass. This selection does not go
                // through there, so the same halving is needed here.
                if (T_ABHG_Rec.A_BER[0] == u'I')
                    Calc.DesignLoad = Calc.DesignLoad / 2.0;
                m_steps.SelectConstantHangerRange();
                // Kept in a variable because BuilderStep changes ReadStatus, and the question
                // below is whether the selection worked.
                const bool selected = ReadStatus <= 0;
                if (selected)
                    BuilderStep();
                // Comes before both returns that follow, so the dialog is released after a failed
                // build or selection too. BuilderStep's own result is not needed, as it sets
                // m_returned whenever it gives false.
                if (m_form)
                    m_form->ReleasePresetDialog();
                if (m_returned)
                    return TAfterBuilder::Returned;
                if (!selected) {
                    // Written out here and not left to ErrorExit, which would keep only the step's
                    // message without the preselected type. CalcMessage is read before it is
                    // cleared.
                    LastMessageText = QStringLiteral("Pre selected type: ") + CalcInputs.PreselectedHangerPartNo
                                      + QLatin1Char('\r') + CalcMessage.Msg + QLatin1Char('\r')
                                      + QStringLiteral("Problem was probably caused by dead weight");
                    KFields.K_FMT_NR = CalcMessage.NR;
                    m_result = 7;
                    ReadStatus = 0;
                    ClearTxtFmt(CalcMessage);
                    KFields.K_VGB_KZ = false;
                    if (KFields.K_FMT_NR <= 0)
                        NumberBatchFailure(calcmsg::FailedWithoutMessage);
                    m_returned = true;
                    return TAfterBuilder::Returned;
                }
            } else if ((ConfigurationLetter(4) == u'R' && ConfigurationLetter(8) == u'H' && ConfigurationLetter(7) == u'F') || ConfigurationLetter(4) != u'R'
                       || (!KFields.K_RSRL_OHNE && ConfigurationLetter(7) != u'F')) {
                // The heavier load can lead to heavier parts, so the weight is fed back twice.
                // With K_LAST 20 and parts of 203.874 kg the next pass is designed for 22; if its
                // parts weigh 305.811 kg, the one after that is designed for 23. The weight of
                // that last pass is not fed back again.
                if (!Calc.OwnWeightAdded) {
                    Calc.OwnWeightAdded = true;
                    Calc.DesignLoad = KFields.K_LAST + OwnWeight / 101.937;
                    return TAfterBuilder::NextPass;
                }
                if (Calc.FirstPassDeadWeight == 0.0) {
                    // 0.0 means "not stored yet", so a weight of exactly 0 is stored as a tiny
                    // value; otherwise this branch would ask for another pass each time.
                    Calc.FirstPassDeadWeight = OwnWeight == 0.0 ? 1e-15 : OwnWeight;
                    Calc.DesignLoad = KFields.K_LAST + OwnWeight / 101.937;
                    return TAfterBuilder::NextPass;
                }
            }
        }

        // 18. Hydro-test checks.
        if (KFields.K_HYDTEST_KZ && ConfigurationLetter(1) != u'C' && !(ConfigurationLetter(4) == u'Y' && ConfigurationLetter(1) == u'D')
            && !(ConfigurationLetter(4) == u'R' && ConfigurationLetter(1) == u'S')) {
            if (ConfigurationLetter(4) == u'Y' && ConfigurationLetter(1) == u'G')
                m_steps.CheckHydroLoadDynamic();
            else
                m_steps.CheckHydroLoad();
            // The first failure reports; the blocking load only when that passed.
            if (ReadStatus <= 0 && KFields.K_CONSTANT_DESIGN_KZ)
                m_steps.CheckHydroLoadConstantHanger();
            if (ReadStatus > 0) {
                ErrorExit();
                return TAfterBuilder::Returned;
            }
        }

        // 19. The load-group rule.
        if (!Calc.LoadGroupRaiseBlocked && ConfigurationLetter(4) != u'Y' && ConfigurationLetter(4) != u'G' && ConfigurationLetter(1) != u'C'
            && !(ConfigurationLetter(4) == u'R' && ConfigurationLetter(1) == u'S') && ReadStatus > 0) {
            bool stop = true;
            // Only status 2 leads to a higher load group. From SizeCode2 21 the group goes to 22
            // and the parts are built again; at 22 the run stops, which also bounds this loop.
            if (ReadStatus == 2 && Calc.SizeCode2 < 22) {
                // When m_interactive is false the question is skipped and the group is raised
                // without asking.
                stop = m_interactive
                       && BaseModalResult(MsgConfirmYesNo(LoadResString({65350, "Lastgruppe der Halterung um 1 erhöhen ?"})))
                              != mrYes;
                if (!stop) {
                    // Passes clears these at the start of a pass, but this repeat stays inside the
                    // loop here and has to do it itself.
                    Calc.SelectedHangerKey = 0.0;
                    OwnWeight = 0.0;
                    Calc.OwnWeightActive = false;
                    Calc.SizeCode2 = NarrowSmallInt(Calc.SizeCode2 + 1, "LoadGroup");
                    Calc.SizeCode3 = NarrowSmallInt(Calc.SizeCode3 + 1, "SecondLoadGroup");
                    ReadStatus = 0;
                    ClearTxtFmt(CalcMessage);
                    continue;
                }
            }
            ReadStatus = 0;
            ClearTxtFmt(CalcMessage);
            // A batch run needs a number for the stop. A note stored with result 5 and a negative
            // number becomes a 7 with the number of UnknownSelectionError; an 8 stays 8 and gets
            // the same number and text.
            if (Batch() && (m_result == 8 || KFields.K_FMT_NR <= 0)) {
                m_result = m_result == 5 ? 7 : m_result;
                KFields.K_FMT_NR = static_cast<std::int16_t>(calcmsg::UnknownSelectionError.Identifier);
                LastMessageText = CalcMessageText(calcmsg::UnknownSelectionError);
            }
            m_returned = true;
            return TAfterBuilder::Returned;
        }
        return TAfterBuilder::Continue;
    }
}

// Later checks overwrite what earlier ones put into m_result and LastMessageText, so the order of
// the blocks decides which text the caller gets. Notes come first and the width checks last.
void TCalculationRun::Finish()
{
    // The support record keeps one digit per slot count: a design with more
    // pieces of one part in one slot could not be stored, so it is refused
    // here, its slots emptied as after any failure.
    for (int slot = 1; slot <= TSlots<std::int16_t>::Count; ++slot) {
        const int count = KFields.K_ANZ[slot];
        // A negative count is refused as well as one that is too large.
        if (count >= 0 && count <= MostPiecesInASlot)
            continue;
        const QString text = CalcMessageText(calcmsg::TooManyPiecesInSlot)
                                 .arg(QString::number(count), zapra::GeneralFloatText(KFields.K_BTL_8[slot]));
        // Takes the same way as a failing step: the message goes into CalcMessage, from where
        // ErrorExit carries text and number over.
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::TooManyPiecesInSlot.Identifier), text, CalcMessage);
        ReadStatus = 1;
        ErrorExit();
        KFields.K_BTL_8.Clear();
        KFields.K_ANZ.Clear();
        ClearPartList();
        return;
    }

    // 20. Slide plates: their range of use.
    if (ConfigurationLetter(4) == u'R' && ConfigurationLetter(8) == u'H' && ConfigurationLetter(7) == u'X' && KFields.K_PTFE_KZ && !KFields.K_RSRL_OHNE) {
        const QString range = KFields.K_FH_GLPT_ZHL == 2 ? QStringLiteral("-35\u00B0C (-31\u00B0F) to 350\u00B0C (662\u00B0F).")
                                                          : QStringLiteral("-35\u00B0C (-31\u00B0F) to 180\u00B0C (356\u00B0F).");
        QString note = QStringLiteral("The range of use for PTFE-Slide plates: ") + range
                       + QStringLiteral("\r\nOut of range a check is required!\r\n"
                                        "The use of PTFE-Slide plates require a stainless steel plate for base clamps.");
        if (Calc.PtfeRetryCount > 0)
            note += QStringLiteral("\rDue to the construction the size of the selected base clamp is greater as required!");
        LastMessageText = note;
        m_result = 2;
    }
    // 21. Hangers with connecting plates (replaces a slide plate note).
    if (Calc.ConnectingPlateNote) {
        LastMessageText = QStringLiteral("NOTE: For hangers with connecting plates, the input dimension \"D1\" does "
                                         "reflect top of the can.\rRefer to the detailed dimensional drawing!");
        m_result = 2;
    }

    // The parts are taller than the headroom given as one distance: the
    // support is drawn at the height of its parts, and that is the height it
    // keeps (the note says that this headroom is needed).
    if (CalcMessage.NR == calcmsg::MinimumHeadroom.Identifier && KFields.K_ST_E_6 && KFields.K_H_ZHL == 1 &&
        Calc.ChainTotal > KFields.K_HM_D_1) {
        // With 800 given and parts 950 tall, both heights become 950. The feet-inch text is
        // rewritten only where one was entered, so an empty field stays empty.
        KFields.K_HM_D_1 = Calc.ChainTotal;
        KFields.K_HOEHE_GES = Calc.ChainTotal;
        if (!KFields.K_HI_D_F_1.trimmed().isEmpty())
            KFields.K_HI_D_F_1 = parttext::FeetInchText(Calc.ChainTotal);
    }

    // 22. The dimension chain and the parts list.
    m_steps.BuildDimensionChain();
    // What the design needs beyond its parts goes on its sheet.
    if (IsHeightNote(CalcMessage.NR))
        KeepHeightNoteInInfoLines(CalcMessage.Msg);
    else if (IsHeightNote(-KFields.K_FMT_NR))
        KeepHeightNoteInInfoLines(LastMessageText);
    else
        KeepHeightNoteInInfoLines(QString());
    if (m_form)
        m_form->CloseWaitWindow();
    if (m_result == 8)
        m_result = 0;
    // BuildDimensionChain reports through ReadStatus too. The test stands after the change from 8
    // to 0, so that its failure has the last word over that success.
    if (Batch() && ReadStatus > 0 && CalcMessage.NR != 0) {
        // The parts list could not be filled: the support is not calculated.
        m_result = 7;
        LastMessageText = CalcMessage.Msg;
        KFields.K_FMT_NR = CalcMessage.NR;
        ReadStatus = 0;
        ClearTxtFmt(CalcMessage);
    }

    // A width below what the design needs: the correction the form offers.
    const auto requireWidth = [this](int width) {
        // Called with the needed width, not the missing part: with Chain.MinimumWidth 300,
        // K_Z_MASS 50 and K_BREITE 320 the correction is 350.
        Calc.CorrectionValue = width;
        Calc.CorrectionField = QStringLiteral("Width");
        LastMessageText = CalcMessageText(calcmsg::MinimumWidthRequired)
                              .replace(QStringLiteral("%s"), DistanceDisplayText(KFields.K_EINH_KZ, true, true, width));
        m_result = 7;
        if (Batch())
            KFields.K_FMT_NR = static_cast<std::int16_t>(calcmsg::MinimumWidthRequired.Identifier);
    };
    // 23. The width a trapeze part needs.
    if (KFields.K_Z_MASS >= 0 && Chain.MinimumWidth + KFields.K_Z_MASS > KFields.K_BREITE)
        requireWidth(Chain.MinimumWidth + KFields.K_Z_MASS);

    // 24. Two hangers side by side: their rods pass the pipe and its
    // insulation on either side, and their bodies do not overlap.
    if (const int width = TwinHangerWidthNeeded(); width > KFields.K_BREITE)
        requireWidth(width);
}

} // namespace

// First removes height notes left by an earlier design, then writes the first line of the new one
// into the first empty info line. An empty note only removes. When all three lines hold other text
// the note is left out, so that nothing entered there is overwritten.
void KeepHeightNoteInInfoLines(const QString &note)
{
    // The width of the info line columns.
    constexpr int InfoLineLength = 80;
    // A note of an earlier design, in the language of this session or the
    // program's own: its text with any value in place of the "%s".
    // Made again only when the session's texts change: a batch calculates
    // thousands of supports, and making the expressions cost more than the
    // rest of this step.
    QStringList texts;
    for (const TResStringRec &message : {calcmsg::AdditionalBase, calcmsg::MinimumHeadroom})
        texts << CalcMessageText(message) << QString::fromUtf8(message.Text);
    // Both lists are kept between calls and changed without a lock, so two threads must not be in
    // this function at once.
    static QStringList madeFrom;
    static QList<QRegularExpression> earlier;
    if (earlier.isEmpty() || madeFrom != texts) {
        earlier.clear();
        for (const QString &text : texts) {
            QString pattern = QRegularExpression::escape(text.trimmed());
            // escape also puts a backslash before the percent sign, so the placeholder has to be
            // searched for in its escaped form.
            pattern.replace(QRegularExpression::escape(QStringLiteral("%s")), QStringLiteral(".*"));
            earlier << QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"));
        }
        madeFrom = texts;
    }
    QString *const lines[] = {&KFields.K_INFO1, &KFields.K_INFO2, &KFields.K_INFO3};
    for (QString *line : lines)
        for (const QRegularExpression &e : earlier)
            if (e.match(line->trimmed()).hasMatch()) {
                line->clear();
                break;
            }
    const QString text = note.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (text.isEmpty())
        return;
    for (QString *line : lines)
        if (line->trimmed().isEmpty()) {
            *line = text.left(InfoLineLength);
            return;
        }
}

// Returns 0 for configurations without this demand, which a non-negative K_BREITE satisfies, so
// Finish asks for no correction.
int TwinHangerWidthNeeded()
{
    const char16_t l1 = ConfigurationLetter(1), l4 = ConfigurationLetter(4);
    if (ConfigurationLetter(5) != u'D' || l1 == u'C' || l4 == u'R' || l4 == u'Y' || l4 == u'F' || l4 == u'G')
        return 0;
    // 30 mm of room between each rod and the insulation's outside, as the
    // input form's least width leaves; in whole tens, as the form rounds.
    const double pipe = static_cast<double>(Round(2.0 * KFields.K_DAEMMST + KFields.K_RDM)) + 60.0;
    const double needed = std::max(pipe, Calc.HangerBodyWidth);
    // With K_DAEMMST 50 and K_RDM 219.1 the pipe needs 319 + 60 = 379; if HangerBodyWidth is 200
    // the larger value 379 is taken and rounded up to 380.
    return static_cast<int>(std::ceil(needed / 10.0) * 10.0);
}

// A run calls the steps without testing whether they are set, so a table must not leave out one
// that the configuration can reach.
TCalculationSteps DefaultCalculationSteps()
{
    TCalculationSteps steps;
    steps.ReadConfiguration = [](int configuration) { ABHGLesen(configuration); };
    steps.CheckHeadroom = &CheckHeadroom;
    steps.CheckRodAngles = &CheckRodAngles;
    steps.SelectSpringOrConstantHanger = &SelectSpringOrConstantHanger;
    steps.SelectConstantHangerRange = &SelectConstantHangerRange;
    steps.SelectPipeClamp = &SelectPipeClamp;
    steps.DetermineRigidSupportLoadGroups = &DetermineRigidSupportLoadGroups;
    steps.DetermineDynamicLoadGroups = &DetermineDynamicLoadGroups;
    steps.DetermineColdSupportLoadGroup = &DetermineColdSupportLoadGroup;
    steps.DetermineReducedLoadGroup = &DetermineReducedLoadGroup;
    steps.BuildSupportParts = &BuildSupportParts;
    steps.CheckHydroLoad = &CheckHydroLoad;
    steps.CheckHydroLoadDynamic = &CheckHydroLoadDynamic;
    steps.CheckHydroLoadConstantHanger = &CheckHydroLoadConstantHanger;
    steps.BuildDimensionChain = &BuildDimensionChain;
    return steps;
}

TCalculationSteps &CalculationSteps()
{
    return LiveCalculationSteps();
}

// Exchanges the shared table for the life of this object and puts the old one back in the
// destructor. Nested objects have to end in reverse order, or an outdated table is put back.
TScopedCalculationSteps::TScopedCalculationSteps(TCalculationSteps steps) : m_previous(CalculationSteps())
{
    CalculationSteps() = std::move(steps);
}

TScopedCalculationSteps::~TScopedCalculationSteps()
{
    CalculationSteps() = std::move(m_previous);
}

int Intern_BerechneHalterung(ICalculationForm *form, ICalculationStatusPanel *statusPanel, int lateralCheck,
                             int uBoltMaterialIndex, bool showWaitForm, bool interactive, int configurationNumber)
{
    TCalculationRun run(form, statusPanel, lateralCheck, uBoltMaterialIndex, showWaitForm, interactive,
                        configurationNumber);
    return run.Execute();
}

int CalculateSupport(ICalculationForm *form, ICalculationStatusPanel *statusPanel, int lateralCheck,
                     int uBoltMaterialIndex, bool showWaitForm, int configurationNumber)
{
    const int result =
        Intern_BerechneHalterung(form, statusPanel, lateralCheck, uBoltMaterialIndex, showWaitForm, true,
                                 configurationNumber);
    // 0 and 5 fall to the default and show nothing. For 8 the text is taken from
    // UnknownSelectionError, because an undecided run may have left LastMessageText empty.
    switch (result) {
    case 2:
        MsgInfoOk(LastMessageText);
        break;
    case 4:
        MsgWarningOk(LastMessageText);
        break;
    case 7:
        MsgErrorOk(LastMessageText);
        break;
    case 8:
        MsgErrorOk(CalcMessageText(calcmsg::UnknownSelectionError));
        break;
    default:
        break;
    }
    return result;
}

// Shows neither the wait window nor a result box; the caller reads the outcome from the result
// code, LastMessageText and K_FMT_NR.
int CalculateSupportBatch(ICalculationForm *form, ICalculationStatusPanel *statusPanel, int lateralCheck,
                          int uBoltMaterialIndex, int configurationNumber)
{
    return Intern_BerechneHalterung(form, statusPanel, lateralCheck, uBoltMaterialIndex, false, false,
                                    configurationNumber);
}

// All four directions are set to "0" first, so those without movement, and all of them for an
// unlisted axis definition, read as 0. With K_KOORAXES_DEF 90, X 12.5 and Y -3, east gets 12.5 and
// north gets 3.
void SetAxisMovementTexts()
{
    TFixedChars<5> *const north = &KFields.K_KOOR_MOV_N;
    TFixedChars<5> *const east = &KFields.K_KOOR_MOV_E;
    TFixedChars<5> *const south = &KFields.K_KOOR_MOV_S;
    TFixedChars<5> *const west = &KFields.K_KOOR_MOV_W;
    for (TFixedChars<5> *text : {north, east, south, west})
        MoveStr2Chars(*text, QStringLiteral("0"));

    // Per axis definition: where a positive X, a negative X, a positive Y
    // and a negative Y go.
    struct TAxisDirections
    {
        int axes;
        TFixedChars<5> *xPlus, *xMinus, *yPlus, *yMinus;
    };
    const TAxisDirections table[] = {
        {0, north, south, east, west},   {360, north, south, east, west}, {90, east, west, south, north},
        {180, south, north, west, east}, {270, west, east, north, south},
    };
    const QChar point = ProgramDecimalSeparator();
    for (const TAxisDirections &d : table) {
        if (d.axes != KFields.K_KOORAXES_DEF)
            continue;
        const double x = KFields.K_WEG_X;
        const double y = KFields.K_WEG_Y;
        // The direction carries the sign, so the text holds the absolute value. A movement of 0
        // goes to the minus side and writes the same 0 that is already there.
        MoveStr2Chars(x > 0.0 ? *d.xPlus : *d.xMinus, zapra::GeneralFloatText(std::fabs(x), point));
        MoveStr2Chars(y > 0.0 ? *d.yPlus : *d.yMinus, zapra::GeneralFloatText(std::fabs(y), point));
        return;
    }
}
