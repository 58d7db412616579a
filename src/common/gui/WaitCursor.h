#pragma once

// The hourglass while a scope runs: the default cursor comes back at its
// end, also when the work throws.

#include <QApplication>

class TWaitCursorScope
{
public:
    TWaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursorScope() { QApplication::restoreOverrideCursor(); }
    TWaitCursorScope(const TWaitCursorScope &) = delete;
    TWaitCursorScope &operator=(const TWaitCursorScope &) = delete;
};
