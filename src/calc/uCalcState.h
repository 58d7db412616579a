#pragma once

// The working values of one support calculation. The selection routines
// take no arguments: they read the support record (KFields), the
// configuration (T_ABHG_Rec) and the catalogue row buffers, and hand each
// other their results through the fields below. Every value has one field
// under one name; a routine that reads a value under another role (a
// counter parked in a length, a range kept in a column index) copies it
// explicitly and says so where it does.
//
// Two records:
// - `Calc` (TCalcState): what one calculation works out. The driver starts
//   every calculation with ResetCalculationState(), which puts every field
//   back to its initializer, so a field added here is reset without further
//   work: give it the value a calculation must start from.
// - `CalcInputs` (TCalcInputs): choices made outside the calculation (the
//   input form, the import) that it reads and must not reset.
//
// Fixed tables are checked: an index outside a table, a full selection list
// or a value too wide for a 16-bit field throws ECalcRangeError, which the
// driver reports as a failed calculation with the error's text.

#include "common/FixedField.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

/// The one error of the calculation's fixed tables and 16-bit fields.
class ECalcRangeError : public std::out_of_range
{
public:
    explicit ECalcRangeError(const std::string &what) : std::out_of_range(what) {}
};

/// A table indexed Low..High as the calculation numbers it; any other index
/// throws ECalcRangeError naming the table.
template <typename T, int Low, int High>
class TCalcArray
{
public:
    static constexpr int LowIndex = Low;
    static constexpr int HighIndex = High;
    static constexpr int Size = High - Low + 1;

    explicit TCalcArray(const char *name, const T &initial = T{}) : m_name(name) { m_values.fill(initial); }

    T &operator[](int index) { return m_values[Index(index)]; }
    const T &operator[](int index) const { return m_values[Index(index)]; }
    void Fill(const T &value) { m_values.fill(value); }
    const char *Name() const { return m_name; }

private:
    std::size_t Index(int index) const
    {
        if (index < Low || index > High)
            throw ECalcRangeError("Range check error: " + std::string(m_name) + "[" + std::to_string(index) +
                                  "] is outside " + std::to_string(Low) + ".." + std::to_string(High));
        return static_cast<std::size_t>(index - Low);
    }

    const char *m_name;
    std::array<T, static_cast<std::size_t>(Size)> m_values{};
};

/// One entry of the selection list: a catalogue key (or a marker of the
/// builder: a rod section number below 100, or 999) and its piece count.
struct TSelectionEntry
{
    double Key = 0.0;
    std::int16_t Count = 0;
};

/// The five values of a rod section (values 1 to 5, Stl, Anz, Saz, Lgr and
/// Stg where the dimension chain names them): 1 the selection count at the
/// section's marker, 2 the number of rod entries of the section, 3 written
/// by the rod selection, 4 the section's size code, 5 its piece multiplier.
struct TSectionRecord
{
    std::array<std::int16_t, 5> Values{};

    /// Value 1..5; ECalcRangeError otherwise.
    std::int16_t &operator[](int value);
    std::int16_t operator[](int value) const;

    std::int16_t &Stl() { return Values[0]; }
    std::int16_t &Anz() { return Values[1]; }
    std::int16_t &Saz() { return Values[2]; }
    std::int16_t &Lgr() { return Values[3]; }
    std::int16_t &Stg() { return Values[4]; }
};

/// Size of the selection list, the tally and the rod sections.
inline constexpr int SelectionListSize = 40;
inline constexpr int TallySlots = 3;
inline constexpr int RodSections = 5;
/// The most pieces the support record keeps in one part slot (one digit).
inline constexpr int MostPiecesInASlot = 9;
/// A tally slot that counts nothing yet.
inline constexpr std::int16_t FreeTallyCode = 99;
/// A rod section that is not in use.
inline constexpr std::int32_t UnusedSectionLength = 999999;

struct TCalcState
{
    // ---- load and size codes (hanger selection, load groups)
    /// Load the selections work with, kN.
    double DesignLoad = 0.0;
    /// Load groups: 1 of the hanger, 2 and 3 of the connecting parts (full
    /// and half load), 4 and 5 size classes of dynamic parts.
    std::int16_t SizeCode1 = 0, SizeCode2 = 0, SizeCode3 = 0, SizeCode4 = 0, SizeCode5 = 0;
    /// Key of the hanger chosen in this pass (or a pseudo key).
    double SelectedHangerKey = 0.0;
    /// Travel range of the chosen hanger (digit 6 of its key).
    std::int16_t TravelRange = 0;
    /// Group of a low-profile constant hanger ("LGI"), else 0.
    std::int16_t LowProfileGroup = 0;
    /// The load-group table in use: "LGH", "LGK" or "LGI".
    TFixedChars<3> LoadGroupTableKind = BlankChars<3>();
    /// A constant support needs the separate slide plate part.
    bool SeparateSlidePlate = false;
    /// Nominal travel (mm) and half the group's maximum load (kN) of the
    /// constant hanger chosen, for the completion's positions.
    double HangerNominalTravel = 0.0;
    double HangerMidLoad = 0.0;
    /// Constant hanger data for the preset-position dialog: load and half
    /// the group's maximum load (kN), nominal and usable travel (mm).
    double PresetLoad = 0.0;
    double PresetMidLoad = 0.0;
    double PresetNominalTravel = 0.0;
    double PresetEffectiveTravel = 0.0;
    /// Working range of the preset position, mm. The dialog reads them;
    /// a routine that takes them as ColumnIndex/PartQuantity copies them.
    std::int32_t PresetRangeMin = 0;
    std::int32_t PresetRangeMax = 0;
    /// Catalogue number of the part last found, as the messages quote it (6
    /// characters): the preselected or chosen hanger, the clamp, ...
    QString DisplayNumber;

    // ---- the part being searched
    /// The catalogue key being searched; the searches leave the key found.
    TFixedChars<8> PartKey = BlankChars<8>();
    /// PartKey as it was requested, taken at the start of a search.
    TFixedChars<8> RequestedPartKey = BlankChars<8>();
    /// Pieces of the part being appended (1 to 5); the rod phase keeps the
    /// section number here.
    std::int32_t PartQuantity = 0;

    // ---- selection list
    TCalcArray<TSelectionEntry, 1, SelectionListSize> SelectionList{"SelectionList"};
    /// Entries in use; entry SelectionCount is the last one appended.
    std::int32_t SelectionCount = 0;
    /// SelectionCount when the builder starts the rod sections; the transfer
    /// to the part slots runs its rod position in it.
    std::int32_t RodBlockStart = 0;

    // ---- chain length and rod sections
    /// Sum of the E dimensions of the appended standard parts, mm.
    long double ChainLength = 0.0L;
    /// ChainLength truncated when the builder's walk ends, mm.
    std::int32_t ChainTotal = 0;
    /// ChainLength right after the hanger and its attachments were appended
    /// (0 until then in each pass): of a spring seated on the steel, the part
    /// of the chain that stands above the steel, mm.
    long double HangerChainLength = 0.0L;
    /// Insulation height below the clamp counted by the builder's pass for
    /// the check of the lowest level, mm.
    std::int32_t InsulationAllowance = 0;
    /// Rod length of the builder's rod phase, mm (extended; the hanger
    /// selection and the headroom check share it and the selection reset
    /// clears it).
    long double RodLength = 0.0L;
    TCalcArray<std::int32_t, 1, RodSections> SectionLength{"SectionLength", UnusedSectionLength};
    TCalcArray<TSectionRecord, 1, RodSections> SectionRecord{"SectionRecord"};
    TCalcArray<std::int32_t, 1, RodSections> SectionValue{"SectionValue"};
    /// Smallest rod rest piece per size code (index = size code - 8), mm.
    TCalcArray<std::int16_t, 1, 16> MinRestLength{"MinRestLength"};
    /// The rods of the section being composed: standard rod length (mm),
    /// standard rods (and couplings), the rest piece's length (mm), 1 when
    /// the standard rods are one class shorter, and the selection count at
    /// the start (afterwards: the entries appended).
    std::int32_t StandardRodLength = 0;
    std::int32_t RodCount = 0;
    std::int32_t RodRest = 0;
    long double RodShortened = 0.0L;
    std::int32_t RodStartIndex = 0;
    /// Vertical distance of each level of the support, mm (headroom check).
    TCalcArray<std::int32_t, 1, RodSections> LevelDistance{"LevelDistance"};
    /// Rod section being assembled; slot being processed by the builder.
    std::int32_t WorkIndex = 0;
    std::int32_t ConnectionPartCount = 0;

    // ---- accessory tally (nuts and the like, counted per size code)
    TCalcArray<std::int16_t, 1, TallySlots> TallyCodes{"TallyCodes", FreeTallyCode};
    TCalcArray<std::int16_t, 1, TallySlots> TallyAmounts{"TallyAmounts"};
    /// Size code under which pieces are counted now.
    std::int16_t TallyCode = 0;
    /// Pieces the next TallyAccessory adds.
    std::int32_t TallyAmount = 0;

    // ---- own weight (the weight itself is the program global OwnWeight)
    bool OwnWeightActive = false;
    /// The selection is repeated with the parts' own weight in the load.
    bool OwnWeightAdded = false;
    /// Own weight of the first pass, kg.
    double FirstPassDeadWeight = 0.0;
    bool LoadPassRepeated = false;
    bool LoadGroupRaiseBlocked = false;

    // ---- pipe clamp
    /// Load column 1 to 5 of the clamp found.
    std::int32_t ColumnIndex = 0;
    /// '8': the clamp selection only estimates the clamp (weight estimate,
    /// single-part form); ' ': full selection.
    char16_t ClampCallMode = u' ';
    /// Clamp keys an insulation question decided on in this calculation.
    double ChosenClampKey = 0.0;
    double AlternativeClampKey = 0.0;
    /// ' ' not asked yet; '+' a special low-temperature clamp was chosen
    /// (the load group tests stay off); '-' declined.
    char16_t LowTempClampChoice = u' ';
    std::int16_t PtfeRetryCount = 0;
    /// Code of the last failed clamp test (turned into the message).
    std::int32_t ClampFailCode = 0;
    /// '3' normally, '2' while type 42 is tried, '0' for type 41.
    char16_t ClampTypeVariant = u'3';
    /// The first clamp base that lacked insulation clearance, and the
    /// catalogue number of the alternative found for it (" ": none).
    double FirstCandidateKey = 0.0;
    QString AlternativeClampNumber = QStringLiteral(" ");
    /// K_RSRL_AN as the clamp selection found it; the first pass runs
    /// without the smaller connection dimension.
    bool SavedSmallerConnection = false;
    bool FirstPass = true;
    /// Width of the riser clamp step looked at last, mm.
    double RiserWidth = 0.0;

    // ---- dynamic elements: shock absorbers, struts, energy absorbers,
    // angulation extensions, sway braces (each value under its own name;
    // the routines once parked them in the rod counters)
    /// Extremes of the installation lengths the shock absorber search met,
    /// mm: lowest and highest of the absorbers alone (A) and with an
    /// extension (B).
    std::int32_t ShockLowestA = 999999;
    std::int32_t ShockLowestB = 999999;
    std::int32_t ShockHighestA = 0;
    std::int32_t ShockHighestB = 0;
    /// Length window of the strut search (L -/+ K_WR_GS), mm; the walk reads
    /// it when no strut fits.
    std::int32_t StrutWindowMin = 0;
    std::int32_t StrutWindowMax = 0;
    /// Extremes of the strut lengths met by the strut search, mm; the walk
    /// starts them at 999999 and 0 before each section.
    std::int32_t LengthFoundMin = 999999;
    std::int32_t LengthFoundMax = 0;
    /// Length of the strut taken, mm.
    std::int32_t StrutLength = 0;
    /// Position of the dynamic element's placeholder (Key 390) found last.
    std::int32_t ElementEntry = 0;
    /// Installation length range of the energy absorber looked at, mm.
    std::int32_t EnergyLengthLow = 0;
    std::int32_t EnergyLengthHigh = 0;
    /// Strut length and the last angle (degrees) of the strut angle check.
    double StrutAngleLength = 0.0;
    double StrutAngle = 0.0;
    /// Angle of an angled arrangement, degrees. The configuration sets it
    /// where it has one; nothing sets it yet, so it stays 0 and the angled
    /// load check does not run.
    double ArrangementAngle = 0.0;
    /// Results of the angled load check: the chain's length correction (mm)
    /// and the strut's inclination (degrees).
    double AngleLengthCorrection = 0.0;
    double StrutInclination = 0.0;
    /// Chain height at which an angulation support starts, mm.
    long double AngulationStart = 0.0L;
    /// E dimension of the last extension part (types 351, 353) of the strut
    /// walk, mm.
    std::int16_t ExtensionE = 0;

    // ---- cold support parts
    /// The installation range named in the cold part's range messages, mm.
    long double DimensionRangeLow = 0.0L;
    long double DimensionRangeHigh = 0.0L;

    // ---- rod line geometry left by the builder for the rod-angle check
    double TopConnectionKey = 0.0;
    double TopConnectionE = 0.0;
    double HangerBodyE = 0.0;
    /// Width of the hanger's body the walk appended last (its housing), mm:
    /// two hangers side by side need their pins at least this far apart.
    double HangerBodyWidth = 0.0;
    double BottomPartKey = 0.0;
    double BottomPartE = 0.0;

    // ---- rod angles
    bool AngleCheckOn = true;
    /// 0, then 1 once an offset in that direction was halved.
    double OffsetCounterH = 0.0;
    double OffsetCounterL = 0.0;
    bool OffsetNoteShownH = false;
    bool OffsetNoteShownL = false;
    /// Last offset angles, degrees, and the rod length they were taken on.
    double AngleH = 0.0;
    double AngleL = 0.0;
    double RodLengthAtAngle = 0.0;

    // ---- correction hint for the input form
    /// "Width", "DimEdit_n" or "Range"; empty: none.
    QString CorrectionField;
    long double CorrectionValue = 0.0L;
    std::int32_t CorrectionValue2 = 0;

    // ---- notes and flags of one calculation
    bool ConnectingPlateNote = false;
    bool ConstantRouteTaken = false;
    bool ConstantHangerChosen = false;
    bool PresetDialogShown = false;
    bool SwayBraceWarningArmed = false;
    /// The dynamic clamp found an inclination above 4 degrees.
    bool InclinationFlag = false;
};

/// Choices made before the calculation (input form, import): read by the
/// calculation, never reset by it.
struct TCalcInputs
{
    /// The preselected hanger: its first six key digits ("000000": none)
    /// and its key.
    QString PreselectedHangerPartNo = QStringLiteral("000000");
    std::int32_t PreselectedHangerKey = 0;
    bool LowProfileSupport = false;
    std::int32_t StanchionIndex = 0;
    std::int32_t RollerBearingKind = 0;
    /// Material digit of a U-bolt key, 1 to 4 (SetUBoltMaterialState).
    std::int16_t UBoltMaterialState = 1;
    /// The import's batch calculation runs.
    bool BatchRun = false;
    /// "All" was answered to the clamp base question in this batch.
    bool AnswerAllGiven = false;
    /// The last answer to the clamp base question (kept for the run).
    int LastBaseAnswer = 0;
    /// The program was started for a test run ("test <ini>"): the question
    /// for a low-temperature clamp material is answered Yes, and logged.
    bool TestStartAnswersYes = false;
    /// The user's default of K_VORKOS_KZ, copied at each calculation start.
    bool UserVorkosSetting = false;
};

inline TCalcState Calc;
inline TCalcInputs CalcInputs;

/// The text of part slot 1..16 of the configuration (T_ABHG_Rec), three
/// characters; ECalcRangeError for another slot.
QString ConfigurationSlotText(int slot);

/// The U-bolt material choice of the input (0 or 1) as the material digit
/// of the U-bolt key: 1 or 3, with the imperial catalogue (K_KATA_KZ) 2 or
/// 4. Any other index changes nothing.
void SetUBoltMaterialState(int index);

/// Starts a calculation: every working value back to its start value, the
/// own weight and the readers' price variant off, DesignLoad := K_LAST.
/// The driver itself clears the message, the correction hint's display and
/// the part slots of the support record.
void ResetCalculationState();

// ---- Delphi number semantics

/// Toward zero; ECalcRangeError for a value that is not finite or does not
/// fit 64 bits.
std::int64_t Trunc(long double value);
/// To the nearest integer, halves to the even one; errors as Trunc.
std::int64_t Round(long double value);
/// Trunc into a 32-bit integer; ECalcRangeError beyond it.
std::int32_t TruncInt(long double value, const char *what);
/// A value stored into a 16-bit field; ECalcRangeError beyond -32768..32767.
std::int16_t NarrowSmallInt(std::int64_t value, const char *what);

// ---- the 8-digit part key

/// PartKey := code (3 digits) + size (2 digits) + class digit + "00".
/// ECalcRangeError when a part does not fit its digits.
void ComposePartKey(int code, int size, int classDigit);
/// A key as 8 digits (zero-filled, no decimals) into PartKey.
void SetPartKey(double key);
/// The numeric value of digits `first`..`first + count - 1` (1-based) of a
/// key; ECalcRangeError for a position outside the key or a non-digit.
int KeyDigits(TConstCharsRef key, int first, int count);
/// The numeric value of the 8 digits of PartKey.
double PartKeyValue();
/// The 8 characters of PartKey.
QString PartKeyText();
/// The first 8 characters of `text` into PartKey, '0' for each one it lacks.
void SetPartKeyText(const QString &text);
/// A value of two key digits, "00" to "99"; ECalcRangeError outside.
QString TwoDigits(int value);
