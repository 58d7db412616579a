#pragma once

// What the windows that change many drawings at once share: the hourglass
// and the progress window without a bar.

#include "common/gui/FPROGRESS.h"

#include <memory>

class QWidget;

/// The hourglass until released or destroyed.
class TBatchWaitCursor
{
public:
    TBatchWaitCursor();
    ~TBatchWaitCursor() { Release(); }
    TBatchWaitCursor(const TBatchWaitCursor &) = delete;
    TBatchWaitCursor &operator=(const TBatchWaitCursor &) = delete;
    void Release();

private:
    bool fActive = true;
};

/// The progress window of a one-statement change: caption, label, no bar,
/// centred on `form`, shown at once.
std::unique_ptr<TFPROGRESS> ShowBatchProgress(QWidget *form, const QString &caption, const QString &label);
