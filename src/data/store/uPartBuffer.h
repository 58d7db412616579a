#pragma once

// The empty state of the drawing records, and the number texts the
// dimension chain writes into them: two- and four-digit texts with leading
// zeros, and the load-group code of a part number that the drawing library
// expects in a type code.

#include <QString>

/// Puts the drawing records of the current support into their empty state:
/// every part item holds "00000000", "0000" and "00"; the graphic folder is
/// ProgramDir over a zeroed field; view, texts, flags, the dimensions of
/// Uebergabe3 (offsets 0 to 52) and the rods are reset; the window (536 to
/// 551), the two-view choice, the preview flag, colour and pens, the second
/// character of the catalogue letter, the page scale and the profile text
/// width keep their values; padding bytes are zeroed.
///
/// Throws std::length_error, before anything is changed, when ProgramDir is
/// longer than the graphic folder field holds (259 characters).
void ClearPartBuffer();

/// The decimal text of Value with a leading zero when it has one character
/// (7 gives 07, -5 gives -5). A longer text is given as it is.
void TwoDigitText(int Value, QString &Text);

/// The decimal text of Value left-padded with zeros to four characters (7
/// gives 0007, -5 gives 00-5). A longer text is given as it is.
void FourDigitText(int Value, QString &Text);

/// Characters 1 to 3 of PartNumberText, the load-group code of characters 4
/// and 5 (09 -> 0C, 10 -> 0D, 11 to 19 -> 01 to 09, 20 -> 10, 21 to 24 -> 20
/// to 50; any other pair unchanged) and characters 6 to 8. Each pair is
/// recoded once: 19 becomes 09 and stays 09.
void RecodeLoadGroupText(const QString &PartNumberText, QString &Text);

/// PartNumber as text (an 8-digit part number gives its 8 digits; a number
/// with a fraction keeps the program's decimal separator), then
/// RecodeLoadGroupText.
void RecodePartNumber(QString &Text, double PartNumber);
