/*
 * Ties the main window's module names to factories for the review, drawing list and related
 * windows, and fills the two function pointers through which the drawing windows reach their
 * selection list and preview. The factories are handed to the given TFMIVM, while the function
 * pointers are global and serve every drawing window. Both selection and preview work on the
 * window passed to them and keep no state here.
 */
#include "shell/ReviewModules.h"

#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "sheets/gui/DrawingWindowSeams.h"
#include "sheets/gui/MIV3.h"
#include "sheets/gui/MIV3V.h"
#include "sheets/gui/MIV5.h"
#include "sheets/gui/MIV6.h"
#include "sheets/gui/MIV7.h"
#include "shell/MIVM.h"

#include <QDialog>

namespace {

// The name is empty without a project data module, without a matching row or when the query
// throws, so a database error costs the review only its caption subtitle.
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

/// The drawing windows' selection list: over the window, at its top, of its
/// height, centred on it.
bool RunDrawingSelectionOver(QWidget *window)
{
    TFSELECT list(window);
    if (window != nullptr) {
        const QRect frame = window->frameGeometry();
        // Frame left 100, frame width 1000 and list width 300 give 100 + 500 - 150 = 450, so both
        // share the centre line at 600.
        list.setGeometry(frame.left() + frame.width() / 2 - list.width() / 2, frame.top(), list.width(),
                         frame.height());
    }
    return list.exec() == QDialog::Accepted;
}

/// The drawing windows' Preview: the review as the designer's preview of the
/// unstored support, the stored drawing's preview otherwise.
void RunSheetPreviewOf(QWidget *window, bool designer, const TPreviewMarks &shown)
{
    // The cast also gives null for a null window, so one test covers both cases.
    auto *opener = dynamic_cast<TTravikForm *>(window);
    if (opener == nullptr)
        return;
    // The two mark types are separate and copied field by field; a mark added to one needs a line
    // here to reach the preview.
    TPrintLayoutMarks marks;
    marks.Positions = shown.Positions;
    marks.NutPositions = shown.NutPositions;
    marks.LocationPlan = shown.LocationPlan;
    marks.PresetAngulation = shown.PresetAngulation;
    marks.CoordinateAxis = shown.CoordinateAxes;
    marks.NorthArrow = shown.NorthArrow;
    marks.Frame = shown.Frame;
    marks.SideView = shown.SideView;
    marks.LookingDirection = shown.LookingDirection;
    marks.Dimensions = shown.Dimensions;
    if (designer)
        ShowReviewAsPreview(*opener, marks);
    else
        ShowStoredDrawingPreview(*opener, marks);
}

} // namespace

void InstallDrawingWindowReviewSeams()
{
    // Plain assignments, so installing again through InstallReviewModules changes nothing.
    zapra::sheets::RunDrawingSelection = &RunDrawingSelectionOver;
    zapra::sheets::RunSheetPreview = &RunSheetPreviewOf;
}

void InstallReviewModules(TFMIVM &window)
{
    InstallDrawingWindowReviewSeams();
    window.SetModule(QStringLiteral("VIEW"), [] {
        // No support is current: the review opens with the selection list.
        CurrentSupportKeyText.clear();
        auto review = std::make_unique<TFMIV3V>();
        review->SetCaptionSubTitle(CurrentProjectName());
        return std::unique_ptr<TTravikForm>(std::move(review));
    });
    window.SetModule(QStringLiteral("Index of Drawings"),
                     [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV5>()); });
    window.SetModule(QStringLiteral("RUNMIV3"), [] {
        return std::unique_ptr<TTravikForm>(T_TemplateFormSelGrids::CreateForm<TFMIV3>());
    });
    window.SetModule(QStringLiteral("RUNMIV7"), [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV7>()); });
}
