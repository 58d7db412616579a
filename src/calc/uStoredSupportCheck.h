#pragma once

// Whether a stored support is one the program can use: draw, print, review,
// or store when it comes from a file from elsewhere. The same bounds the
// import and the design put on a support before it is stored: a
// configuration the catalogue has, numbers within the ranges the
// calculation takes (loads as magnitudes), every part of its configuration
// slots a row of the catalogue's part tables. A row written by another tool
// (a crafted backup) may hold anything; the drawing and the lists would
// stop on it with an internal range error and show a blank sheet.

#include <QString>

struct TSupportRow;

/// What makes the support in the support record (KFields, as the review and
/// the prints load it) unusable, in the user-interface language; empty when
/// nothing does. Reads the configuration record (T_ABHG_Rec) as the drawing
/// does; changes nothing else of the support record.
QString StoredSupportFault();

/// The same for a stored row (KONSTR10 columns and values), read into a
/// calculation context of its own: the program-wide support record stays
/// as it was. A row the store cannot read is unusable with the reason.
QString StoredSupportFault(const TSupportRow &row);
