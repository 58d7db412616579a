#pragma once

// The 3D reference coordinates of the support shown in a drawing window
// (K_KOOR_X/Y/Z, millimetres, shown in feet and inches for an imperial
// support) and its rotation about the vertical axis (K_DREH_Z, whole degrees
// from -90 to 90, as spin edit and track bar that follow each other). OK
// writes the four values and zeroes K_DREH_X and K_DREH_Y; Escape writes
// nothing; F10 prints the dialog. The values are read at every showing.

#include "common/gui/TemplateFormMultiLang.h"

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QStatusBar;
class TmmUncEdit;

class TFKOOR3D : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFKOOR3D(QWidget *owner = nullptr);

    TmmUncEdit *K_X = nullptr;
    TmmUncEdit *K_Y = nullptr;
    TmmUncEdit *K_Z = nullptr;
    QSpinBox *D_Z = nullptr;
    QSlider *tbD_Z = nullptr;
    QPushButton *Button1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    /// The edits from the K fields (K_DREH_Z rounded, halves to even).
    void FormActivate();
    /// The K fields from the edits; closes with OK.
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
