#pragma once

// TFMIV3VMOD: the sheet preview of the stored-drawing window, for the
// support that window holds (the records as they stand): magnification,
// panning, the print-layout check items, print and loupe; no selection, no
// paging, no Modify. Its menu items "Exit" and "Loupe1" are the review's
// miExit and miLoupe. It does not poll: it repaints when a control changes
// and when the window system asks.

#include "sheets/gui/MIV3V.h"

class TFMIV3VMOD : public TSheetViewForm
{
    Q_OBJECT
public:
    explicit TFMIV3VMOD(QWidget *owner = nullptr);

    /// Set at activation.
    bool Start = false;

protected:
    void showEvent(QShowEvent *event) override;
};
