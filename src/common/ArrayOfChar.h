#pragma once

// Texts to and from fixed-length arrays of UTF-16 characters (the fields of
// the drawing records and part buffers).

#include "common/FixedField.h"

#include <QString>

/// All characters of the array (also those after a zero character), with
/// blanks and control characters removed at both ends.
QString ArrayOfCharToString(TConstCharsRef chars);

/// All characters of the array as they are stored, blanks at either end
/// kept (a text drawn right-aligned keeps its place); a zero or other
/// control character, which no font draws, becomes a blank.
QString ArrayOfCharAsStored(TConstCharsRef chars);

/// Fills `dest` with blanks, then copies `source` to its start. Result: the
/// length of `source`, or -1 when it was longer than `dest` (then only
/// dest.size() characters are copied).
int CopyArrayOfChar(TCharsRef dest, TConstCharsRef source);

/// CopyArrayOfChar, then `text` written from the first blank of `dest` on.
/// Result: -1 as from CopyArrayOfChar (nothing appended); -2 when `dest` has
/// no blank; 0 when `text` fits; -3 when only its first characters fit
/// (those are written).
int CopyArrayOfCharAppend(TCharsRef dest, TConstCharsRef source, const QString &text);

/// Copies `text` to the start of `dest`, at most dest.size() characters,
/// followed by a zero character when fewer were copied; the rest of `dest`
/// keeps its content. `length` (0: the text's length) is the room the caller
/// requires: more than dest.size() raises std::runtime_error and leaves
/// `dest` unchanged.
void StringArrayOfChar(TCharsRef dest, const QString &text, int length = 0);
