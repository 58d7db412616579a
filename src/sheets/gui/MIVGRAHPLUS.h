#pragma once

// The add-item dialogs of a drawing window's parts list: the parts list in
// a grid, extra-item rows appended (at most ten), edited and taken back, and
// on "Done" stored in ExtraItemList. Every extra-item row is checked before
// anything is stored: a description of more than 31 characters or a
// quantity, weight or price that is no number leaves ExtraItemList as it was
// and the dialog open. Escape closes without reading the grid and gives the
// list back the count it had when the dialog opened.
//
// TFMIVGRAHPLUS copies the stored-drawing window's parts grid (made with
// it); TFMIVGRAHPLUS100's opener fills StringGrid1 itself before showing it.

#include "common/gui/TemplateFormMultiLang.h"

#include <cstdint>

class QPushButton;
class QTableWidget;

class TFMIVGRAHPLUS100 : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFMIVGRAHPLUS100(QWidget *owner = nullptr);
    ~TFMIVGRAHPLUS100() override;

    QTableWidget *StringGrid1;
    QPushButton *Additem;
    QPushButton *Undo;
    QPushButton *Fertig;

    /// Extra-item rows at the bottom of the grid.
    int RowCounter() const { return fRowCounter; }

protected:
    /// Fills the grid from the opener's rows; here only the row counter.
    virtual void ShowStk();
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    int fRowCounter = 0;

private:
    void AddItem();
    void UndoItem();
    void Done();

    bool fActivated = false;
    std::int16_t fCountAtOpening = 0;
};

class TFMIVGRAHPLUS : public TFMIVGRAHPLUS100
{
    Q_OBJECT
public:
    /// Made only with the stored-drawing window's parts grid.
    TFMIVGRAHPLUS(QWidget *owner, const QTableWidget *sourceGrid);
    /// Refused: "This call isn't allowed, use Create with additional
    /// Parameter!".
    explicit TFMIVGRAHPLUS(QWidget *owner = nullptr);

protected:
    void ShowStk() override;

private:
    const QTableWidget *fSourceStringGrid = nullptr;
};
