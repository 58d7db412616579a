#include "shell/ReviewModules.h"

#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "sheets/gui/MIV3V.h"
#include "sheets/gui/MIV5.h"
#include "sheets/gui/MIV7.h"
#include "shell/MIVM.h"

namespace {

QString CurrentProjectName()
{
    if (DM_ZAPRA_PRJDB == nullptr)
        return QString();
    try {
        return DM_ZAPRA_PRJDB->ZAPRA_PRJDB
            .scalar(QStringLiteral("SELECT PRJ_NAME FROM PRJINF10 WHERE ID = ?"),
                    {ZapraConfig().CurrentProject().GetProjectId()})
            .toString()
            .trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

void InstallReviewModules(TFMIVM &window)
{
    window.SetModule(QStringLiteral("VIEW"), [] {
        // No support is current: the review opens with the selection list.
        CurrentSupportKeyText.clear();
        auto review = std::make_unique<TFMIV3V>();
        review->SetCaptionSubTitle(CurrentProjectName());
        return std::unique_ptr<TTravikForm>(std::move(review));
    });
    window.SetModule(QStringLiteral("Index of Drawings"),
                     [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV5>()); });
    window.SetModule(QStringLiteral("RUNMIV7"), [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV7>()); });
}
