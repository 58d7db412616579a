/*
 * Describes the members of the support record in a table, so that code can walk them or find one
 * by name without knowing the record's C++ types. FieldForm derives kind and width from a member's
 * type, MemberAddress supplies its address in a given record, and Field joins both into one table
 * entry. The second half handles the support key, which packs user number and running number into
 * one 64-bit integer, and turns keys or their parts into drawing numbers.
 */
#include "data/store/KFields.h"

#include "common/NumberText.h"

#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

// Left undefined, so that listing a member whose type has no form below fails to compile instead
// of producing an entry with a wrong kind.
template <typename T>
struct FieldForm;
// Width stays 0 for the kinds that have no count of characters or slots to report.
template <>
struct FieldForm<std::int16_t>
{
    static constexpr TKFieldKind Kind = TKFieldKind::SmallInt;
    static constexpr int Width = 0;
};
template <>
struct FieldForm<std::int32_t>
{
    static constexpr TKFieldKind Kind = TKFieldKind::Integer;
    static constexpr int Width = 0;
};
template <>
struct FieldForm<std::int64_t>
{
    static constexpr TKFieldKind Kind = TKFieldKind::LargeInt;
    static constexpr int Width = 0;
};
template <>
struct FieldForm<double>
{
    static constexpr TKFieldKind Kind = TKFieldKind::Float;
    static constexpr int Width = 0;
};
template <>
struct FieldForm<bool>
{
    static constexpr TKFieldKind Kind = TKFieldKind::Boolean;
    static constexpr int Width = 0;
};
// The text has no fixed length, hence the width 0; this sets it apart from TFixedChars, which
// reports its size.
template <>
struct FieldForm<QString>
{
    static constexpr TKFieldKind Kind = TKFieldKind::Text;
    static constexpr int Width = 0;
};
// N is deduced from the member's type, so TFixedChars<8> reports a width of 8. FixedChars below
// relies on this number as the length of the character range.
template <std::size_t N>
struct FieldForm<TFixedChars<N>>
{
    static constexpr TKFieldKind Kind = TKFieldKind::FixedText;
    static constexpr int Width = static_cast<int>(N);
};
// Here the width counts slots, not characters.
template <>
struct FieldForm<TSlots<double>>
{
    static constexpr TKFieldKind Kind = TKFieldKind::SlotKeys;
    static constexpr int Width = TSlots<double>::Count;
};
// The element type alone decides between keys and counts: slots of double are keys, slots of
// std::int16_t are counts.
template <>
struct FieldForm<TSlots<std::int16_t>>
{
    static constexpr TKFieldKind Kind = TKFieldKind::SlotCounts;
    static constexpr int Width = TSlots<std::int16_t>::Count;
};

// Each member gets a function of its own, yet all share one signature, which lets their pointers
// sit in the same table. The type is lost in the void pointer, so a user must go by Kind before
// casting it back. The address lies inside the record passed in, so one table serves any TKFields
// object.
template <auto Member>
void *MemberAddress(TKFields &record)
{
    return &(record.*Member);
}

// Member access in decltype gives a reference type, which has to be stripped before FieldForm can
// match it. isDate replaces only the kind, because the member's type does not mark it as a date;
// the width still comes from FieldForm, so a date member needs a form too.
template <auto Member>
constexpr TKFieldInfo Field(const char *name, bool isDate = false)
{
    using T = std::remove_reference_t<decltype(std::declval<TKFields &>().*Member)>;
    return TKFieldInfo{name, isDate ? TKFieldKind::DateTime : FieldForm<T>::Kind, FieldForm<T>::Width,
                       &MemberAddress<Member>};
}

// The type of each field follows from its member; the name is the member's.
#define KF(name) Field<&TKFields::name>(#name)
// Works like KF, with the kind forced to DateTime; KF_DATE(K_DAT_PRUEF) makes the entry named
// "K_DAT_PRUEF".
#define KF_DATE(name) Field<&TKFields::name>(#name, true)

// KFieldList hands the fields out in this order. A name that is not a member of TKFields breaks
// the build, but a member left out here is simply not found by FindKField. The array lives as long
// as the program, so spans and pointers into it stay valid.
const TKFieldInfo FieldList[] = {
    KF(K_NR),
    KF(K_LFD_NR),
    KF(K_F_NR_AUS),
    KF(K_NR_ANL),
    KF(K_NAME),
    KF(K_NAME_ZU),
    KF(K_KDN_ZNR),
    KF_DATE(K_DAT_BEARB),
    KF(K_VER),
    KF(K_A_NR),
    KF(K_POS_NR),
    KF(K_AN_GEB),
    KF(K_BLOCKIER),
    KF(K_ARBWEG_EFF),
    KF(K_ABHG_ANZ),
    KF(K_ARBWEG),
    KF(K_KONST_KZ),
    KF(K_REVIS),
    KF(K_HOEHE_GES),
    KF(K_RESTLAENGE_1),
    KF(K_RESTLAENGE_2),
    KF(K_RESTLAENGE_3),
    KF(K_RESTLAENGE_4),
    KF(K_RESTLAENGE_5),
    KF(K_ORT_1),
    KF(K_ORT_2),
    KF(K_ORT_3),
    KF(K_ORT_4),
    KF(K_OMASS_1),
    KF(K_OEINH_1),
    KF(K_OMASS_2),
    KF(K_OMASS_3),
    KF(K_OMASS_4),
    KF(K_LEG_TXT_1),
    KF(K_LEG_TXT_2),
    KF(K_LEG_TXT_3),
    KF(K_LEG_TXT_4),
    KF(K_KOORD_KZ),
    KF(K_KOOR_X),
    KF(K_DREH_X),
    KF(K_KOOR_Y),
    KF(K_DREH_Y),
    KF(K_KOOR_Z),
    KF(K_DREH_Z),
    KF(K_BESCHRI_1),
    KF(K_BESCHRI_2),
    KF(K_RICHTG_KZ),
    KF(K_WEG_X_N),
    KF(K_WEG_Y_N),
    KF(K_WEG_EFF),
    KF(K_KLM_NR),
    KF(K_KLM_HH),
    KF(K_KLM_TXT),
    KF(K_LAST_AUSG),
    KF(K_LAST_BLOK),
    KF(K_WKL_ZHL_X),
    KF(K_WKL_ZHL_Y),
    KF(K_DREHUNG_AS),
    KF(K_DREHUNG_STAHL),
    KF(K_DREHUNG_KH),
    KF(K_DREHUNG_S),
    KF(K_FDR_RATE),
    KF(K_FMT_NR),
    KF(K_LOOK_KZ),
    KF(K_H_ZHL),
    KF(K_LR_VGB),
    KF(K_WR_VGB),
    KF(K_VGB_KZ),
    KF(K_KNAG_KZ),
    KF(K_RDM_KZ),
    KF(K_BRT_ZAEHL),
    KF(K_DYN_RSBK_KZ),
    KF(K_RSRL_AN_KZ),
    KF(K_BEARB),
    KF(K_KD_KOM_NR_1),
    KF(K_KD_KOM_NR_2),
    KF(K_KD_KOM_NR_3),
    KF(K_BEST),
    KF(K_ANL),
    KF(K_SYS),
    KF(K_BEST_KOM_NR),
    KF(K_BEST_NR),
    KF(K_FREI_UEBER),
    KF(K_FREI_TEXT),
    KF(K_SCHRIFT_1),
    KF(K_SCHRIFT_2),
    KF(K_FDIFF),
    KF(K_BEWEGBER),
    KF(K_LR_FH),
    KF(K_LR_KH),
    KF(K_WR_FH),
    KF(K_WR_FH_MM),
    KF(K_WR_KH),
    KF(K_WR_KH_MM),
    KF(K_WR_SB),
    KF(K_WR_GS),
    KF(K_WINKEL_KZ),
    KF(K_WINKEL),
    KF(K_KALWAR_KZ),
    KF(K_EINH_KZ),
    KF(K_NAHT_KZ),
    KF(K_PLAN_KZ),
    KF(K_ANSTR_KZ),
    KF(K_KN_KG),
    KF(K_S_Y_KZ),
    KF(K_S_CS_KZ),
    KF(K_ROHRRI_KZ),
    KF(K_HYDTEST_KZ),
    KF(K_DYNLOAD_KZ),
    KF(K_KRZ_BEZ_H),
    KF(K_KRZ_BEZ_L),
    KF(K_KRZ_BEZ_V),
    KF(K_VORKOS_KZ),
    KF(K_BLOCKKOS_KZ),
    KF(K_BLOCK_VOR),
    KF(K_RSRL_OHNE),
    KF(K_RSRL_OHNE_NR),
    KF(K_RSRL_AN),
    KF(K_STRLOAD_KZ),
    KF(K_KERNTECH),
    KF(K_OB_ANSCH),
    KF(K_TYP_42_KZ),
    KF(K_FDIFF_EFF),
    KF(K_EINBAU_KZ),
    KF(K_SB_OHNE_V),
    KF(K_ZUGST_ST),
    KF(K_LAST),
    KF(K_LAST_G),
    KF(K_LAST_DYN_2),
    KF(K_LAST_DYN_3),
    KF(K_LAST_I),
    KF(K_LAST_I_DYN_2),
    KF(K_LAST_I_DYN_3),
    KF(K_HYDRO_LAST),
    KF(K_HYDRO_LAST_G),
    KF(K_HYDRO_LAST_I),
    KF(K_RDM),
    KF(K_RDM_I),
    KF(K_TEM),
    KF(K_TEM_I),
    KF(K_DAEMMST),
    KF(K_DAEMMST_I),
    KF(K_WEG_X),
    KF(K_WEG_X_I),
    KF(K_WEG_Y),
    KF(K_WEG_Y_I),
    KF(K_WEG_Z),
    KF(K_WEG_Z_I),
    KF(K_BREITE_I),
    KF(K_HM_Q_1),
    KF(K_HM_Q_2),
    KF(K_HM_Q_3),
    KF(K_HM_Q_4),
    KF(K_HM_Q_5),
    KF(K_HM_Q_6),
    KF(K_HM_D_1),
    KF(K_HM_D_2),
    KF(K_HM_D_3),
    KF(K_HM_D_4),
    KF(K_HM_D_5),
    KF(K_HM_D_6),
    KF(K_HI_Q_F_1),
    KF(K_HI_Q_F_2),
    KF(K_HI_Q_F_3),
    KF(K_HI_Q_F_4),
    KF(K_HI_Q_F_5),
    KF(K_HI_Q_F_6),
    KF(K_HI_D_F_1),
    KF(K_HI_D_F_2),
    KF(K_HI_D_F_3),
    KF(K_HI_D_F_4),
    KF(K_HI_D_F_5),
    KF(K_HI_D_F_6),
    KF(K_MHOEHE_OBENL),
    KF(K_MHOEHE_OBENR),
    KF(K_MHOEHE_UNTEN),
    KF(K_IHOEHE_OBENL),
    KF(K_IHOEHE_OBENR),
    KF(K_IHOEHE_UNTEN),
    KF(K_NAHT),
    KF(K_ST_E_6),
    KF(K_BREITE),
    KF(K_BREITE_2),
    KF(K_KORR_H),
    KF(K_TAB_STL_1),
    KF(K_TAB_ANZ_1),
    KF(K_TAB_SAZ_1),
    KF(K_TAB_LGR_1),
    KF(K_TAB_STG_1),
    KF(K_TAB_STL_2),
    KF(K_TAB_ANZ_2),
    KF(K_TAB_SAZ_2),
    KF(K_TAB_LGR_2),
    KF(K_TAB_STG_2),
    KF(K_TAB_STL_3),
    KF(K_TAB_ANZ_3),
    KF(K_TAB_SAZ_3),
    KF(K_TAB_LGR_3),
    KF(K_TAB_STG_3),
    KF(K_TAB_STL_4),
    KF(K_TAB_ANZ_4),
    KF(K_TAB_SAZ_4),
    KF(K_TAB_LGR_4),
    KF(K_TAB_STG_4),
    KF(K_TAB_STL_5),
    KF(K_TAB_ANZ_5),
    KF(K_TAB_SAZ_5),
    KF(K_TAB_LGR_5),
    KF(K_TAB_STG_5),
    KF(K_GES_E_MASS),
    KF(K_RSL_GEW),
    KF(K_LG_MAX),
    KF(K_WEG_KZ),
    KF(K_BTL_8),
    KF(K_ANZ),
    KF(K_ALPHA),
    KF(K_NORD_DIR),
    KF(K_INFO1),
    KF(K_INFO2),
    KF(K_KATA_KZ),
    KF(K_PROFIL_H791),
    KF(K_PROFIL_H792),
    KF(K_PROFIL_H793),
    KF(K_PROFIL_H794),
    KF(K_PROFIL_H795),
    KF(K_PROFIL_H798),
    KF(K_PROFIL_H799),
    KF(K_Z_MASS),
    KF(K_HOR_TYP),
    KF(K_PTFE_KZ),
    KF(K_AUFLAGER_KZ),
    KF(K_STANCHION_ZHL),
    KF(K_CLD_ISO_IDX),
    KF(K_ROHRLAGER_KZ),
    KF(K_FH_TRV_KZ),
    KF(K_LAST_BERW),
    KF(K_ZUG_DRUCK_KZ),
    KF(K_TRAGARM_L),
    KF(K_TRAGARM_L_I),
    KF(K_RLFUEHRUNG_ZHL),
    KF(K_SEITL_FHRG_ZHL),
    KF(K_STAT_LAST_HZ),
    KF(K_STAT_LAST_HS),
    KF(K_STAT_LAST_LG_H),
    KF(K_STAT_LAST_LG_HZ),
    KF(K_STAT_LAST_LG_HS),
    KF(K_RSRL_LAST_H),
    KF(K_RSRL_LAST_HZ),
    KF(K_RSRL_LAST_HS),
    KF(K_OMASS_X),
    KF(K_OMASS_Y),
    KF(K_OMASS_U),
    KF(K_OMASS_V),
    KF(K_KOORAXES_DEF),
    KF(K_KOOR_MOV_N),
    KF(K_KOOR_MOV_E),
    KF(K_KOOR_MOV_S),
    KF(K_KOOR_MOV_W),
    KF(K_SHOW_STEEL_ATTA),
    KF(K_SHOW_KOOR_AX1),
    KF(K_SHOW_KOOR_AX2),
    KF(K_SHOW_KOOR_AX3),
    KF(K_SHOW_KOOR_AX4),
    KF(K_ST_ATTA_POS1),
    KF(K_ST_ATTA_POS2),
    KF(K_NAHT_I),
    KF(K_T9_WINKEL),
    KF(K_BLECH_KZ),
    KF(K_ALPHA35),
    KF(K_WKL_VOR),
    KF(K_WKL_SINUS),
    KF(K_BLECH_NR),
    KF(K_BLECH_ANZ),
    KF(K_DYN70PROZENT_KZ),
    KF(K_RLAGER_WST_KZ),
    KF(K_RES_ACTUAL_S_TOP),
    KF(K_RES_ACTUAL_S_BUT),
    KF(K_36_DRUCK_ONLY),
    KF(K_RSRL_LR),
    KF(K_INFO3),
    KF(K_OMASS_A_I),
    KF(K_OMASS_B_I),
    KF(K_OMASS_C_I),
    KF(K_OMASS_D_I),
    KF(K_OMASS_X_I),
    KF(K_OMASS_Y_I),
    KF(K_OMASS_U_I),
    KF(K_OMASS_V_I),
    KF(K_CALC_NR),
    KF(K_PRUEF),
    KF_DATE(K_DAT_PRUEF),
    KF(K_DA_INFO_ONLY),
    KF(K_HD_KZ),
    KF(K_VGBRL_KZ),
    KF(K_ST_RL_KZ),
    KF(K_T49G_KZ),
    KF(K_STA_NRN),
    KF(K_RSL_NRN),
    KF(K_P91_KZ),
    KF(K_49TEMP_GRAD),
    KF(K_CONSTANT_DESIGN_KZ),
    KF(K_INLAYTAMBERIN),
    KF(K_INLAYSHEARLOG),
    KF(K_SHEAR_LUG_MATERIAL),
    KF(K_FH_GLPT_ZHL),
    KF(K_TXT_PRF_B),
    KF(K_WEG_DYN_LAT),
    KF(K_WEG_DYN_LAT_I),
    KF(K_WEG_DYN_HOR),
    KF(K_WEG_DYN_HOR_I),
    KF(K_KDN_REVIS),
    KF(K_LAST_AXIAL),
    KF(K_LAST_AXIAL_I),
    KF(K_LAST_LAT),
    KF(K_LAST_LAT_I),
    KF(K_SEITEN_KZ),
    KF(K_LAST_WARM_RES),
    KF(K_LAST_KALT_RES),
};

#undef KF
#undef KF_DATE

} // namespace

// Gives access to the characters inside the given record without copying them, so the result must
// not be used after that record is gone.
TCharsRef TKFieldInfo::FixedChars(TKFields &record) const
{
    // The check has to come before the cast: Address returns an untyped pointer, and only a
    // FixedText entry points to Width characters. A QString field, of kind Text, is refused as
    // well.
    if (Kind != TKFieldKind::FixedText)
        throw std::logic_error(std::string(Name) + " is not a fixed-width text");
    return TCharsRef(static_cast<char16_t *>(Address(record)), static_cast<std::size_t>(Width));
}

// Returns a view of the static table, not a copy, so nothing has to be freed.
std::span<const TKFieldInfo> KFieldList()
{
    return FieldList;
}

// Walks the table from the start and ignores case, so "k_nr" finds K_NR. An unknown name gives a
// null pointer, which the caller has to test for.
const TKFieldInfo *FindKField(QStringView name)
{
    for (const TKFieldInfo &field : FieldList)
        if (name.compare(QLatin1String(field.Name), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

// The user number takes the digits above the lowest six: user 12 and running number 345 give
// 12000345. The running number must lie between 0 and 999999 to be recovered; 12 with 1000000
// gives 13000000, which splits into 13 and 0.
std::int64_t ComposeSupportKey(std::int32_t UserNr, std::int32_t RunningNr)
{
    std::int64_t key = 0;
    // The builtins return true on overflow, where plain signed arithmetic would be undefined; the
    // addition runs only when the product fitted.
    if (__builtin_mul_overflow(static_cast<std::int64_t>(UserNr), std::int64_t{1000000}, &key)
        || __builtin_add_overflow(key, static_cast<std::int64_t>(RunningNr), &key))
        throw std::overflow_error("Integer overflow");
    return key;
}

// Uses the support currently held in KFields. The text has no leading zeros: K_NR 12 and K_LFD_NR
// 345 give "12000345".
QString ComposeSupportKeyText()
{
    return QString::number(ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR));
}

// Reverses ComposeSupportKey: 12000345 gives user 12 and running number 345. Division truncates
// toward zero, so a negative key gives parts that are negative or zero.
void SplitSupportKey(std::int64_t Key, std::int32_t &UserNr, std::int32_t &RunningNr)
{
    const std::int64_t user = Key / 1000000;
    const std::int64_t running = Key % 1000000;
    // Only the user number can be too large, as the remainder stays within 999999 either way. The
    // outputs are written after this test, so an exception leaves the caller's variables
    // unchanged.
    if (user < std::numeric_limits<std::int32_t>::min() || user > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("Range check error: user number " + std::to_string(user) + " of support key "
                                + std::to_string(Key) + " does not fit 32 bits");
    UserNr = static_cast<std::int32_t>(user);
    RunningNr = static_cast<std::int32_t>(running);
}

// The running number comes first, the reverse of the key: user 12 and running number 345 give
// "345-3-12".
QString FormatDrawingNumber(std::int32_t UserNr, std::int32_t RunningNr)
{
    return QString::number(RunningNr) + QStringLiteral("-3-") + QString::number(UserNr);
}

// Key 12000345 becomes "345-3-12". A key whose user number exceeds 32 bits throws from the split.
QString DrawingNumberFromKey(std::int64_t Key)
{
    std::int32_t user = 0;
    std::int32_t running = 0;
    SplitSupportKey(Key, user, running);
    return FormatDrawingNumber(user, running);
}

// The text is read as 64 bits because a key outgrows 32 bits early: user number 2148 alone makes
// 2148000000, above the limit of 2147483647.
QString DrawingNumberFromKeyText(const QString &KeyText)
{
    return DrawingNumberFromKey(zapra::StrToInt64(KeyText));
}

// Does not go through a key, so the six-digit limit of the running number does not apply here;
// each part only has to be a 32-bit number.
QString DrawingNumberFromParts(const QString &UserNrText, const QString &RunningNrText)
{
    return FormatDrawingNumber(zapra::StrToInt(UserNrText), zapra::StrToInt(RunningNrText));
}
