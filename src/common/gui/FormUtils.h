#pragma once

#include <QWidget>

/// A window's normal (restored) bounds and its state. The bounds describe
/// the normal position also while the window is maximised or minimised.
struct TFormSizeAndStateRec
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    Qt::WindowStates WindowState = Qt::WindowNoState;
};

void GetFormSizeAndStateValues(const QWidget *form, int &left, int &top, int &width, int &height,
                               Qt::WindowStates &windowState);
TFormSizeAndStateRec GetFormSizeAndState(const QWidget *form);
void SetFormSizeAndState(QWidget *form, int left, int top, int width, int height, Qt::WindowStates windowState);
void SetFormSizeAndStateRec(QWidget *form, const TFormSizeAndStateRec &rec);
void CopyFormSizeAndState(const QWidget *source, QWidget *target);
