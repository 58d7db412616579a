/*
 * Moves one named setting at a time between a TsettingsRecord and the global support data, chiefly
 * KFields and CalcInputs, in either direction. A table pairs a GUI value name with a routine;
 * CopyThroughTable offers the wanted name to the whole table, and a routine returns true when it
 * has done the copy. Building a dictionary walks that table and writes zeroed records, while
 * loading one first resets the input fields and then copies entry by entry. Several routines write
 * the same fields or marks, so the order of a load decides which value stays. Profile and hanger
 * data come from catalogue tables in memory.
 */
#include "input/uSettingCopyTable.h"

#include "calc/uCalcState.h"
#include "common/ArrayOfChar.h"
#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

// The text goes into the exception as UTF-8, which is why ShowErrorText decodes what() with
// fromUtf8. Both ends must keep the same encoding, or names with umlauts would show garbled.
[[noreturn]] void FailWithText(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

/// The check every routine starts with: it must have been given its own
/// entry (for the indexed names only the prefix is compared). Answers
/// whether it is the name asked for.
bool ServesName(QStringView own, QStringView requested, QStringView entry, bool prefixOnly = false)
{
    // A mismatch here is an error in the table, not in the request: the row was bound to a routine
    // for another name. It throws before a field or record is touched.
    const bool isOwn = prefixOnly ? entry.startsWith(own) : entry == own;
    if (!isOwn)
        FailWithText(QStringLiteral("Wrong GuiValueName parameter"));
    // False is the normal answer for most calls, because CopyThroughTable asks the rows one after
    // another. The caller must then return without copying.
    return requested == entry;
}

// Called in the direction from record to fields, before the target field is written, so a record
// of another type leaves the field as it was.
void RequireType(const TsettingsRecord &s, TSettingsAllDataTypes type, const char *message)
{
    if (s.DataType != type)
        FailWithText(QString::fromLatin1(message));
}

constexpr const char *NotXXX = "Settings data not of type dtXXX!";
constexpr const char *NotInteger = "Settings data not of type dtInteger!";
constexpr const char *NotBoolean = "Settings data not of type dtBoolean!";

/// A value for a 16-bit field; the range error names the GUI value name and
/// the field.
std::int16_t SmallIntFor(std::int64_t value, QStringView name, const char *field)
{
    // The temporary string behind c_str() lives until the end of this full expression, so the
    // pointer is valid during the call. Storing it in a variable first would leave it dangling.
    return NarrowSmallInt(value, (name.toString().toStdString() + " -> " + field).c_str());
}

QString NumberText(double value)
{
    // Hanger keys are compared digit by digit in this form too, so a change of format here would
    // also change which hangers FindPreselectedHanger matches.
    return zapra::GeneralFloatText(value, ProgramDecimalSeparator());
}

TFeetInch ZeroFeetInch()
{
    // Stands in where the imperial value travels in the text of the record and the feet-inch
    // number carries nothing.
    return MakeFeetInch(true, 0.0L, 0.0L);
}

/// Total inches with two decimals (zeros kept) and the inch mark.
QString TotalInchesText(double inches)
{
    // Sign and magnitude are passed apart: -3.5 goes in as -1 and 3.5, and zero counts as
    // positive.
    return InchDecimalText(inches < 0 ? -1 : 1, 0, 2, std::fabs(static_cast<long double>(inches)), false, true);
}

/// Refuses a text longer than a fixed array of `size` characters, naming the
/// GUI value name it was meant for.
const QString &Fitting(const QString &text, std::size_t size, QStringView name)
{
    // The size counts UTF-16 units, and a text that exactly fills the array passes. The returned
    // reference is the argument itself, so it must not outlive a temporary passed in.
    if (static_cast<std::size_t>(text.size()) > size)
        throw std::length_error(name.toString().toStdString() +
                                ": StringArrayOfChar: Destination array of char too small (Size = " +
                                std::to_string(size) + "; required = " + std::to_string(text.size()) + ") ");
    return text;
}

/// The whole array cleared, then the text (terminated when shorter); a
/// longer text is refused naming the GUI value name.
template <std::size_t N>
void ClearAndCopy(TFixedChars<N> &chars, const QString &text, QStringView name)
{
    Fitting(text, N, name);
    // Without clearing, the tail of a longer earlier text could stay behind a shorter new one. The
    // length check comes first, so a refused text leaves the array unchanged.
    chars.fill(u'\0');
    StringArrayOfChar(chars, text);
}

/// The length record's feet-inch text can hold 51 characters.
constexpr std::size_t UncStringSize = std::tuple_size_v<decltype(TDistanceRecord::UNCstring)>;

// Works on its own copy and removes blanks from the end, not tabs or leading blanks. A text of
// blanks alone ends up empty.
QString RightTrimmed(QString text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// ---------------------------------------------------------------- families

bool CopyLoadPair(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting, QStringView own, double &kn,
              double &lbs)
{
    if (!ServesName(own, requested, entry))
        return false;
    if (toSetting) {
        // The whole record is replaced, type included, so nothing the caller had put into it
        // survives.
        s = MakeLoadSettingKN(kn, lbs);
    } else {
        // Both units are taken as stored and no conversion is made between them, so the pair in
        // the record must already agree.
        kn = s.LoadValue.KNValue;
        lbs = s.LoadValue.LBSValue;
    }
    return true;
}

// Millimetres and inches are two separately stored numbers for the same length. Going into a
// record, -2.5 inches becomes a negative feet-inch value of 0 feet and 2.5 inches plus the
// matching text, with the millimetres passed on unchanged.
bool CopyDistancePair(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting, QStringView own,
                  double &mm, double &inches)
{
    if (!ServesName(own, requested, entry))
        return false;
    if (toSetting) {
        // The feet-inch value says what its text says: a zero value there
        // would lose the inches when the record is copied back.
        s = MakeDistanceSetting(KFields.K_EINH_KZ, TotalInchesText(inches),
                                MakeFeetInch(inches >= 0, 0.0L, std::fabs(static_cast<long double>(inches))), mm);
    } else {
        // The inches are taken from the feet-inch number and not from the text, so the two must
        // say the same when the record is made.
        mm = static_cast<double>(s.DistValue.MMvalue);
        inches = static_cast<double>(FeetInch2Inches(s.DistValue.UNCvalue));
    }
    return true;
}

template <std::size_t N>
bool CopyText(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting, QStringView own,
          TFixedChars<N> &field)
{
    if (!ServesName(own, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtString;
        // The source comes first and the destination second, the reverse of ClearAndCopy. The two
        // arrays may differ in length.
        CopyTrimmedChars(field, s.StringValue);
    } else {
        CopyTrimmedChars(s.StringValue, field);
    }
    return true;
}

/// `message` null: no type check.
bool CopyFlag(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting, QStringView own, bool &field,
          const char *message)
{
    if (!ServesName(own, requested, entry))
        return false;
    if (toSetting) {
        // Just the type and this value are set; the other members stay as the caller passed them.
        // That is why the functions filling a dictionary start from ZeroSettingsRecord.
        s.DataType = dtBoolean;
        s.BoolValue = field;
    } else {
        if (message != nullptr)
            RequireType(s, dtBoolean, message);
        field = s.BoolValue;
    }
    return true;
}

// The field has 16 bits and the record's integer is wider, so going into a record cannot fail.
// Coming back, a value such as 40000 lies above 32767 and is refused with an error naming the
// setting and the field.
bool CopySmallInteger(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting, QStringView own,
                  std::int16_t &field, const char *fieldName)
{
    if (!ServesName(own, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtInteger;
        s.IntValue = field;
    } else {
        RequireType(s, dtInteger, NotInteger);
        field = SmallIntFor(s.IntValue, own, fieldName);
    }
    return true;
}

// Field and record value have the same 32-bit range, so unlike CopySmallInteger no range check is
// needed on the way back.
bool CopyInteger(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting, QStringView own,
             std::int32_t &field)
{
    if (!ServesName(own, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtInteger;
        s.IntValue = field;
    } else {
        RequireType(s, dtInteger, NotInteger);
        field = s.IntValue;
    }
    return true;
}

/// A value only read from the support (the running number, the user).
bool CopyReadOnlyInteger(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting, QStringView own,
                     std::int32_t value)
{
    if (!ServesName(own, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtInteger;
        s.IntValue = value;
    } else {
        // The type is still checked, but nothing is written. The routine returns true all the
        // same, because otherwise CopyThroughTable would report that no function serves the name.
        RequireType(s, dtInteger, NotXXX);
    }
    return true;
}

// ---------------------------------------------------------------- catalogue lookups

void ClearProfileValues()
{
    // These six values belong together and are set together in LookUpProfileIntoKFields. A value
    // added there must be cleared here too, or a support without profile would keep part of an
    // earlier one.
    KFields.K_KLM_NR = 0;
    KFields.K_KLM_HH = 0;
    KFields.K_KLM_TXT.clear();
    TXT_PRF_B = 0;
    TXT_PRF_T = 0.0;
    SelectedProfileName.clear();
}

/// The steel-profile rows of the text table held in memory, compared as
/// typed values (never a filter text built from a beam name).
struct TProfileTable
{
    // Must stay the first member: members are initialised in the order they are declared, and the
    // column numbers below are looked up through it. The shared pointer keeps the table alive as
    // long as this object exists.
    std::shared_ptr<const zapra::data::TCatalogueTable> table = zapra::data::CatalogueTable(QStringLiteral("TXTTAB"));
    int kind = table->Column(QStringLiteral("TXT_KZ"));
    int nr = table->Column(QStringLiteral("TXT_NR"));
    int num = table->Column(QStringLiteral("TXT_NUM"));
    int text = table->Column(QStringLiteral("TXT_TEXT"));
    int width = table->Column(QStringLiteral("TXT_PRF_B"));
    int thickness = table->Column(QStringLiteral("TXT_PRF_T"));
    int height = table->Column(QStringLiteral("TXT_PRF_HOEHE"));
    int name = table->Column(QStringLiteral("TXT_PRF_NAME"));

    bool IsProfile(int row) const { return RightTrimmed(table->AsString(row, kind)) == QLatin1String("PRF"); }
    /// Texts compare as the database compares them: trailing blanks do not
    /// count; a null text equals nothing.
    bool TextIs(int row, int column, const QString &value) const
    {
        // Null is ruled out before the text is read. Both sides lose their trailing blanks, so
        // "HEA " equals "HEA", while leading blanks and upper or lower case still count.
        return !table->IsNull(row, column) && RightTrimmed(table->AsString(row, column)) == RightTrimmed(value);
    }

    /// The first row (in table order) for which `match` holds, -1 for none.
    template <typename Match>
    int Find(Match match) const
    {
        // A plain scan from the top, so among several fitting rows the one earliest in the table
        // wins.
        for (int row = 0; row < table->RowCount(); ++row)
            if (match(row))
                return row;
        return -1;
    }
};

/// Profile series `beamType` of height `beamHeight` into the K fields; with
/// no such row, or on any error on the way, the six profile values are
/// cleared (the connection is then stored without profile).
void LookUpProfileIntoKFields(const QString &beamType, std::int32_t beamHeight)
{
    try {
        const TProfileTable t;
        // The height is compared with the one the beam frames list and not with the nominal height
        // in TXT_NUM. A null height is skipped before it is read as a number.
        const int row = t.Find([&](int r) {
            return t.IsProfile(r) && t.TextIs(r, t.text, beamType) && !t.table->IsNull(r, t.height) &&
                   t.table->AsInteger(r, t.height) == beamHeight;
        });
        if (row >= 0) {
            // A conversion may throw after some of the six values are already written. The handler
            // then falls through to the clearing at the end, so no mixture of two profiles
            // remains.
            KFields.K_KLM_NR = NarrowSmallInt(t.table->AsInteger(row, t.nr), "TXTTAB.TXT_NR -> K_KLM_NR");
            // The nominal height from TXT_NUM is stored, not the beamHeight searched for.
            // StoredProfile relies on this when it looks a profile up again by number and nominal
            // height.
            KFields.K_KLM_HH = TruncInt(static_cast<long double>(Round(t.table->AsFloat(row, t.num))), "K_KLM_HH");
            KFields.K_KLM_TXT = t.table->AsString(row, t.name);
            TXT_PRF_B = NarrowSmallInt(Round(t.table->AsFloat(row, t.width)), "TXTTAB.TXT_PRF_B");
            TXT_PRF_T = t.table->AsFloat(row, t.thickness);
            SelectedProfileName = KFields.K_KLM_TXT;
            return;
        }
    } catch (const std::exception &) {
        // A profile that cannot be read counts as none: the values are
        // cleared below, as for a profile the table does not hold.
    }
    // Reached both when no row fits and after an exception; a successful lookup has returned
    // before this.
    ClearProfileValues();
}

/// The profile row a support's beam connection names: by its name
/// K_KLM_TXT, else by its number and nominal height (K_KLM_NR, K_KLM_HH),
/// as the calculation reads it. The series and the height the beam frames
/// list (TXT_PRF_HOEHE, which differs from the nominal height of some
/// series); false when the table holds neither.
bool StoredProfile(QString &series, std::int32_t &height)
{
    // Unlike LookUpProfileIntoKFields this catches nothing, so a table that cannot be read raises
    // its error in the caller.
    const TProfileTable t;
    int row = t.Find([&](int r) { return t.TextIs(r, t.name, KFields.K_KLM_TXT); });
    if (row < 0)
        row = t.Find([&](int r) {
            // The number alone is not enough, because the nominal height picks the size within it.
            // Null cells are ruled out before the comparison, so they are not compared as numbers.
            return t.IsProfile(r) && !t.table->IsNull(r, t.nr) && t.table->AsInteger(r, t.nr) == KFields.K_KLM_NR &&
                   !t.table->IsNull(r, t.num) && Round(t.table->AsFloat(r, t.num)) == KFields.K_KLM_HH;
        });
    // A row without a listed height counts as not found even if its name matched. Both output
    // arguments are then untouched, and the caller's preset values stay in force.
    if (row < 0 || t.table->IsNull(row, t.height))
        return false;
    series = t.table->AsString(row, t.text);
    height = t.table->AsInteger(row, t.height);
    return true;
}

/// The series text of profile number `profileNr`; empty when none.
QString ProfileSeriesOfNumber(int profileNr)
{
    const TProfileTable t;
    // The height is not compared, so the first profile row with this number decides the series
    // text.
    const int row = t.Find([&](int r) {
        return t.IsProfile(r) && !t.table->IsNull(r, t.nr) && t.table->AsInteger(r, t.nr) == profileNr;
    });
    return row < 0 ? QString() : t.table->AsString(row, t.text);
}

/// The hanger row of catalogue key `key` in the constant hangers, then in
/// the spring hangers (the table of the last hit counts); false when neither
/// holds it. With `sameGroup`, a row of the same kind (spring hangers' keys
/// begin with 2), the same load group and range (digits 4 to 6) and the same
/// type (digit 8: 5 a constant hanger, 1 a low one, 8 a spring) counts: the
/// variant digits 2, 3 and 7 may differ.
bool FindPreselectedHanger(double key, QString &partNo, std::int32_t &nrn, bool sameGroup = false)
{
    // The digit comparison needs the key as text. It is made once here instead of again for each
    // row.
    const QString wanted = NumberText(key);
    const auto matches = [&](double rowKey) {
        // Keys are whole numbers held in doubles, and whole numbers of this length are held
        // exactly, so a plain comparison is enough.
        if (!sameGroup)
            return rowKey == key;
        // Both texts must have the same length of at least 8, which also keeps the digit positions
        // below in range. For example 21345678 and 22945618 match: both begin with 2, digits 4 to
        // 6 are 456 and digit 8 is 8, while digits 2, 3 and 7 are free to differ.
        const QString text = NumberText(rowKey);
        return text.size() == wanted.size() && wanted.size() >= 8 && (text.at(0) == u'2') == (wanted.at(0) == u'2') &&
               text.mid(3, 3) == wanted.mid(3, 3) && text.at(7) == wanted.at(7);
    };
    bool found = false;
    // The break below leaves just the row loop, so the second table is searched even after a hit
    // in the first, and a hit there replaces part number and key.
    for (const char *tableName : {"HAENGER", "HAENGER_SH"}) {
        const auto table = zapra::data::CatalogueTable(QString::fromLatin1(tableName));
        const int keyColumn = table->Column(QStringLiteral("STA_NRN"));
        for (int row = 0; row < table->RowCount(); ++row) {
            if (table->IsNull(row, keyColumn) || !matches(table->AsFloat(row, keyColumn)))
                continue;
            const auto column = [&](const char *name) {
                return table->AsString(row, table->Column(QString::fromLatin1(name)));
            };
            // The tests that follow are independent, and a later one overrides an earlier one:
            // letter 7 from A to H beats the choice made by letter 4. If none applies, the part
            // number stays empty although the row counts as found.
            partNo.clear();
            if (ConfigurationLetter(4) == u'F')
                partNo = column("STA_L_NR_20");
            if (ConfigurationLetter(4) == u'R')
                partNo = column("STA_L_NR_29");
            if (ConfigurationLetter(7) == u'A')
                partNo = column("STA_L_NR_25");
            if (ConfigurationLetter(7) >= u'B' && ConfigurationLetter(7) <= u'H')
                partNo = column("STA_L_NR");
            // The key of the row found is returned, which in a sameGroup search can differ from
            // the key asked for.
            nrn = TruncInt(static_cast<long double>(Round(table->AsFloat(row, keyColumn))), "STA_NRN");
            found = true;
            break;
        }
    }
    return found;
}

// ---------------------------------------------------------------- entries with rules of their own

bool HotColdLoad(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_HOTCOLD_LOAD, requested, entry))
        return false;
    if (toSetting) {
        // Uses the load routine for the pair of units and keeps just its load part, because the
        // record itself must carry the type dtHotColdLoad.
        const TLoadRecord load = MakeLoadSettingKN(KFields.K_LAST, KFields.K_LAST_I).LoadValue;
        s = ZeroSettingsRecord();
        s.DataType = dtHotColdLoad;
        s.HotColdLoadValue.Load = load;
        s.HotColdLoadValue.IsCold = KFields.K_KALWAR_KZ;
    } else {
        // K_LAST and K_LAST_I are also the target of GUI_LOAD and GUI_LOAD_H. If a dictionary
        // holds more than one of these names, the one copied last stays.
        KFields.K_LAST = s.HotColdLoadValue.Load.KNValue;
        KFields.K_LAST_I = s.HotColdLoadValue.Load.LBSValue;
        KFields.K_KALWAR_KZ = s.HotColdLoadValue.IsCold;
    }
    return true;
}

/// K_RDM_KZ: "S" for a diameter that is no standard one. A diameter above
/// every row of the diameter table is no standard one either (its last row
/// is no answer to compare with).
void MarkStandardDiameter()
{
    // The blank is set first, so a mark from an earlier diameter cannot remain when the new one is
    // a standard one.
    MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral(" "));
    // D_R_DM is both input and output of the search: it goes in as the diameter sought and comes
    // back as that of the row found. If 100 is sought and the row says 101.6, the two differ and
    // the pipe is marked "S".
    T_DUR_Rec.D_R_DM = KFields.K_RDM;
    DURDAT_SearchRange();
    if (T_DUR_Rec.PastEnd || T_DUR_Rec.D_R_DM != KFields.K_RDM)
        MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral("S"));
}

bool PipeDiameter(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!CopyDistancePair(s, requested, entry, toSetting, GUI_PIPE_DIA, KFields.K_RDM, KFields.K_RDM_I))
        return false;
    // The mark is derived from K_RDM, so it must follow the copy. In the other direction K_RDM has
    // not changed and the mark stays as it is.
    if (!toSetting)
        MarkStandardDiameter();
    return true;
}

bool PipeTemperature(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_PIPE_TEMP, requested, entry))
        return false;
    if (toSetting) {
        // Celsius and Fahrenheit are two stored numbers passed on side by side, with K_EINH_KZ as
        // the unit flag; nothing is converted here.
        s = MakeTemperatureSetting(KFields.K_EINH_KZ, KFields.K_TEM, KFields.K_TEM_I);
    } else {
        KFields.K_TEM = static_cast<double>(s.TempValue.CelsiusValue);
        KFields.K_TEM_I = static_cast<double>(s.TempValue.FahrenheitValue);
    }
    return true;
}

bool TopConnection(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_TOP_CON, requested, entry))
        return false;
    const auto isBeamConnection = [](int part) { return part == 76 || part == 78; };
    if (toSetting) {
        s.DataType = dtTopCon;
        s.TopCon.ConPart = KFields.K_AN_GEB;
        s.TopCon.CantileverLength = KFields.K_TRAGARM_L;
        if (isBeamConnection(KFields.K_AN_GEB)) {
            // The height as the beam frames list it, so that the stored
            // profile is shown and copied back as it is.
            s.TopCon.BeamHeight = KFields.K_KLM_HH;
            // The nominal height set just above is the fallback. It is replaced together with the
            // series when StoredProfile finds a row, and stays when it finds none.
            QString series;
            std::int32_t height = 0;
            if (StoredProfile(series, height)) {
                s.TopCon.BeamHeight = height;
                ClearAndCopy(s.TopCon.BeamType, series, GUI_TOP_CON);
            }
        } else {
            // Connections other than 76 and 78 have no beam, so height and series are emptied and
            // nothing from earlier use of the record shows.
            s.TopCon.BeamHeight = 0;
            s.TopCon.BeamType.fill(u'\0');
        }
        return true;
    }
    RequireType(s, dtTopCon, "Top connection data not of type dtTopCon!");
    // The narrowed number is stored first because the decisions below read K_AN_GEB. A number
    // outside 16 bits throws here, before flags or profile change.
    KFields.K_AN_GEB = SmallIntFor(s.TopCon.ConPart, GUI_TOP_CON, "K_AN_GEB");
    // This flag and the next are derived from the part number and set on each copy. Part 61, for
    // instance, gives K_AUFLAGER_KZ false and K_OB_ANSCH true, and its profile is cleared further
    // down.
    KFields.K_AUFLAGER_KZ = KFields.K_AN_GEB == 7271;
    KFields.K_OB_ANSCH = KFields.K_AN_GEB == 60 || KFields.K_AN_GEB == 61 || KFields.K_AN_GEB == 63;
    if (isBeamConnection(KFields.K_AN_GEB)) {
        // The profile values written here are the same ones a guide in BottomConnectionT49 writes,
        // so with both in a dictionary the entry copied last decides them.
        LookUpProfileIntoKFields(FixedCharsText(s.TopCon.BeamType), s.TopCon.BeamHeight);
        KFields.K_TRAGARM_L = s.TopCon.CantileverLength;
    } else {
        ClearProfileValues();
    }
    return true;
}

/// What every bottom connection resets before its own rules; the pipe
/// connections (horizontal and vertical) also the shear lug and clamp-base
/// marks.
void ResetBottomConnection(bool pipeConnection)
{
    // K_RSRL_OHNE is not reset here; the callers set it themselves once they know the part is one
    // of theirs.
    KFields.K_RSRL_OHNE_NR = 0;
    KFields.K_HOR_TYP = 0;
    PreselectedPartPrefix.clear();
    PreselectedPartNumber.clear();
    KFields.K_SEITL_FHRG_ZHL = 0;
    // Kind 3 is what CopyRollerBearingLiftOff reads as no lift-off. A lift-off copied before the
    // bottom connection is therefore lost, while one copied after it stays.
    CalcInputs.RollerBearingKind = 3;
    KFields.K_RLFUEHRUNG_ZHL = 0;
    // The T49 connection keeps these marks at this point and sets them later from its own part.
    // For the pipe connections a type that ColdClampBaseType has already put into K_T49G_KZ is
    // wiped here.
    if (pipeConnection) {
        KFields.K_KNAG_KZ = false;
        KFields.K_T49G_KZ = QStringLiteral(" ");
    }
}

bool IsListed(int part, std::initializer_list<int> parts)
{
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

bool BottomConnectionT49(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_BOTTOM_CON_HORI_T49, requested, entry))
        return false;
    if (toSetting) {
        s = ZeroSettingsRecord();
        s.DataType = dtBottomConHoriT49;
        TBottomConHoriT49Record &b = s.BottomConHoriT49;
        // The flags are tested in order of rank: K_RSRL_OHNE gives 99 even if K_ROHRLAGER_KZ is
        // set as well, and 49 is left when neither is.
        b.ConPart = KFields.K_RSRL_OHNE ? 99 : KFields.K_ROHRLAGER_KZ ? 57 : 49;
        // Trimmed because the field is reset to a blank and not to an empty text. A blank, a "0"
        // or an unknown text ends up as Normal.
        const QString variant = KFields.K_T49G_KZ.trimmed();
        b.BaseType = variant == u"1"   ? TClampBaseType::G2A
                     : variant == u"2" ? TClampBaseType::G2P
                     : variant == u"3" ? TClampBaseType::G3
                     : variant == u"4" ? TClampBaseType::G4
                                       : TClampBaseType::Normal;
        // One number holds both flags: 1 is lift-off, 2 is guide and 3 is both. The copy in the
        // other direction builds the same code.
        b.IsLiftOff = KFields.K_RLFUEHRUNG_ZHL == 1 || KFields.K_RLFUEHRUNG_ZHL == 3;
        b.IsGuide = KFields.K_RLFUEHRUNG_ZHL == 2 || KFields.K_RLFUEHRUNG_ZHL == 3;
        if (b.IsGuide) {
            b.GuideIdx = KFields.K_SEITL_FHRG_ZHL;
            try {
                // The height is set after the series, so when the lookup throws, both keep the
                // zero values of the fresh record.
                ClearAndCopy(b.BeamType, ProfileSeriesOfNumber(KFields.K_KLM_NR), GUI_BOTTOM_CON_HORI_T49);
                b.BeamHeight = KFields.K_KLM_HH;
            } catch (const std::exception &) {
                // The guide's profile is shown when it can be read; a guide
                // without it is still a guide.
            }
        }
        // Both texts are reset to a single blank, so they are trimmed before the test. When
        // nothing is left, the empty text of the zeroed record stays.
        const QString type70 = PreselectedPartPrefix.trimmed();
        const QString type70_8 = PreselectedPartNumber.trimmed();
        if (!type70.isEmpty())
            ClearAndCopy(b.Type70, type70, GUI_BOTTOM_CON_HORI_T49);
        if (!type70_8.isEmpty())
            ClearAndCopy(b.Type70_8, type70_8, GUI_BOTTOM_CON_HORI_T49);
        return true;
    }
    const TBottomConHoriT49Record &b = s.BottomConHoriT49;
    // Has to come first, as it zeroes the guide number and the lift-off code that the lines below
    // fill in.
    ResetBottomConnection(false);
    if (b.IsLiftOff || b.IsGuide)
        KFields.K_RLFUEHRUNG_ZHL = b.IsLiftOff && b.IsGuide ? 3 : b.IsLiftOff ? 1 : 2;
    // Without a guide the profile values are left alone, because they may belong to the top
    // connection.
    if (b.IsGuide) {
        KFields.K_SEITL_FHRG_ZHL = SmallIntFor(b.GuideIdx, GUI_BOTTOM_CON_HORI_T49, "K_SEITL_FHRG_ZHL");
        LookUpProfileIntoKFields(FixedCharsText(b.BeamType), b.BeamHeight);
    }
    const int part = b.ConPart;
    // For a part not listed here the reset and the guide data above still hold, but the part flags
    // keep their earlier values. The routine returns true because the name itself was served.
    if (!IsListed(part, {49, 57, 99}))
        return true;
    KFields.K_RSRL_OHNE = part == 99;
    KFields.K_RSRL_OHNE_NR = 0;
    KFields.K_HOR_TYP = 0;
    KFields.K_KNAG_KZ = false;
    KFields.K_ROHRLAGER_KZ = part == 57;
    // The type texts, the K_PTFE_KZ mark and the base type belong to part 49 alone; parts 57 and
    // 99 leave K_T49G_KZ and K_PTFE_KZ as they are.
    if (part == 49) {
        const QString type70 = FixedCharsText(b.Type70);
        const QString type70_8 = FixedCharsText(b.Type70_8);
        if (!type70.isEmpty())
            PreselectedPartPrefix = type70;
        if (!type70_8.isEmpty())
            PreselectedPartNumber = type70_8;
        // Set in both directions: one filled text turns the mark on, and two empty ones turn it
        // off. SpringSupportPtfe writes the same mark, so the later copy wins.
        KFields.K_PTFE_KZ = !type70.isEmpty() || !type70_8.isEmpty();
        // The reverse of the choice made when the record is filled. A new base type needs a line
        // in both places, or it would come back as Normal.
        switch (b.BaseType) {
        case TClampBaseType::G2A: KFields.K_T49G_KZ = QStringLiteral("1"); break;
        case TClampBaseType::G2P: KFields.K_T49G_KZ = QStringLiteral("2"); break;
        case TClampBaseType::G3: KFields.K_T49G_KZ = QStringLiteral("3"); break;
        case TClampBaseType::G4: KFields.K_T49G_KZ = QStringLiteral("4"); break;
        default: KFields.K_T49G_KZ = QStringLiteral(" "); break;
        }
    }
    return true;
}

/// The connection part read back: a clamp without connection part number
/// (66), the stored part, or the part the flags stand for.
std::int32_t StoredPipeConnectionPart()
{
    // Part 66 is stored as the flag with number 0, so it must be recognised before the plain
    // number is returned. A result of 0 tells the caller to work the part out from its own flags.
    if (KFields.K_RSRL_OHNE && KFields.K_RSRL_OHNE_NR == 0)
        return 66;
    return KFields.K_RSRL_OHNE_NR;
}

bool BottomConnectionHorizontal(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_BOTTOM_CON_HORI, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtBottomConHori;
        // Read the stored part first; K_HOR_TYP counts when that gives 0. Then 1 means 41, 2 means
        // 411 and anything else means 43.
        std::int32_t part = StoredPipeConnectionPart();
        if (part == 0)
            part = KFields.K_HOR_TYP == 1 ? 41 : KFields.K_HOR_TYP == 2 ? 411 : 43;
        s.BottomConHori.ConPart = part;
        return true;
    }
    ResetBottomConnection(true);
    const int part = s.BottomConHori.ConPart;
    if (!IsListed(part, {43, 41, 411, 60, 61, 74, 63, 66, 73, 75}))
        return true;
    // 411 is above 60 as a number but belongs with 41 and 43, so it has to be left out by name.
    KFields.K_RSRL_OHNE = part >= 60 && part != 411;
    // Part 74 gives the flag and number 74, part 66 the flag and number 0, part 411 no flag and
    // number 0. StoredPipeConnectionPart turns the first two back into 74 and 66.
    KFields.K_RSRL_OHNE_NR = KFields.K_RSRL_OHNE && part != 66 ? SmallIntFor(part, GUI_BOTTOM_CON_HORI, "K_RSRL_OHNE_NR") : 0;
    KFields.K_HOR_TYP = part == 41 ? 1 : part == 411 ? 2 : 0;
    return true;
}

bool BottomConnectionVertical(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_BOTTOM_CON_VERT, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtBottomConHoriVert;
        std::int32_t part = StoredPipeConnectionPart();
        if (part == 0)
            part = KFields.K_KNAG_KZ ? 46 : 48;
        s.BottomConVert.ConPart = part;
        return true;
    }
    ResetBottomConnection(true);
    const int part = s.BottomConVert.ConPart;
    // Set before the list check, so an unlisted part also ends with this mark cleared.
    KFields.K_KNAG_KZ = part == 46;
    if (!IsListed(part, {48, 46, 60, 61, 74, 63, 66, 73, 75}))
        return true;
    // The vertical list has no 411, so a comparison with 60 is enough here, unlike in the
    // horizontal case.
    KFields.K_RSRL_OHNE = part >= 60;
    // Without the flag the number stays at the 0 that ResetBottomConnection gave it.
    if (KFields.K_RSRL_OHNE)
        KFields.K_RSRL_OHNE_NR = part != 66 ? SmallIntFor(part, GUI_BOTTOM_CON_VERT, "K_RSRL_OHNE_NR") : 0;
    return true;
}

bool ProcessingDate(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_DATE, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtDate;
        s.Date = KFields.K_DAT_BEARB;
    } else {
        RequireType(s, dtDate, "Settings data not of type dtDate!");
        KFields.K_DAT_BEARB = s.Date;
    }
    return true;
}

// ---- levels

/// The level index in the last character of the name asked for, 1 to 6.
std::size_t LevelIndexOf(QStringView requested)
{
    // digitValue returns -1 for a character that is no digit, so an empty name and a name without
    // a number end in the same range error.
    const int n = requested.isEmpty() ? -1 : requested.back().digitValue();
    if (n < 1 || n > 6)
        throw std::out_of_range("Range check error: " + requested.toString().toStdString() +
                                " names no level index 1 to 6");
    // The arrays start at 0: a name ending in 3 gives index 2, which is the field ending in _3.
    return static_cast<std::size_t>(n - 1);
}

// Holds the addresses of the global fields and no values, so writing through an element changes
// KFields itself. Entry i must point to the field numbered i + 1, because LevelIndexOf counts on
// it.
const std::array<double *, 6> &LevelDifferences()
{
    static const std::array<double *, 6> v = {&KFields.K_HM_D_1, &KFields.K_HM_D_2, &KFields.K_HM_D_3,
                                              &KFields.K_HM_D_4, &KFields.K_HM_D_5, &KFields.K_HM_D_6};
    return v;
}
// Runs parallel to LevelDifferences: the same index gives the text belonging to the same
// difference.
const std::array<QString *, 6> &LevelDifferenceTexts()
{
    static const std::array<QString *, 6> v = {&KFields.K_HI_D_F_1, &KFields.K_HI_D_F_2, &KFields.K_HI_D_F_3,
                                               &KFields.K_HI_D_F_4, &KFields.K_HI_D_F_5, &KFields.K_HI_D_F_6};
    return v;
}
const std::array<double *, 6> &Levels()
{
    static const std::array<double *, 6> v = {&KFields.K_HM_Q_1, &KFields.K_HM_Q_2, &KFields.K_HM_Q_3,
                                              &KFields.K_HM_Q_4, &KFields.K_HM_Q_5, &KFields.K_HM_Q_6};
    return v;
}
// Runs parallel to Levels; CopyLevel reads both with one index, so the order must stay the same in
// the two.
const std::array<QString *, 6> &LevelTexts()
{
    static const std::array<QString *, 6> v = {&KFields.K_HI_Q_F_1, &KFields.K_HI_Q_F_2, &KFields.K_HI_Q_F_3,
                                               &KFields.K_HI_Q_F_4, &KFields.K_HI_Q_F_5, &KFields.K_HI_Q_F_6};
    return v;
}

/// The feet-inch text of a length as entered, empty when it was entered in
/// millimetres.
QString EnteredFeetInchText(const TsettingsRecord &s)
{
    // An empty text is how a level entered in millimetres is told from one entered in feet and
    // inches, so no text is made up from the millimetres.
    return s.DistValue.ActualUnit == TDimUnits::Unc ? FixedCharsText(s.DistValue.UNCstring) : QString();
}

/// A level's length (millimetres) and its feet-inch text as entered, into
/// the setting (the text fitted to its field) or from it.
void CopyLevelLength(TsettingsRecord &s, QStringView requested, double &length, QString &text, bool toSetting)
{
    if (toSetting) {
        // The entered text is passed on as it is and the feet-inch number stays zero. A text above
        // the field's length is refused here, with the level's own name in the message.
        s = MakeDistanceSetting(KFields.K_EINH_KZ, Fitting(text, UncStringSize, requested), ZeroFeetInch(), length);
        return;
    }
    RequireType(s, dtDistance, "Settings data not of type Distance!");
    length = static_cast<double>(s.DistValue.MMvalue);
    text = EnteredFeetInchText(s);
}

bool CopyLevelDifference(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_DIFF, requested, entry, true))
        return false;
    const std::size_t i = LevelIndexOf(requested);
    CopyLevelLength(s, requested, *LevelDifferences()[i], *LevelDifferenceTexts()[i], toSetting);
    // Differences set this flag and levels clear it, so the kind copied last decides.
    // BuildSettingsFromKfields later writes out just the kind the flag stands for.
    if (!toSetting)
        KFields.K_ST_E_6 = true;
    return true;
}

bool CopyLevel(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_HEIGHT, requested, entry, true))
        return false;
    const std::size_t i = LevelIndexOf(requested);
    CopyLevelLength(s, requested, *Levels()[i], *LevelTexts()[i], toSetting);
    if (toSetting)
        return true;
    KFields.K_ST_E_6 = false;
    const int n = static_cast<int>(i) + 1;
    // Level 1 also fills the upper left height, in millimetres as text and in feet and inches.
    // This must follow CopyLevelLength, because it reads the fields just written.
    if (n == 1) {
        KFields.K_MHOEHE_OBENL = NumberText(KFields.K_HM_Q_1);
        KFields.K_IHOEHE_OBENL = KFields.K_HI_Q_F_1;
    }
    if (n == 2 && ConfigurationLetter(5) == u'D') {
        KFields.K_MHOEHE_OBENR = NumberText(KFields.K_HM_Q_2);
        KFields.K_IHOEHE_OBENR = KFields.K_HI_Q_F_2;
    }
    // The lowest height follows the highest level number copied since the reset, whatever the
    // order. With levels 1, 3 and 2 the index goes from 0 to 1 to 3, level 2 is passed over, and
    // level 3 stays the lowest. A single level 1 is both upper left and lowest.
    if (n > MaxHeightIndex) {
        KFields.K_MHOEHE_UNTEN = NumberText(*Levels()[i]);
        KFields.K_IHOEHE_UNTEN = *LevelTexts()[i];
        MaxHeightIndex = n;
    }
    return true;
}

bool CopyWidth(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_DIM_WIDTH, requested, entry))
        return false;
    if (toSetting) {
        // The inch text is worked out anew from the millimetres, so K_BREITE_I is not read in this
        // direction. Coming back, the text of the record is stored as it stands.
        s = MakeDistanceSetting(KFields.K_EINH_KZ, MM2InchText(2, KFields.K_BREITE), ZeroFeetInch(), KFields.K_BREITE);
    } else {
        RequireType(s, dtDistance, NotXXX);
        KFields.K_BREITE = static_cast<double>(s.DistValue.MMvalue);
        KFields.K_BREITE_I = FixedCharsText(s.DistValue.UNCstring);
    }
    return true;
}

// Shares K_BREITE and K_BREITE_I with CopyWidth, so the two names cannot hold different values for
// one support. In contrast to the width, the stored text is handed over unchanged.
bool ColdMovement(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_COLD_MOVE, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtDistance;
        s.DistValue.MMvalue = KFields.K_BREITE;
        ClearAndCopy(s.DistValue.UNCstring, KFields.K_BREITE_I, GUI_COLD_MOVE);
    } else {
        RequireType(s, dtDistance, "Settings data not of type dtDistance!");
        KFields.K_BREITE = static_cast<double>(s.DistValue.MMvalue);
        KFields.K_BREITE_I = FixedCharsText(s.DistValue.UNCstring);
    }
    return true;
}

bool HangerPreselection(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(HANGER_PRE_SEL, requested, entry))
        return false;
    if (!toSetting) {
        RequireType(s, dtHangerPreSel, "Settings data not of type dtHangerPreSel!");
        KFields.K_VGB_KZ = s.HangerPreSel.xVGB_KZ;
        // Just the first six characters of the record's part number are taken over, whatever
        // follows them in the array.
        CalcInputs.PreselectedHangerPartNo = FixedCharsText(TConstCharsRef(s.HangerPreSel.xHG_VGB_6).first(6));
        CalcInputs.PreselectedHangerKey = s.HangerPreSel.xHG_VGB_8;
        return true;
    }
    s.DataType = dtHangerPreSel;
    // Emptied first, so a support without preselection, or one whose hanger is not listed, does
    // not keep the hanger of an earlier support.
    CalcInputs.PreselectedHangerPartNo.clear();
    CalcInputs.PreselectedHangerKey = 0;
    if (KFields.K_VGB_KZ) {
        QString key = NumberText(KFields.K_STA_NRN);
        // No hanger number means there is nothing to preselect. This writes to KFields although
        // the copy runs towards the record, so the flag is off for later readers as well.
        if (key == u"0") {
            KFields.K_VGB_KZ = false;
            return true;
        }
        // The hanger tables list each hanger under its base key: the second
        // digit 1.
        if (key.size() >= 2)
            key[1] = u'1';
        // The second digit has just been set to 1, so 23345678 is looked up as 21345678. If the
        // text cannot be read as a number, both searches below are skipped.
        bool isNumber = false;
        const double hangerKey = key.toDouble(&isNumber);
        QString partNo;
        std::int32_t nrn = 0;
        // A variant of the hanger (with base plate, constant hangers seated
        // on brackets) differs from the listed row in more digits than the
        // second: then the listed hanger of its kind, type, load group and
        // range.
        if (isNumber && (FindPreselectedHanger(hangerKey, partNo, nrn) ||
                         FindPreselectedHanger(KFields.K_STA_NRN, partNo, nrn, true))) {
            // The key of the listed row is kept, not the K_STA_NRN of the support, so a variant is
            // shown as the hanger it was matched with.
            CalcInputs.PreselectedHangerPartNo = partNo;
            CalcInputs.PreselectedHangerKey = nrn;
        }
    }
    // Also reached when no hanger was found: the flag is then still set, with an empty part number
    // and key 0.
    MakeHangerPreSelSetting(s, KFields.K_VGB_KZ, CalcInputs.PreselectedHangerPartNo, CalcInputs.PreselectedHangerKey);
    return true;
}

// The two indexes travel as one setting. K_INLAYTAMBERIN is a different field with its own name in
// the table.
bool ShearLugInlay(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_Inlay_Shearlog, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtShearlugInlayPlate;
        s.ShearlugInlayPlate.TamberinInlayIndex = KFields.K_INLAYSHEARLOG;
        s.ShearlugInlayPlate.MaterialIndex = KFields.K_SHEAR_LUG_MATERIAL;
    } else {
        RequireType(s, dtShearlugInlayPlate, "Settings data not of type dtTamberinInlayPlate!");
        KFields.K_INLAYSHEARLOG = s.ShearlugInlayPlate.TamberinInlayIndex;
        KFields.K_SHEAR_LUG_MATERIAL = s.ShearlugInlayPlate.MaterialIndex;
    }
    return true;
}

bool SpringSupportPtfe(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!CopySmallInteger(s, requested, entry, toSetting, GUI_SPRING_SUP_PTFE, KFields.K_FH_GLPT_ZHL, "K_FH_GLPT_ZHL"))
        return false;
    // Needs the new count, hence after the copy. A count of 0 clears the mark as well, even one
    // that BottomConnectionT49 has set before.
    if (!toSetting)
        KFields.K_PTFE_KZ = KFields.K_FH_GLPT_ZHL > 0;
    return true;
}

bool ClampBaseTemperatureClass(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_T49TEMP_GRAD, requested, entry))
        return false;
    // Goes in one direction: the field is written into the record, and nothing is taken back. The
    // name is still answered with true, so loading a dictionary that contains it raises no error.
    if (toSetting) {
        s.DataType = dtInteger;
        s.IntValue = KFields.K_49TEMP_GRAD;
    }
    return true;
}

bool ColdClampBaseType(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_CRYO_TYPE, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtInteger;
        bool isNumber = false;
        const int value = KFields.K_T49G_KZ.trimmed().toInt(&isNumber);
        // A blank field, as left by the reset, reads as 0. Coming back, the 0 is stored as "0",
        // which BottomConnectionT49 also takes as Normal.
        s.IntValue = isNumber ? value : 0;
    } else {
        RequireType(s, dtInteger, NotInteger);
        KFields.K_T49G_KZ = QString::number(s.IntValue);
    }
    return true;
}

bool CopyUBoltMaterial(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_UBOLT_MATERIAL_IDX, requested, entry))
        return false;
    if (toSetting) {
        // States 3 and 4 are stainless, in either catalogue.
        s.DataType = dtInteger;
        // Several states fold into two choices: 3 and 4 become 1 and the rest become 0. The exact
        // state is lost in the record, and SetUBoltMaterialState has to settle it again from the
        // choice.
        s.IntValue = CalcInputs.UBoltMaterialState == 3 || CalcInputs.UBoltMaterialState == 4 ? 1 : 0;
    } else {
        RequireType(s, dtInteger, NotXXX);
        SetUBoltMaterialState(s.IntValue);
    }
    return true;
}

bool CopyStanchion(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_Stanchion, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtInteger;
        s.IntValue = CalcInputs.StanchionIndex;
    } else {
        RequireType(s, dtInteger, NotInteger);
        CalcInputs.StanchionIndex = SmallIntFor(s.IntValue, GUI_Stanchion, "StanchionIndex");
    }
    return true;
}

bool CopyRollerBearingLiftOff(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    if (!ServesName(GUI_RollerBearingLiftOff, requested, entry))
        return false;
    if (toSetting) {
        s.DataType = dtInteger;
        // Kind 3 becomes 0 and any other kind 1. On the way back 1 becomes kind 5, so a kind other
        // than 3 or 5 would not come back as it was.
        s.IntValue = CalcInputs.RollerBearingKind == 3 ? 0 : 1;
    } else {
        RequireType(s, dtInteger, NotInteger);
        CalcInputs.RollerBearingKind = s.IntValue == 0 ? 3 : 5;
    }
    return true;
}

// ---------------------------------------------------------------- the table

using CopyRec = TsettingsRecord;
using CopyName = QStringView;

// The name in a row must equal the one its routine checks. CopyThroughTable calls the rows
// whatever name is wanted, so one wrong pairing makes each lookup fail, not just its own. The
// order gives the order in which a dictionary is filled and the row numbers in the messages of
// CopyThroughTable.
constexpr std::array<TSettingCopyEntry, GuiValueNameCount> TheSettingCopyTable = {{
    {GUI_HOTCOLD_LOAD, &HotColdLoad},
    {GUI_LOAD, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyLoadPair(s, r, e, t, GUI_LOAD, KFields.K_LAST, KFields.K_LAST_I); }},
    {GUI_LOAD_HYDRO,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         if (!CopyLoadPair(s, r, e, t, GUI_LOAD_HYDRO, KFields.K_HYDRO_LAST, KFields.K_HYDRO_LAST_I))
             return false;
         // The test mark follows from the load: a hydrotest load other than 0 kN sets it and 0
         // clears it. It is derived on loading alone.
         if (!t)
             KFields.K_HYDTEST_KZ = KFields.K_HYDRO_LAST != 0;
         return true;
     }},
    {GUI_LOAD_H, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyLoadPair(s, r, e, t, GUI_LOAD_H, KFields.K_LAST, KFields.K_LAST_I); }},
    {GUI_LOAD_HS,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         // The numbering runs against the order of the rows: HS uses the fields with 3 and HZ,
         // below, those with 2.
         return CopyLoadPair(s, r, e, t, GUI_LOAD_HS, KFields.K_LAST_DYN_3, KFields.K_LAST_I_DYN_3);
     }},
    {GUI_LOAD_HZ,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         return CopyLoadPair(s, r, e, t, GUI_LOAD_HZ, KFields.K_LAST_DYN_2, KFields.K_LAST_I_DYN_2);
     }},
    {GUI_PIPE_DIA, &PipeDiameter},
    {GUI_PIPE_ISO,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         return CopyDistancePair(s, r, e, t, GUI_PIPE_ISO, KFields.K_DAEMMST, KFields.K_DAEMMST_I);
     }},
    {GUI_PIPE_TEMP, &PipeTemperature},
    {GUI_MOVE_LATERAL,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyDistancePair(s, r, e, t, GUI_MOVE_LATERAL, KFields.K_WEG_Y, KFields.K_WEG_Y_I); }},
    {GUI_MOVE_HORIZONTAL,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         // K_WEG_X also serves GUI_MOVE_DYN_POS, just as K_WEG_Y serves both GUI_MOVE_LATERAL and
         // GUI_MOVE_DYN_NEG. Of two such names in a dictionary, the one copied last stays.
         return CopyDistancePair(s, r, e, t, GUI_MOVE_HORIZONTAL, KFields.K_WEG_X, KFields.K_WEG_X_I);
     }},
    {GUI_MOVE_VERTICAL,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         return CopyDistancePair(s, r, e, t, GUI_MOVE_VERTICAL, KFields.K_WEG_Z, KFields.K_WEG_Z_I);
     }},
    {GUI_MOVE_DYN_POS,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyDistancePair(s, r, e, t, GUI_MOVE_DYN_POS, KFields.K_WEG_X, KFields.K_WEG_X_I); }},
    {GUI_MOVE_DYN_NEG,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyDistancePair(s, r, e, t, GUI_MOVE_DYN_NEG, KFields.K_WEG_Y, KFields.K_WEG_Y_I); }},
    {GUI_HANGER_MARK, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyText(s, r, e, t, GUI_HANGER_MARK, KFields.K_POS_NR); }},
    {GUI_DRW_NO, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyText(s, r, e, t, GUI_DRW_NO, KFields.K_KDN_ZNR); }},
    {GUI_PLANT_NO, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyText(s, r, e, t, GUI_PLANT_NO, KFields.K_NR_ANL); }},
    {GUI_CALC_NR, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyText(s, r, e, t, GUI_CALC_NR, KFields.K_CALC_NR); }},
    {GUI_TOP_CON, &TopConnection},
    {GUI_BOTTOM_CON_HORI_T49, &BottomConnectionT49},
    {GUI_SPRING_TRAPEZE,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyFlag(s, r, e, t, GUI_SPRING_TRAPEZE, KFields.K_FH_TRV_KZ, nullptr); }},
    {GUI_LFD_NR, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyReadOnlyInteger(s, r, e, t, GUI_LFD_NR, KFields.K_LFD_NR); }},
    {GUI_KDN_NR, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyReadOnlyInteger(s, r, e, t, GUI_KDN_NR, KFields.K_NR); }},
    {GUI_DATE, &ProcessingDate},
    {GUI_ABHGNR, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopySmallInteger(s, r, e, t, GUI_ABHGNR, KFields.K_A_NR, "K_A_NR"); }},
    {GUI_DIFF1, &CopyLevelDifference},
    {GUI_DIFF2, &CopyLevelDifference},
    {GUI_DIFF3, &CopyLevelDifference},
    {GUI_DIFF4, &CopyLevelDifference},
    {GUI_DIFF5, &CopyLevelDifference},
    {GUI_DIFF6, &CopyLevelDifference},
    {GUI_HEIGHT1, &CopyLevel},
    {GUI_HEIGHT2, &CopyLevel},
    {GUI_HEIGHT3, &CopyLevel},
    {GUI_HEIGHT4, &CopyLevel},
    {GUI_HEIGHT5, &CopyLevel},
    {GUI_HEIGHT6, &CopyLevel},
    {GUI_DIM_WIDTH, &CopyWidth},
    {GUI_SPRING_SUP_EXT,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyFlag(s, r, e, t, GUI_SPRING_SUP_EXT, KFields.K_ZUG_DRUCK_KZ, NotBoolean); }},
    {HANGER_PRE_SEL, &HangerPreselection},
    {GUI_SPRING_SUP_TELE,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyFlag(s, r, e, t, GUI_SPRING_SUP_TELE, CalcInputs.LowProfileSupport, NotXXX); }},
    {GUI_CONSTANT_DESIGN,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         return CopyFlag(s, r, e, t, GUI_CONSTANT_DESIGN, KFields.K_CONSTANT_DESIGN_KZ, NotXXX);
     }},
    {GUI_Inlay_Shearlog, &ShearLugInlay},
    {GUI_InlayTamberin,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyInteger(s, r, e, t, GUI_InlayTamberin, KFields.K_INLAYTAMBERIN); }},
    {GUI_EINH_KZ, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyFlag(s, r, e, t, GUI_EINH_KZ, KFields.K_EINH_KZ, NotBoolean); }},
    {GUI_KN_KG, [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyFlag(s, r, e, t, GUI_KN_KG, KFields.K_KN_KG, NotBoolean); }},
    {GUI_SPRING_SUP_PTFE, &SpringSupportPtfe},
    {GUI_T49TEMP_GRAD, &ClampBaseTemperatureClass},
    {GUI_BOTTOM_CON_HORI, &BottomConnectionHorizontal},
    {GUI_BOTTOM_CON_VERT, &BottomConnectionVertical},
    {GUI_MOVE_DYN_LAT,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         // The lateral and horizontal dynamic movements have fields of their own, apart from
         // K_WEG_X and K_WEG_Y.
         return CopyDistancePair(s, r, e, t, GUI_MOVE_DYN_LAT, KFields.K_WEG_DYN_LAT, KFields.K_WEG_DYN_LAT_I);
     }},
    {GUI_MOVE_DYN_HOR,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         return CopyDistancePair(s, r, e, t, GUI_MOVE_DYN_HOR, KFields.K_WEG_DYN_HOR, KFields.K_WEG_DYN_HOR_I);
     }},
    {GUI_COLD_MOVE, &ColdMovement},
    {GUI_CRYOISO,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopySmallInteger(s, r, e, t, GUI_CRYOISO, KFields.K_CLD_ISO_IDX, "K_CLD_ISO_IDX"); }},
    {GUI_CRYO_TYPE, &ColdClampBaseType},
    {GUI_LOAD_AXIAL,
     [](CopyRec &s, CopyName r, CopyName e, bool t) {
         return CopyLoadPair(s, r, e, t, GUI_LOAD_AXIAL, KFields.K_LAST_AXIAL, KFields.K_LAST_AXIAL_I);
     }},
    {GUI_LOAD_LATERAL,
     [](CopyRec &s, CopyName r, CopyName e, bool t) { return CopyLoadPair(s, r, e, t, GUI_LOAD_LATERAL, KFields.K_LAST_LAT, KFields.K_LAST_LAT_I); }},
    {GUI_UBOLT_MATERIAL_IDX, &CopyUBoltMaterial},
    {GUI_Stanchion, &CopyStanchion},
    {GUI_RollerBearingLiftOff, &CopyRollerBearingLiftOff},
}};

/// Every routine of `table` with the name; exactly one must serve it.
void CopyThroughTable(const char *operation, TsettingsRecord &settings, QStringView name,
                      std::span<const TSettingCopyEntry> table, bool toSetting)
{
    QStringList responders;
    // Goes on after a hit, so that two rows with the same name are noticed. Row numbers in the
    // message count from 1.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].CopyFunc(settings, name, table[i].GuiValueName, toSetting))
            responders << QString::number(i + 1);
    const QString op = QString::fromLatin1(operation);
    // Both parts are filled in by one call, so a percent sign inside the name is not taken for a
    // placeholder.
    if (responders.isEmpty())
        FailWithText(QStringLiteral("%1 - Check error: No function resonpds to \"%2\" !").arg(op, name));
    // By this time the responders have already copied their values, so the error reports the clash
    // but does not undo it.
    if (responders.size() > 1)
        FailWithText(QStringLiteral("%1 - Check error: Functions with indexes %2 reponds to \"%3\" !")
                         .arg(op, responders.join(QStringLiteral(", ")), name));
}

/// A plain box with the text of an error.
void ShowErrorText(const std::exception &e)
{
    ShowProgramMessage(nullptr, QString::fromUtf8(e.what()), mtCustom, mbOKOnly, false);
}

/// The input fields of the support before a dictionary is copied in.
void ResetInputFields()
{
    TKFields &k = KFields;
    // Starts the count over so that the first level copied, whatever its number, sets the lowest
    // height in CopyLevel.
    MaxHeightIndex = 0;

    k.K_INLAYSHEARLOG = 0;
    k.K_INLAYTAMBERIN = 0;
    k.K_SHEAR_LUG_MATERIAL = 0;
    k.K_CONSTANT_DESIGN_KZ = false;
    CalcInputs.LowProfileSupport = false;
    k.K_DREHUNG_AS = k.K_DREHUNG_STAHL = k.K_DREHUNG_KH = k.K_DREHUNG_S = false;
    Uebergabe2.RotateSteelConnection = Uebergabe2.ShowProfiles = Uebergabe2.RotateHanger = Uebergabe2.RotateClamp = 0;
    k.K_FMT_NR = 0;
    k.K_DYN_RSBK_KZ = false;
    // The lists are sorted by C++ type, as the loop takes addresses and a field of another width
    // does not compile. A new input field needs a place in one of them, or the value of the last
    // support stays when the dictionary has no entry for it.
    for (double *v :
         {&k.K_LAST, &k.K_LAST_G, &k.K_LAST_DYN_2, &k.K_LAST_DYN_3, &k.K_LAST_I, &k.K_LAST_AXIAL, &k.K_LAST_AXIAL_I,
          &k.K_LAST_LAT, &k.K_LAST_LAT_I, &k.K_LAST_I_DYN_2, &k.K_LAST_I_DYN_3, &k.K_HYDRO_LAST, &k.K_HYDRO_LAST_G,
          &k.K_HYDRO_LAST_I, &k.K_RDM, &k.K_RDM_I, &k.K_TEM, &k.K_TEM_I, &k.K_DAEMMST, &k.K_DAEMMST_I, &k.K_WEG_X,
          &k.K_WEG_X_I, &k.K_WEG_Y, &k.K_WEG_Y_I, &k.K_WEG_Z, &k.K_WEG_Z_I, &k.K_WEG_DYN_LAT, &k.K_WEG_DYN_LAT_I,
          &k.K_WEG_DYN_HOR, &k.K_WEG_DYN_HOR_I, &k.K_LAST_BERW, &k.K_STAT_LAST_HZ, &k.K_STAT_LAST_HS,
          &k.K_STAT_LAST_LG_H, &k.K_STAT_LAST_LG_HZ, &k.K_STAT_LAST_LG_HS, &k.K_RSRL_LAST_H, &k.K_RSRL_LAST_HZ,
          &k.K_RSRL_LAST_HS, &k.K_ALPHA35, &k.K_T9_WINKEL, &k.K_WKL_SINUS, &k.K_DAT_PRUEF, &k.K_BREITE_2,
          &k.K_BREITE, &k.K_STA_NRN, &k.K_RSL_NRN, &k.K_RSL_GEW, &k.K_HM_Q_1, &k.K_HM_Q_2, &k.K_HM_Q_3, &k.K_HM_Q_4,
          &k.K_HM_Q_5, &k.K_HM_Q_6, &k.K_HM_D_1, &k.K_HM_D_2, &k.K_HM_D_3, &k.K_HM_D_4, &k.K_HM_D_5, &k.K_HM_D_6,
          &k.K_LAST_BLOK, &k.K_LAST_AUSG, &k.K_LAST_WARM_RES, &k.K_LAST_KALT_RES, &k.K_FDR_RATE})
        *v = 0.0;
    for (std::int16_t *v :
         {&k.K_HOR_TYP, &k.K_STANCHION_ZHL, &k.K_CLD_ISO_IDX, &k.K_RLFUEHRUNG_ZHL, &k.K_SEITL_FHRG_ZHL, &k.K_WKL_VOR,
          &k.K_BLECH_ANZ, &k.K_RES_ACTUAL_S_TOP, &k.K_RES_ACTUAL_S_BUT, &k.K_RSRL_LR, &k.K_LG_MAX, &k.K_BLOCKIER,
          &k.K_ARBWEG_EFF, &k.K_ARBWEG, &k.K_BRT_ZAEHL, &k.K_TAB_STL_1, &k.K_TAB_ANZ_1, &k.K_TAB_SAZ_1, &k.K_TAB_LGR_1,
          &k.K_TAB_STG_1, &k.K_TAB_STL_2, &k.K_TAB_ANZ_2, &k.K_TAB_SAZ_2, &k.K_TAB_LGR_2, &k.K_TAB_STG_2,
          &k.K_TAB_STL_3, &k.K_TAB_ANZ_3, &k.K_TAB_SAZ_3, &k.K_TAB_LGR_3, &k.K_TAB_STG_3, &k.K_TAB_STL_4,
          &k.K_TAB_ANZ_4, &k.K_TAB_SAZ_4, &k.K_TAB_LGR_4, &k.K_TAB_STG_4, &k.K_TAB_STL_5, &k.K_TAB_ANZ_5,
          &k.K_TAB_SAZ_5, &k.K_TAB_LGR_5, &k.K_TAB_STG_5})
        *v = 0;
    for (std::int32_t *v : {&k.K_TRAGARM_L, &k.K_TXT_PRF_B, &k.K_GES_E_MASS, &k.K_RESTLAENGE_1, &k.K_RESTLAENGE_2,
                            &k.K_RESTLAENGE_3, &k.K_RESTLAENGE_4, &k.K_RESTLAENGE_5})
        *v = 0;
    for (bool *v : {&k.K_PTFE_KZ, &k.K_AUFLAGER_KZ, &k.K_ROHRLAGER_KZ, &k.K_FH_TRV_KZ, &k.K_ZUG_DRUCK_KZ,
                    &k.K_BLECH_KZ, &k.K_DYN70PROZENT_KZ, &k.K_RLAGER_WST_KZ, &k.K_36_DRUCK_ONLY, &k.K_DA_INFO_ONLY,
                    &k.K_VGBRL_KZ, &k.K_ST_RL_KZ})
        *v = false;
    k.K_BTL_8.Clear();
    k.K_ANZ.Clear();

    const QString blank = QStringLiteral(" ");
    MoveStr2Chars(k.K_LOOK_KZ, blank);
    MoveStr2Chars(k.K_RDM_KZ, blank);
    MoveStr2Chars(k.K_RSRL_AN_KZ, blank);
    // Texts become one blank and not empty, so code that tests them for content has to trim first,
    // as BottomConnectionT49 does.
    for (QString *v : {&k.K_NAHT, &k.K_NAHT_I, &k.K_PRUEF, &k.K_T49G_KZ, &PreselectedPartPrefix, &PreselectedPartNumber,
                       &k.K_BREITE_I, &k.K_HI_Q_F_1, &k.K_HI_Q_F_2, &k.K_HI_Q_F_3, &k.K_HI_Q_F_4, &k.K_HI_Q_F_5,
                       &k.K_HI_Q_F_6, &k.K_HI_D_F_1, &k.K_HI_D_F_2, &k.K_HI_D_F_3, &k.K_HI_D_F_4, &k.K_HI_D_F_5,
                       &k.K_HI_D_F_6, &k.K_MHOEHE_OBENL, &k.K_MHOEHE_OBENR, &k.K_MHOEHE_UNTEN, &k.K_IHOEHE_OBENL,
                       &k.K_IHOEHE_OBENR, &k.K_IHOEHE_UNTEN})
        *v = blank;
    MoveStr2Chars(Uebergabe2.SuspensionCode, blank);
    MoveStr2Chars(Uebergabe2.BearingCode, blank);
    MoveStr2Chars(Uebergabe2.TotalHeightTextImperial, blank);
    MoveStr2Chars(Uebergabe2.PipeCorrectionText, blank);
    k.K_BLECH_NR.clear();

    // Starts at -1 and not at 0 like the numbers above, so it must not be moved into one of the
    // lists.
    k.K_Z_MASS = -1;
    k.K_TRAGARM_L_I = QStringLiteral("0");
    MoveStr2Chars(Uebergabe2.MountedHeightText, QStringLiteral("0000"));

    // The first test wins: letter 4 as F gives 35 even if letter 7 is A. With none of these
    // letters K_AN_GEB keeps its value until an entry for the top connection replaces it.
    const char16_t letter4 = ConfigurationLetter(4);
    if (letter4 == u'Y' || letter4 == u'F' || letter4 == u'G')
        k.K_AN_GEB = 35;
    else if (ConfigurationLetter(7) == u'A' || letter4 == u'R')
        k.K_AN_GEB = 0;

    // Parts and extra items of the earlier support are dropped along with its inputs.
    ClearPartList();
    ClearExtraItems();
}

} // namespace

const std::array<TSettingCopyEntry, GuiValueNameCount> &SettingCopyTable()
{
    return TheSettingCopyTable;
}

// The record is taken by value because the routines want one they can change. The entry in the
// caller's dictionary stays untouched.
void CopySetting2Kfield(TsettingsRecord settings, QStringView name, std::span<const TSettingCopyEntry> table)
{
    CopyThroughTable("CopySetting2Kfield", settings, name, table, false);
}

// Fills the caller's record in place. Many routines set just the type and one value, so the record
// should come in zeroed, as AddSettingFromKfields does it.
void CopyKfield2Setting(QStringView name, TsettingsRecord &settings, std::span<const TSettingCopyEntry> table)
{
    CopyThroughTable("CopyKfield2Setting", settings, name, table, true);
}

void AddSettingFromKfields(QStringView name, TSettingsDictionary &settings)
{
    // An error is shown to the user and goes no further. Add comes after the copy, so a failed
    // setting does not reach the dictionary.
    try {
        TsettingsRecord record = ZeroSettingsRecord();
        CopyKfield2Setting(name, record);
        settings.Add(name, record);
    } catch (const std::exception &e) {
        ShowErrorText(e);
    }
}

void AddLfdNrSetting(TSettingsDictionary &settings)
{
    AddSettingFromKfields(GUI_LFD_NR, settings);
}

void BuildSettingsFromKfields(TSettingsDictionary &settings)
{
    settings.Clear();
    for (const TSettingCopyEntry &entry : SettingCopyTable()) {
        // The six differences and the six levels are two ways of giving the same heights. With
        // K_ST_E_6 set the differences are written and the levels left out, otherwise the other
        // way round. Loading a dictionary with both would let the last one copied flip the flag.
        const bool difference = entry.GuiValueName.startsWith(GUI_DIFF);
        const bool height = entry.GuiValueName.startsWith(GUI_HEIGHT);
        if ((difference && !KFields.K_ST_E_6) || (height && KFields.K_ST_E_6))
            continue;
        TsettingsRecord record = ZeroSettingsRecord();
        // Calls the routine directly with its own name as both arguments, so it serves the request
        // without a search and the answer need not be checked. An exception is not caught here: it
        // ends the build with the dictionary filled up to that point.
        entry.CopyFunc(record, entry.GuiValueName, entry.GuiValueName, true);
        settings.Add(entry.GuiValueName, record);
    }
}

void CopyAllSettings2Kfields(const TSettingsDictionary &settings)
{
    // Must run before the loop: names missing from the dictionary would otherwise leave values of
    // the earlier support, and running it later would wipe what was copied.
    ResetInputFields();
    for (const TSettingsDictionary::Entry &entry : settings) {
        // The try block sits inside the loop, so a bad entry is shown and the entries after it are
        // still copied. Fields that the failed entry did not reach keep their reset values or what
        // an earlier entry gave them.
        try {
            CopySetting2Kfield(entry.second, entry.first);
        } catch (const std::exception &e) {
            ShowErrorText(e);
        }
    }
}
