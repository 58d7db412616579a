/*
 * Offers a constant hanger's preset position for editing once the selection is finished.
 * OpenPresetPositionDialog puts the display number and the permitted travel range into Calc, then
 * calls the hook that SetPresetPositionDialogHook stored; the shared flag PresetDialogShown keeps
 * a second call from repeating this.
 */
#include "calc/uPresetPosition.h"

#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"

#include <utility>

namespace {

TPresetPositionDialogHook &Hook()
{
    static TPresetPositionDialogHook hook;
    return hook;
}

} // namespace

TPresetPositionDialogHook SetPresetPositionDialogHook(TPresetPositionDialogHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

void OpenPresetPositionDialog()
{
    const double key = Calc.SelectedHangerKey;
    const bool springHanger = key > 20000000.0 && key < 30000000.0;
    if (Calc.OffsetCounterH == 0.0 || Calc.PresetDialogShown || !KFields.K_BLOCK_VOR || KFields.K_BLOCKIER == 0
        || springHanger)
        return;

    // The part number shown is looked up only for display: a missing row
    // must not turn the finished selection into a failure.
    const std::int16_t status = ReadStatus;
    T_STA_Rec.STA_NRN = key;
    PGSTAT_ReadDirect();
    if (ReadStatus != 0)
        Calc.DisplayNumber = QStringLiteral("000000");
    else
        Calc.DisplayNumber = zapra::data::CharsText(KFields.K_KERNTECH ? T_STA_Rec.STA_L_NR_K : T_STA_Rec.STA_L_NR);
    ReadStatus = status;

    // Below the mid load the range ends at the nominal travel, otherwise it starts at 0: nominal
    // 200 and effective 150 give 50..200 or 0..150.
    if (Calc.PresetLoad < Calc.PresetMidLoad) {
        Calc.PresetRangeMin = TruncInt(Calc.PresetNominalTravel - Calc.PresetEffectiveTravel, "PresetRangeMin");
        Calc.PresetRangeMax = TruncInt(Calc.PresetNominalTravel, "PresetRangeMax");
    } else {
        Calc.PresetRangeMin = 0;
        Calc.PresetRangeMax = TruncInt(Calc.PresetEffectiveTravel, "PresetRangeMax");
    }
    if (InteractiveMessages && Hook())
        Hook()();
    // Set even when no window was opened, so later calls return early until the flag is cleared.
    Calc.PresetDialogShown = true;
}
