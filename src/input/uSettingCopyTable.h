#pragma once

// The bridge between a settings dictionary (input/uSettingsDictioaryType)
// and the support record (KFields with the values kept beside it): one
// table entry per GUI value name, each with a routine that copies its value
// into the K fields or back, and the four operations built on the table.
//
//   CopySetting2Kfield       one record into the K fields
//   CopyKfield2Setting       the K fields into one record
//   BuildSettingsFromKfields a whole dictionary from the K fields (54 keys:
//                            the six differences or the six heights, by
//                            K_ST_E_6), when the input form opens a support
//   CopyAllSettings2Kfields  the input fields of the support reset, then a
//                            whole dictionary copied in, on "Next"
//
// Every copy calls all 60 routines: each routine first checks that it was
// given its own entry name (a corrupted table fails on every copy), then
// answers only the name it serves. Errors are exceptions (std::exception,
// message in what() as UTF-8): a record of the wrong type, a value too large
// for a 16-bit field (naming the GUI value name and the field), a fixed text
// too long for its array. CopyAllSettings2Kfields and AddSettingFromKfields
// show each error in a plain message box and go on; the other operations
// let it reach the caller.
//
// Values beside the K fields that the table writes: CalcInputs
// (LowProfileSupport, PreselectedHangerPartNo/Key, StanchionIndex,
// RollerBearingKind, UBoltMaterialState), the type-70 part of a clamp base
// (PreselectedPartPrefix/Number of data/store/KFields.h), the profile just
// looked up (TXT_PRF_B, TXT_PRF_T of the text-table reader,
// SelectedProfileName below), the pipe-diameter row buffer T_DUR_Rec, and
// the rotation flags and fixed texts of Uebergabe2. The catalogue lookups
// (steel profiles in TXTTAB, hangers in HAENGER/HAENGER_SH) read the
// catalogue tables held in memory with typed comparisons; no lookup leaves
// a filter or a cursor on a table others read.

#include "input/uSettingsDictioaryType.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>

/// Copies between one record and the K fields. `requestedName` is the name
/// asked for, `entryName` the table entry's own name; toSetting False copies
/// the record into the K fields, True fills the record from them. Answers
/// whether the routine served the name.
using TCopyFunc = bool (*)(TsettingsRecord &settings, QStringView requestedName, QStringView entryName, bool toSetting);

struct TSettingCopyEntry
{
    QStringView GuiValueName;
    TCopyFunc CopyFunc;
};

/// The 60 entries in the order of GuiValueNames(); 50 routines serve them
/// (the six differences share one, so do the six heights).
const std::array<TSettingCopyEntry, GuiValueNameCount> &SettingCopyTable();

/// The highest height index copied into the K fields since the last
/// CopyAllSettings2Kfields (0 after it): K_MHOEHE_UNTEN follows the lowest
/// level whatever the order of the keys.
inline int MaxHeightIndex = 0;

/// The profile name chosen for a beam connection (a copy of K_KLM_TXT), set
/// by the profile lookups of the connections.
inline QString SelectedProfileName;

/// Calls every routine of `table` with a copy of `settings` (into the K
/// fields). No routine serving `name`, or more than one: std::runtime_error
/// "CopySetting2Kfield - Check error: ..." (after all routines ran).
void CopySetting2Kfield(TsettingsRecord settings, QStringView name,
                        std::span<const TSettingCopyEntry> table = SettingCopyTable());

/// Fills `settings` from the K fields through every routine of `table`;
/// errors as CopySetting2Kfield ("CopyKfield2Setting - Check error: ...").
void CopyKfield2Setting(QStringView name, TsettingsRecord &settings,
                        std::span<const TSettingCopyEntry> table = SettingCopyTable());

/// A zero-filled record filled by CopyKfield2Setting, added under `name`;
/// any error (a key already present too) is shown in a plain message box and
/// the dictionary keeps its content.
void AddSettingFromKfields(QStringView name, TSettingsDictionary &settings);
/// AddSettingFromKfields for "GUI_LFD_NR".
void AddLfdNrSetting(TSettingsDictionary &settings);

/// Empties the dictionary and adds one record per table entry (the
/// differences only with K_ST_E_6, the heights only without it), in table
/// order. Errors reach the caller.
void BuildSettingsFromKfields(TSettingsDictionary &settings);

/// Resets the input fields of the support (MaxHeightIndex 0, the loads,
/// pipe values, movements, connection values, levels, results, part slots,
/// parts list and extra items; K_AN_GEB by the configuration's letters),
/// then copies each key of the dictionary in its order with
/// CopySetting2Kfield. An error of one key is shown in a plain message box
/// and the next key follows.
void CopyAllSettings2Kfields(const TSettingsDictionary &settings);
