#pragma once

// "Modify project data": chosen header fields of all chosen drawings set to
// new values with one statement.

#include "forms/FtemplateSelGo.h"

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class TCalendarGroup;
class TIntegerEdit;

class TFMIVS11 : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    explicit TFMIVS11(QWidget *owner = nullptr);

    /// A row of the field table: its box, its edits and columns.
    struct TField
    {
        QCheckBox *box = nullptr;
        QLineEdit *edit = nullptr;                ///< a text field
        std::vector<TIntegerEdit *> numbers;      ///< the offer number
        QStringList columns;
    };
    std::vector<TField> Fields; ///< in the field table's order, without the date
    QCheckBox *CBoxDate;
    QFrame *Panel7; ///< the offer-number edits
    QFrame *Panel8; ///< the date panel
    TCalendarGroup *Calendar;

    void ToDoAfterNewSelction(QObject *Sender) override;
    void STARTClick() override;
    /// The statement of the checked boxes (tests read its lines).
    QStringList StatementLines() const;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BoxClicked(const TField &field);
    void SetStartEnabled();
    std::vector<std::pair<QString, QVariant>> Assignments() const;
};
