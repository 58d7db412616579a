#pragma once

// The hanger of the ZOF macro: its rod reference, the add-on elements at
// the pipe clamp (shear lug, clamp add-on, pad), the pipe clamp element
// followed by the part chain, and the second hanger of coupled clamps.

#include <QString>
#include <QStringList>

/// Finds the rod part (the lowest slot that is no clamp, nut, clamp base,
/// inlay or add-on) and sets ZofRodSizeCode and ZofRodDiameter.
void SetZofRodSizeCode();
/// Sets the add-on flags and the add-on order number from the parts list.
void ScanZofExtraParts();
/// Reads the standard-part row of the first parts-list entry beginning 77.
void ReadFirstPart77();
/// Looks through the slots of a dynamic support for dynamic parts (codes
/// beginning 34 or 39) in the catalogue; it computes nothing the file uses.
void ScanStaticLoadGroupParts();

/// The hanger, the add-on elements and the pipe clamp, then the part chain
/// (after the attribute lines). `mark` names the restraint.
void WriteZofHangerAndClamp(QStringList &Lines, const QString &mark);
/// The second hanger with its clamp (coupled clamps), ending with the
/// rotation call (after the REST line).
void WriteZofSecondHangerSection(QStringList &Lines, const QString &mark);
