/*
 * Exchanges a calculation context with the program-wide variables on construction and again on
 * destruction, so the second exchange restores both sides.
 */
#include "calc/uCalcContext.h"

#include <stdexcept>

namespace {

/// Exchanges every member of the context with its program-wide variable.
void SwapWithProgramWide(TCalcContext &context) noexcept
{
    using std::swap;
#define ZAPRA_CALC_CONTEXT_SWAP(name, start) swap(context.name, ::name);
    ZAPRA_CALC_CONTEXT_VARIABLES(ZAPRA_CALC_CONTEXT_SWAP)
#undef ZAPRA_CALC_CONTEXT_SWAP
}

} // namespace

TCalcContextSwap::TCalcContextSwap(TCalcContext &context) : m_context(context)
{
    // Tested before the swap, because a second exchange would bring the interrupted state back in
    // mid-run.
    if (context.m_swappedIn)
        throw std::logic_error("RunInContext: the calculation context is already swapped in");
    SwapWithProgramWide(context);
    context.m_swappedIn = true;
}

TCalcContextSwap::~TCalcContextSwap()
{
    SwapWithProgramWide(m_context);
    m_context.m_swappedIn = false;
}
