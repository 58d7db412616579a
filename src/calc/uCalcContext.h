#pragma once

// The state of one support calculation as a value.
//
// The calculation's routines take no arguments: they hand each other the
// support, the configuration, the catalogue rows they read and the messages
// they leave through program-wide variables, and they keep doing so. Those
// variables are named once, in ZAPRA_CALC_CONTEXT_VARIABLES below. From that
// list come
// - TCalcContext, a record with one member of the same name and type per
//   variable, each at the value the program starts with, and
// - RunInContext(context, work), which swaps the record's members with the
//   program-wide variables, runs `work`, and swaps them back when `work`
//   returns or throws.
// So a batch step, an automation call or a second support window calculates
// its own support in its own context while the program-wide instance stays
// the support the windows show.
//
// A variable that one calculation writes or that its result depends on
// belongs in the list; a variable that stays the same for every support of
// the run (the program folder, the print language, the project's currency)
// does not. tests/calc/CheckGlobals.py checks that every non-constant
// program-wide variable of the calculation, the support store, the catalogue
// readers and common/diafeld.h is on this list or on its short list of
// program-wide ones.
//
// The catalogue readers keep their cursors and price memos in the row
// buffers they fill (T_STA_Rec, TxtRecord, ...), so a context carries its
// readers' positions along.

#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TEMDAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/catalogue/uCalcGlobals.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"

#include <type_traits>
#include <utility>

/// Every program-wide variable of one calculation, with the value a new
/// context starts from (the value the program starts with): X(name, start).
#define ZAPRA_CALC_CONTEXT_VARIABLES(X)                                                                                \
    /* the calculation's working values and inputs */                                                                  \
    X(Calc, {})                                                                                                        \
    X(CalcInputs, {})                                                                                                  \
    X(Chain, {})                                                                                                       \
    X(ChainInputs, {})                                                                                                 \
    /* the support: its record, parts list, extra items and drawing records */                                         \
    X(KFields, {})                                                                                                     \
    X(CurrentSupportKeyText, {})                                                                                       \
    X(PartList, {})                                                                                                    \
    X(ExtraItemList, {})                                                                                               \
    X(PreselectedPartPrefix, {})                                                                                       \
    X(PreselectedPartNumber, {})                                                                                       \
    X(Uebergabe1, {})                                                                                                  \
    X(Uebergabe2, {})                                                                                                  \
    X(Uebergabe3, {})                                                                                                  \
    X(Uebergabe4, {})                                                                                                  \
    X(OwnWeight, {})                                                                                                   \
    /* the catalogue readers: row buffers (with their cursors), keys and modes */                                      \
    X(T_ABHG_Rec, {})                                                                                                  \
    X(T_STA_Rec, {})                                                                                                   \
    X(T_DYN_Rec, {})                                                                                                   \
    X(T_RSL_Rec, {})                                                                                                   \
    X(T_CLD_Rec, {})                                                                                                   \
    X(T_DUR_Rec, {})                                                                                                   \
    X(T_TEM_Rec, {})                                                                                                   \
    X(TxtRecord, {})                                                                                                   \
    X(TxtSearchKz, {})                                                                                                 \
    X(TXT_NUM, {})                                                                                                     \
    X(TXT_PRF_B, {})                                                                                                   \
    X(TXT_PRF_T, {})                                                                                                   \
    X(TxtPositioned, {})                                                                                               \
    X(ReadMode, BlankChars<2>())                                                                                       \
    X(ReadStatus, {})                                                                                                  \
    X(PsPriceVariant, {})                                                                                              \
    X(ClampVariantCode, {})                                                                                            \
    /* messages */                                                                                                     \
    X(CalcMessage, {})                                                                                                 \
    X(InteractiveMessages, true)                                                                                       \
    X(LastMessageText, {})

/// One calculation's state, member by member as the program-wide variables
/// of ZAPRA_CALC_CONTEXT_VARIABLES are named. A new context holds the values
/// the program starts with.
class TCalcContext
{
public:
#define ZAPRA_CALC_CONTEXT_MEMBER(name, start) std::remove_cvref_t<decltype(::name)> name = start;
    ZAPRA_CALC_CONTEXT_VARIABLES(ZAPRA_CALC_CONTEXT_MEMBER)
#undef ZAPRA_CALC_CONTEXT_MEMBER

    /// True while RunInContext runs work in this context (its members then
    /// hold the program-wide values of the context it interrupted).
    bool IsSwappedIn() const { return m_swappedIn; }

private:
    friend class TCalcContextSwap;
    bool m_swappedIn = false;
};

/// Swaps a context with the program-wide variables for its lifetime. Use
/// RunInContext; std::logic_error when the context is swapped in already.
class TCalcContextSwap
{
public:
    explicit TCalcContextSwap(TCalcContext &context);
    ~TCalcContextSwap();
    TCalcContextSwap(const TCalcContextSwap &) = delete;
    TCalcContextSwap &operator=(const TCalcContextSwap &) = delete;

private:
    TCalcContext &m_context;
};

/// Runs `work` with `context` in place of the program-wide calculation
/// state and answers what `work` answers. The program-wide state is back as
/// it was when `work` returns or throws (the exception goes on to the
/// caller); the context keeps what `work` left. Contexts nest (a context may
/// be run from within another), but one context is never run within itself
/// (std::logic_error). Run on the thread the windows run on: the program-wide
/// variables have no lock, and nothing may paint or read them while another
/// context is swapped in.
template <typename Work>
decltype(auto) RunInContext(TCalcContext &context, Work &&work)
{
    TCalcContextSwap swap(context);
    return std::forward<Work>(work)();
}
