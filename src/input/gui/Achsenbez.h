#pragma once

// The axis designation dialog: the current user's names of the vertical,
// horizontal and lateral axis (FIRDAT F_KRZ_BEZ_V, _H, _L), each at most two
// characters, edited on a picture of the axis cross. OK writes the three
// columns of the user's row; Escape and the close box write nothing; F10
// prints the window. The caller (the static movement frame) places it,
// shows it modally and reloads the user's defaults afterwards.

#include "common/gui/TemplateFormMultiLang.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFAchse : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFAchse(QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    QLineEdit *Edit1 = nullptr; ///< vertical (F_KRZ_BEZ_V)
    QLineEdit *Edit2 = nullptr; ///< horizontal (F_KRZ_BEZ_H)
    QLineEdit *Edit3 = nullptr; ///< lateral (F_KRZ_BEZ_L)
    QPushButton *BitBtn1 = nullptr;

    /// The three names from the user's row.
    void FormActivate();
    /// Writes the three names to the user's row and closes with OK; a
    /// failure is shown and the dialog stays open.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
