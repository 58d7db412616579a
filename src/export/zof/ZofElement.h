#pragma once

// The lines of one hanger element of the ZOF macro: its kind, catalogue
// references, design parameters, connection, orientation and offset.
// CurrentPartCode and CurrentSlot name the part; its standard-part row (or
// dynamic-part row for codes beginning 3) is read before the call.

#include <QString>
#include <QStringList>
#include <QStringView>

/// Thread diameter (two digits) of a size code ("13" → "16"); empty when
/// the table does not list the size.
QString SizeCodeThread(QStringView SizeCode);
/// The same for the long rods of groups 180 and 190.
QString SizeCodeThreadLong(QStringView SizeCode);
/// The next larger thread of a size code ("13" → "20").
QString SizeCodeThreadNext(QStringView SizeCode);

/// Fills Target[0..TargetHigh] with blanks and copies as many characters of
/// Source as fit; −1 when Source was longer, else its length.
int CopyCharsPadded(char16_t *Target, int TargetHigh, QStringView Source);

/// The part code of slot `slot` of the file's slots as 8 digits; a slot
/// outside 1..30 is a range error naming the slot being written.
QString ZofSlotCode(int slot);

/// Appends the element's lines (none for groups 111 and 112).
void WriteZofElement(QStringList &Lines);
/// Appends the element's design parameters, ARRIVE/LEAVE and :USTADDMAT
/// lines (the middle of WriteZofElement).
void WriteZofParameterLines(QStringList &Lines);
/// Appends the DESP line of a steel-section element (codes beginning 79).
void WriteZofProfileDesp(QStringList &Lines);
