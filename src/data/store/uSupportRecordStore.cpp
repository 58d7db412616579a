#include "data/store/uSupportRecordStore.h"
#include "data/store/uHangerMarks.h"
#include "common/LanguageModules.h"

#include "common/CblTools.h"
#include "common/LocalClock.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/store/BRIDGE.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/catalogue/TXTTAB.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/uTableColumns.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>
#include <utility>

using zapra::data::ERecordRefused;
using zapra::data::RoundViaFixedText;
using zapra::data::TColumnInfo;
using zapra::data::TColumnType;
using zapra::data::TTableColumns;

namespace {

const QString SupportTable = QStringLiteral("KONSTR10");
const QDate DateBase(1899, 12, 30);

/// What a KONSTR10 column is to the record: a field of its own name, or
/// one of the values kept elsewhere.
enum class TColumnRole {
    Field,
    NotStored,   ///< ID, K_SAV_ORDER: never written nor read
    ProjectId,   ///< written from the current project, not read
    Version,     ///< written as this program's version, read into K_VER
    PipeDiameter, ///< K_RDM: read with one decimal
    SlotKeys,
    SlotCounts,
    ArrangementCode,
    ClampCode,
    MountedHeight,
    ImperialTotalHeight,
    PipeCorrection,
    ToggleSteel,
    ToggleProfiles,
    ToggleHanger,
    ToggleClamp,
    PanX,
    PanY,
    Angle,
    Zoom,
    ItemTypeCodes,
    ItemNumbers,
    ItemPositions,
    CnStandardSwitch,
    OwnWeightTotal, ///< written from OwnWeight, not read
    ProfileWidth,   ///< written from the last profile lookup, read into K_TXT_PRF_B
    Unknown         ///< a column this program does not know: left alone
};

struct TColumnAction
{
    TColumnRole Role = TColumnRole::Unknown;
    const TKFieldInfo *Field = nullptr;
};

/// The role of a column by its upper-case name, looked up once per run.
const TColumnAction &ActionOf(const QString &column)
{
    static const QHash<QString, TColumnAction> actions = [] {
        QHash<QString, TColumnAction> a;
        for (const TKFieldInfo &field : KFieldList())
            a.insert(QString::fromLatin1(field.Name), TColumnAction{TColumnRole::Field, &field});
        const std::pair<const char *, TColumnRole> mapped[] = {
            {"ID", TColumnRole::NotStored},           {"K_SAV_ORDER", TColumnRole::NotStored},
            {"K_PRJINF_ID", TColumnRole::ProjectId},
            {"K_VER", TColumnRole::Version},          {"K_RDM", TColumnRole::PipeDiameter},
            {"K_BTL_8", TColumnRole::SlotKeys},       {"K_ANZ", TColumnRole::SlotCounts},
            {"K_ABHG_KZ", TColumnRole::ArrangementCode}, {"K_RSRL_KZ", TColumnRole::ClampCode},
            {"K_BTH_AUFGES", TColumnRole::MountedHeight}, {"K_GES_HOEHE_I", TColumnRole::ImperialTotalHeight},
            {"K_ROHR_KORR", TColumnRole::PipeCorrection}, {"K_DREHUNG_AS", TColumnRole::ToggleSteel},
            {"K_DREHUNG_STAHL", TColumnRole::ToggleProfiles}, {"K_DREHUNG_KH", TColumnRole::ToggleHanger},
            {"K_DREHUNG_S", TColumnRole::ToggleClamp}, {"K_RES_INT1", TColumnRole::PanX},
            {"K_RES_INT2", TColumnRole::PanY},        {"K_RES_NUM1", TColumnRole::Angle},
            {"K_RES_NUM2", TColumnRole::Zoom},        {"K_BE_BTL", TColumnRole::ItemTypeCodes},
            {"K_BE_EMASS", TColumnRole::ItemNumbers}, {"K_BE_POS", TColumnRole::ItemPositions},
            {"K_RES_BOL1", TColumnRole::CnStandardSwitch}, {"K_GEW_EIGEN", TColumnRole::OwnWeightTotal},
            {"K_TXT_PRF_B", TColumnRole::ProfileWidth},
        };
        for (const auto &[name, role] : mapped) {
            const QString key = QString::fromLatin1(name);
            a[key] = TColumnAction{role, a.value(key).Field};
        }
        return a;
    }();
    static const TColumnAction unknown;
    auto it = actions.constFind(column); // usually upper case already
    if (it == actions.constEnd())
        it = actions.constFind(column.toUpper());
    return it == actions.constEnd() ? unknown : *it;
}

QString CharsUpToNul(std::span<const char16_t> chars)
{
    std::size_t n = 0;
    while (n < chars.size() && chars[n] != u'\0')
        ++n;
    return QString(reinterpret_cast<const QChar *>(chars.data()), static_cast<qsizetype>(n));
}

// ---------------------------------------------------------------- writing

/// The slot part numbers as stored: 8 digits per filled slot, "0" per empty
/// one. An empty slot before a filled one is written as eight zeros, so
/// that the reader, which takes 8 characters per slot, finds every later
/// slot where it was.
QString SlotKeyText()
{
    int lastFilled = 0;
    for (int slot = 1; slot <= TSlots<double>::Count; ++slot) {
        const double v = KFields.K_BTL_8[slot];
        if (!std::isfinite(v) || v != std::trunc(v) || v < 0 || v > 99999999.0)
            throw ERecordRefused(QStringLiteral("The part number %1 of configuration slot %2 cannot be stored: "
                                                "slots hold whole numbers of up to 8 digits.")
                                     .arg(v, 0, 'g', 17)
                                     .arg(slot));
        if (v != 0)
            lastFilled = slot;
    }
    QString text;
    text.reserve(8 * TSlots<double>::Count);
    for (int slot = 1; slot <= TSlots<double>::Count; ++slot) {
        const qint64 v = static_cast<qint64>(KFields.K_BTL_8[slot]);
        if (v != 0 || slot < lastFilled)
            text += QStringLiteral("%1").arg(v, 8, 10, QLatin1Char('0'));
        else
            text += QLatin1Char('0');
    }
    return text;
}

/// One digit per slot.
QString SlotCountText()
{
    QString text;
    text.reserve(TSlots<std::int16_t>::Count);
    for (int slot = 1; slot <= TSlots<std::int16_t>::Count; ++slot) {
        const int count = KFields.K_ANZ[slot];
        if (count < 0 || count > 9)
            throw ERecordRefused(QStringLiteral("The count %1 of configuration slot %2 cannot be stored: "
                                                "a slot holds 0 to 9 parts.")
                                     .arg(count)
                                     .arg(slot));
        text += QChar(u'0' + count);
    }
    return text;
}

/// The type codes (8 characters), numbers (4) or positions (2) of the 30
/// part items, concatenated. The reader cuts the text into pieces of that
/// width, so every item must fill it exactly; empty items may only follow
/// the filled ones.
template <std::size_t N>
QString PartItemText(char16_t (TUebergabe1Item::*field)[N], int width, const char *what)
{
    QString text;
    text.reserve(30 * width);
    bool ended = false;
    for (int i = 0; i < 30; ++i) {
        // The item up to its first NUL without the white space at its ends,
        // read in place (a support has 90 of them).
        const char16_t *chars = Uebergabe1.Items[i].*field;
        std::size_t begin = 0;
        std::size_t end = 0;
        while (end < N && chars[end] != u'\0')
            ++end;
        while (begin < end && QChar::isSpace(chars[begin]))
            ++begin;
        while (end > begin && QChar::isSpace(chars[end - 1]))
            --end;
        const QStringView piece(chars + begin, static_cast<qsizetype>(end - begin));
        const bool fits = piece.size() == width && !piece.contains(u' ');
        if (piece.isEmpty()) {
            ended = true;
        } else if (!fits || ended) {
            throw ERecordRefused(QStringLiteral("Part item %1 of the drawing cannot be stored: its %2 \"%3\" must "
                                                "have %4 characters without blanks%5.")
                                     .arg(i + 1)
                                     .arg(QLatin1String(what), piece.toString())
                                     .arg(width)
                                     .arg(ended ? QStringLiteral(" and follow no empty item") : QString()));
        }
        text += piece;
    }
    return text;
}

void RequireFinite(double value, const char *name)
{
    if (!std::isfinite(value))
        throw ERecordRefused(QStringLiteral("The value of %1 is not a number.").arg(QLatin1String(name)));
}

/// The value of a field for its column.
QVariant ColumnValue(const TColumnInfo &column, const TKFieldInfo &field, const TTableColumns &table)
{
    void *address = field.Address(KFields);
    switch (field.Kind) {
    case TKFieldKind::SmallInt:
    case TKFieldKind::Integer:
    case TKFieldKind::LargeInt: {
        const qint64 v = field.Kind == TKFieldKind::SmallInt ? *static_cast<std::int16_t *>(address)
                         : field.Kind == TKFieldKind::Integer ? *static_cast<std::int32_t *>(address)
                                                               : *static_cast<std::int64_t *>(address);
        if (column.Type == TColumnType::Double)
            return static_cast<double>(v);
        return table.FitInteger(column, v);
    }
    case TKFieldKind::Float: {
        const double v = *static_cast<double *>(address);
        RequireFinite(v, field.Name);
        if (column.Type == TColumnType::Double)
            return v;
        if (v != std::trunc(v) || std::fabs(v) >= 9.2e18)
            throw ERecordRefused(QStringLiteral("The value %1 of %2 is not a whole number.").arg(v, 0, 'g', 17).arg(QLatin1String(field.Name)));
        return table.FitInteger(column, static_cast<qint64>(v));
    }
    case TKFieldKind::DateTime: {
        const double v = *static_cast<double *>(address);
        RequireFinite(v, field.Name);
        return DateBase.addDays(static_cast<qint64>(std::floor(v)));
    }
    case TKFieldKind::Boolean:
        return *static_cast<bool *>(address) ? 1 : 0;
    case TKFieldKind::Text:
        return table.FitText(column, *static_cast<QString *>(address));
    case TKFieldKind::FixedText:
        return table.FitText(column, CharsUpToNul(field.FixedChars(KFields)));
    case TKFieldKind::SlotKeys:
    case TKFieldKind::SlotCounts:
        break; // mapped by name
    }
    throw std::logic_error(std::string("No stored form for ") + field.Name);
}

/// The value a column is written with.
QVariant WrittenValue(const TColumnInfo &column, const TColumnAction &action, const TTableColumns &table)
{
    const TUebergabe2 &u2 = Uebergabe2;
    switch (action.Role) {
    case TColumnRole::Field:
    case TColumnRole::PipeDiameter: return ColumnValue(column, *action.Field, table);
    case TColumnRole::NotStored:
    case TColumnRole::Unknown: return {};
    case TColumnRole::ProjectId: return static_cast<qlonglong>(ZapraConfig().CurrentProject().GetProjectId());
    case TColumnRole::Version: return table.FitText(column, GetProgramVersionText());
    case TColumnRole::SlotKeys: return table.FitText(column, SlotKeyText());
    case TColumnRole::SlotCounts: return table.FitText(column, SlotCountText());
    case TColumnRole::ArrangementCode: return table.FitText(column, CharsUpToNul(u2.SuspensionCode));
    case TColumnRole::ClampCode: return table.FitText(column, CharsUpToNul(std::span<const char16_t>(u2.BearingCode, 1)));
    case TColumnRole::MountedHeight: {
        QString text = CharsUpToNul(u2.MountedHeightText);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            throw ERecordRefused(QStringLiteral("The mounted height text \"%1\" of the drawing is not a whole number.")
                                     .arg(text));
        return table.FitInteger(column, v);
    }
    case TColumnRole::ImperialTotalHeight: return table.FitText(column, CharsUpToNul(u2.TotalHeightTextImperial));
    case TColumnRole::PipeCorrection: return 0;
    case TColumnRole::ToggleSteel: return u2.RotateSteelConnection != 0 ? 1 : 0;
    case TColumnRole::ToggleProfiles: return u2.ShowProfiles != 0 ? 1 : 0;
    case TColumnRole::ToggleHanger: return u2.RotateHanger != 0 ? 1 : 0;
    case TColumnRole::ToggleClamp: return u2.RotateClamp != 0 ? 1 : 0;
    case TColumnRole::PanX: return u2.PanX;
    case TColumnRole::PanY: return u2.PanY;
    case TColumnRole::Angle: return static_cast<double>(u2.Angle);
    case TColumnRole::Zoom:
        RequireFinite(u2.Zoom, "the zoom of the drawing");
        return static_cast<double>(u2.Zoom);
    case TColumnRole::ItemTypeCodes: return table.FitText(column, PartItemText(&TUebergabe1Item::TypeCode, 8, "type code"));
    case TColumnRole::ItemNumbers: return table.FitText(column, PartItemText(&TUebergabe1Item::LengthText, 4, "number"));
    case TColumnRole::ItemPositions:
        return table.FitText(column, PartItemText(&TUebergabe1Item::PositionText, 2, "position text"));
    case TColumnRole::CnStandardSwitch: return CnStandard ? 1 : 0;
    case TColumnRole::OwnWeightTotal:
        RequireFinite(OwnWeight, "the own weight");
        return OwnWeight;
    case TColumnRole::ProfileWidth: return table.FitInteger(column, TXT_PRF_B);
    }
    return {};
}

// ---------------------------------------------------------------- reading

/// What ReadSupportRecord changes, worked on as a copy so that a value
/// that cannot be converted leaves everything as it was.
struct TReadTarget
{
    TKFields k = KFields;
    TUebergabe1 u1 = Uebergabe1;
    TUebergabe2 u2 = Uebergabe2;
    bool cnStandard = CnStandard;
    QString partPrefix = PreselectedPartPrefix;
    QString partNumber = PreselectedPartNumber;
};

qint64 WholeNumber(const QVariant &value, const char *name)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            throw std::range_error(std::string("Range check error: ") + name + " is not a whole number");
        return static_cast<qint64>(std::trunc(d));
    }
    const qint64 v = value.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("'") + value.toString().toStdString() + "' is not a valid integer value for "
                                    + name);
    return v;
}

template <typename T>
T Narrow(qint64 v, const char *name)
{
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw std::range_error(std::string("Range check error: ") + std::to_string(v) + " of " + name + " does not fit "
                               + std::to_string(sizeof(T) * 8) + " bits");
    return static_cast<T>(v);
}

double DateValue(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime t = value.toDateTime();
        return static_cast<double>(DateBase.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
    }
    return static_cast<double>(DateBase.daysTo(value.toDate()));
}

void SetField(TKFields &k, const TKFieldInfo &field, const QVariant &value)
{
    void *address = field.Address(k);
    switch (field.Kind) {
    case TKFieldKind::SmallInt:
        *static_cast<std::int16_t *>(address) = Narrow<std::int16_t>(WholeNumber(value, field.Name), field.Name);
        return;
    case TKFieldKind::Integer:
        *static_cast<std::int32_t *>(address) = Narrow<std::int32_t>(WholeNumber(value, field.Name), field.Name);
        return;
    case TKFieldKind::LargeInt:
        *static_cast<std::int64_t *>(address) = WholeNumber(value, field.Name);
        return;
    case TKFieldKind::Float:
        *static_cast<double *>(address) = value.isNull() ? 0.0 : value.toDouble();
        return;
    case TKFieldKind::DateTime:
        *static_cast<double *>(address) = DateValue(value);
        return;
    case TKFieldKind::Boolean:
        *static_cast<bool *>(address) = !value.isNull() && value.toLongLong() != 0;
        return;
    case TKFieldKind::Text:
        *static_cast<QString *>(address) = value.isNull() ? QString() : value.toString();
        return;
    case TKFieldKind::FixedText:
        MoveStr2Chars(field.FixedChars(k), value.isNull() ? QString() : value.toString());
        return;
    case TKFieldKind::SlotKeys:
    case TKFieldKind::SlotCounts:
        return; // mapped by name
    }
}

/// The slots from their two texts: 8 characters per slot until the key
/// text ends, one count digit per slot read.
void ReadSlots(TReadTarget &t, const QString &keyText, const QString &countText)
{
    t.k.K_BTL_8.Clear();
    t.k.K_ANZ.Clear();
    QString rest = keyText;
    for (int slot = 1; slot <= TSlots<double>::Count && !rest.isEmpty(); ++slot) {
        const QString piece = rest.left(8);
        bool ok = false;
        const qlonglong number = piece.toLongLong(&ok);
        if (!ok || number < 0)
            throw std::invalid_argument("'" + piece.toStdString() + "' of K_BTL_8 is not a valid part number");
        t.k.K_BTL_8[slot] = static_cast<double>(number);
        if (piece.startsWith(QLatin1String("70")))
            t.partNumber = piece;
        const QChar digit = slot <= countText.size() ? countText.at(slot - 1) : QChar();
        if (!digit.isDigit())
            throw std::invalid_argument("K_ANZ \"" + countText.toStdString() + "\" holds no count for slot "
                                        + std::to_string(slot));
        t.k.K_ANZ[slot] = static_cast<std::int16_t>(digit.digitValue());
        rest = rest.mid(8);
    }
}

void ReadPartItems(TReadTarget &t, const QString &codes, const QString &numbers, const QString &positions)
{
    const QString c = RemoveAllBlanks(codes);
    const QString n = RemoveAllBlanks(numbers);
    const QString p = RemoveAllBlanks(positions);
    for (int i = 0; i < 30; ++i) {
        TUebergabe1Item &item = t.u1.Items[i];
        const QString code = c.mid(i * 8, 8);
        MoveStr2Chars(item.TypeCode, code);
        MoveStr2Chars(item.LengthText, n.mid(i * 4, 4));
        MoveStr2Chars(item.PositionText, p.mid(i * 2, 2));
        if (code.startsWith(QLatin1String("70")))
            t.partPrefix = code.left(6);
    }
}

QString TextOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

/// Applies one column of a stored row.
void ReadColumn(TReadTarget &t, const TColumnAction &action, const QVariant &value)
{
    TUebergabe2 &u2 = t.u2;
    const auto toggle = [&](std::uint8_t &byte, bool &flag) {
        flag = !value.isNull() && value.toLongLong() != 0;
        byte = flag ? 1 : 0;
    };
    switch (action.Role) {
    case TColumnRole::Field:
    case TColumnRole::Version:
    case TColumnRole::ProfileWidth: SetField(t.k, *action.Field, value); return;
    case TColumnRole::NotStored:
    case TColumnRole::Unknown:
    case TColumnRole::ProjectId:
    case TColumnRole::OwnWeightTotal:
    case TColumnRole::SlotKeys: // the slots and part items are read as groups
    case TColumnRole::SlotCounts:
    case TColumnRole::ItemTypeCodes:
    case TColumnRole::ItemNumbers:
    case TColumnRole::ItemPositions: return;
    case TColumnRole::PipeDiameter:
        // The catalogue readers' rule, so that a diameter read back finds
        // the DURDAT row it was chosen from (42.15 gives 42.2 in both).
        t.k.K_RDM = RoundViaFixedText(value.isNull() ? 0.0 : value.toDouble(), 1);
        return;
    case TColumnRole::ArrangementCode: MoveStr2Chars(u2.SuspensionCode, TextOf(value)); return;
    case TColumnRole::ClampCode: MoveStr2Chars(u2.BearingCode, TextOf(value)); return;
    case TColumnRole::MountedHeight:
        MoveStr2Chars(u2.MountedHeightText, QString::number(WholeNumber(value, "K_BTH_AUFGES")));
        return;
    case TColumnRole::ImperialTotalHeight: MoveStr2Chars(u2.TotalHeightTextImperial, TextOf(value)); return;
    case TColumnRole::PipeCorrection:
        MoveStr2Chars(u2.PipeCorrectionText, QString::number(WholeNumber(value, "K_ROHR_KORR")));
        return;
    case TColumnRole::ToggleSteel: toggle(u2.RotateSteelConnection, t.k.K_DREHUNG_AS); return;
    case TColumnRole::ToggleProfiles: toggle(u2.ShowProfiles, t.k.K_DREHUNG_STAHL); return;
    case TColumnRole::ToggleHanger: toggle(u2.RotateHanger, t.k.K_DREHUNG_KH); return;
    case TColumnRole::ToggleClamp: toggle(u2.RotateClamp, t.k.K_DREHUNG_S); return;
    case TColumnRole::PanX: u2.PanX = Narrow<std::int32_t>(WholeNumber(value, "K_RES_INT1"), "K_RES_INT1"); return;
    case TColumnRole::PanY: u2.PanY = Narrow<std::int32_t>(WholeNumber(value, "K_RES_INT2"), "K_RES_INT2"); return;
    case TColumnRole::Angle: u2.Angle = Narrow<std::int32_t>(WholeNumber(value, "K_RES_NUM1"), "K_RES_NUM1"); return;
    case TColumnRole::Zoom: u2.Zoom = static_cast<float>(value.isNull() ? 0.0 : value.toDouble()); return;
    case TColumnRole::CnStandardSwitch: t.cnStandard = !value.isNull() && value.toLongLong() != 0; return;
    }
}

const QString &KeyColumn()
{
    static const QString name = QStringLiteral("K_F_NR_AUS");
    return name;
}

/// The statement that writes a row: an UPDATE by key or an INSERT.
enum class TRowWrite { Update, Insert };

/// Writes the row; for an update, false when no stored row has the key.
/// The statement text of a row write for a list of columns, made again only
/// when the list changes (a batch writes hundreds of columns per support).
const QString &RowWriteSql(const QStringList &columns, TRowWrite write)
{
    struct TMade
    {
        QStringList columns;
        QString sql;
    };
    static TMade made[2];
    TMade &m = made[write == TRowWrite::Insert ? 0 : 1];
    if (m.sql.isEmpty() || m.columns != columns) {
        if (write == TRowWrite::Insert) {
            m.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(SupportTable, columns.join(QStringLiteral(", ")),
                             zapra::data::ParameterMarks(static_cast<int>(columns.size())));
        } else {
            QString sets;
            for (qsizetype i = 0; i < columns.size(); ++i)
                sets += (i == 0 ? QString() : QStringLiteral(", ")) + columns.at(i) + QStringLiteral(" = ?");
            m.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(SupportTable, sets, KeyColumn());
        }
        m.columns = columns;
    }
    return m.sql;
}

bool PostRow(zapra::db::Connection &db, const TSupportRow &row, TRowWrite write)
{
    if (write == TRowWrite::Insert) {
        db.runKept(RowWriteSql(row.Columns, write), row.Values);
        return true;
    }
    QVariantList params = row.Values;
    params << static_cast<qlonglong>(KFields.K_F_NR_AUS);
    return db.execKept(RowWriteSql(row.Columns, write), params) > 0;
}

bool IsStored(zapra::db::Connection &db, std::int64_t key)
{
    bool stored = false;
    db.execKept(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(SupportTable, KeyColumn()),
                {static_cast<qlonglong>(key)}, [&stored](QSqlQuery &q) { stored = q.next() && q.value(0).toLongLong() != 0; });
    return stored;
}

void RequireConsistentKey()
{
    const std::int64_t composed = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    if (KFields.K_F_NR_AUS <= 0 || KFields.K_F_NR_AUS != composed)
        throw ERecordRefused(QStringLiteral("The support cannot be stored: its key %1 is not the key %2 of drawing %3.")
                                 .arg(KFields.K_F_NR_AUS)
                                 .arg(composed)
                                 .arg(FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR)));
}

double Today()
{
    // Every row of a batch clears the record; QDate::currentDate asked for
    // the time zone (a file status and read) each time.
    return static_cast<double>(DateBase.daysTo(LocalTimeNow().date()));
}

} // namespace

// ---------------------------------------------------------------- interface

QVariant TSupportRow::Value(const QString &column) const
{
    for (qsizetype i = 0; i < Columns.size(); ++i)
        if (Columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return Values.at(i);
    return {};
}

namespace {

/// The columns a support row writes and what each takes, found once per
/// table layout: every row of a batch writes the same few hundred. The
/// list of names is shared by every row made from it, so that the insert
/// made for it is recognised without comparing the names.
struct TWrittenColumns
{
    const TTableColumns *table = nullptr;
    QStringList names;
    /// Each column with what it takes, the action held here rather than
    /// pointed to in the look-up's hash: the few hundred are walked for
    /// every support, and the hash's scattered nodes missed the cache.
    std::vector<std::pair<const TColumnInfo *, TColumnAction>> columns;
};

const TWrittenColumns &WrittenColumnsOf(const TTableColumns &table)
{
    // A table's layout is kept for the run (TableColumns), so its address
    // names it.
    static TWrittenColumns made;
    if (made.table != &table) {
        TWrittenColumns fresh;
        fresh.table = &table;
        for (const TColumnInfo &column : table.Columns()) {
            const TColumnAction &action = ActionOf(column.Name);
            if (action.Role == TColumnRole::NotStored || action.Role == TColumnRole::Unknown)
                continue; // a column this program does not know keeps its stored value
            fresh.names << column.Name;
            fresh.columns.emplace_back(&column, action);
        }
        made = std::move(fresh);
    }
    return made;
}

} // namespace

void WriteSupportRecord(TSupportRow &row)
{
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    const TTableColumns &table = zapra::data::TableColumns(db, SupportTable);
    const TWrittenColumns &written = WrittenColumnsOf(table);
    TSupportRow result;
    result.Columns = written.names;
    result.Values.reserve(static_cast<qsizetype>(written.columns.size()));
    for (const auto &[column, action] : written.columns)
        result.Values << WrittenValue(*column, action, table);
    row = std::move(result);
}

void WriteSupportRecord()
{
    RequireConsistentKey();
    TSupportRow row;
    WriteSupportRecord(row);
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    PostRow(db, row, IsStored(db, KFields.K_F_NR_AUS) ? TRowWrite::Update : TRowWrite::Insert);
}

void ReadSupportRecord(const TSupportRow &row)
{
    TReadTarget t;
    for (qsizetype i = 0; i < row.Columns.size(); ++i)
        ReadColumn(t, ActionOf(row.Columns.at(i)), row.Values.at(i));
    ReadSlots(t, TextOf(row.Value(QStringLiteral("K_BTL_8"))), TextOf(row.Value(QStringLiteral("K_ANZ"))));
    ReadPartItems(t, TextOf(row.Value(QStringLiteral("K_BE_BTL"))), TextOf(row.Value(QStringLiteral("K_BE_EMASS"))),
                  TextOf(row.Value(QStringLiteral("K_BE_POS"))));

    KFields = std::move(t.k);
    Uebergabe1 = t.u1;
    Uebergabe2 = t.u2;
    CnStandard = t.cnStandard;
    PreselectedPartPrefix = t.partPrefix;
    PreselectedPartNumber = t.partNumber;
}

TSupportRow ReadSupportRow(std::int64_t key)
{
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    const TTableColumns &table = zapra::data::TableColumns(db, SupportTable);
    QStringList columns;
    for (const TColumnInfo &column : table.Columns())
        columns << column.Name;
    TSupportRow row;
    db.execKept(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(columns.join(QStringLiteral(", ")), SupportTable, KeyColumn()),
                {static_cast<qlonglong>(key)}, [&](QSqlQuery &q) {
                    if (!q.next())
                        return;
                    row.Columns = columns;
                    for (qsizetype i = 0; i < columns.size(); ++i)
                        row.Values << q.value(static_cast<int>(i));
                });
    return row;
}

TSupportReadRun::TSupportReadRun()
{
    if (!DM_ZAPRA_PRJDB)
        return;
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    if (db.isOpen() && !db.inTransaction())
        m_transaction = std::make_unique<zapra::db::TransactionGuard>(db);
}

TSupportReadRun::~TSupportReadRun() = default;

void ReadSupportRecord()
{
    const qint64 key = zapra::data::SupportKeyFromText(CurrentSupportKeyText);
    const TSupportRow row = ReadSupportRow(key);
    if (row.IsEmpty())
        throw std::runtime_error(QStringLiteral("Drawing %1 (support %2) is not stored in the project database")
                                     .arg(DrawingNumberFromKey(key))
                                     .arg(key)
                                     .toStdString());
    ReadSupportRecord(row);
}

void ReadUserPrintSettings(zapra::db::Dataset &user)
{
    // Read by index (LoadUserDefaults reads them for every row of a batch).
    static zapra::db::FieldIndexes columns = zapra::db::FieldIndexes(
        {QStringLiteral("F_DRCK_DIM_KZ"), QStringLiteral("F_DRCK_GEW_KZ"), QStringLiteral("F_DRCK_KZ"),
         QStringLiteral("F_RAHMEN_KZ"), QStringLiteral("F_VORSP_KZ"), QStringLiteral("F_KOOR_KZ"),
         QStringLiteral("F_NORDP_KZ"), QStringLiteral("F_PREISE"), QStringLiteral("F_TGKURS"),
         QStringLiteral("F_PRS_EINHEIT"), QStringLiteral("F_POSNR_MUTTERN_KZ"), QStringLiteral("F_DRCK_EH_KZ"),
         QStringLiteral("BITMAP_KZ"), QStringLiteral("BITMAP_BLOB")});
    const std::vector<int> &indexes = columns.in(user);
    std::size_t next = 0;
    const auto field = [&]() { return zapra::db::Field(user, indexes[next++]); };
    PrintSettings.DRCK_DIM_KZ = field().asBoolean();
    PrintSettings.DRCK_GEW_KZ = field().asBoolean();
    PrintSettings.DRCK_KZ = field().asSmallInt();
    PrintSettings.RAHMEN_KZ = field().asBoolean();
    PrintSettings.VORSP_KZ = field().asBoolean();
    PrintSettings.KOOR_KZ = field().asBoolean();
    PrintSettings.NORDP_KZ = field().asBoolean();
    PrintSettings.PREISE = field().asBoolean();
    PrintSettings.TGKURS = field().asFloat();
    PrintSettings.PRS_EINHEIT = field().asString();
    PrintSettings.POSNR_MUTTERN_KZ = field().asBoolean();
    const QString unit = field().asString();
    PrintSettings.DRCK_EH_KZ = unit.isEmpty() ? u'A' : unit.at(0).unicode();
    CompanyLogoFlag = field().asBoolean();
    CustomerLogo = field().value().toByteArray();
}

namespace {

/// The user's defaults a support takes over (FIRDAT "F_" + suffix into
/// KFields "K_" + suffix).
const char *const UserDefaultSuffixes[] = {
    "KATA_KZ",   "HYDTEST_KZ",  "EINH_KZ",      "BEARB",       "KD_KOM_NR_1",     "KD_KOM_NR_2",  "KD_KOM_NR_3",
    "BEST",      "ANL",         "SYS",          "BEST_KOM_NR", "BEST_NR",         "FREI_UEBER",   "FREI_TEXT",
    "SCHRIFT_1", "SCHRIFT_2",   "FDIFF",        "BEWEGBER",    "LR_FH",           "LR_KH",        "WR_FH",
    "WR_FH_MM",  "WR_KH",       "WR_KH_MM",     "WR_SB",       "WR_GS",           "WINKEL_KZ",    "WINKEL",
    "KALWAR_KZ", "NAHT_KZ",     "PLAN_KZ",      "ANSTR_KZ",    "WEG_KZ",          "DYNLOAD_KZ",   "VORKOS_KZ",
    "BLOCKKOS_KZ", "BLOCK_VOR", "RSRL_OHNE",    "RSRL_OHNE_NR", "RSRL_AN",        "KERNTECH",     "OB_ANSCH",
    "TYP_42_KZ", "SB_OHNE_V",   "KRZ_BEZ_H",    "KRZ_BEZ_L",   "KRZ_BEZ_V",       "ZUGST_ST",     "KN_KG",
    "STRLOAD_KZ", "EINBAU_KZ",  "NAME",         "NAME_ZU",     "PTFE_KZ",         "AUFLAGER_KZ",  "ROHRLAGER_KZ",
    "DYN70PROZENT_KZ", "RLAGER_WST_KZ", "RSRL_LR", "DA_INFO_ONLY", "HD_KZ",       "VGBRL_KZ",     "ST_RL_KZ",
    "49TEMP_GRAD", "P91_KZ",    "SEITEN_KZ",
};

const TKFieldInfo &DefaultField(const char *suffix)
{
    const TKFieldInfo *field = FindKField(QStringLiteral("K_") + QLatin1String(suffix));
    if (!field)
        throw std::logic_error(std::string("The support record has no field for F_") + suffix);
    return *field;
}

/// A field's value as the user's row holds it: numbers, 1/0 for flags, texts.
QVariant DefaultFieldValue(const TKFieldInfo &field)
{
    void *address = field.Address(KFields);
    switch (field.Kind) {
    case TKFieldKind::SmallInt: return *static_cast<std::int16_t *>(address);
    case TKFieldKind::Integer: return *static_cast<std::int32_t *>(address);
    case TKFieldKind::LargeInt: return static_cast<qlonglong>(*static_cast<std::int64_t *>(address));
    case TKFieldKind::Float:
    case TKFieldKind::DateTime: return *static_cast<double *>(address);
    case TKFieldKind::Boolean: return *static_cast<bool *>(address) ? 1 : 0;
    case TKFieldKind::Text: return *static_cast<QString *>(address);
    case TKFieldKind::FixedText: return CharsUpToNul(field.FixedChars(KFields));
    case TKFieldKind::SlotKeys:
    case TKFieldKind::SlotCounts: break;
    }
    throw std::logic_error(std::string("No default value for ") + field.Name);
}

} // namespace

QVariantMap SupportDefaultsInKFields()
{
    QVariantMap values;
    for (const char *suffix : UserDefaultSuffixes)
        values.insert(QStringLiteral("F_") + QLatin1String(suffix), DefaultFieldValue(DefaultField(suffix)));
    return values;
}

void TakeUserDefaultsIntoKFields(const QVariantMap &columns)
{
    for (const char *suffix : UserDefaultSuffixes) {
        const QString column = QStringLiteral("F_") + QLatin1String(suffix);
        if (columns.contains(column))
            SetField(KFields, DefaultField(suffix), columns.value(column));
    }
}

void LoadUserDefaults()
{
    try {
        if (!DM_ZAPRA_GLOBDAT)
            throw std::logic_error("The global database is not open");
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        if (user.isEmpty())
            throw zapra::db::DbError(QStringLiteral("The user has no row in FIRDAT"));
        // The user's column and the support field of each default, looked
        // up once: every support of a batch takes the defaults again.
        struct TSameNamed
        {
            QString column;
            const TKFieldInfo *field;
        };
        static const std::vector<TSameNamed> fields = [] {
            std::vector<TSameNamed> found;
            for (const char *suffix : UserDefaultSuffixes)
                found.push_back({QStringLiteral("F_") + QLatin1String(suffix), &DefaultField(suffix)});
            return found;
        }();
        // Read by index: a dataset opened again (another database, a test's
        // fresh modules) is looked up anew.
        static zapra::db::FieldIndexes columns = [] {
            QStringList names;
            for (const TSameNamed &same : fields)
                names << same.column;
            return zapra::db::FieldIndexes(names);
        }();
        const std::vector<int> &indexes = columns.in(user);
        for (std::size_t i = 0; i < fields.size(); ++i)
            SetField(KFields, *fields[i].field, user.valueOfField(indexes[i]));
        KFields.K_NR = user.field(QStringLiteral("F_NR")).asInteger();
        KFields.K_LFD_NR = user.field(QStringLiteral("F_LFD_NR")).asInteger();
        MoveStr2Chars(KFields.K_VER, GetProgramVersionText());

        ReadUserPrintSettings(user);
    } catch (const std::exception &) {
        PrintSettings.DRCK_EH_KZ = u'A';
        MsgErrorOk(LoadResString({65352, "Fehler beim Initialisieren aufgetreten !\r"
                                            "Prüfen Sie bitte alle Werte in den Optionen\r"
                                            "bevor Sie fortfahren."}));
    }
}

void ClearSupportRecord()
{
    // The fields that keep their values, found once: a batch clears the
    // record for every row.
    static const std::vector<bool> keptField = [] {
        static const char *const kept[] = {"K_S_Y_KZ", "K_S_CS_KZ", "K_CONSTANT_DESIGN_KZ", "K_49TEMP_GRAD", "K_P91_KZ"};
        std::vector<bool> keep;
        for (const TKFieldInfo &field : KFieldList()) {
            bool k = false;
            for (const char *name : kept)
                k = k || std::strcmp(field.Name, name) == 0;
            keep.push_back(k);
        }
        return keep;
    }();
    std::size_t at = 0;
    for (const TKFieldInfo &field : KFieldList()) {
        if (keptField[at++])
            continue;
        void *address = field.Address(KFields);
        switch (field.Kind) {
        case TKFieldKind::SmallInt: *static_cast<std::int16_t *>(address) = 0; break;
        case TKFieldKind::Integer: *static_cast<std::int32_t *>(address) = 0; break;
        case TKFieldKind::LargeInt: *static_cast<std::int64_t *>(address) = 0; break;
        case TKFieldKind::Float:
        case TKFieldKind::DateTime: *static_cast<double *>(address) = 0.0; break;
        case TKFieldKind::Boolean: *static_cast<bool *>(address) = false; break;
        case TKFieldKind::Text: *static_cast<QString *>(address) = QStringLiteral(" "); break;
        case TKFieldKind::FixedText: {
            // What moving an empty text leaves (blanks), without the move's
            // edit picture: a batch clears the record for every row.
            const auto chars = field.FixedChars(KFields);
            std::fill(chars.begin(), chars.end(), u' ');
            break;
        }
        case TKFieldKind::SlotKeys: static_cast<TSlots<double> *>(address)->Clear(); break;
        case TKFieldKind::SlotCounts: static_cast<TSlots<std::int16_t> *>(address)->Clear(); break;
        }
    }
    KFields.K_INFO1.clear();
    KFields.K_INFO2.clear();
    KFields.K_INFO3.clear();
    KFields.K_BLECH_NR.clear();
    KFields.K_DAT_BEARB = Today();
    KFields.K_ABHG_ANZ = 1;
    KFields.K_Z_MASS = -1;
    KFields.K_ST_E_6 = true;
    KFields.K_TRAGARM_L_I = QStringLiteral("0");

    MoveStr2Chars(Uebergabe2.SuspensionCode, QString());
    MoveStr2Chars(Uebergabe2.BearingCode, QString());
    MoveStr2Chars(Uebergabe2.MountedHeightText, QStringLiteral("0000"));
    MoveStr2Chars(Uebergabe2.TotalHeightTextImperial, QString());
    MoveStr2Chars(Uebergabe2.PipeCorrectionText, QString());

    PrintSettings.PREISE = false;
    PrintSettings.PRS_EINHEIT = QStringLiteral(" ");
    PrintSettings.TGKURS = 0.0;
    PreselectedPartPrefix = QStringLiteral(" ");
    PreselectedPartNumber = QStringLiteral(" ");

    ClearSupportResults();
}

void ClearSupportResults()
{
    KFields.K_BREITE = 0;
    KFields.K_BREITE_2 = 0;
    KFields.K_H_ZHL = 0;
    KFields.K_GES_E_MASS = 0;
    KFields.K_STA_NRN = 0;
    KFields.K_RSL_NRN = 0;
    KFields.K_RSL_GEW = 0;
    KFields.K_LG_MAX = 0;
    for (double *v : {&KFields.K_HM_Q_1, &KFields.K_HM_Q_2, &KFields.K_HM_Q_3, &KFields.K_HM_Q_4, &KFields.K_HM_Q_5,
                      &KFields.K_HM_Q_6, &KFields.K_HM_D_1, &KFields.K_HM_D_2, &KFields.K_HM_D_3, &KFields.K_HM_D_4,
                      &KFields.K_HM_D_5, &KFields.K_HM_D_6, &KFields.K_LAST_BLOK, &KFields.K_LAST_AUSG,
                      &KFields.K_LAST_WARM_RES, &KFields.K_LAST_KALT_RES, &KFields.K_LAST_BERW, &KFields.K_FDR_RATE})
        *v = 0.0;
    for (std::int32_t *v : {&KFields.K_RESTLAENGE_1, &KFields.K_RESTLAENGE_2, &KFields.K_RESTLAENGE_3,
                            &KFields.K_RESTLAENGE_4, &KFields.K_RESTLAENGE_5})
        *v = 0;
    for (std::int16_t *v :
         {&KFields.K_BLOCKIER,  &KFields.K_ARBWEG_EFF, &KFields.K_ARBWEG,     &KFields.K_BRT_ZAEHL,  &KFields.K_TAB_STL_1,
          &KFields.K_TAB_ANZ_1, &KFields.K_TAB_SAZ_1,  &KFields.K_TAB_LGR_1,  &KFields.K_TAB_STG_1,  &KFields.K_TAB_STL_2,
          &KFields.K_TAB_ANZ_2, &KFields.K_TAB_SAZ_2,  &KFields.K_TAB_LGR_2,  &KFields.K_TAB_STG_2,  &KFields.K_TAB_STL_3,
          &KFields.K_TAB_ANZ_3, &KFields.K_TAB_SAZ_3,  &KFields.K_TAB_LGR_3,  &KFields.K_TAB_STG_3,  &KFields.K_TAB_STL_4,
          &KFields.K_TAB_ANZ_4, &KFields.K_TAB_SAZ_4,  &KFields.K_TAB_LGR_4,  &KFields.K_TAB_STG_4,  &KFields.K_TAB_STL_5,
          &KFields.K_TAB_ANZ_5, &KFields.K_TAB_SAZ_5,  &KFields.K_TAB_LGR_5,  &KFields.K_TAB_STG_5})
        *v = 0;
    KFields.K_BTL_8.Clear();
    KFields.K_ANZ.Clear();
    for (QString *v : {&KFields.K_BREITE_I, &KFields.K_HI_Q_F_1, &KFields.K_HI_Q_F_2, &KFields.K_HI_Q_F_3,
                       &KFields.K_HI_Q_F_4, &KFields.K_HI_Q_F_5, &KFields.K_HI_Q_F_6, &KFields.K_HI_D_F_1,
                       &KFields.K_HI_D_F_2, &KFields.K_HI_D_F_3, &KFields.K_HI_D_F_4, &KFields.K_HI_D_F_5,
                       &KFields.K_HI_D_F_6, &KFields.K_MHOEHE_OBENL, &KFields.K_MHOEHE_OBENR, &KFields.K_MHOEHE_UNTEN,
                       &KFields.K_IHOEHE_OBENL, &KFields.K_IHOEHE_OBENR, &KFields.K_IHOEHE_UNTEN})
        *v = QStringLiteral(" ");
    ClearPartList();
}

namespace {

/// The key fields of the support being saved, put back when a save fails.
struct TSavedKeys
{
    std::int32_t nr = KFields.K_NR;
    std::int32_t lfdNr = KFields.K_LFD_NR;
    std::int64_t key = KFields.K_F_NR_AUS;
    std::int64_t partListKey = PartList.KB_F_NR_AUS;
    std::int64_t extraItemsKey = ExtraItemList.Key;

    void Restore() const
    {
        KFields.K_NR = nr;
        KFields.K_LFD_NR = lfdNr;
        KFields.K_F_NR_AUS = key;
        PartList.KB_F_NR_AUS = partListKey;
        ExtraItemList.Key = extraItemsKey;
    }
};

QString ReasonOf(const std::exception &e)
{
    if (const auto *refused = dynamic_cast<const ERecordRefused *>(&e))
        return refused->message();
    if (const auto *dbError = dynamic_cast<const zapra::db::DbError *>(&e))
        return dbError->message();
    return QString::fromStdString(e.what());
}

ERecordRefused AlreadyStored()
{
    return ERecordRefused(CounterOnStoredNumberText(KFields.K_NR, KFields.K_LFD_NR));
}

/// Whether a new drawing's number is checked against the stored ones before
/// anything is written: a single save does, because it takes its number
/// before it writes. A batch takes its numbers only when it commits, so its
/// insert finds a stored number itself (the key is unique) and the batch
/// rolls back; that spares a query per support.
enum class TStoredCheck { Before, OnInsert };

/// The rows of one support as they are written: built and checked once.
struct TPreparedSupport
{
    TSupportRow row;
    std::vector<QVariantList> parts;
    std::vector<QVariantList> extraItems;
};

/// Gives the support its key from (nr, lfdNr) and checks everything that can
/// be refused, before any number is taken or row written.
TPreparedSupport PrepareSupportRows(zapra::db::Connection &db, TSupportSaveKind kind, std::int32_t nr,
                                    std::int32_t lfdNr, TStoredCheck storedCheck)
{
    KFields.K_NR = nr;
    KFields.K_LFD_NR = lfdNr;
    const std::int64_t key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    KFields.K_F_NR_AUS = key;
    PartList.KB_F_NR_AUS = key;
    ExtraItemList.Key = key;

    TPreparedSupport prepared;
    WriteSupportRecord(prepared.row);
    RequireConsistentKey();
    prepared.parts = CheckedPartListRows();
    prepared.extraItems = CheckedExtraItemRows(KFields.K_EINH_KZ);
    if (kind == TSupportSaveKind::NewDrawing && storedCheck == TStoredCheck::Before && IsStored(db, key))
        throw AlreadyStored();
    return prepared;
}

/// Writes the prepared rows inside the open transaction; `rowInserted`, when
/// given, is set once the support's own row is inserted (not for an update).
void WriteSupportRows(zapra::db::Connection &db, TSupportSaveKind kind, const TPreparedSupport &prepared,
                      bool *rowInserted = nullptr)
{
    const TSupportRow &row = prepared.row;
    const std::int64_t key = KFields.K_F_NR_AUS;
    // A support that is not stored has no parts or extra items either
    // (they refer to its row).
    const bool overwrite = kind == TSupportSaveKind::Overwrite && IsStored(db, key);
    if (overwrite) {
        PostRow(db, row, TRowWrite::Update);
        DeletePartList(key);
    } else {
        try {
            PostRow(db, row, TRowWrite::Insert);
            if (rowInserted)
                *rowInserted = true;
        } catch (const zapra::db::DbError &) {
            // A failed statement leaves the transaction usable: tell a
            // stored number from other failures.
            if (kind == TSupportSaveKind::NewDrawing && IsStored(db, key))
                throw AlreadyStored();
            throw;
        }
    }
    InsertPartListRows(prepared.parts);
    if (overwrite)
        ReplaceExtraItemRows(prepared.extraItems);
    else
        InsertExtraItemRows(prepared.extraItems);
}

/// The user's row, from which new drawings take their numbers.
zapra::db::Dataset &UserRow()
{
    if (!DM_ZAPRA_GLOBDAT || DM_ZAPRA_GLOBDAT->FIRDAT.isEmpty())
        throw ERecordRefused(QStringLiteral("There is no user row to take a drawing number from."));
    return DM_ZAPRA_GLOBDAT->FIRDAT;
}

} // namespace

namespace {

std::function<void()> &SupportCommitHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetSupportCommitHook(std::function<void()> hook)
{
    SupportCommitHook() = std::move(hook);
}

bool SaveSupport(TSupportSaveKind kind, QString *error)
{
    const TSavedKeys before;
    try {
        zapra::db::Connection &db = zapra::data::ProjectConnection();
        std::int32_t nr = KFields.K_NR;
        std::int32_t lfdNr = KFields.K_LFD_NR;
        if (kind == TSupportSaveKind::NewDrawing) {
            zapra::db::Dataset &user = UserRow();
            nr = user.field(QStringLiteral("F_NR")).asInteger();
            lfdNr = user.field(QStringLiteral("F_LFD_NR")).asInteger();
            // Another workstation of the same login may have stored the
            // number the cached counter shows: then the counter the database
            // holds now is the one to judge by, for as long as it moves on.
            // Only a counter that stands on a stored number is refused.
            for (int attempt = 0; attempt < 100 && IsStored(db, ComposeSupportKey(nr, lfdNr)); ++attempt) {
                user.refresh();
                const std::int32_t now = user.field(QStringLiteral("F_LFD_NR")).asInteger();
                if (now == lfdNr) {
                    KFields.K_NR = nr;
                    KFields.K_LFD_NR = lfdNr;
                    throw AlreadyStored();
                }
                lfdNr = now;
            }
        }
        // Everything that can be refused is found before a number is taken.
        // A new drawing's number is judged only once it is taken: another
        // workstation may store the one the counter shows at any moment.
        TPreparedSupport row = PrepareSupportRows(
            db, kind, nr, lfdNr,
            kind == TSupportSaveKind::NewDrawing ? TStoredCheck::OnInsert : TStoredCheck::Before);
        if (kind == TSupportSaveKind::NewDrawing) {
            QString counterError;
            std::int32_t taken = lfdNr;
            if (!DM_ZAPRA_GLOBDAT->GetNextLfdNr(&counterError, &taken))
                throw ERecordRefused(QStringLiteral("No drawing number could be taken: %1").arg(counterError));
            // The support gets the number the counter gave, which another
            // workstation of the same login cannot take any more.
            row = PrepareSupportRows(db, kind, nr, taken, TStoredCheck::Before);
        }

        zapra::db::TransactionGuard transaction(db);
        WriteSupportRows(db, kind, row);
        if (SupportCommitHook())
            SupportCommitHook()();
        transaction.commit();
        SupportTablesChanged();
        if (error)
            error->clear();
        return true;
    } catch (const std::exception &e) {
        before.Restore();
        if (error)
            *error = ReasonOf(e);
        return false;
    }
}

// ---------------------------------------------------------------- batches

TSupportBatch::TSupportBatch()
    : m_db(zapra::data::ProjectConnection())
{
    if (m_db.inTransaction())
        throw ERecordRefused(QStringLiteral("A batch of supports needs the project database without an open "
                                            "transaction."));
    m_transaction = std::make_unique<zapra::db::TransactionGuard>(m_db);
}

TSupportBatch::~TSupportBatch()
{
    DropSavepointStatements();
    LetUserRowBeReadAgain();
    m_counter.reset(); // lets go of the counter without taking numbers
    if (m_transaction) {
        m_transaction.reset(); // rolls back what was not committed
        SupportTablesChanged();
    }
}

namespace {

const QString BatchSavepoint = QStringLiteral("SAVEPOINT SUPPORT_IN_BATCH");
/// Holds the user's counter (raised by 0) and raises it by the batch's new
/// drawings at its commit: one text, prepared once in the counter's
/// transaction (a prepare cost more than the statement).
const QString CounterRaise = QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = F_LFD_NR + ? WHERE F_NR = ? RETURNING F_LFD_NR");
const QString BatchSavepointUndo = QStringLiteral("ROLLBACK TO SAVEPOINT SUPPORT_IN_BATCH");

} // namespace

void TSupportBatch::RunSavepointStatement(std::unique_ptr<QSqlQuery> &statement, const QString &sql)
{
    // Prepared once for the batch's transaction: a prepare costs more than
    // the savepoint itself.
    if (!statement)
        statement = std::make_unique<QSqlQuery>(m_db.prepare(sql));
    m_db.execPrepared(*statement, {});
}

void TSupportBatch::DropSavepointStatements()
{
    m_savepoint.reset();
    m_savepointUndo.reset();
}

namespace {

/// Raises the user's counter by `by` with the counter statement of the
/// global connection's transaction; the counter as it is then, none when the
/// user's row is gone.
std::optional<std::int32_t> RaiseCounter(zapra::db::Connection &global, int by, std::int32_t userNr)
{
    std::optional<std::int32_t> raised;
    global.execKept(CounterRaise, {by, userNr}, [&raised](QSqlQuery &row) {
        if (row.next() && !row.value(0).isNull())
            raised = row.value(0).toInt();
        row.finish();
    });
    return raised;
}

} // namespace

void TSupportBatch::HoldCounter()
{
    if (m_counter && m_counterHeld)
        return;
    zapra::db::Connection &global = DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB;
    if (m_counter) {
        // The counter's transaction went on after the batch's last commit:
        // holding the row again there runs the statement prepared in it.
        // It keeps the view it started with, so a counter another save
        // moved on since is refused as a write conflict: then the counter
        // is held in a new transaction, which sees it as it is now.
        try {
            if (const std::optional<std::int32_t> held = RaiseCounter(global, 0, m_userNr)) {
                m_firstLfdNr = *held;
                m_counterHeld = true;
                return;
            }
        } catch (const zapra::db::DbError &) {
        }
        m_counter.reset();
    }
    m_userNr = UserRow().field(QStringLiteral("F_NR")).asInteger();
    // The counter row is written without changing it (raised by 0): the
    // row stays locked for this batch until its numbers are taken. Another
    // save that raced for it is waited for and the counter it left is read
    // again.
    for (int attempt = 1;; ++attempt) {
        try {
            auto hold = std::make_unique<zapra::db::TransactionGuard>(global);
            const std::optional<std::int32_t> held = RaiseCounter(global, 0, m_userNr);
            if (!held)
                throw ERecordRefused(QStringLiteral("There is no user row to take a drawing number from."));
            m_firstLfdNr = *held;
            m_counter = std::move(hold);
            m_counterHeld = true;
            return;
        } catch (const zapra::db::DbError &e) {
            if (attempt >= 50 || !zapra::db::IsConcurrentWriteConflict(e))
                throw;
            QThread::msleep(static_cast<unsigned long>(5 + (attempt * 7) % 23));
        }
    }
}

std::int32_t TSupportBatch::NextNewNumber()
{
    HoldCounter();
    return m_firstLfdNr + m_newCount;
}

bool TSupportBatch::Save(TSupportSaveKind kind, QString *error)
{
    const TSavedKeys before;
    bool inSavepoint = false;
    bool rowInserted = false;
    std::int64_t key = 0;
    try {
        if (!m_transaction)
            throw ERecordRefused(m_failed ? QStringLiteral("The batch failed before: nothing of it is stored.")
                                          : QStringLiteral("The batch is committed: start a new one."));
        std::int32_t nr = KFields.K_NR;
        std::int32_t lfdNr = KFields.K_LFD_NR;
        bool lastNumber = false;
        if (kind == TSupportSaveKind::NewDrawing) {
            lfdNr = NextNewNumber();
            nr = m_userNr;
            if (m_counterRefused || lfdNr > MaxLfdNr)
                throw ERecordRefused(QStringLiteral("No further drawing number avaialble (Max. %1)").arg(MaxLfdNr));
            lastNumber = !DrawingCounterAccepts(qlonglong(lfdNr) + 1);
        }
        const TPreparedSupport row = PrepareSupportRows(m_db, kind, nr, lfdNr, TStoredCheck::OnInsert);
        key = KFields.K_F_NR_AUS;
        // A new drawing writes nothing but rows of its own: should one of
        // its writes fail, deleting its support row takes them all back
        // (parts and extra items go with it), and no savepoint is needed.
        // An overwritten drawing changes stored rows and keeps one. A
        // savepoint of the name taken again releases the one before it
        // (that support is then kept for good): one statement per support,
        // not two. The last one goes with the commit.
        if (kind != TSupportSaveKind::NewDrawing) {
            RunSavepointStatement(m_savepoint, BatchSavepoint);
            inSavepoint = true;
        }
        WriteSupportRows(m_db, kind, row, &rowInserted);
        if (SupportCommitHook())
            SupportCommitHook()();
        inSavepoint = false;
        rowInserted = false;
        if (kind == TSupportSaveKind::NewDrawing) {
            ++m_newCount;
            m_counterRefused = lastNumber;
        }
        ++m_count;
        if (error)
            error->clear();
        return true;
    } catch (const std::exception &e) {
        before.Restore();
        if (error)
            *error = ReasonOf(e);
        // Only this support goes; the batch stays usable unless the
        // transaction cannot even be brought back to before it.
        try {
            if (inSavepoint)
                RunSavepointStatement(m_savepointUndo, BatchSavepointUndo);
            else if (rowInserted)
                m_db.runKept(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(SupportTable, KeyColumn()),
                             {static_cast<qlonglong>(key)});
        } catch (const std::exception &undo) {
            if (error)
                *error += QStringLiteral("\n") + ReasonOf(undo);
            Fail();
        }
        return false;
    }
}

bool TSupportBatch::Commit(QString *error)
{
    return CommitStored(false, error);
}

bool TSupportBatch::CommitAndGoOn(QString *error)
{
    return CommitStored(true, error);
}

bool TSupportBatch::CommitStored(bool goOn, QString *error)
{
    try {
        if (!m_transaction)
            throw ERecordRefused(m_failed ? QStringLiteral("The batch failed before: nothing of it is stored.")
                                          : QStringLiteral("The batch is committed already."));
        if (m_counter && m_counterHeld) {
            // The numbers of the batch's new drawings are taken in one step
            // and committed first: should the supports' commit fail, the
            // numbers stay unused rather than be given twice.
            const int advance = m_newCount - (m_counterRefused ? 1 : 0);
            if (advance > 0) {
                const std::optional<std::int32_t> raised = RaiseCounter(DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB, advance, m_userNr);
                if (!raised || *raised != m_firstLfdNr + advance)
                    throw ERecordRefused(QStringLiteral("The drawing counter of the user changed while the batch was "
                                                        "stored: nothing of the batch is stored."));
            }
            // A batch that goes on keeps the counter's transaction too (a
            // retaining commit lets go of the row as a commit does), so that
            // holding the counter for its next new drawing needs neither a
            // new transaction nor the statement prepared again.
            if (goOn) {
                m_counter->commitRetaining();
                m_counterHeld = false;
            } else {
                m_counter->commit();
                m_counter.reset();
            }
        } else if (m_counter && !goOn) {
            m_counter->commit();
            m_counter.reset();
        }
        const bool numbersTaken = m_newCount > 0;
        if (goOn) {
            // The counter is held again, and read as it is now, for the
            // next new drawing.
            m_transaction->commitRetaining();
            m_newCount = 0;
            m_count = 0;
        } else {
            DropSavepointStatements();
            m_transaction->commit();
            m_transaction.reset();
        }
        // The user's row holds the counter the batch moved on: it is read
        // again when it is next needed (a batch that follows reads it for
        // its next support anyway), not at every commit. A batch that goes
        // on leaves it until it ends: it holds the counter as the database
        // has it at each new drawing, and reading the row again after each
        // of its commits (the defaults every support takes) was a
        // fortieth of a run.
        m_userRowStale = m_userRowStale || numbersTaken;
        if (!goOn)
            LetUserRowBeReadAgain();
        SupportTablesChanged();
        if (error)
            error->clear();
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = ReasonOf(e);
        Fail();
        return false;
    }
}

void TSupportBatch::LetUserRowBeReadAgain()
{
    if (m_userRowStale && DM_ZAPRA_GLOBDAT)
        DM_ZAPRA_GLOBDAT->FIRDAT.invalidateRows();
    m_userRowStale = false;
}

void TSupportBatch::Fail()
{
    LetUserRowBeReadAgain();
    DropSavepointStatements();
    m_failed = true;
    m_count = 0;
    m_newCount = 0;
    m_counter.reset();
    m_transaction.reset();
    SupportTablesChanged();
}

bool HangerMarkTakenElsewhere(const QString &mark, std::int64_t ownKey)
{
    bool own = false;
    bool other = false;
    // The mark is found through its own index alone. Every support of the
    // project has its id, but with the statistics a project is created with
    // (an empty table; the engine renews them only when asked) the optimizer
    // also walks that column's index, every support's entry for each look-up.
    zapra::data::ProjectConnection().execKept(
        QStringLiteral("SELECT K_F_NR_AUS FROM KONSTR10 WHERE K_PRJINF_ID + 0 = ? AND K_POS_NR = ?"),
        {static_cast<qlonglong>(ZapraConfig().CurrentProject().GetProjectId()), mark}, [&](QSqlQuery &found) {
            while (found.next()) {
                const bool self = found.value(0).toLongLong() == ownKey;
                own = own || self;
                other = other || !self;
            }
        });
    return other && !own;
}

bool DeleteSupport(std::int64_t key, QString *error)
{
    try {
        zapra::db::Connection &db = zapra::data::ProjectConnection();
        std::optional<zapra::db::TransactionGuard> transaction;
        if (!db.inTransaction())
            transaction.emplace(db);
        // Parts list and extra items go with the row (foreign keys with
        // cascade).
        const QSqlQuery deleted = db.exec(QStringLiteral("DELETE FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {qint64(key)});
        if (deleted.numRowsAffected() == 0)
            throw ERecordRefused(QStringLiteral("Drawing no. %1 is not stored.").arg(DrawingNumberFromKey(key)));
        if (transaction)
            transaction->commit();
        SupportTablesChanged();
        if (error)
            error->clear();
        return true;
    } catch (const std::exception &e) {
        if (error) {
            if (const auto *refused = dynamic_cast<const ERecordRefused *>(&e))
                *error = refused->message();
            else if (const auto *dbError = dynamic_cast<const zapra::db::DbError *>(&e))
                *error = dbError->message();
            else
                *error = QString::fromStdString(e.what());
        }
        return false;
    }
}

void SupportTablesChanged()
{
    if (!DM_ZAPRA_PRJDB)
        return;
    for (zapra::db::Dataset *table : {&DM_ZAPRA_PRJDB->KONSTR, &DM_ZAPRA_PRJDB->KONBTL, &DM_ZAPRA_PRJDB->KONETR})
        table->invalidateRows();
}

QString CounterOnStoredNumberText(std::int32_t nr, std::int32_t lfdNr)
{
    return QStringLiteral("Drawing no. %1 is already stored; the drawing counter of the user must be set past it.")
               .arg(FormatDrawingNumber(nr, lfdNr))
           + QStringLiteral("\r") + QStringLiteral("Check") + QStringLiteral(" ") + QStringLiteral("Options")
           + QStringLiteral(" -> ") + QStringLiteral("System settings");
}
