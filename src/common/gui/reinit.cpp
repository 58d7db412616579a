#include "common/gui/reinit.h"

#include "common/gui/FormUtils.h"
#include "common/gui/TemplateFormMultiLang.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

void ReloadAllForms()
{
    FollowLanguageInEveryWindow();
    // The windows are re-read in place: hiding a modal dialog to re-read it
    // would end its modal loop.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows << widget;

    for (const QPointer<QWidget> &window : windows) {
        auto *form = qobject_cast<TTemplateFormMultiLang *>(window.data());
        if (!form) {
            // A plain dialog or the platform's: its texts by their own text.
            if (window && !qobject_cast<QMenu *>(window.data()))
                ReadPlainWindowTexts(window);
            continue;
        }
        const TFormSizeAndStateRec placement = GetFormSizeAndState(form);
        const bool visible = form->isVisible();
        form->ReadFormTexts();
        const TFormSizeAndStateRec after = GetFormSizeAndState(form);
        if (after.Left != placement.Left || after.Top != placement.Top || after.Width != placement.Width
            || after.Height != placement.Height || after.WindowState != placement.WindowState)
            SetFormSizeAndStateRec(form, placement);
        if (form->isVisible() != visible)
            form->setVisible(visible);
    }

    // A window passes the event on to all its children.
    for (const QPointer<QWidget> &window : windows) {
        if (!window)
            continue;
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}
