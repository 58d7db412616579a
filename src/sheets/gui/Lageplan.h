#pragma once

// TFLageplan: the location plan of the current support, edited in its K
// fields (in memory; the drawing window that opened it saves the support):
// the names of up to four grid axes and the distances a..d to the pipe, the
// steel attachment with its distances x, y, u, v (also as feet-inch texts),
// the pipe's angle and whether it runs vertically, the north direction, the
// orientation and names of the plant directions and the pipe's movements.
// "Fertig" stores every control into its field; "Abbruch" and Escape store
// nothing, except that "Vertical Pipe" writes K_RICHTG_KZ as soon as it is
// clicked. The schematic pictures are painted from the dialog's state.
//
//   TFLageplan plan(window);
//   plan.exec();

#include "common/LanguageModules.h"
#include "common/gui/TemplateFormMultiLang.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;

inline constexpr TResStringRec UnitsInch{64137, "[Units: inch]"};
inline constexpr TResStringRec UnitsMm{64138, "[Units: mm]"};
inline constexpr TResStringRec MaxSixDigits{64136, "Max. size : six digits"};

/// A picture of the dialog, painted by a function from the dialog's state.
class TPlanPicture;

class TFLageplan : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFLageplan(QWidget *owner = nullptr);
    ~TFLageplan() override;

    // Controls under the names the form always had.
    TPlanPicture *Image1;
    TPlanPicture *Nord_pfeil;
    TPlanPicture *KOORKRZ;
    TPlanPicture *Movepad;
    QLineEdit *KOOR1, *KOOR2, *KOOR3, *KOOR4;
    QCheckBox *KOOR1CHK, *KOOR2CHK, *KOOR3CHK, *KOOR4CHK;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;     // x, y, u, v
    QLineEdit *Edit5, *Edit6, *Edit7, *Edit8;     // a, b, c, d
    QLineEdit *Edit9, *Edit10;                    // plant direction names
    QLineEdit *Edit11, *Edit12, *Edit13, *Edit14; // movements north, east, west, south
    QLineEdit *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22; // feet-inch
    QCheckBox *LineSAcheck;
    QScrollBar *ScrollBar1, *ScrollBar2, *ScrollBar3;
    QCheckBox *PipeStyle;
    QSpinBox *SpinEdit1;
    QSpinBox *SpinEdit2;
    QLabel *UnitLabel;
    QPushButton *Weiter;
    QPushButton *BitBtn1;

    /// Stores every control into its K field ("Fertig").
    void Store();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Activate();
    void FillMovementPad();
    void PlaceDirectionNames();
    void AxisToggled(int axis, bool used);
    void SteelAttachmentToggled(bool shown);
    QString MovementShown(double mm) const;
    QString MovementStored(const QString &shown) const;

    void PaintPlan(class QPainter &painter);
    void PaintNorthArrow(QPainter &painter);
    void PaintAxesCross(QPainter &painter);
    void PaintMovePad(QPainter &painter);

    bool fActivated = false;
    bool fImperial = false;
    std::array<QLineEdit *, 4> fAxisNames{};
    std::array<QCheckBox *, 4> fAxisChecks{};
    std::array<QLineEdit *, 4> fDistances{};
};
