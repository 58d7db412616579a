#pragma once

// The Z dimension of a constant-hanger trapeze (K_Z_MASS, whole millimetres,
// in feet and inches for an imperial support). The dialog hands the value
// back in zdim; the caller stores it after OK. OK refuses a value below 0 or
// above 32767 mm (what K_Z_MASS holds) with a box and stays open; Cancel,
// Escape and the close box always close.

#include "common/gui/TemplateFormMultiLang.h"

#include <cstdint>

class QPushButton;
class QLabel;
class TmmUncEdit;

class TFzdim : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFzdim(QWidget *owner = nullptr);

    static constexpr int MaxZDimension = 32767;

    TmmUncEdit *Ek_z_mass = nullptr;
    QLabel *lblUnit = nullptr;
    QPushButton *Bok = nullptr;
    QPushButton *Bcancel = nullptr;
    /// The Z dimension in whole millimetres (truncated), after closing.
    std::int32_t zdim = 0;

    /// The edit from K_Z_MASS.
    void FormActivate();
    /// Whether the dialog may close with `result`.
    bool FormCloseQuery(int result);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
