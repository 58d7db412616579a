#pragma once

// What the batch generation checks of a converted row before it calculates
// it, and the drawing number a row may bring along. They read the support
// record and the configuration record (T_ABHG_Rec) as the row left them.

#include <QString>
#include <QStringList>

#include <cstdint>

/// A support without pipe clamp in a configuration that needs one: false,
/// with K_FMT_NR 8900 and the reason in LastMessageText.
bool CheckWithoutClampOption();

/// The movement and configuration tests in their order: the first three add
/// remarks to `messages` and go on; the last two refuse (false, K_FMT_NR
/// 8900, the reason in LastMessageText).
bool CheckMovementAndConfiguration(QStringList &messages);

/// The row names a configuration of the catalogue (K_A_NR, as the
/// conversion left it). False, with K_FMT_NR 8900 and the reason in
/// LastMessageText, when it names none or one the catalogue lacks: such a
/// row is not stored, never as another configuration.
bool CheckImportedConfiguration();

/// Where the project wants unique hanger marks: false (K_FMT_NR 8900, the
/// input form's text in LastMessageText) when another stored support of the
/// project has the row's mark; `ownKey` is the drawing the row replaces (0
/// for a new one). Such a row is not stored.
bool CheckImportedHangerMark(std::int64_t ownKey);

enum class TImportDrawingNumber
{
    None,            ///< the cell is empty: a new number is taken
    WrongLength,     ///< not "dddd-d-ddddd"
    ConversionError, ///< the digits do not convert
    Valid,
};

/// Reads a drawing number "dddd-d-ddddd" (running number, "-", one digit,
/// "-", user number); `runningNumber` and `userNumber` are set only when
/// it is valid.
TImportDrawingNumber ParseImportDrawingNumber(const QString &text, std::int32_t &runningNumber, std::int32_t &userNumber);

/// The row message of a drawing number that cannot be used (empty for None
/// and Valid).
QString ImportDrawingNumberMessage(TImportDrawingNumber result);

/// The user's defaults a run takes at its start and puts back into every
/// row after its reset.
struct TImportRunDefaults
{
    std::int16_t K_STANCHION_ZHL = 0;
    bool K_AUFLAGER_KZ = false;
    bool K_ROHRLAGER_KZ = false;
};

/// The reset of the import fields of the support record before a row is
/// converted: numbers 0, the nine feet-inch height texts the zero text,
/// texts blank, no pipe clamp, top connection 75, one support, vertical
/// clamp with lugs, no hanger preselection, the run's defaults, K_FMT_NR 0.
/// K_KALWAR_KZ becomes ImpOpt_LoadIsCold; its value before is returned (the
/// run puts the user's value back at its end).
bool ResetImportRowFields(const TImportRunDefaults &defaults);

/// The box at the end of a run and whether the protocol viewer follows.
struct TImportRunEnd
{
    int type = 0; ///< TMsgDlgType
    QString text;
    bool showProtocol = false;
};
TImportRunEnd ImportRunEndMessage(bool errors, bool warnings);

/// Prepares the converted record for its calculation (the working fields
/// the calculation expects at a support's start, the configuration read,
/// the level count, a width the configuration does not take cleared with a
/// remark) and, when both checks pass, calculates it without dialogs
/// (CalcInputs.BatchRun set around the call, also when it throws). The
/// outcome is K_FMT_NR and LastMessageText. Raises what the configuration
/// reader or the calculation raise (the batch records 5208).
void CalculateImportedSupport(QStringList &messages);
