#pragma once

// The ZOF plant macro file of the loaded support: a macro that, run inside
// the plant-design system, creates a restraint named after the hanger mark,
// gives it the support's design data as user attributes and builds the
// hanger elements. This part writes the commented header, the restraint and
// its attributes, the hanger with its pipe clamp and element chain, and the
// closing calls.

#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>

/// A failure while writing the macro file of a drawing: the text names the
/// drawing and what failed. No file is written; an old one stays as it was.
class EZofFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A slot number outside its bounds while writing the macro file (a
/// neighbour before slot 1 or after slot 30, a parts-list position above
/// 24, a part code too short to give the character a rule reads). The text
/// names the drawing and the slot.
class EZofRangeError : public EZofFileError
{
public:
    EZofRangeError(const std::string &what, int slot) : EZofFileError(what), Slot(slot) {}
    int Slot = 0; ///< the slot being written
};

/// Raises EZofRangeError for the slot being written: "ZOF file of drawing
/// <no> not written: Range check error at slot <slot>: <what>".
[[noreturn]] void ZofRangeError(const QString &what);

/// The writer state of one file, reset at its start.
struct TZofWriterState
{
    QString ZofSpecName = QStringLiteral("TRAVIK3.0");
    QString ZofRodSizeCode = QStringLiteral("M00");
    QString ZofRodDiameter;
    QString ZofRodDesp;
    bool ZofRodDespTable2 = false;
    bool ZofTopPart790 = false;
    QString ZofClampDespLine;
    bool ZofClampDespWritten = false;
    QString ZofPendingText;
    bool ZofTurnbuckleSeen = false;
    int ZofProfileConnDone = 0;
    bool ZofPairSwapped = false;
    short ZofPairE = 0;
    int ZofPendingOffset = 0;
    bool ZofHasIpPart = false;
    bool ZofHasShearLug = false;
    bool ZofHasClampAddOn = false;
    /// The building-steel profile K_KLM_NR at height K_KLM_HH, as the last
    /// element of a console or arm found it: its name, flange width and
    /// thickness (empty and 0 when the catalogue has no such profile).
    QString ZofProfileText;
    int ZofProfileWidth = 0;
    double ZofProfileThickness = 0.0;
    /// The pipe clamp's DESP text, the half width of coupled clamps and the
    /// clamp add-on's order number (6 characters), kept for the second
    /// hanger.
    QString ZofClampDesp;
    QString ZofHalfWidth;
    QString ZofAddOnOrderNo;
    /// The part slots the walk writes: the support's K_BTL_8 when the file
    /// begins; a walk may exchange two of them, the support keeps its own.
    std::array<double, 30> ZofSlots{};
};
inline TZofWriterState ZofState;

/// The part walk's working values: the rod (1..5) whose rest length and
/// repeated sets come next, whether a rod group was met, the slot where a
/// second leg starts and a length added to the next rod.
struct TZofWalkState
{
    int RodIndex = 0;
    int RodGroupFlag = 0;
    int RememberedSlot = 0;
    int PendingRodEnd = 0;
};
inline TZofWalkState ZofWalk;

/// Begins a file for the loaded support: the writer and walk state as at
/// the start, the warnings and the catalogue row buffers empty, the pipe
/// clamp's coupling flag cleared, the slots taken from the support.
void BeginPlantMacroFile();

/// The angle and the length change the last support calculation left for
/// the rest of the program run (0 before the first); written into comment
/// line 301 only. No calculation sets them yet.
inline double CalcAlpha = 0.0;
inline double CalcDeltaSlca = 0.0;

/// What a file's run noticed and wrote in a safe form (a weld value that is
/// no number); one text per notice, naming the drawing. Cleared by each file.
inline QStringList ZofWarnings;

/// The user's unit of loads in the attributes: the first character of the
/// print unit, 'A' (kN) when none; 'B' kg, 'C' lbs with lengths in inches.
QChar LoadPrintUnit();

/// Writes the file (replaced when it exists): Ansi true in Windows-1252,
/// false in UTF-8 with the byte-order mark. ClampDirection changes nothing.
/// The writer loads the parts list itself. A hanger mark that is empty or
/// holds a blank or special character is refused (EZofFileError), as is
/// every failure on the way; nothing is written then.
void WritePlantMacroFile(const QString &FileName, int ClampDirection, bool Ansi);

/// The lines WritePlantMacroFile writes (same failures, no file; loads the
/// parts list).
QStringList PlantMacroFileLines(const QString &FileName);

/// Makes WritePlantMacroFile the ZOF dialog's writer.
void InstallPlantMacroFileWriter();
