#pragma once

// Hot-dip galvanising per project and product type: the flags of the
// project table TYPE_IN_HD, edited by the options dialog as an in-memory
// array and asked by the catalogue readers for every part they read.

#include <QString>

#include <cstdint>
#include <vector>

/// The flag of one type code (the code as a number).
struct T_HD_KZ_Rec
{
    std::int64_t KBEZ = 0;
    bool HD_KZ = false;
};

/// The flags of one project, in the order the table delivers them.
using T_HD_KZ_Rec_Array = std::vector<T_HD_KZ_Rec>;

/// Flags := every TYPE_IN_HD row of the project. Database errors reach the
/// caller.
void LoadHdFlags(T_HD_KZ_Rec_Array &Flags, std::int64_t PrjinfId);
/// Writes every element to TYPE_IN_HD, inserting the rows that are missing.
/// Runs in the caller's transaction (each post commits on its own without
/// one).
void SaveHdFlags(const T_HD_KZ_Rec_Array &Flags, std::int64_t PrjinfId);
/// HD_KZ of the first element with that type code; False when none.
bool GetHdFlag(const T_HD_KZ_Rec_Array &Flags, std::int64_t Kbez);
/// Sets HD_KZ of the first element with that type code; none, no change.
void SetHdFlag(bool Value, T_HD_KZ_Rec_Array &Flags, std::int64_t Kbez);
/// Whether the current project has galvanising set for the type code given
/// as text (blanks around it allowed); a text that is not a number is not
/// galvanised.
/// Answered from a table of the project's flags built once and again after
/// SaveHdFlags, another current project, the project module's TYPE_IN_HD
/// rows read again, or HdFlagsChanged().
bool IsHdSetForType(const QString &TypeCodeText);
bool IsHdSetForType(QStringView TypeCodeText);
/// TYPE_IN_HD was written other than through SaveHdFlags: the next
/// IsHdSetForType builds its table of flags again.
void HdFlagsChanged();
