#pragma once

// Moves values into and out of fixed-width character fields and compares
// them, by the MOVE rules of record-oriented business languages:
// alphanumeric content is left-aligned, blank-padded and cut on the right;
// numeric content is digits only, aligned on an implied decimal point,
// zero-filled on both sides and cut on both sides (no rounding); a sign
// rides on the leading digit (overpunch); an optional edit picture rewrites
// the destination position by position. No state.
//
// Fields are passed as spans (TCharsRef / TConstCharsRef); a field's size is
// its high index + 1.
//
// Point position (1-based): the position in a numeric field where the
// fraction digits begin. A field of N characters with point position P holds
// P - 1 integer digits and N - P + 1 fraction digits. 0 stands for N + 1 (no
// fraction digits). -1 as the destination point of MoveChars2Chars or as a
// point of CompareChars selects the alphanumeric rule.
//
// Leading-sign overpunch (zoned decimal): positive 0..9 are "{" and "A".."I",
// negative 0..9 are "}" and "J".."R"; plain digits (and every character up
// to "9") read as positive. A zero value is written with "}" (positive means
// greater than zero).
//
// Picture: one character per destination position. The editing characters
// are * + , - . / 0 B Z:
//   *  "*" for a source "0", else the source character
//   0  "0" for a source blank, else the source character
//   Z  a blank for a source "0" (every zero, not only leading ones)
//   +  "+" when positive, else "-"          (takes no source character)
//   -  a blank when positive, else "-"      (takes no source character)
//   , . /  the character itself              (takes no source character)
//   B  a blank                               (takes no source character)
// Any other picture character, or an empty picture, takes the source
// character unchanged. Alphanumeric moves edit as "not positive".
//
// Errors: std::out_of_range for a non-empty picture shorter than the
// destination, a destination point position outside 1..N+1 (after 0 -> N+1),
// a source point position beyond N+1, a text over 300 characters in
// Str2DigitChars, a comparison over more than 10001 positions, a key size
// beyond its buffer and a 16-bit result out of range; std::invalid_argument
// when Chars2SmallInt/Chars2Float meet a character other than a digit, or
// MoveFloat2Chars a value that is not finite. A move that raises leaves its
// destination unchanged.

#include "common/FixedField.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

// ---- moves

/// Alphanumeric move of `text` into `dest`: left-aligned, blank-padded, cut
/// on the right; an empty text gives blanks. The two integers are ignored.
void MoveStr2Chars(TCharsRef dest, const QString &text, int /*ignored*/ = -1, const QString &picture = QString(),
                   int /*ignored*/ = 0);

/// Alphanumeric move when `destPoint` is -1, otherwise numeric move of
/// `source` (point `sourcePoint`) into `dest` (point `destPoint`); `isSigned`
/// writes the source's sign as an overpunch on the destination's first
/// character.
void MoveChars2Chars(TCharsRef dest, TConstCharsRef source, int destPoint = -1, int sourcePoint = -1,
                     const QString &picture = QString(), bool isSigned = false);

/// Numeric move of the decimal digits of `value` (without its minus sign);
/// `sourcePoint` places an implied point among those digits (0: none).
void MoveInt2Chars(TCharsRef dest, std::int32_t value, int destPoint = 0, int sourcePoint = 0,
                   const QString &picture = QString(), bool isSigned = false);

/// Numeric move of `value` with its fraction. The value is first written
/// with 15 significant digits (exactly, when it is a whole number below
/// 2^64) and at most 18 decimals, so that a value such as 219.1, which is
/// 219.0999... in binary, keeps its last digit; digits that do not fit are
/// then dropped, not rounded. The integer is ignored.
void MoveFloat2Chars(TCharsRef dest, int destPoint, long double value, int /*ignored*/ = 0,
                     const QString &picture = QString(), bool isSigned = false);

// ---- reading numbers

/// The field's digits as a whole number: the field is moved numerically into
/// a 30-character buffer (point `bufferPoint`, field point `sourcePoint`;
/// callers pass 0 for both), whose digits are read without any implied
/// point. With `isSigned` a negative overpunch on the field's first
/// character negates the result.
void Chars2SmallInt(std::int16_t &result, TConstCharsRef source, int bufferPoint = 0, int sourcePoint = 0,
                    bool isSigned = false);
void Chars2Float(double &result, TConstCharsRef source, int bufferPoint = 0, int sourcePoint = 0,
                 bool isSigned = false);

/// Value of a leading-sign numeric field. `chars` starts at the character
/// that carries the sign; the rest of the span are the characters after it
/// (so the count of following characters is chars.size() - 1). The longest
/// leading part that forms a number is read and anything after it ignored,
/// without an error; a result beyond 32 bits is clamped.
std::int32_t LeadSignChars2Int(TConstCharsRef chars);

/// As LeadSignChars2Int, with the point position `point` (> 0: point - 1
/// integer digits; 0: none) and the run-time number syntax (an exponent such
/// as "1E3" is read).
long double LeadSignChars2Extended(TConstCharsRef chars, int point);

/// The digits of a number text into `buffer`: the first "." is removed, a
/// leading minus skipped, the rest goes to the buffer's start (cut at its
/// end) and blanks fill the remainder.
void Str2DigitChars(const QString &number, TCharsRef buffer);

// ---- key records

/// Zero-fills the first `keySize` bytes of `key`, then copies the first
/// min(keySize, sourceSize) bytes of `source` to its start.
void FillKey(std::span<std::byte> key, std::span<const std::byte> source, int keySize, int sourceSize);

/// FillKey with the characters of `text` (UTF-16, little-endian, 2 bytes
/// each); an empty text leaves the key all zero.
void Str2Key(std::span<std::byte> key, const QString &text, int keySize);

// ---- comparisons (results -1, 0, 1)

/// Character by character over the longer length; a position beyond one
/// side's end counts as a blank there.
int CompareCharsPadded(TConstCharsRef first, TConstCharsRef second);
int CompareFloats(long double a, long double b);
/// Sign of a - b: alphanumeric (CompareCharsPadded) when either point is
/// negative, otherwise both are read with LeadSignChars2Extended.
int CompareChars(TConstCharsRef a, TConstCharsRef b, int pointA, int pointB);
/// Sign of field - value; point -1 compares the field with the value's
/// digits as text (its sign dropped). Callers pass 0.
int CompareChars2Int(TConstCharsRef field, std::int32_t value, int point = 0, int /*ignored*/ = 0);
/// Sign of value - field.
int CompareInt2Chars(std::int32_t value, TConstCharsRef field, int /*ignored*/ = 0, int point = 0);
/// CompareCharsPadded of the field and the text's characters.
int CompareChars2Str(TConstCharsRef field, const QString &text, int /*ignored*/ = 0);
