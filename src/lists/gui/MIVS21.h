#pragma once

// "Change Hanger mark N°": a run of characters at a fixed position in the
// hanger marks of the chosen drawings replaced by a new text, all drawings
// in one transaction, with a preview on the first chosen mark.

#include "forms/FtemplateSelGo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFMIVS21 : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    explicit TFMIVS21(QWidget *owner = nullptr);

    QGroupBox *GroupBox1;
    QLineEdit *EreplaceWithStr;
    QSpinBox *EstartPos;
    QSpinBox *EnumChars;
    QFrame *Panel8; ///< before the alteration
    QLabel *L_OldUnchangedPart1;
    QLabel *L_OldPartToBeChanged;
    QLabel *L_OldUnchangedPart2;
    QFrame *Panel7; ///< after it
    QLabel *L_NewUnchangedPart1;
    QLabel *L_NewChangedPart;
    QLabel *L_NewUnchangedPart2;

    void ToDoAfterNewSelction(QObject *Sender) override;
    void STARTClick() override;

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void EnableReplaceText();
    void RefreshPreview();
    void SetStartEnabled();
};
