#pragma once

// The preset-position window of a preselected constant hanger: it shows
// the optimized preset (blocking) position with its permissible working
// range and lets the user enter another one, in millimetres or inches as
// the support's unit system is.

#include "common/gui/TemplateFormMultiLang.h"

class QFrame;
class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;
class TFloatEdit;

class TFKH_INP_MSG : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFKH_INP_MSG(QWidget *owner = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    TFloatEdit *FloatEdit1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *Abbruch = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *SPEICHERN = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    /// Fills the texts and the entry from the support and the preset range.
    void FormActivate();
    /// Checks the entered position against the working range.
    void FloatEdit1Exit();
    /// Stores the entered position as the support's preset position.
    void SPEICHERNClick();
    void AbbruchClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void FormTextsRead() override;

private:
    /// The entry in whole millimetres.
    int EnteredPosition();
    bool InRange(int position) const;
    void RestoreEntry();

    QString fBaseText1, fBaseText2, fBaseText4;
};

/// Makes the calculation show this window when it offers the preset
/// position (the program's GUI calls it once at start).
void InstallPresetPositionDialog();
