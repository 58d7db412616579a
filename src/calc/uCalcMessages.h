#pragma once

// The numbered messages of the calculation. Each is a resource string under
// its own number, so a language module replaces the text; the number goes
// with the text into CalcMessage and from there into K_FMT_NR.
//
// Numbers 2850 to 2899 are the calculation's own refusals of input it
// cannot work with (a value that would divide by zero or index outside a
// table); take the next free one from this list when adding one.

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
inline constexpr TResStringRec NoComponents{2718, "No components available for required data!"};
inline constexpr TResStringRec WrongComponent{2719, "Internal error!\r\nWrong component selected.\r\nProcess aborted!"};
inline constexpr TResStringRec PartMissing{2721, "Part is missing in the support assembly."};
inline constexpr TResStringRec NotInIncreasedDesign{
    2727, "Component (%s) not in Design for increased requirements available!"};
inline constexpr TResStringRec HeadroomTooSmallForAngle{
    2845, "Headroom dimension too small, can't calculate pre assembly angle!"};

// ---- refusals of input the calculation cannot work with (2850..2899)
inline constexpr TResStringRec LevelCountNegative{2850, "Wrong input! The number of levels must not be negative."};
inline constexpr TResStringRec TooManyLevelDistances{
    2851, "Wrong input! At most five level distances can be calculated; please enter fewer levels."};

} // namespace calcmsg

/// The message's text in the user-interface language.
QString CalcMessageText(const TResStringRec &message);
/// CalcMessage := (number, text).
void SetCalcMessage(const TResStringRec &message);
/// CalcMessage := (number, text), ReadStatus := 1.
void FailWith(const TResStringRec &message);
