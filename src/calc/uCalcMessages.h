/*
 * Pairs calculation messages with their numbers at compile time and declares the helpers that
 * report them. A routine hands a constant to FailWith for status 1, or to SetCalcMessage when it
 * sets another status itself or only gives a notice; CalcMessageText returns the text alone.
 * Neither setter takes values for the markers %s and %1 that some texts carry, so the caller has
 * to fill them in. SetCalcMessage narrows the number to 16 bits, so it must not exceed 32767.
 */
#pragma once

// The numbered messages of the calculation. Each is a resource string under
// its own number, so a language module replaces the text; the number goes
// with the text into CalcMessage and from there into K_FMT_NR.
//
// Numbers 2850 to 2899 are the calculation's own refusals of input it
// cannot work with (a value that would divide by zero or index outside a
// table); take the next free one from this list when adding one. 2880 to
// 2889 are taken by the driver and the hydro-test checks (their headers).

#include "common/LanguageModules.h"

#include <QString>

namespace calcmsg {

inline constexpr TResStringRec SelectionCanceled{1625, "Selection was canceled!"};
inline constexpr TResStringRec NoLoadGroup{2172, "No load group available for required input load."};
inline constexpr TResStringRec NoHangerSelectable{2173, "No hanger selectable!\r\nCheck reserves ..."};
inline constexpr TResStringRec LoadTooSmallForSpring{2711, "Load too small for spring hanger selection!"};
inline constexpr TResStringRec LoadTooSmallForConstant{2712, "Load too small for constant hanger selection!"};
inline constexpr TResStringRec NoHangerAvailable{2714, "No hanger available! Check data."};
inline constexpr TResStringRec TravelTooLong{2720, "Combined movements exceeds than available travels!\r\nRevise input."};
inline constexpr TResStringRec SpringLoadOutsideRange{2814, "Hot/cold load outside of spring hanger load range"};
inline constexpr TResStringRec ConstantLoadOutsideRange{2815, "Outside of load range of constant hanger"};
inline constexpr TResStringRec ConstantTravelTooShort{2816, "Travel working range of contant hanger less as required"};
inline constexpr TResStringRec MovementBeyondSprings{5171, "Movements exceeds permissible range for spring hangers!"};
inline constexpr TResStringRec WeldOnBracketAngle{
    2606, "The permissible angular displacement of 6\u00B0 of the weld-on brackets may be exceeded!\r\n"
          "Check the installation points for adequate freedom due to input movements!\r\n"
          "See thereto page 3.16 in the catalogue."};
inline constexpr TResStringRec HeadroomBelowTravel{2615,
                                                   "Wrong input! Headroom dimension has to be greater than travel!"};
inline constexpr TResStringRec InputFieldEmpty{2717, "At least one input field is empty! Please check ..."};
// Set by BeamClamp76 when no row of the wide variant 761 is left for the size code; PartMissing
// reports there that reading the next row failed.
inline constexpr TResStringRec NoComponents{2718, "No components available for required data!"};
inline constexpr TResStringRec WrongComponent{2719, "Internal error!\r\nWrong component selected.\r\nProcess aborted!"};
inline constexpr TResStringRec PartMissing{2721, "Part is missing in the support assembly."};
// The %s takes the component's name from the caller. A translated text needs the marker too, or
// the name is lost.
inline constexpr TResStringRec NotInIncreasedDesign{
    2727, "Component (%s) not in Design for increased requirements available!"};
inline constexpr TResStringRec HeadroomTooSmallForAngle{
    2845, "Headroom dimension too small, can't calculate pre assembly angle!"};

// ---- pipe clamps, clamp bases and their welded variants
inline constexpr TResStringRec NoPipeBasePart{2611, "No pipe base part available for entered diameter"};
inline constexpr TResStringRec LateralGuideNotForBase{
    2628, "Type 76 not available for lower temperatures and smaller pipe diameters!"};
// Set for the plain clamp 760 when the flange is thicker than the row's STA_BREITE_M: with a limit
// of 20, a flange of 20 passes and 21 is refused without trying the wide variant.
inline constexpr TResStringRec FlangeThicknessTooHigh{2625, "Type 76 not available! Flange thickness (T) to high."};
inline constexpr TResStringRec FlangeWidthTooSmall{2626, "Type 76 not selectable!\r\nFlange thickness to small!"};
inline constexpr TResStringRec HorizontalMovementBeyondGuide{
    2726, "Input of horizontal movement exceeds permissible guidance of base clamp!"};
inline constexpr TResStringRec StandardDiametersOnly{2728, "Available for certain standard pipe diameters only!"};
inline constexpr TResStringRec OutsideIncreasedDesign{
    2729, "Input data are outside range of Design for increased specifications \r\nof pipe clamps! (%s)"};
inline constexpr TResStringRec UBoltDiameterRange{
    2730, "U-bolts (Type 40) only available for pipe sizes\r\nfrom 26.9 mm (1.06') up to 558.8 mm (22')!"};
inline constexpr TResStringRec ClampTemperatureOutside{2731, "Temperature is outside standard clamp selection!"};
inline constexpr TResStringRec NoPipeClamp{2732, "No pipe clamp available!"};
inline constexpr TResStringRec ClampHydroLoadTooHigh{
    2736, "Hydro test load exceeds permissible range of clamp selection."};
inline constexpr TResStringRec ClampLoadTooHigh{2737, "Loads exceeds permissible range of clamp selection."};
inline constexpr TResStringRec InsulationOverBase{2740, "Insulation thickness overstep base dimension!"};
// Both units state the same limit: 80 x 1.8 + 32 = 176.
inline constexpr TResStringRec WeldOnBaseTemperature{
    2752, "Type 57: temperature is outside standard clamp selection! (80\u00B0C/176\u00B0F)"};
inline constexpr TResStringRec Type41Insulation{4100, "Type 41 only with insulation <= 100 mm"};
// By its wording this limit excludes 350 itself, while the insulation limit above includes 100.
inline constexpr TResStringRec Type41Temperature{4101, "Type 41 only possible for temperatures < 350\u00B0C"};

// ---- rods
inline constexpr TResStringRec HeadroomTooGreat{2620, "Input of headroom dimensions to great!"};
// Advises 3000 mm, and the message after it 2500 mm: each text names a longer one of the three rod
// lengths listed in 2853. Beyond 3000 mm there is none left to advise.
inline constexpr TResStringRec TooManyCouplings2500{
    3620, "Too much rod couplings. Reduce input dimension or set Rod length to 3000mm (12feet)"};
inline constexpr TResStringRec TooManyCouplings2000{
    3621, "Too much rod couplings. Reduce input dimension or set Rod length to 2500mm (10feet)"};

// ---- hanger bodies and trapezes
inline constexpr TResStringRec RigidTrapezeGroup4{2612, "Rigid trapezes available up to load group 4 only!"};
// The load group is fixed wording and not a marker, so each limit needs a message number of its
// own.
inline constexpr TResStringRec RigidTrapezeGroup9{2613, "Rigid trapezes available up to load group 9 only!"};
inline constexpr TResStringRec RigidTrapezeGroup20{2618, "Rigid trapezes available up to load group 20 only!"};
inline constexpr TResStringRec SpringTrapezeLoadGroup{2619, "VH-/CH-trapezes only up to load group 9 available!"};
inline constexpr TResStringRec SpringTrapezeTravelRange{2723, "Spring trapezes available up to travel range 3!"};

// ---- building connection and hanger attachments
inline constexpr TResStringRec BeamClampLoadGroup{2616, "Beam clamps available up to load group 7 (9) only!"};
// Reported with the status the profile reader left, not with a fixed 1 or 7, for beam clamps 76
// and 78 alike.
inline constexpr TResStringRec SelectSteelType{2617, "Select type of steel"};
// Covers two cases in BeamClamp78: no catalogue row for the profile's width class, and a flange
// narrower than the row's STA_X.
inline constexpr TResStringRec NoBeamClampForProfile{2621, "No beam clamp for required profile available!"};
// A notice, not a refusal: it goes out without an error status, and the selection continues with
// K_AN_GEB changed to 73. A support that already has 73 gets no message.
inline constexpr TResStringRec WeldOnClevisRequested{2622, "Support requests weld-on clevis!"};
inline constexpr TResStringRec Type76LoadGroup{2623, "Type 76 available only up to load group 2!"};
// K_WEG_X and K_WEG_Y must both be exactly 0, so even 0.1 in one of them refuses type 76.
inline constexpr TResStringRec Type76LateralLoads{2624, "Type 76 not allowed using with lateral loads!"};
// Comes only from the wide variant, when its STA_BREITE is below the arm length. A plain clamp
// that is too short leads on to the wide one without a message.
inline constexpr TResStringRec Type76ArmTooLong{2627, "Type 76 not selectable!\r\nL-dimension to high!"};
inline constexpr TResStringRec Type78FlangeTooThick{2634, "Type 78 not available! Flange thickness (T) to high."};

// ---- dynamic elements, supports standing on a base, cold parts
inline constexpr TResStringRec StrutAngleLateral{1633, "The angle in L-direction exceeds permisseble value of 6\u00B0."};
inline constexpr TResStringRec StrutAngleHorizontal{1634, "The angle in H-direction exceeds permisseble value of 6\u00B0."};
inline constexpr TResStringRec SwayBraceNotSelectable{2637, "Sway brace not selectable!"};
inline constexpr TResStringRec ExtensionLoadGroup{2642, "Extension type 29 up to load group 9 only!"};
inline constexpr TResStringRec MovementBeyondShockAbsorbers{2741, "Movements exceeds range of shock absorbers!"};
inline constexpr TResStringRec ExtensionNotAdjustable{2746, "Extension size not adjustable!"};
inline constexpr TResStringRec HangerAdjustmentIncluded{
    2747, "50 mm (2 inch) re-justment of hanger is already included in input dimension!"};
inline constexpr TResStringRec BearingNotAvailable{2760, "Bearing for input values not available!"};
inline constexpr TResStringRec NotForThisDiameter{2766, "Not for this diameter available!"};
inline constexpr TResStringRec InputLoadTooHigh{2770, "Input load to high!"};
// The text names no unit, so the value put in for %s must bring its own. The same holds for the
// two additional-base messages below.
inline constexpr TResStringRec MinimumHeadroom{2836, "Minimum headroom dimension of %s necessary!"};
inline constexpr TResStringRec AdditionalBase{2838, "Additional base of %s required!"};
inline constexpr TResStringRec AdditionalBaseOrExtension{
    2844, "Additional base of %s required!\r\nThe use of extensions is possible. \r\nTherefore PTFE gliding plates are "
          "required!\r\nCheck options -> configurations."};
// Carries the %1 and %2 markers of QString::arg, unlike the %s texts around it. Its number belongs
// to the 2850 to 2899 block and is taken there, although it is listed here.
inline constexpr TResStringRec SupplementNotListed{
    2867, "The pipe clamp %1 takes no \"%2\": the supplement is not in the parts list!"};
inline constexpr TResStringRec ColdLateralLoadLimit{
    5701, "Maximum lateral and axial load is limited to 30% of vertical input load!"};
inline constexpr TResStringRec ColdResultantLoad{
    5702, "Resulting load from lateral and vertical input loads exceeds maximum vertical laod of clamp!"};

// ---- refusals of input the calculation cannot work with (2850..2899)
inline constexpr TResStringRec LevelCountNegative{2850, "Wrong input! The number of levels must not be negative."};
// The block is not sorted by number: 2852 stands after 2855. This header uses 2850 to 2855, 2859
// to 2863 and, further up, 2867.
inline constexpr TResStringRec TooManyLevelDistances{
    2851, "Wrong input! At most five level distances can be calculated; please enter fewer levels."};
inline constexpr TResStringRec StandardRodLengthUnknown{
    2853, "Wrong input! The standard rod length must be 2000, 2500 or 3000 mm."};
// Set for type 74 and the wide type 76, which put a placeholder into entry 2. That fits only when
// the connection itself is entry 1, so any other SelectionCount stops the selection.
inline constexpr TResStringRec ConnectionNotFirst{
    2854, "Wrong configuration! The building connection must be the first part of the parts list."};
// Set when dropping entries would make SelectionCount negative, and when fewer than two entries
// remain for the weld-on clevis to replace. The clevis therefore needs at least three entries, the
// hanger included.
inline constexpr TResStringRec NoHangerBeforeAttachments{
    2855, "Wrong configuration! The hanger's attachments need the hanger and its connection parts before them."};
inline constexpr TResStringRec NoConnectionPartBeforeClamp{
    2852, "Wrong configuration! The pipe clamp has no connection part before it in the parts list."};
inline constexpr TResStringRec NoRodSection{
    2859, "Wrong configuration! The parts list opens no rod section before this part."};
inline constexpr TResStringRec TooManyRodSections{
    2860, "Wrong configuration! The parts list opens more than five rod sections."};
inline constexpr TResStringRec NoLargerClamp{
    2861, "No pipe clamp available! The connection parts cannot be raised beyond load group 50."};
inline constexpr TResStringRec NoDynamicElementSection{
    2862, "Wrong configuration! The parts list has no place for the strut, shock absorber or brace."};
// Set for a K_AN_GEB of 0, with ReadStatus 1. Values below 0 or above 99 throw ECalcRangeError
// instead.
inline constexpr TResStringRec BuildingConnectionNotChosen{
    2863, "Wrong input! The support hangs from a building connection, but none is chosen. Please choose the top "
          "connection."};

} // namespace calcmsg

/// The message's text in the user-interface language.
QString CalcMessageText(const TResStringRec &message);
/// CalcMessage := (number, text).
void SetCalcMessage(const TResStringRec &message);
/// CalcMessage := (number, text), ReadStatus := 1.
void FailWith(const TResStringRec &message);
