#pragma once

// The values the support input form and its frames exchange. Every value is
// one TsettingsRecord: a tagged, fixed-size value (a length, a load, a
// temperature, a flag, a number, a text, a date or one of the connection and
// preselection records) that is copied byte for byte and holds no pointer or
// reference-counted member. The values live in a TSettingsDictionary keyed
// by the 60 GUI value names below; the copy table (input/uSettingCopyTable)
// moves each named value between a dictionary and the support record, the
// frames (input/gui/ufrmCustom) load, deliver and broadcast them.
//
// Building on it:
// - make records with the makers below, never field by field: most of them
//   zero-fill the record first, so two records of the same value compare
//   equal byte for byte (MakeStringSetting, MakeDateSetting and
//   MakeHangerPreSelSetting do not clear: they overwrite what they set);
// - read a part only after testing DataType; a record handed out for a key
//   the dictionary lacks is ZeroSettingsRecord() with DataType dtUnknown;
// - fixed texts are arrays of UTF-16 characters: a shorter text is followed
//   by a NUL, a text that fills the array has no terminator (FixedCharsText
//   reads both).
//
// Extended (80-bit) values are long double; dates are OLE Automation dates
// (days since 30 December 1899, TDateTime).

#include "common/FixedField.h"
#include "common/uDistUtils.h"
#include "common/uLoadUtils.h"
#include "common/uTemperatureUtils.h"
#include "data/store/KFields.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

/// Which part of a TsettingsRecord holds the value (ordinals 0 to 15, one
/// byte, in this order).
enum TSettingsAllDataTypes : std::uint8_t {
    dtDistance,
    dtLoad,
    dtTemperature,
    dtBoolean,
    dtInteger,
    dtFloat,
    dtString,
    dtTopCon,
    dtDate,
    dtHangerPreSel,
    dtShearlugInlayPlate,
    dtBottomConHori,
    dtBottomConHoriT49,
    dtBottomConHoriVert,
    dtUnknown, ///< no value: what a dictionary hands out for a key it does not hold
    dtHotColdLoad,
};

/// The variant of a clamp base (ordinals 0 to 4).
enum class TClampBaseType : std::uint8_t { Normal, G2A, G2P, G3, G4 };

/// A load with the flag whether it is the cold load.
struct THotColdLoadRecord
{
    TLoadRecord Load;
    bool IsCold;
};

/// The top connection to the building steel.
struct TTopConRecord
{
    std::int32_t ConPart;          ///< connection part number (K_AN_GEB)
    TFixedChars<10> BeamType;      ///< profile designation of the beam, NUL-terminated when shorter
    std::int32_t BeamHeight;       ///< profile height
    TFixedChars<20> Type70;        ///< carried, not used by the copy table
    bool IsGuide;
    bool IsLiftOff;
    TClampBaseType BaseType;
    std::int32_t CantileverLength; ///< K_TRAGARM_L
};

/// The bottom connection to the pipe of a horizontal pipe run.
struct TBottomConHoriRecord
{
    std::int32_t ConPart;
};

/// The bottom connection to the pipe of a vertical pipe run.
struct TBottomConVertRecord
{
    std::int32_t ConPart;
};

/// The bottom connection of the clamp-base family 49.
struct TBottomConHoriT49Record
{
    std::int32_t ConPart;
    TFixedChars<20> Type70;   ///< six-character number of the type-70 part of the parts list
    TFixedChars<20> Type70_8; ///< its eight-character number
    bool IsGuide;             ///< with lateral guide
    bool IsLiftOff;           ///< with lift-off restraint
    TClampBaseType BaseType;
    TFixedChars<10> BeamType; ///< profile of the guide
    std::int32_t BeamHeight;
    std::int32_t GuideIdx;    ///< lateral guide variant
};

/// A manual preselection of a constant or spring hanger.
struct THangerPreSelRec
{
    bool xVGB_KZ;                ///< a hanger is preselected
    TFixedChars<7> xHG_VGB_6;    ///< the first six: its part number, blank-padded
    std::int32_t xHG_VGB_8;      ///< its catalogue row number STA_NRN
};

/// The inlay plate of a shear lug.
struct TTamberinInlayPlateRec
{
    std::int32_t TamberinInlayIndex;
    std::int32_t MaterialIndex;
};

/// One value of the settings dictionary: DataType says which part of the
/// variant holds it; the parts share their storage.
struct TsettingsRecord
{
    TSettingsAllDataTypes DataType;
    union {
        TDistanceRecord DistValue;                      ///< dtDistance
        TLoadRecord LoadValue;                          ///< dtLoad
        THotColdLoadRecord HotColdLoadValue;            ///< dtHotColdLoad
        TTemperatureRecord TempValue;                   ///< dtTemperature
        bool BoolValue;                                 ///< dtBoolean
        std::int32_t IntValue;                          ///< dtInteger
        double FloatValue;                              ///< dtFloat
        TFixedChars<160> StringValue;                   ///< dtString
        TTopConRecord TopCon;                           ///< dtTopCon
        TBottomConHoriRecord BottomConHori;             ///< dtBottomConHori
        TBottomConHoriT49Record BottomConHoriT49;       ///< dtBottomConHoriT49
        TBottomConVertRecord BottomConVert;             ///< dtBottomConHoriVert
        TDateTime Date;                                 ///< dtDate
        THangerPreSelRec HangerPreSel;                  ///< dtHangerPreSel
        TTamberinInlayPlateRec ShearlugInlayPlate;      ///< dtShearlugInlayPlate
    };
};
static_assert(std::is_trivially_copyable_v<TsettingsRecord>, "records are copied byte for byte");
static_assert(std::is_standard_layout_v<TsettingsRecord>, "records are zero-filled byte for byte");
static_assert(sizeof(TSettingsAllDataTypes) == 1 && sizeof(TClampBaseType) == 1);

/// A record of zero bytes (DataType dtDistance, the ordinal 0).
TsettingsRecord ZeroSettingsRecord();
/// ZeroSettingsRecord with DataType dtUnknown: "no value".
TsettingsRecord UnknownSettingsRecord();
/// The two records hold the same bytes.
bool SameSettingsBytes(const TsettingsRecord &a, const TsettingsRecord &b);

// ---------------------------------------------------------------------------
// The GUI value names: the keys of the dictionary, in the order of the copy
// table.

inline constexpr QStringView GUI_HOTCOLD_LOAD = u"GUI_HOTCOLD_LOAD";
inline constexpr QStringView GUI_LOAD = u"GUI_LOAD";
inline constexpr QStringView GUI_LOAD_HYDRO = u"GUI_LOAD_HYDRO";
inline constexpr QStringView GUI_LOAD_H = u"GUI_LOAD_H";
inline constexpr QStringView GUI_LOAD_HS = u"GUI_LOAD_HS";
inline constexpr QStringView GUI_LOAD_HZ = u"GUI_LOAD_HZ";
inline constexpr QStringView GUI_PIPE_DIA = u"GUI_PIPE_DIA";
inline constexpr QStringView GUI_PIPE_ISO = u"GUI_PIPE_ISO";
inline constexpr QStringView GUI_PIPE_TEMP = u"GUI_PIPE_TEMP";
inline constexpr QStringView GUI_MOVE_LATERAL = u"GUI_MOVE_LATERAL";
inline constexpr QStringView GUI_MOVE_HORIZONTAL = u"GUI_MOVE_HORIZONTAL";
inline constexpr QStringView GUI_MOVE_VERTICAL = u"GUI_MOVE_VERTICAL";
inline constexpr QStringView GUI_MOVE_DYN_POS = u"GUI_MOVE_DYN_POS";
inline constexpr QStringView GUI_MOVE_DYN_NEG = u"GUI_MOVE_DYN_NEG";
inline constexpr QStringView GUI_HANGER_MARK = u"GUI_HANGER_MARK";
inline constexpr QStringView GUI_DRW_NO = u"GUI_DRW_NO";
inline constexpr QStringView GUI_PLANT_NO = u"GUI_PLANT_NO";
inline constexpr QStringView GUI_CALC_NR = u"GUI_CALC_NR";
inline constexpr QStringView GUI_TOP_CON = u"GUI_TOP_CON";
inline constexpr QStringView GUI_BOTTOM_CON_HORI_T49 = u"GUI_BOTTOM_CON_HORI_T49";
inline constexpr QStringView GUI_SPRING_TRAPEZE = u"GUI_SPRING_TRAPEZE";
inline constexpr QStringView GUI_LFD_NR = u"GUI_LFD_NR";
inline constexpr QStringView GUI_KDN_NR = u"GUI_KDN_NR";
inline constexpr QStringView GUI_DATE = u"GUI_DATE";
inline constexpr QStringView GUI_ABHGNR = u"GUI_ABHGNR";
/// The six level differences share this prefix and carry their index (1 to
/// 6) as last character; so do the six heights.
inline constexpr QStringView GUI_DIFF = u"GUI_DIFF";
inline constexpr QStringView GUI_DIFF1 = u"GUI_DIFF1";
inline constexpr QStringView GUI_DIFF2 = u"GUI_DIFF2";
inline constexpr QStringView GUI_DIFF3 = u"GUI_DIFF3";
inline constexpr QStringView GUI_DIFF4 = u"GUI_DIFF4";
inline constexpr QStringView GUI_DIFF5 = u"GUI_DIFF5";
inline constexpr QStringView GUI_DIFF6 = u"GUI_DIFF6";
inline constexpr QStringView GUI_HEIGHT = u"GUI_HEIGHT";
inline constexpr QStringView GUI_HEIGHT1 = u"GUI_HEIGHT1";
inline constexpr QStringView GUI_HEIGHT2 = u"GUI_HEIGHT2";
inline constexpr QStringView GUI_HEIGHT3 = u"GUI_HEIGHT3";
inline constexpr QStringView GUI_HEIGHT4 = u"GUI_HEIGHT4";
inline constexpr QStringView GUI_HEIGHT5 = u"GUI_HEIGHT5";
inline constexpr QStringView GUI_HEIGHT6 = u"GUI_HEIGHT6";
inline constexpr QStringView GUI_DIM_WIDTH = u"GUI_DIM_WIDTH";
inline constexpr QStringView GUI_SPRING_SUP_EXT = u"GUI_SPRING_SUP_EXT";
inline constexpr QStringView HANGER_PRE_SEL = u"HANGER_PRE_SEL";
inline constexpr QStringView GUI_SPRING_SUP_TELE = u"GUI_SPRING_SUP_TELE";
inline constexpr QStringView GUI_CONSTANT_DESIGN = u"GUI_CONSTANT_DESIGN";
inline constexpr QStringView GUI_Inlay_Shearlog = u"GUI_Inlay_Shearlog";
inline constexpr QStringView GUI_InlayTamberin = u"GUI_InlayTamberin";
inline constexpr QStringView GUI_EINH_KZ = u"GUI_EINH_KZ";
inline constexpr QStringView GUI_KN_KG = u"GUI_KN_KG";
inline constexpr QStringView GUI_SPRING_SUP_PTFE = u"GUI_SPRING_SUP_PTFE";
inline constexpr QStringView GUI_T49TEMP_GRAD = u"GUI_T49TEMP_GRAD";
inline constexpr QStringView GUI_BOTTOM_CON_HORI = u"GUI_BOTTOM_CON_HORI";
inline constexpr QStringView GUI_BOTTOM_CON_VERT = u"GUI_BOTTOM_CON_VERT";
inline constexpr QStringView GUI_MOVE_DYN_LAT = u"GUI_MOVE_DYN_LAT";
inline constexpr QStringView GUI_MOVE_DYN_HOR = u"GUI_MOVE_DYN_HOR";
inline constexpr QStringView GUI_COLD_MOVE = u"GUI_COLD_MOVE";
inline constexpr QStringView GUI_CRYOISO = u"GUI_CRYOISO";
inline constexpr QStringView GUI_CRYO_TYPE = u"GUI_CRYO_TYPE";
inline constexpr QStringView GUI_LOAD_AXIAL = u"GUI_LOAD_AXIAL";
inline constexpr QStringView GUI_LOAD_LATERAL = u"GUI_LOAD_LATERAL";
inline constexpr QStringView GUI_UBOLT_MATERIAL_IDX = u"GUI_UBOLT_MATERIAL_IDX";
inline constexpr QStringView GUI_Stanchion = u"GUI_Stanchion";
inline constexpr QStringView GUI_RollerBearingLiftOff = u"GUI_RollerBearingLiftOff";

/// Number of GUI value names.
inline constexpr int GuiValueNameCount = 60;

/// The 60 names in the order of the copy table (positions 1 to 60 are
/// indexes 0 to 59).
const std::array<QStringView, GuiValueNameCount> &GuiValueNames();

// ---------------------------------------------------------------------------
// The settings dictionary

/// GUI value name -> record. Enumerates its entries in the order they were
/// added (so a dictionary copied into the support record is copied in a
/// known order). Keys compare exactly (case matters).
class TSettingsDictionary
{
public:
    using Entry = std::pair<QString, TsettingsRecord>;

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool ContainsKey(QStringView key) const { return m_index.contains(key.toString()); }
    /// Adds the pair; a key already present raises std::runtime_error
    /// "Duplicates not allowed" and changes nothing.
    void Add(QStringView key, const TsettingsRecord &value);
    /// Adds the pair or replaces the value of a present key (which keeps its
    /// place in the order).
    void AddOrSetValue(QStringView key, const TsettingsRecord &value);
    /// The value of the key into `value`; false (and `value` unchanged) when
    /// the key is missing.
    bool TryGetValue(QStringView key, TsettingsRecord &value) const;
    /// Removes the key, if present.
    void Remove(QStringView key);
    void Clear();

    /// The keys in enumeration order.
    QStringList Keys() const;
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    QHash<QString, std::size_t> m_index;
};

// ---------------------------------------------------------------------------
// Makers

/// LBS when the support is imperial (K_EINH_KZ), else KG when its loads are
/// in kilograms (K_KN_KG), else KN.
TLoadUnits LoadUnitFromFlags(bool imperial, bool inKg);

TsettingsRecord MakeLoadSetting(TLoadUnits unit, double kn, double lbs, double kg);
/// kg from kn (KN2KG); the unit from KFields.K_EINH_KZ and K_KN_KG.
TsettingsRecord MakeLoadSettingKN(double kn, double lbs);

/// UNCstring takes at most 51 characters (a longer text raises
/// std::runtime_error, the text of StringArrayOfChar).
TsettingsRecord MakeDistanceSetting(bool isUNC, const QString &uncText, const TFeetInch &uncValue, double mm);
TsettingsRecord MakeDistanceSetting(TDimUnits unit, const QString &uncText, const TFeetInch &uncValue, double mm);

/// KelvinValue 0.
TsettingsRecord MakeTemperatureSetting(bool isFahrenheit, double celsius, double fahrenheit);
TsettingsRecord MakeTemperatureSetting(TTemperatureUnits unit, double celsius, double fahrenheit, double kelvin);

TsettingsRecord MakeBooleanSetting(bool value);
TsettingsRecord MakeIntegerSetting(std::int32_t value);
/// An empty text counts as "0"; a text that is no 32-bit integer raises
/// std::invalid_argument "'<text>' is not a valid integer value".
TsettingsRecord MakeIntegerSettingFromText(const QString &text);

/// Does not clear: sets DataType and the first 160 characters of the text
/// (terminated when shorter); the other bytes of `record` stay.
void MakeStringSetting(TsettingsRecord &record, const QString &text);
/// Does not clear: sets DataType and Date, the text read as a date in the
/// program's short date format (FormatSettings); a text that is no date
/// gives 0.
void MakeDateSetting(TsettingsRecord &record, const QString &text);

/// BeamType cleared for an empty text, else the text (at most 10
/// characters); Type70, IsGuide, IsLiftOff and BaseType zero.
TsettingsRecord MakeTopConSetting(std::int32_t conPart, const QString &beamType, std::int32_t beamHeight,
                                  std::int32_t cantileverLength);
TsettingsRecord MakeTopConSetting(std::int32_t conPart, const QString &beamType, std::int32_t beamHeight);
TsettingsRecord MakeTopConSetting(std::int32_t conPart);

/// Type70 only when not empty (at most 20 characters); BeamType (at most
/// 10) and BeamHeight only when beamType is not empty; Type70_8 and GuideIdx
/// zero.
TsettingsRecord MakeBottomConHoriT49Setting(std::int32_t conPart, const QString &type70, bool isGuide, bool isLiftOff,
                                            TClampBaseType baseType, const QString &beamType, std::int32_t beamHeight);
TsettingsRecord MakeBottomConHoriT49Setting(std::int32_t conPart);

/// Does not clear: sets DataType and the three fields (the part number
/// blank-padded or cut to six characters).
void MakeHangerPreSelSetting(TsettingsRecord &record, bool active, const QString &partNo, std::int32_t nrn);
void MakeHangerPreSelSetting(TsettingsRecord &record, const THangerPreSelRec &value);

TsettingsRecord MakeShearlugInlayPlateSetting(std::int32_t inlayIndex, std::int32_t materialIndex);

// ---------------------------------------------------------------------------
// Texts

/// The display text of a record for trace lines: the value in its unit
/// ("12.5 mm", the feet-inch text as entered, "10 kN", "100 °C", "True",
/// "42", the text), numbers with 15 significant digits and the program's
/// decimal separator; "Unknown data type" for the records without a text.
QString SettingToText(const TsettingsRecord &record);

/// The enumerator's name, e.g. "dtDistance"; "" for a value outside.
QString DataTypeName(TSettingsAllDataTypes type);

/// The characters of a fixed text up to its first NUL (all of them when it
/// has none).
QString FixedCharsText(TConstCharsRef chars);

/// Clears the whole target, reads the source up to its first NUL, trims
/// blanks at both ends and copies at most target.size() characters (without
/// terminator when the target is filled).
void CopyTrimmedChars(TConstCharsRef source, TCharsRef target);

/// The date `text` in the program's short date format as an OLE date; 0 when
/// it is none.
TDateTime ShortDateTextToOleDate(const QString &text);
