#pragma once

/// The splash screen shown while the program starts (our splash library's
/// interface). The data modules hide and close it before a fatal message.
class ISplashScreen
{
public:
    virtual ~ISplashScreen() = default;
    /// True when the user cancelled the start on the splash screen.
    virtual bool Cancelled() = 0;
    virtual void Close() = 0;
    virtual void ShowStatus(const char16_t *text) = 0;
    /// Steps aside before a message box is shown over it.
    virtual void Hide() = 0;
};

/// The splash screen of the standard start-up; null in every other run.
inline ISplashScreen *SplashScreenIntf = nullptr;

/// Hides and closes the splash screen, ignoring any failure of its own.
void CloseSplashScreenForMessage();
