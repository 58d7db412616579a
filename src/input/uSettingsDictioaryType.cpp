/*
 * Builds, compares and prints tagged settings records, and keeps them in a dictionary that
 * remembers the order of insertion. The Make functions that return a record start from zeroed
 * memory, set DataType and then the matching value, while those that take a record by reference
 * fill in the caller's memory. Because unused bytes are zero, two records can be compared byte by
 * byte. The dictionary pairs a list of entries with an index from key to position, and both must
 * change together. Text goes in through the integer and date parsers, which differ on bad input:
 * the first throws, the second answers 0.0.
 */
#include "input/uSettingsDictioaryType.h"

#include "common/ArrayOfChar.h"
#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/NumberText.h"

#include <QDate>

#include <algorithm>
#include <cstring>

namespace {

/// A text copied into a fixed array: the whole array cleared first, then
/// the text (terminated when shorter; a longer text raises the exception of
/// StringArrayOfChar).
template <std::size_t N>
void ClearedCopy(TFixedChars<N> &chars, const QString &text)
{
    // Clearing the whole array first removes the tail of a longer earlier text, which would
    // otherwise make two records with the same text differ in SameSettingsBytes.
    chars.fill(u'\0');
    StringArrayOfChar(chars, text);
}

/// A number of a settings text: 15 significant digits, the program's
/// decimal separator.
QString SettingNumberText(long double value)
{
    return zapra::GeneralFloatText(static_cast<double>(value), ProgramDecimalSeparator());
}

// Day zero of the OLE date count, so 1 January 1900 is day 2.
const QDate OleDateBase(1899, 12, 30);

/// A two-digit year within fifty years of this year.
int FullYearOf(int twoDigits)
{
    // The result lies between this year minus 49 and this year plus 50, a span of 100 years in
    // which each two-digit value occurs once. Taking 2024 as this year, 74 stays 2074, while 75
    // gives 2075, is past the limit and becomes 1975. Late in a century the other branch acts: in
    // 2060, 05 gives 2005 and becomes 2105.
    const int thisYear = QDate::currentDate().year();
    int year = thisYear / 100 * 100 + twoDigits;
    if (year > thisYear + 50)
        year -= 100;
    else if (year <= thisYear - 50)
        year += 100;
    return year;
}

// Accepts ASCII digits only and refuses an empty text, so signs, blanks and digits of other
// scripts never reach the number conversions of the callers.
bool AllDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// The memset also covers padding between the members, which SameSettingsBytes compares. The tag is
// left at the enumerator with value 0, so a caller has to set DataType itself; a record meant to
// hold nothing comes from UnknownSettingsRecord.
TsettingsRecord ZeroSettingsRecord()
{
    TsettingsRecord record;
    std::memset(static_cast<void *>(&record), 0, sizeof record);
    return record;
}

TsettingsRecord UnknownSettingsRecord()
{
    TsettingsRecord record = ZeroSettingsRecord();
    record.DataType = dtUnknown;
    return record;
}

// This is equality of memory, not of meaning: padding and members that the DataType does not use
// count too, and 0.0 differs from -0.0. It is meaningful for records that began as
// ZeroSettingsRecord.
bool SameSettingsBytes(const TsettingsRecord &a, const TsettingsRecord &b)
{
    return std::memcmp(static_cast<const void *>(&a), static_cast<const void *>(&b), sizeof a) == 0;
}

// The order matters, because the copy table lists its entries in the same order. Too many names do
// not compile, but too few would leave empty names at the end without any message, so
// GuiValueNameCount has to change together with the list.
const std::array<QStringView, GuiValueNameCount> &GuiValueNames()
{
    static constexpr std::array<QStringView, GuiValueNameCount> names = {
        GUI_HOTCOLD_LOAD,    GUI_LOAD,
        GUI_LOAD_HYDRO,      GUI_LOAD_H,
        GUI_LOAD_HS,         GUI_LOAD_HZ,
        GUI_PIPE_DIA,        GUI_PIPE_ISO,
        GUI_PIPE_TEMP,       GUI_MOVE_LATERAL,
        GUI_MOVE_HORIZONTAL, GUI_MOVE_VERTICAL,
        GUI_MOVE_DYN_POS,    GUI_MOVE_DYN_NEG,
        GUI_HANGER_MARK,     GUI_DRW_NO,
        GUI_PLANT_NO,        GUI_CALC_NR,
        GUI_TOP_CON,         GUI_BOTTOM_CON_HORI_T49,
        GUI_SPRING_TRAPEZE,  GUI_LFD_NR,
        GUI_KDN_NR,          GUI_DATE,
        GUI_ABHGNR,          GUI_DIFF1,
        GUI_DIFF2,           GUI_DIFF3,
        GUI_DIFF4,           GUI_DIFF5,
        GUI_DIFF6,           GUI_HEIGHT1,
        GUI_HEIGHT2,         GUI_HEIGHT3,
        GUI_HEIGHT4,         GUI_HEIGHT5,
        GUI_HEIGHT6,         GUI_DIM_WIDTH,
        GUI_SPRING_SUP_EXT,  HANGER_PRE_SEL,
        GUI_SPRING_SUP_TELE, GUI_CONSTANT_DESIGN,
        GUI_Inlay_Shearlog,  GUI_InlayTamberin,
        GUI_EINH_KZ,         GUI_KN_KG,
        GUI_SPRING_SUP_PTFE, GUI_T49TEMP_GRAD,
        GUI_BOTTOM_CON_HORI, GUI_BOTTOM_CON_VERT,
        GUI_MOVE_DYN_LAT,    GUI_MOVE_DYN_HOR,
        GUI_COLD_MOVE,       GUI_CRYOISO,
        GUI_CRYO_TYPE,       GUI_LOAD_AXIAL,
        GUI_LOAD_LATERAL,    GUI_UBOLT_MATERIAL_IDX,
        GUI_Stanchion,       GUI_RollerBearingLiftOff,
    };
    return names;
}

// ---------------------------------------------------------------------------

void TSettingsDictionary::Add(QStringView key, const TsettingsRecord &value)
{
    // The duplicate check comes before either container is touched, so a refused key leaves the
    // dictionary as it was.
    const QString k = key.toString();
    if (m_index.contains(k))
        throw std::runtime_error("Duplicates not allowed");
    // The size before the append is the position the new entry will get: the first key is stored
    // with 0, the second with 1.
    m_index.insert(k, m_entries.size());
    m_entries.emplace_back(k, value);
}

// An existing key keeps its position and only its record is replaced, so the order in which Keys
// lists the entries does not change.
void TSettingsDictionary::AddOrSetValue(QStringView key, const TsettingsRecord &value)
{
    const auto it = m_index.constFind(key.toString());
    if (it == m_index.constEnd())
        Add(key, value);
    else
        m_entries[*it].second = value;
}

// When the key is absent, value is left untouched, so a caller may preset a default.
bool TSettingsDictionary::TryGetValue(QStringView key, TsettingsRecord &value) const
{
    const auto it = m_index.constFind(key.toString());
    if (it == m_index.constEnd())
        return false;
    value = m_entries[*it].second;
    return true;
}

// An absent key is ignored without an error.
void TSettingsDictionary::Remove(QStringView key)
{
    const auto it = m_index.constFind(key.toString());
    if (it == m_index.constEnd())
        return;
    // The position is read through the iterator here, before the index is cleared and the iterator
    // becomes invalid.
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*it));
    // Entries behind the removed one move down by one, so their stored positions are stale. With
    // five entries, removing position 2 moves 3 and 4 to 2 and 3; the index is therefore rebuilt
    // from the list.
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].first, i);
}

void TSettingsDictionary::Clear()
{
    m_entries.clear();
    m_index.clear();
}

// Reads the entry list rather than the index to give the order of insertion. The result is a
// separate list, so the dictionary may be changed while a caller walks through it.
QStringList TSettingsDictionary::Keys() const
{
    QStringList keys;
    keys.reserve(Count());
    for (const Entry &e : m_entries)
        keys << e.first;
    return keys;
}

// ---------------------------------------------------------------------------

TLoadUnits LoadUnitFromFlags(bool imperial, bool inKg)
{
    // The imperial flag wins: with both flags set the unit is LBS, and inKg only decides between
    // KG and KN.
    if (imperial)
        return TLoadUnits::LBS;
    return inKg ? TLoadUnits::KG : TLoadUnits::KN;
}

// Nothing is converted here. The caller supplies the same load in all three units, and unit only
// marks which of them SettingToText shows.
TsettingsRecord MakeLoadSetting(TLoadUnits unit, double kn, double lbs, double kg)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtLoad;
    r.LoadValue.ActualUnit = unit;
    r.LoadValue.KNValue = kn;
    r.LoadValue.LBSValue = lbs;
    r.LoadValue.KGValue = kg;
    return r;
}

// The unit comes from the K fields at the moment of the call, so those flags must be set
// beforehand. The kg value is derived from kn, whereas lbs is taken as given.
TsettingsRecord MakeLoadSettingKN(double kn, double lbs)
{
    return MakeLoadSetting(LoadUnitFromFlags(KFields.K_EINH_KZ, KFields.K_KN_KG), kn, lbs,
                           static_cast<double>(KN2KG(kn)));
}

// The millimetres, the feet-and-inch value and its text are stored side by side without a check
// that they agree; that is up to the caller.
TsettingsRecord MakeDistanceSetting(TDimUnits unit, const QString &uncText, const TFeetInch &uncValue, double mm)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtDistance;
    r.DistValue.ActualUnit = unit;
    r.DistValue.MMvalue = mm;
    ClearedCopy(r.DistValue.UNCstring, uncText);
    r.DistValue.UNCvalue = uncValue;
    return r;
}

TsettingsRecord MakeDistanceSetting(bool isUNC, const QString &uncText, const TFeetInch &uncValue, double mm)
{
    return MakeDistanceSetting(isUNC ? TDimUnits::Unc : TDimUnits::MM, uncText, uncValue, mm);
}

TsettingsRecord MakeTemperatureSetting(TTemperatureUnits unit, double celsius, double fahrenheit, double kelvin)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtTemperature;
    r.TempValue.ActualUnit = unit;
    r.TempValue.CelsiusValue = celsius;
    r.TempValue.FahrenheitValue = fahrenheit;
    r.TempValue.KelvinValue = kelvin;
    return r;
}

// Kelvin is stored as 0.0, not converted: a record for 20 °C does not hold 293.15 there. Read
// KelvinValue only when ActualUnit is Kelvin.
TsettingsRecord MakeTemperatureSetting(bool isFahrenheit, double celsius, double fahrenheit)
{
    return MakeTemperatureSetting(isFahrenheit ? TTemperatureUnits::Fahrenheit : TTemperatureUnits::Celsius, celsius,
                                  fahrenheit, 0.0);
}

TsettingsRecord MakeBooleanSetting(bool value)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtBoolean;
    r.BoolValue = value;
    return r;
}

TsettingsRecord MakeIntegerSetting(std::int32_t value)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtInteger;
    r.IntValue = value;
    return r;
}

// An empty text counts as 0, but a text of blanks only, a lone sign or a trailing blank throws.
// For example, "  -12" gives -12 and "12 " is refused.
TsettingsRecord MakeIntegerSettingFromText(const QString &text)
{
    if (text.isEmpty())
        return MakeIntegerSetting(0);
    // As the run time reads an integer: leading blanks, a sign, digits.
    QString digits = text;
    while (!digits.isEmpty() && digits.front() == u' ')
        digits.remove(0, 1);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits.remove(0, 1);
    }
    // Ten digits are enough for any 32-bit value and keep the 64-bit conversion from overflowing.
    // Leading zeros count towards the ten, so eleven digits are refused whatever their value.
    bool ok = AllDigits(digits) && digits.size() <= 10;
    qint64 value = 0;
    if (ok) {
        // The sign is applied in 64 bits because 2147483648 does not fit a 32-bit integer although
        // -2147483648 does. The range check therefore has to follow the negation.
        value = digits.toLongLong();
        if (negative)
            value = -value;
        ok = value >= INT32_MIN && value <= INT32_MAX;
    }
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return MakeIntegerSetting(static_cast<std::int32_t>(value));
}

// The text is cut to the array size first, so a long text is shortened instead of raising the
// exception of StringArrayOfChar. The other members keep what the caller's record held; pass a
// zeroed record if it will be compared by bytes.
void MakeStringSetting(TsettingsRecord &record, const QString &text)
{
    record.DataType = dtString;
    StringArrayOfChar(record.StringValue, text.left(static_cast<qsizetype>(record.StringValue.size())));
}

// A text that cannot be read as a date raises no error but stores 0.0, the same value as the base
// date itself.
void MakeDateSetting(TsettingsRecord &record, const QString &text)
{
    record.DataType = dtDate;
    record.Date = ShortDateTextToOleDate(text);
}

// An empty beamType leaves the zeroed array as it is, yet the height and cantilever length are
// stored regardless. A beam type too long for its array throws.
TsettingsRecord MakeTopConSetting(std::int32_t conPart, const QString &beamType, std::int32_t beamHeight,
                                  std::int32_t cantileverLength)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtTopCon;
    r.TopCon.ConPart = conPart;
    if (!beamType.isEmpty())
        StringArrayOfChar(r.TopCon.BeamType, beamType);
    r.TopCon.BeamHeight = beamHeight;
    r.TopCon.CantileverLength = cantileverLength;
    return r;
}

TsettingsRecord MakeTopConSetting(std::int32_t conPart, const QString &beamType, std::int32_t beamHeight)
{
    return MakeTopConSetting(conPart, beamType, beamHeight, 0);
}

TsettingsRecord MakeTopConSetting(std::int32_t conPart)
{
    return MakeTopConSetting(conPart, QString(), 0, 0);
}

TsettingsRecord MakeBottomConHoriT49Setting(std::int32_t conPart, const QString &type70, bool isGuide, bool isLiftOff,
                                            TClampBaseType baseType, const QString &beamType, std::int32_t beamHeight)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtBottomConHoriT49;
    TBottomConHoriT49Record &b = r.BottomConHoriT49;
    b.ConPart = conPart;
    if (!type70.isEmpty())
        StringArrayOfChar(b.Type70, type70);
    b.IsGuide = isGuide;
    b.IsLiftOff = isLiftOff;
    b.BaseType = baseType;
    // Unlike in MakeTopConSetting, the height belongs to the beam type here: an empty type with a
    // height of 200 leaves BeamHeight at 0.
    if (!beamType.isEmpty()) {
        StringArrayOfChar(b.BeamType, beamType);
        b.BeamHeight = beamHeight;
    }
    return r;
}

TsettingsRecord MakeBottomConHoriT49Setting(std::int32_t conPart)
{
    return MakeBottomConHoriT49Setting(conPart, QString(), false, false, TClampBaseType::Normal, QString(), 0);
}

void MakeHangerPreSelSetting(TsettingsRecord &record, bool active, const QString &partNo, std::int32_t nrn)
{
    record.DataType = dtHangerPreSel;
    record.HangerPreSel.xVGB_KZ = active;
    // The slice confines the copy to the first six characters of the part number field, the same
    // six that the overload below reads back.
    MoveStr2Chars(TCharsRef(record.HangerPreSel.xHG_VGB_6).first(6), partNo);
    record.HangerPreSel.xHG_VGB_8 = nrn;
}

void MakeHangerPreSelSetting(TsettingsRecord &record, const THangerPreSelRec &value)
{
    MakeHangerPreSelSetting(record, value.xVGB_KZ, FixedCharsText(TConstCharsRef(value.xHG_VGB_6).first(6)),
                            value.xHG_VGB_8);
}

TsettingsRecord MakeShearlugInlayPlateSetting(std::int32_t inlayIndex, std::int32_t materialIndex)
{
    TsettingsRecord r = ZeroSettingsRecord();
    r.DataType = dtShearlugInlayPlate;
    r.ShearlugInlayPlate.TamberinInlayIndex = inlayIndex;
    r.ShearlugInlayPlate.MaterialIndex = materialIndex;
    return r;
}

// ---------------------------------------------------------------------------

QString SettingToText(const TsettingsRecord &record)
{
    // The inner switches cover the known units; the empty text after each of them answers a unit
    // value outside the enumeration. Types without a case of their own, such as dtDate or
    // dtTopCon, give "Unknown data type".
    switch (record.DataType) {
    case dtDistance:
        switch (record.DistValue.ActualUnit) {
        case TDimUnits::MM: return SettingNumberText(record.DistValue.MMvalue) + QStringLiteral(" mm");
        // Shows the stored text as it was entered, without a unit suffix; neither UNCvalue nor
        // MMvalue is consulted.
        case TDimUnits::Unc: return FixedCharsText(record.DistValue.UNCstring);
        }
        return QString();
    case dtLoad:
        switch (record.LoadValue.ActualUnit) {
        case TLoadUnits::KN: return SettingNumberText(record.LoadValue.KNValue) + QStringLiteral(" kN");
        case TLoadUnits::LBS: return SettingNumberText(record.LoadValue.LBSValue) + QStringLiteral(" Lbs");
        case TLoadUnits::KG: return SettingNumberText(record.LoadValue.KGValue) + QStringLiteral(" kg");
        }
        return QString();
    case dtTemperature:
        switch (record.TempValue.ActualUnit) {
        case TTemperatureUnits::Celsius:
            return SettingNumberText(record.TempValue.CelsiusValue) + QStringLiteral(" \u00B0C");
        case TTemperatureUnits::Fahrenheit:
            return SettingNumberText(record.TempValue.FahrenheitValue) + QStringLiteral(" \u00B0F");
        case TTemperatureUnits::Kelvin: return SettingNumberText(record.TempValue.KelvinValue) + QStringLiteral(" K");
        }
        return QString();
    case dtBoolean: return record.BoolValue ? QStringLiteral("True") : QStringLiteral("False");
    case dtInteger: return QString::number(record.IntValue);
    case dtFloat: return SettingNumberText(record.FloatValue);
    case dtString: return FixedCharsText(record.StringValue);
    default: return QStringLiteral("Unknown data type");
    }
}

QString DataTypeName(TSettingsAllDataTypes type)
{
    // The numeric value of the type is the index, so this list must follow the order of the
    // enumeration exactly; a type inserted there needs its name at the same place here.
    static const char *const names[] = {"dtDistance",
                                        "dtLoad",
                                        "dtTemperature",
                                        "dtBoolean",
                                        "dtInteger",
                                        "dtFloat",
                                        "dtString",
                                        "dtTopCon",
                                        "dtDate",
                                        "dtHangerPreSel",
                                        "dtShearlugInlayPlate",
                                        "dtBottomConHori",
                                        "dtBottomConHoriT49",
                                        "dtBottomConHoriVert",
                                        "dtUnknown",
                                        "dtHotColdLoad"};
    const auto i = static_cast<std::size_t>(type);
    // A value past the end gives an empty text. A negative one becomes a huge unsigned index and
    // ends the same way.
    return i < std::size(names) ? QString::fromLatin1(names[i]) : QString();
}

// Reads up to the first null, or the whole array when there is none, so a text that fills its
// array completely is still read correctly.
QString FixedCharsText(TConstCharsRef chars)
{
    const auto end = std::find(chars.begin(), chars.end(), u'\0');
    return QString(reinterpret_cast<const QChar *>(chars.data()), static_cast<qsizetype>(end - chars.begin()));
}

// Source and target must not overlap, since the target is zeroed before the source is read.
void CopyTrimmedChars(TConstCharsRef source, TCharsRef target)
{
    std::fill(target.begin(), target.end(), u'\0');
    QString text = FixedCharsText(source);
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only blanks are trimmed, not tabs. For a text of blanks only the two ends meet, the count is
    // 0 and the target stays all null.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    // A text longer than the target is cut without an error, and one that fills it has no
    // terminator. For example, "  ABC " into two characters leaves "AB".
    const auto count = std::min(static_cast<std::size_t>(last - first), target.size());
    std::copy_n(reinterpret_cast<const char16_t *>(text.utf16()) + first, count, target.begin());
}

// Every failure answers 0.0 instead of throwing, so callers cannot tell an unreadable text from
// the base date.
TDateTime ShortDateTextToOleDate(const QString &text)
{
    const TFormatSettings &settings = FormatSettings();
    // The order of day, month and year, and each field's width in the format.
    const QString format = settings.ShortDateFormat.toLower();
    struct Field
    {
        QChar kind;
        int width;
    };
    std::vector<Field> fields;
    // Each run of the same letter becomes one field with the run's length as its width:
    // "dd.mm.yyyy" gives d 2, m 2, y 4. Other characters are skipped.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'd' || c == u'm' || c == u'y') {
            qsizetype n = 1;
            while (i + n < format.size() && format.at(i + n) == c)
                ++n;
            fields.push_back({c, static_cast<int>(n)});
            i += n;
        } else {
            ++i;
        }
    }
    if (fields.size() != 3)
        return 0.0;

    const QString trimmed = text.trimmed();
    QStringList parts;
    // With a separator the parts may be of any width, so "1.2.2024" also fits "dd.mm.yyyy".
    // Without one the widths of the format cut the text: under "ddmmyy", "150324" becomes 15, 03
    // and 24.
    if (!settings.DateSeparator.isNull()) {
        parts = trimmed.split(settings.DateSeparator);
    } else {
        qsizetype pos = 0;
        for (const Field &f : fields) {
            parts << trimmed.mid(pos, f.width);
            pos += f.width;
        }
        // The widths must use up the text exactly; a shorter or longer one would put digits into
        // the wrong field or drop them.
        if (pos != trimmed.size())
            return 0.0;
    }
    if (parts.size() != 3)
        return 0.0;

    // A kind missing from the format, as in "dd.dd.yyyy", keeps its 0, and the validity check
    // below then refuses the date.
    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const QString part = parts.at(static_cast<qsizetype>(i)).trimmed();
        if (!AllDigits(part) || part.size() > 4)
            return 0.0;
        // At most four digits arrive here, so the conversion cannot overflow. A year of one or two
        // digits goes through FullYearOf, but one of three or four is taken literally: "0024"
        // means the year 24.
        const int value = part.toInt();
        if (fields[i].kind == u'd')
            day = value;
        else if (fields[i].kind == u'm')
            month = value;
        else
            year = part.size() <= 2 ? FullYearOf(value) : value;
    }
    // Catches what the digit checks let through, such as 31 February or month 13.
    const QDate date(year, month, day);
    if (!date.isValid())
        return 0.0;
    // Whole days without a time of day: 1 January 2000 gives 36526, and dates before the base are
    // negative.
    return static_cast<TDateTime>(OleDateBase.daysTo(date));
}
