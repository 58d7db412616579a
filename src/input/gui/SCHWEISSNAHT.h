#pragma once

// The weld thickness of the support shown in a drawing window: the old and
// the new text in millimetres (K_NAHT) and in inches (K_NAHT_I), each taken
// as typed (neither is converted from the other), and the weld table to
// look the size up. "Accept" writes both texts; Escape writes nothing.

#include "common/gui/TemplateFormMultiLang.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class TFSCHWEISS : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFSCHWEISS(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr; ///< old value, mm (read only)
    QLineEdit *Edit2 = nullptr; ///< new value, mm
    QLineEdit *Edit3 = nullptr; ///< old value, inch (read only)
    QLineEdit *Edit4 = nullptr; ///< new value, inch
    QPushButton *Button1 = nullptr; ///< Accept
    QPushButton *Button2 = nullptr; ///< Show table >> / Resize window
    QScrollArea *ScrollBox1 = nullptr;
    bool WeldTableShown = false;

    void Button1Click();
    /// Shows or hides the weld table.
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
