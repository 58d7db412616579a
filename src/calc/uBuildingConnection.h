#pragma once

// The parts at the two ends of a hanger: the connection to the building
// steel (beam clamps tested against the chosen steel profile), the hanger
// appended again with the plates and parts its configuration and load group
// need, and an intermediate part in front of the hanger. Outcome through
// ReadStatus as the standard-part searches: 0; 1 or 7 with a numbered
// message; 6 after a routed note.

void SelectBuildingConnection();
void AppendHangerAndAttachments();
void InsertIntermediatePart();
