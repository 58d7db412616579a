#include "common/gui/FormUtils.h"

void GetFormSizeAndStateValues(const QWidget *form, int &left, int &top, int &width, int &height,
                               Qt::WindowStates &windowState)
{
    // normalGeometry() is the restored rectangle of a maximised or minimised
    // window; for a window never shown it is empty, then the geometry holds.
    QRect normal = form->normalGeometry();
    if (!normal.isValid() || !(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        normal = form->geometry();
    left = normal.left();
    top = normal.top();
    width = normal.width();
    height = normal.height();
    windowState = form->windowState();
}

TFormSizeAndStateRec GetFormSizeAndState(const QWidget *form)
{
    TFormSizeAndStateRec rec;
    GetFormSizeAndStateValues(form, rec.Left, rec.Top, rec.Width, rec.Height, rec.WindowState);
    return rec;
}

void SetFormSizeAndState(QWidget *form, int left, int top, int width, int height, Qt::WindowStates windowState)
{
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(left, top, width, height);
    form->setWindowState(windowState);
}

void SetFormSizeAndStateRec(QWidget *form, const TFormSizeAndStateRec &rec)
{
    SetFormSizeAndState(form, rec.Left, rec.Top, rec.Width, rec.Height, rec.WindowState);
}

void CopyFormSizeAndState(const QWidget *source, QWidget *target)
{
    SetFormSizeAndStateRec(target, GetFormSizeAndState(source));
}
