#pragma once

// Three free info lines printed in the upper left corner of a support's
// sheet (K_INFO1 .. K_INFO3, 80 characters each). A counter "(n/80)" stands
// beside each line; a line above 80 characters is warned about at each
// change (also while the dialog is made) and stored cut to its first 80
// characters on OK, since the column holds no more. Cancel, Escape and the
// close box write nothing.

#include "common/gui/TemplateFormMultiLang.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFINFOZEILEN : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFINFOZEILEN(QWidget *owner = nullptr);

    static constexpr int MaxInfoLineLength = 80;

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLabel *Label1 = nullptr; ///< counter of Edit1
    QLabel *Label2 = nullptr; ///< counter of Edit2
    QLabel *Label4 = nullptr; ///< counter of Edit3
    QPushButton *Button1 = nullptr; ///< OK
    QPushButton *Button2 = nullptr; ///< Cancel

    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LineChanged(QLineEdit *edit, QLabel *counter);
};
