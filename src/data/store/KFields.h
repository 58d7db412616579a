#pragma once

// The support being designed, calculated, drawn or listed: one value per
// column of the project table KONSTR10 in the global record KFields, the
// user's print options, the part preselection of the input, and the support
// key with the drawing-number texts derived from it. Every module reads and
// writes these values directly; the support record store exchanges them
// with the database.

#include "common/FixedField.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

/// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

/// The 30 configuration slots of a support, numbered 1 to 30 as the
/// configuration numbers them. A slot outside that range is a range error.
template <typename T>
struct TSlots
{
    static constexpr int Count = 30;

    T &operator[](int slot) { return Values[Index(slot)]; }
    const T &operator[](int slot) const { return Values[Index(slot)]; }
    void Clear() { Values.fill(T{}); }

    std::array<T, Count> Values{};

private:
    static std::size_t Index(int slot)
    {
        if (slot < 1 || slot > Count)
            throw std::out_of_range("Range check error: slot " + std::to_string(slot) + " is outside 1..30");
        return static_cast<std::size_t>(slot - 1);
    }
};

/// One value per column of KONSTR10, named like its column and in the
/// column order. Not held here: ID (the table's own key), K_PRJINF_ID (the
/// current project's id is written), K_SAV_ORDER (the print order writes
/// it); held elsewhere: K_ABHG_KZ, K_RSRL_KZ, K_BTH_AUFGES,
/// K_GES_HOEHE_I, K_ROHR_KORR, K_RES_INT1, K_RES_INT2, K_RES_NUM1,
/// K_RES_NUM2 (drawing record TUebergabe2), K_BE_BTL, K_BE_EMASS, K_BE_POS
/// (TUebergabe1), K_RES_BOL1 (CnStandard) and K_GEW_EIGEN (OwnWeight).
///
/// Fixed-width texts are blank-padded and cut to their width (set them with
/// MoveStr2Chars); some are wider than their column and are checked against
/// it when the support is saved. A few numbers are held in another type
/// than their column's: whole millimetres as 32-bit integers, catalogue
/// keys as doubles.
struct TKFields
{
    std::int32_t K_NR = 0; ///< user number (FIRDAT.F_NR), the high part of the support key
    std::int32_t K_LFD_NR = 0; ///< the user's running drawing number
    std::int64_t K_F_NR_AUS = 0; ///< support key: K_NR x 1,000,000 + K_LFD_NR
    TFixedChars<5> K_NR_ANL{};
    QString K_NAME{};
    QString K_NAME_ZU{};
    TFixedChars<25> K_KDN_ZNR{};
    TDateTime K_DAT_BEARB = 0; ///< date of the design
    TFixedChars<20> K_VER{}; ///< version of the program that saved the support
    std::int16_t K_A_NR = 0; ///< configuration number (101 to 399)
    TFixedChars<32> K_POS_NR{}; ///< hanger mark
    std::int16_t K_AN_GEB = 0;
    std::int16_t K_BLOCKIER = 0;
    std::int16_t K_ARBWEG_EFF = 0;
    std::int16_t K_ABHG_ANZ = 0;
    std::int16_t K_ARBWEG = 0;
    TFixedChars<1> K_KONST_KZ{};
    std::int16_t K_REVIS = 0;
    std::int32_t K_HOEHE_GES = 0; ///< whole millimetres (the column holds a float)
    std::int32_t K_RESTLAENGE_1 = 0; ///< rest lengths of the rod runs, whole millimetres
    std::int32_t K_RESTLAENGE_2 = 0;
    std::int32_t K_RESTLAENGE_3 = 0;
    std::int32_t K_RESTLAENGE_4 = 0;
    std::int32_t K_RESTLAENGE_5 = 0;
    TFixedChars<5> K_ORT_1{};
    TFixedChars<5> K_ORT_2{};
    TFixedChars<5> K_ORT_3{};
    TFixedChars<5> K_ORT_4{};
    TFixedChars<14> K_OMASS_1{}; ///< wider than the column: checked when the support is saved
    TFixedChars<4> K_OEINH_1{};
    TFixedChars<14> K_OMASS_2{};
    TFixedChars<14> K_OMASS_3{};
    TFixedChars<14> K_OMASS_4{};
    QString K_LEG_TXT_1{};
    QString K_LEG_TXT_2{};
    QString K_LEG_TXT_3{};
    QString K_LEG_TXT_4{};
    bool K_KOORD_KZ = false;
    double K_KOOR_X = 0;
    double K_DREH_X = 0;
    double K_KOOR_Y = 0;
    double K_DREH_Y = 0;
    double K_KOOR_Z = 0;
    double K_DREH_Z = 0;
    TFixedChars<2> K_BESCHRI_1{};
    TFixedChars<2> K_BESCHRI_2{};
    std::int16_t K_RICHTG_KZ = 0;
    double K_WEG_X_N = 0;
    double K_WEG_Y_N = 0;
    double K_WEG_EFF = 0;
    std::int16_t K_KLM_NR = 0;
    std::int32_t K_KLM_HH = 0; ///< 32-bit in memory (SMALLINT column)
    QString K_KLM_TXT{};
    double K_LAST_AUSG = 0;
    double K_LAST_BLOK = 0;
    std::int16_t K_WKL_ZHL_X = 0;
    std::int16_t K_WKL_ZHL_Y = 0;
    bool K_DREHUNG_AS = false;
    bool K_DREHUNG_STAHL = false;
    bool K_DREHUNG_KH = false;
    bool K_DREHUNG_S = false;
    double K_FDR_RATE = 0;
    std::int16_t K_FMT_NR = 0;
    TFixedChars<1> K_LOOK_KZ{};
    std::int16_t K_H_ZHL = 0;
    std::int16_t K_LR_VGB = 0;
    std::int16_t K_WR_VGB = 0;
    bool K_VGB_KZ = false;
    bool K_KNAG_KZ = false;
    TFixedChars<1> K_RDM_KZ{}; ///< "S": special pipe material (prices with factor)
    std::int16_t K_BRT_ZAEHL = 0;
    bool K_DYN_RSBK_KZ = false;
    TFixedChars<1> K_RSRL_AN_KZ{};
    QString K_BEARB{};
    std::int32_t K_KD_KOM_NR_1 = 0;
    std::int32_t K_KD_KOM_NR_2 = 0;
    std::int32_t K_KD_KOM_NR_3 = 0;
    QString K_BEST{};
    QString K_ANL{};
    QString K_SYS{};
    QString K_BEST_KOM_NR{};
    QString K_BEST_NR{};
    QString K_FREI_UEBER{};
    QString K_FREI_TEXT{};
    QString K_SCHRIFT_1{};
    QString K_SCHRIFT_2{};
    std::int16_t K_FDIFF = 0;
    std::int16_t K_BEWEGBER = 0;
    std::int16_t K_LR_FH = 0;
    std::int16_t K_LR_KH = 0;
    std::int16_t K_WR_FH = 0;
    std::int16_t K_WR_FH_MM = 0;
    std::int16_t K_WR_KH = 0;
    std::int16_t K_WR_KH_MM = 0;
    std::int16_t K_WR_SB = 0;
    std::int16_t K_WR_GS = 0;
    bool K_WINKEL_KZ = false;
    double K_WINKEL = 0;
    bool K_KALWAR_KZ = false;
    bool K_EINH_KZ = false;
    bool K_NAHT_KZ = false;
    bool K_PLAN_KZ = false;
    bool K_ANSTR_KZ = false;
    bool K_KN_KG = false;
    bool K_S_Y_KZ = false;
    bool K_S_CS_KZ = false;
    bool K_ROHRRI_KZ = false;
    bool K_HYDTEST_KZ = false;
    QString K_DYNLOAD_KZ{};
    QString K_KRZ_BEZ_H{};
    QString K_KRZ_BEZ_L{};
    QString K_KRZ_BEZ_V{};
    bool K_VORKOS_KZ = false;
    bool K_BLOCKKOS_KZ = false;
    bool K_BLOCK_VOR = false;
    bool K_RSRL_OHNE = false;
    std::int16_t K_RSRL_OHNE_NR = 0;
    bool K_RSRL_AN = false;
    QString K_STRLOAD_KZ{};
    bool K_KERNTECH = false;
    bool K_OB_ANSCH = false;
    bool K_TYP_42_KZ = false;
    std::int16_t K_FDIFF_EFF = 0;
    bool K_EINBAU_KZ = false;
    bool K_SB_OHNE_V = false;
    std::int16_t K_ZUGST_ST = 0;
    double K_LAST = 0;
    double K_LAST_G = 0;
    double K_LAST_DYN_2 = 0;
    double K_LAST_DYN_3 = 0;
    double K_LAST_I = 0;
    double K_LAST_I_DYN_2 = 0;
    double K_LAST_I_DYN_3 = 0;
    double K_HYDRO_LAST = 0;
    double K_HYDRO_LAST_G = 0;
    double K_HYDRO_LAST_I = 0;
    double K_RDM = 0;
    double K_RDM_I = 0;
    double K_TEM = 0;
    double K_TEM_I = 0;
    double K_DAEMMST = 0;
    double K_DAEMMST_I = 0;
    double K_WEG_X = 0;
    double K_WEG_X_I = 0;
    double K_WEG_Y = 0;
    double K_WEG_Y_I = 0;
    double K_WEG_Z = 0;
    double K_WEG_Z_I = 0;
    QString K_BREITE_I{};
    double K_HM_Q_1 = 0;
    double K_HM_Q_2 = 0;
    double K_HM_Q_3 = 0;
    double K_HM_Q_4 = 0;
    double K_HM_Q_5 = 0;
    double K_HM_Q_6 = 0;
    double K_HM_D_1 = 0;
    double K_HM_D_2 = 0;
    double K_HM_D_3 = 0;
    double K_HM_D_4 = 0;
    double K_HM_D_5 = 0;
    double K_HM_D_6 = 0;
    QString K_HI_Q_F_1{};
    QString K_HI_Q_F_2{};
    QString K_HI_Q_F_3{};
    QString K_HI_Q_F_4{};
    QString K_HI_Q_F_5{};
    QString K_HI_Q_F_6{};
    QString K_HI_D_F_1{};
    QString K_HI_D_F_2{};
    QString K_HI_D_F_3{};
    QString K_HI_D_F_4{};
    QString K_HI_D_F_5{};
    QString K_HI_D_F_6{};
    QString K_MHOEHE_OBENL{};
    QString K_MHOEHE_OBENR{};
    QString K_MHOEHE_UNTEN{};
    QString K_IHOEHE_OBENL{};
    QString K_IHOEHE_OBENR{};
    QString K_IHOEHE_UNTEN{};
    QString K_NAHT{};
    bool K_ST_E_6 = false;
    double K_BREITE = 0;
    double K_BREITE_2 = 0;
    std::int16_t K_KORR_H = 0;
    std::int16_t K_TAB_STL_1 = 0;
    std::int16_t K_TAB_ANZ_1 = 0;
    std::int16_t K_TAB_SAZ_1 = 0;
    std::int16_t K_TAB_LGR_1 = 0;
    std::int16_t K_TAB_STG_1 = 0;
    std::int16_t K_TAB_STL_2 = 0;
    std::int16_t K_TAB_ANZ_2 = 0;
    std::int16_t K_TAB_SAZ_2 = 0;
    std::int16_t K_TAB_LGR_2 = 0;
    std::int16_t K_TAB_STG_2 = 0;
    std::int16_t K_TAB_STL_3 = 0;
    std::int16_t K_TAB_ANZ_3 = 0;
    std::int16_t K_TAB_SAZ_3 = 0;
    std::int16_t K_TAB_LGR_3 = 0;
    std::int16_t K_TAB_STG_3 = 0;
    std::int16_t K_TAB_STL_4 = 0;
    std::int16_t K_TAB_ANZ_4 = 0;
    std::int16_t K_TAB_SAZ_4 = 0;
    std::int16_t K_TAB_LGR_4 = 0;
    std::int16_t K_TAB_STG_4 = 0;
    std::int16_t K_TAB_STL_5 = 0;
    std::int16_t K_TAB_ANZ_5 = 0;
    std::int16_t K_TAB_SAZ_5 = 0;
    std::int16_t K_TAB_LGR_5 = 0;
    std::int16_t K_TAB_STG_5 = 0;
    std::int32_t K_GES_E_MASS = 0; ///< 32-bit in memory (SMALLINT column)
    double K_RSL_GEW = 0;
    std::int16_t K_LG_MAX = 0;
    bool K_WEG_KZ = false;
    TSlots<double> K_BTL_8{}; ///< catalogue part number per configuration slot (stored as text)
    TSlots<std::int16_t> K_ANZ{}; ///< count per configuration slot (stored as text)
    std::int16_t K_ALPHA = 0;
    std::int16_t K_NORD_DIR = 0;
    QString K_INFO1{};
    QString K_INFO2{};
    bool K_KATA_KZ = false; ///< the imperial catalogue
    std::int16_t K_PROFIL_H791 = 0;
    std::int16_t K_PROFIL_H792 = 0;
    std::int16_t K_PROFIL_H793 = 0;
    std::int16_t K_PROFIL_H794 = 0;
    std::int16_t K_PROFIL_H795 = 0;
    std::int16_t K_PROFIL_H798 = 0;
    std::int16_t K_PROFIL_H799 = 0;
    std::int16_t K_Z_MASS = 0;
    std::int16_t K_HOR_TYP = 0;
    bool K_PTFE_KZ = false;
    bool K_AUFLAGER_KZ = false;
    std::int16_t K_STANCHION_ZHL = 0;
    std::int16_t K_CLD_ISO_IDX = 0;
    bool K_ROHRLAGER_KZ = false;
    bool K_FH_TRV_KZ = false;
    double K_LAST_BERW = 0;
    bool K_ZUG_DRUCK_KZ = false;
    std::int32_t K_TRAGARM_L = 0;
    QString K_TRAGARM_L_I{};
    std::int16_t K_RLFUEHRUNG_ZHL = 0;
    std::int16_t K_SEITL_FHRG_ZHL = 0;
    double K_STAT_LAST_HZ = 0;
    double K_STAT_LAST_HS = 0;
    double K_STAT_LAST_LG_H = 0;
    double K_STAT_LAST_LG_HZ = 0;
    double K_STAT_LAST_LG_HS = 0;
    double K_RSRL_LAST_H = 0;
    double K_RSRL_LAST_HZ = 0;
    double K_RSRL_LAST_HS = 0;
    TFixedChars<5> K_OMASS_X{};
    TFixedChars<5> K_OMASS_Y{};
    TFixedChars<5> K_OMASS_U{};
    TFixedChars<5> K_OMASS_V{};
    std::int16_t K_KOORAXES_DEF = 0; ///< 16-bit in memory (INTEGER column)
    TFixedChars<5> K_KOOR_MOV_N{};
    TFixedChars<5> K_KOOR_MOV_E{};
    TFixedChars<5> K_KOOR_MOV_S{};
    TFixedChars<5> K_KOOR_MOV_W{};
    bool K_SHOW_STEEL_ATTA = false;
    bool K_SHOW_KOOR_AX1 = false;
    bool K_SHOW_KOOR_AX2 = false;
    bool K_SHOW_KOOR_AX3 = false;
    bool K_SHOW_KOOR_AX4 = false;
    std::int16_t K_ST_ATTA_POS1 = 0; ///< 16-bit in memory (INTEGER column)
    std::int16_t K_ST_ATTA_POS2 = 0;
    QString K_NAHT_I{};
    double K_T9_WINKEL = 0;
    bool K_BLECH_KZ = false;
    double K_ALPHA35 = 0;
    std::int16_t K_WKL_VOR = 0;
    double K_WKL_SINUS = 0;
    QString K_BLECH_NR{};
    std::int16_t K_BLECH_ANZ = 0;
    bool K_DYN70PROZENT_KZ = false;
    bool K_RLAGER_WST_KZ = false;
    std::int16_t K_RES_ACTUAL_S_TOP = 0;
    std::int16_t K_RES_ACTUAL_S_BUT = 0;
    bool K_36_DRUCK_ONLY = false;
    std::int16_t K_RSRL_LR = 0;
    QString K_INFO3{};
    TFixedChars<16> K_OMASS_A_I{};
    TFixedChars<16> K_OMASS_B_I{};
    TFixedChars<16> K_OMASS_C_I{};
    TFixedChars<16> K_OMASS_D_I{};
    TFixedChars<16> K_OMASS_X_I{};
    TFixedChars<16> K_OMASS_Y_I{};
    TFixedChars<16> K_OMASS_U_I{};
    TFixedChars<16> K_OMASS_V_I{};
    TFixedChars<32> K_CALC_NR{};
    QString K_PRUEF{};
    TDateTime K_DAT_PRUEF = 0;
    bool K_DA_INFO_ONLY = false;
    bool K_HD_KZ = false; ///< hot-dip galvanised design
    bool K_VGBRL_KZ = false;
    bool K_ST_RL_KZ = false;
    QString K_T49G_KZ{};
    double K_STA_NRN = 0; ///< catalogue key of the chosen standard part (BIGINT column)
    double K_RSL_NRN = 0; ///< catalogue key of the chosen pipe clamp (BIGINT column)
    bool K_P91_KZ = false;
    std::int32_t K_49TEMP_GRAD = 0;
    bool K_CONSTANT_DESIGN_KZ = false;
    std::int32_t K_INLAYTAMBERIN = 0; ///< clamp inlay: 0 none, 1 inlay plate, 2 inlay strip
    std::int32_t K_INLAYSHEARLOG = 0;
    std::int32_t K_SHEAR_LUG_MATERIAL = 0; ///< 32-bit in memory (SMALLINT column)
    std::int16_t K_FH_GLPT_ZHL = 0;
    std::int32_t K_TXT_PRF_B = 0;
    double K_WEG_DYN_LAT = 0;
    double K_WEG_DYN_LAT_I = 0;
    double K_WEG_DYN_HOR = 0;
    double K_WEG_DYN_HOR_I = 0;
    TFixedChars<5> K_KDN_REVIS{};
    double K_LAST_AXIAL = 0;
    double K_LAST_AXIAL_I = 0;
    double K_LAST_LAT = 0;
    double K_LAST_LAT_I = 0;
    bool K_SEITEN_KZ = false;
    double K_LAST_WARM_RES = 0;
    double K_LAST_KALT_RES = 0;
};

/// The support being worked on; all zero and empty at program start.
inline TKFields KFields;

// ---- the field list, for the record store and for checks against KONSTR10

/// How a field is held in memory.
enum class TKFieldKind {
    SmallInt,  ///< std::int16_t
    Integer,   ///< std::int32_t
    LargeInt,  ///< std::int64_t
    Float,     ///< double
    DateTime,  ///< TDateTime
    Boolean,   ///< bool
    Text,      ///< QString
    FixedText, ///< TFixedChars<Width>
    SlotKeys,  ///< TSlots<double>: K_BTL_8
    SlotCounts ///< TSlots<std::int16_t>: K_ANZ
};

/// One field of TKFields: its column name, how it is held, its width
/// (characters of a fixed text, 30 for the slot arrays, else 0) and where
/// it lives in a record.
struct TKFieldInfo
{
    const char *Name;
    TKFieldKind Kind;
    int Width;
    void *(*Address)(TKFields &record);

    /// The characters of a FixedText field; std::logic_error for other kinds.
    TCharsRef FixedChars(TKFields &record) const;
};

/// Every field of TKFields in the order of the KONSTR10 columns.
std::span<const TKFieldInfo> KFieldList();
/// The field of that column name (case-insensitive), or null.
const TKFieldInfo *FindKField(QStringView name);

// ---- print options, part preselection

/// The current user's print options (copied from the user's FIRDAT row);
/// read by the drawing sheets and lists.
struct TPrintSettings
{
    bool DRCK_DIM_KZ = false;      ///< dimensions in metric units
    bool DRCK_GEW_KZ = false;      ///< print weights
    std::int16_t DRCK_KZ = 0;      ///< print mode
    char16_t DRCK_EH_KZ = 0;       ///< unit of the title block, "A" when the user has none
    bool RAHMEN_KZ = false;
    bool VORSP_KZ = false;
    bool KOOR_KZ = false;
    bool NORDP_KZ = false;
    bool PREISE = false;
    bool POSNR_MUTTERN_KZ = false;
    double TGKURS = 0.0;           ///< exchange rate
    QString PRS_EINHEIT;           ///< price unit
};

inline TPrintSettings PrintSettings;

/// The part preselection of the support input (6 and 8 characters when
/// set), restored from the stored parts when a support is read.
inline QString PreselectedPartPrefix;
inline QString PreselectedPartNumber;

// ---- support key and drawing number

/// UserNr x 1,000,000 + RunningNr; std::overflow_error beyond 64 bits.
std::int64_t ComposeSupportKey(std::int32_t UserNr, std::int32_t RunningNr);
/// The key of KFields.K_NR and KFields.K_LFD_NR as a plain decimal text.
QString ComposeSupportKeyText();
/// UserNr = Key div 1,000,000 and RunningNr = Key mod 1,000,000 (truncating
/// toward zero); std::out_of_range when a part does not fit 32 bits.
void SplitSupportKey(std::int64_t Key, std::int32_t &UserNr, std::int32_t &RunningNr);
/// The drawing number: running number, "-3-", user number (4711-3-12).
QString FormatDrawingNumber(std::int32_t UserNr, std::int32_t RunningNr);
QString DrawingNumberFromKey(std::int64_t Key);
/// std::invalid_argument when the text is not a 64-bit integer.
QString DrawingNumberFromKeyText(const QString &KeyText);
/// std::invalid_argument when a text is not a 32-bit integer.
QString DrawingNumberFromParts(const QString &UserNrText, const QString &RunningNrText);
