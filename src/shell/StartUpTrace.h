#pragma once

// Developer traces of the start-up (logging category "zapra.startup"): the
// line "Main window shown" when the main window is first on the screen with
// the message loop running (tests and the start-up benchmark wait for it),
// and at debug level the time each start-up step took
// (QT_LOGGING_RULES="zapra.startup.debug=true").

#include <QElapsedTimer>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStartUp)

/// One informational start-up line, with the time since the process began.
void TraceStartUp(const char *what);

/// Writes the time of one start-up step when it goes out of scope.
class TStartUpStepTimer
{
public:
    explicit TStartUpStepTimer(const char *step);
    ~TStartUpStepTimer();
    TStartUpStepTimer(const TStartUpStepTimer &) = delete;
    TStartUpStepTimer &operator=(const TStartUpStepTimer &) = delete;

private:
    const char *fStep;
    QElapsedTimer fTimer;
};
