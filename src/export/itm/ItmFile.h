#pragma once

// ITM script files for the support-modelling program: after ten header
// lines one PlaceItem call a line, each naming a symbol library, a symbol,
// a location and the symbol's parameters. The writer works on the support
// the batch dialog loaded into the K fields and the configuration record;
// it walks the part slots from the pipe side to the building side, reads
// each part's catalogue row and builds its item (ItmPartItems.cpp), adds
// accessory items (ItmAccessoryItems.cpp) and moves the height Z on by the
// part's installation length (ItmWalks.cpp).
//
// Every number in the file has a point as decimal separator, whatever the
// user's settings. The file is Windows-1252 without mark, CR LF after
// every line, and is put in place only when it was built whole: an error
// (a slot or rest-length index out of range, a catalogue or file error)
// leaves an older file of that name unchanged.
//
// Not re-entrant: the walk keeps its state here and changes the catalogue
// row buffers and a few K fields of the loaded support (the batch dialog
// loads every support afresh).

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zapra::itm {

/// An ITM file could not be written; the message names the drawing.
class EItmWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The eight parts of one item line; FlushItemLine joins them. They keep
/// their texts from one item to the next (the TYPE63 items reuse some).
struct TItmLineParts
{
    QString Head;
    QString Library;
    QString Symbol;
    QString Blank;
    QString Location;
    QString SizeKey;
    QString SizeValue;
    QString Tail;
};

/// The walk's working values (millimetres).
struct TItmWalkState
{
    int X = 0;
    int Y = 0;
    int Z = 0;
    int RestIndex = 0;
    int PendingE = 0;
    int SavedSlot = 0;
    int SavedZ = 0;
    int SavedRestIndex = 0;
    int Pass = 0;
    int RodCount = 0;
    bool SkipFirst = false;
};

/// The state of one run; every field starts as a run starts.
struct TItmRunState
{
    /// Every item line is also written mirrored (two-sided supports).
    bool ItmMirror = false;
    /// The first item of a part of group 71 is written, its second pending.
    bool ItmSecondItem = false;
    /// The dynamic walk has written its first "bottom" parameter.
    bool ItmBottomWritten = false;
    TItmWalkState Walk;
    /// The slot being written (1 to 30) and its part number as 8 digits.
    int CurrentSlot = 0;
    QString CurrentPartCode;
    /// What the file holds that the modelling program cannot place as it
    /// stands: one text per item written with an empty symbol name.
    QStringList Warnings;
};

inline TItmLineParts ItmLineParts;
inline TItmRunState ItmRun;

/// Writes the ITM file of the support held in the K fields (configuration
/// in T_ABHG_Rec). `NamedByHangerMark` chooses the form of the description
/// line. Raises EItmWriteError naming the drawing; nothing is written then.
void WriteItmFile(const QString &FileName, bool NamedByHangerMark);

/// The lines WriteItmFile writes (without writing them).
QStringList ItmFileLines(bool NamedByHangerMark);

/// The warnings of the last file built (ItmFileLines, WriteItmFile): one
/// text per item whose catalogue row names no symbol, naming the drawing
/// and the part. Such an item is still written, with an empty name.
QStringList ItmFileWarnings();

/// Appends the ten header lines.
void WriteItmHeader(QStringList &lines, bool NamedByHangerMark);

/// Appends the line ItmLineParts make, and its mirrored copy when
/// ItmMirror is set; an item without a symbol name adds a warning.
void FlushItemLine(QStringList &lines);

/// Whole millimetres: width 6; inch catalogue: inches, width 4, 5 decimals.
QString FormatItmLength(int millimetres);
/// Millimetres: width 6, no decimals; inch catalogue as FormatItmLength.
QString FormatItmLengthReal(double millimetres);
/// kN: width 6, 2 decimals; inch catalogue: pounds, width 7, 3 decimals.
QString FormatItmLoad(double kiloNewton);

// ---- the item builders: fill ItmLineParts for the current slot, whose
// catalogue row the walk has read.
void BuildPartItem();
void BuildPartItemWithSections();
void BuildColdPartItem();
void BuildDynamicPartItem();

// ---- accessory items, written into the list.
void WriteType63Items(int RestLength, QStringList &lines);
void WriteClampPairItems(QStringList &lines);
void WriteWeldItem(QStringList &lines);

// ---- the walks.
void ColdWalk(QStringList &lines);
void DynamicWalk(QStringList &lines);
void SingleChainWalk(QStringList &lines);
void GeneralWalk(QStringList &lines);

/// Puts WriteItmFile in place as the ITM dialog's writer.
void InstallItmWriter();

// ---- shared by the builders and walks (ItmFile.cpp)

/// The part number of a slot as 8 digits (leading zeros). A slot outside
/// 1..30 is a range error.
QString SlotCode(int slot);
/// CurrentPartCode := the code of CurrentSlot.
void FormCurrentCode();
/// Reads the catalogue row of `code` into its table's buffer; true when
/// found (the buffer keeps its previous contents otherwise).
bool ReadStandardRow(const QString &code);
bool ReadClampRow(const QString &code);
bool ReadDynamicRow(const QString &code);
bool ReadColdRow(const QString &code);
/// Rest length 1 to 5; any other index is a range error.
int RestLength(int index);

/// The TYPE63 stem, last digit and offset of a size code (data: the
/// program's resource :/itm/TYPE63.csv).
struct TType63Entry
{
    QString Stem;
    QString LastDigit;
    int Offset = 1;
};
TType63Entry Type63EntryOf(const QString &sizeCode);

} // namespace zapra::itm
