#pragma once

// The walks of the support families that do not hang from rods, which the
// configuration builder hands the slots to by the configuration's letters:
// supports with struts and shock absorbers (letter 4 "Y", "F", "G"), supports
// standing on a base (letter 4 "R"), and the part of a cold support
// (letter 1 "C") that each cold slot asks for. Each starts after the
// builder's pass set-up (SetUpBuilderPass) and leaves its outcome in
// ReadStatus and CalcMessage as BuildSupportParts does.

void BuildStrutAndShockAbsorberParts();
void BuildBaseMountedParts();
/// The cold walk: the slots "500" to "599" of a cold support, each handed to
/// SelectColdSupportPart, then the list transferred to the part slots.
void BuildColdSupportParts();
/// The cold part of the current slot (PartKey digits 1-3 the slot code),
/// recorded at position SelectionCount of the selection list.
void SelectColdSupportPart();
