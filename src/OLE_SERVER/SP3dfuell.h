#pragma once

// The positioned part list of the support being positioned for an
// automation client: its records, the nut list, the growth rule, the
// output rounding and the insert positions of a part along the chain walk.

#include "OLE_SERVER/InternalInterface_defs.h"
#include "OLE_SERVER/Matrix_Funcs.h"
#include "common/SmallInt.h"

#include <QList>

namespace zapra::ole {

/// One nut of the support (the HX list).
struct T_Z3D_HXrec
{
    QString Z3D_BTL;
    double Z3D_X = 0;
    double Z3D_Y = 0;
    double Z3D_Y_ORG = 0;
    double Z3D_Z = 0;
    double Z3D_Z_ORG = 0;
    TSmallInt No;
    QString OrderTyp;
    QString Typ;
    QString Description;
    TSmallInt Qty;
    double Weight = 0;
    QString Material;
    QString Dimension;
};

/// The records of the support being positioned, indexed from 0 (module
/// state: every positioning starts them anew).
inline QList<T_BTLE_rec> Z3D_BTLE;
/// The nuts of that support.
inline QList<T_Z3D_HXrec> Z3D_HX;

/// Grows Z3D_BTLE to newSize records: the new ones empty with their four
/// links -1, the old ones untouched. A size that does not grow the list
/// raises "AddElements_Z3D_BTLE: Parameter newSize must be greater then
/// current size!".
void AddElements_Z3D_BTLE(int newSize);

/// Output rounding of coordinates and axis components: three decimals,
/// ties to the even neighbour, |R| < 0.01 becomes 0; logged at level 100.
double MyOutputRound(double Value);
/// Three decimals, ties to even; no threshold, no log.
double RoundTo3Decimals(double Value);

/// The insert position (origin) of record Idx on the walk from the top of
/// the clamp group towards the pipe (1) or towards the structure (2).
/// Position is the running point of the walk; the X and Y offsets go along
/// XDir and YDir, the E dimension along EDir. An index outside Z3D_BTLE, or
/// a type-72 part without a part above it, raises a range error.
void calculateInsertPos1(int Idx, TVector4 Position, TVector4 XDir, TVector4 YDir, TVector4 EDir,
                         TVector4 &InsertPos);
void calculateInsertPos2(int Idx, TVector4 Position, TVector4 XDir, TVector4 YDir, TVector4 EDir,
                         TVector4 &InsertPos);

/// Working state of the builder's slot walk (each branch resets it).
inline int SlotIdx = 0;  ///< current part slot, 1..30
inline int CurIdx = -1;  ///< record being filled, -1 before the first
inline int AccY = 0;     ///< running lateral offset, mm
inline int AccZ = 0;     ///< running offset along the chain, mm
inline int RodCounter = 0;
inline int BranchIdx1 = -1;
inline int BranchIdx2 = -1;

/// Part number text of the current slot (eight digits); rules read its
/// group (two characters) and type (three).
inline QString PartNoChars;

inline int HalfWidth = 0;         ///< trapeze and two-rod: Trunc(SupportWidth / 2)
inline int AccZ2 = 0;             ///< two-rod: running offset along the first rod's chain
inline int HXIdx = -1;            ///< last nut record, -1 before the first
inline QString NextOrderNo;       ///< order number of the slot after the current one
inline int NextPartNutCount = 0;  ///< its nut count

/// Reads the standard-part row of a part number (8 digits) into T_STA_Rec;
/// true when found. The default searches the catalogue as the calculation
/// does; tests put rows of their own in its place.
using TStandardRowReader = bool (*)(const QString &partNo);
TStandardRowReader SetStandardRowReader(TStandardRowReader reader);

/// Links record CurIdx to the one before it.
void LinkToPrevious();
/// Links record CurIdx into a chain whose last record is `branch` (-1: none;
/// then the record starts the chain when `startChain`, else nothing is
/// linked and the chain stays empty).
void LinkIntoChain(int &branch, bool startChain);

/// One rod piece and one coupling each (two of each for the trapeze), ending
/// on a fresh empty record that the caller fills next. The rod's row is in
/// T_STA_Rec; the coupling takes NextOrderNo and NextPartNutCount.
void AddRodWithCoupling();
void AddCentredRodWithCoupling();
void AddRodWithCouplingChain1();
void AddRodWithCouplingChain2();
void AddTrapezeRodsWithCouplings();
/// The nuts of record CurIdx from the current standard-part row (STA_ADM of
/// them, at its upper and lower end); the row is restored afterwards.
void AddNuts();
/// AddNuts for a rod placed as one rest piece while PartNoChars looks at the
/// slot after it: the nuts are of the rod's own thread (the size digits of
/// `rod`, its part number), not of the part below, whose digits 4 and 5 mean
/// something else (a clamp's diameter and temperature class).
void AddNutsOfRod(const QString &rod);
void AddNutsOfNextPart();
/// The standard-part row of the nut of a thread size ("630", the size, "0",
/// "00"); PartNoChars is restored.
void LookUpNutPart(int size);

/// Takes the next record: CurIdx + 1, the list grown to hold it, and the
/// turn flags earlier parts aimed at it applied.
void TakeNextRecord();
/// Turn and tilt flags after a part was placed at CurIdx (by the part's type,
/// the support's turn options and letters 5 and 7 of the configuration);
/// flags for records placed later are held until those records are taken.
void SetTurnFlags();
/// Forgets the flags held for later records (a branch's start).
void ClearPendingTurnFlags();
/// Z3D_DREH90 := 1 on record `index` now, or when it is taken.
void TurnRecordWhenPlaced(int index);

/// Two-rod hangers: the constant hangers of both rods in the three slots from
/// SlotIdx (types 111, 110, 112), first for the first rod (AccY, AccZ2) linked
/// into chain 1, then for the second (HalfWidth, AccZ) linked into chain 2.
/// SlotIdx is left on the third of the slots.
void PlaceTwinConstantHangers();

/// Index of a group-70 record to be resorted between the two parts before
/// it (-1 none).
inline int Type70Idx = -1;

/// The catalogue a slot's row is read from.
enum class TCatalogueKind { Standard, Clamp, Dynamic };

/// Reads the row of an 8-digit catalogue key into T_STA_Rec, T_RSL_Rec or
/// T_DYN_Rec (direct mode); true when found. The default reads the
/// catalogue; tests put rows of their own in its place.
using TSlotRowReader = bool (*)(TCatalogueKind kind, double key);
/// Installs a reader (null: the catalogue's); returns the previous one.
TSlotRowReader SetSlotRowReader(TSlotRowReader reader);
bool ReadSlotRow(TCatalogueKind kind, double key);
/// The standard-part row of the number now in PartNoChars.
bool ReadStandardRowOfPartNoChars();

/// Every branch starts so: the walk at slot 0 before record 0, the offsets,
/// rod count and chain ends reset, the record and nut lists emptied, no flag
/// held for a later record.
void ResetWalk();
/// PartNoChars := the part number of slot `slot` (eight digits).
void FormPartNoChars(int slot);
/// The slot walk's next step: SlotIdx + 1; false after slot 30 or at the
/// first empty slot (PartNoChars then unchanged), else PartNoChars formed.
bool NextSlot();
/// The rest length of rod run `counter` (K_RESTLAENGE_1.._5); any other
/// counter raises a range error naming the rule.
int RestLength(int counter);
/// The number text of drawing item `item` (counted from 1), trimmed, as an
/// integer: an item outside 1..30 is a range error, a text that is no
/// integer a conversion error.
int DrawingItemNumber(int item);

/// Takes the next record for an inlay added after record `from`: turned and
/// offset as that record, at its lower end (its E and Z), not tilted, E 0,
/// not linked.
T_BTLE_rec &TakeInlayRecord(int from);

/// Builder state the single-chain rules share (reset by the builder's
/// start, not by a branch's).
inline bool ClampTwinFlag = false; ///< a part of group 77 was met
inline int ClampWidthMemo = 0;     ///< inner width of the last group-49 clamp with a width
inline int Type71Offset = 0;       ///< STA_X of the last group-71 part
inline int ClampIdx = -1;          ///< record of the last clamp

/// Group 77 (a clamp carried by two lugs): ClampTwinFlag set and rec's
/// Z3D_LG from the order number of the part in the slot before; the current
/// part's row is read again.
void ClampBaseLength(T_BTLE_rec &rec);
/// A rod (types 660, 670) on record CurIdx: one piece of the rest length
/// RodCounter when the next slot holds no coupling (SlotIdx stays on the
/// rod), else K_ANZ pieces with that slot's couplings and the rest piece two
/// slots on (SlotIdx left on it). At AccY, or centred at Y 0.
void PlaceChainRod(bool centred);
/// Type 114 on record CurIdx: placed back up by the length of the part
/// whose third digit is 0; its nuts added.
void PlaceType114();
/// How the part a group-71 bracket carries is linked: single chains turn the
/// bracket's links towards the part above and link the carried part after
/// it; the trapeze's single stretch places it at Y 0 linked to the bracket.
enum class TCarriedPartLink { TowardsTheBracket, AfterTheBracket };
/// The group-71 rule after the bracket was placed at CurIdx with its row in
/// the buffer: the offset taken back, the carried part (digits 1, 3, 7 made
/// 1, 0, 1) placed when it is found; PartNoChars's digits 1, 3, 7 are then
/// 7, 5, 6.
void PlaceBracketCarriedPart(TCarriedPartLink link);

/// Single hanger chains: resets the walk and places every slot by the
/// single-chain rules (a group-57 part restarts the support as a cold
/// support, a group-58 part continues in the cold loop).
void PlaceSingleChain();

/// Trapezes and two-rod hangers.
inline int BeamIdx = -1; ///< trapeze: the beam the next pair hangs from (-1 none)
inline int TopZ1 = 0;    ///< two-rod: offset of a group-72 part in the first chain
inline int TopZ2 = 0;    ///< and in the second
/// Trapezes: the chain above the beam at Y 0, the two chains at -HalfWidth
/// (AccY) and HalfWidth below it, the part where they meet, the chain after it.
void PlaceTrapeze();
/// Two-rod hangers: the two chains from their start offsets (K_HM_Q_1,
/// K_HM_Q_2) at -HalfWidth and HalfWidth, the meeting part, the single chain
/// below it.
void PlaceTwoRodHanger();

/// Dynamic supports: the state of the dynamic branch.
inline int RemHeight = 0; ///< K_HOEHE_GES less the dynamic parts met
inline int CarryE = 0;    ///< length of a skipped 351/353 added to every later part that is no rod
inline int E202 = 0;      ///< STA_E of the type-202 part
/// Record of the type-162 part (0 none); it shares its storage with HalfWidth.
inline int &Idx162 = HalfWidth;
/// Resets the walk and places every slot by the dynamic rules.
void PlaceDynamicSupport();
/// Letter 4 F: the type-162 part takes the height the dynamic parts leave,
/// and the parts after it follow (the builder's step after the branches).
void FitDynamicHeight();

/// One position of the support's bill of material.
struct T_KBBTLrec
{
    TSmallInt No;
    QString Typ;
    QString typ_Zus;
    QString Description;
    TSmallInt Qty;
    double Weight = 0;
    QString Material;
    QString Dimension;
};

inline QList<T_KBBTLrec> Z3D_KBBTL;

/// Builds the positioned part list of the support whose record and parts list
/// are loaded: a new support result (Positioned().Support), the summary, the
/// bill of material, the records of the arrangement's branch (cold supports
/// so far; the other branches place nothing yet), the final pass, the log
/// dump, then the part and joint list. The pipe and connection points a
/// generating client set in Positioned() are used and then let go.
void BuildPositionedPartList();
/// The material text of a material number (the catalogue's material table;
/// empty when there is none).
QString MaterialText(std::int16_t materialNo);

/// Reads the cold-part row of an 8-digit catalogue key into T_CLD_Rec;
/// true when it was found. The default reads the catalogue; tests put rows
/// of their own in its place.
using TColdRowReader = bool (*)(double key);
/// Installs a reader (null: the catalogue's); returns the previous one.
TColdRowReader SetColdRowReader(TColdRowReader reader);

/// Cold support from slot 1: resets the walk and both lists, then the cold
/// loop.
void ColdStart();
/// The cold loop from the slot after SlotIdx (a caller that hands a slot
/// over steps SlotIdx back by one): one record per cold part found, linked
/// in slot order. 2 x CLD_A beyond K_RDM raises "Invalid floating point
/// operation"; a group-58 part without its drawing item raises a range
/// error, a number text that is no integer a conversion error.
void ColdLoop();

/// The summary values of the support being positioned, filled before the
/// part and joint list is made and copied into the support result.
struct TSupportSummary
{
    QString HangerMark;
    QString CatalogueCode;
    QString CustomerDrawingNo;
    double BlockLoad = 0;
    double OperatingLoad = 0;
    double OtherLoad = 0;
    double SpringRate = 0;
    double TravelX = 0;
    double TravelY = 0;
    double TravelZ = 0;
    double BlockingValue = 0;
    double EffectiveTravel = 0;
    std::int32_t Revision = 0;
    double Temperature = 0;
    double Insulation = 0;
    double Load = 0;
    double LoadDyn2 = 0;
    double LoadDyn3 = 0;
    double TravelX2 = 0;
    double TravelY2 = 0;
    double WorkingTravel = 0;
    double BlockingValue2 = 0;
    std::int32_t SupportHeight = 0; ///< mm, signed
    TSmallInt SupportWidth;
    TSmallInt SupportWidth2;
    double OriginX = 0; ///< the pipe centre, mm
    double OriginY = 0;
    double OriginZ = 0;
    double RotationZ = 0; ///< degrees
    double MaxPipeDiameter = 0;
};

inline TSupportSummary SupportSummary;

/// The objects of the support being positioned: the result (its internal
/// interface), its part list, and what a generating client gave (pipe and
/// building connection points, none for a stored support).
struct TPositionedObjects
{
    ComPtr<IInternalSupport> Support;
    ComPtr<IInternalPartCollection> PartList;
    ComPtr<IPipe> Pipe;
    ComPtr<IConnectionPointCollection> ConnectionPoints;
    /// Copied from the application by a generation; kept between calls.
    bool PipeIsHorizontal = false;
};

/// The one set of them (made on first use, emptied by a Qt post routine
/// before the log writer goes).
TPositionedObjects &Positioned();

/// Walks the linked records from the top of the clamp group towards the pipe
/// and towards the structure, adds one part object per record and per nut to
/// the support's part list and replaces the building connection points by the
/// joints. SupportDirection receives the support direction; a list without
/// one or two building connection parts and last parts is refused (error box
/// through InteropErrorMsg, hidden by the machine switch; "ERROR : " log line)
/// and leaves it untouched.
void GeneratePartAndJointList(TVector4 &SupportDirection);
/// Makes the part and joint list, then copies the direction, summary values,
/// pipe data and joints into the support result.
void FillSupportFromPositionedList();

} // namespace zapra::ole
