#pragma once

// The interface of the splash screen library (libZapraV10Splash.so): a
// window with a status line, a progress of n steps and a Cancel button that
// a program shows while it starts. The library exports one C function,
// GetSplashScreen(int steps), that makes such a window and hands it over;
// the caller deletes it after Close().

class ISplashScreen
{
public:
    virtual ~ISplashScreen() = default;
    /// True when the user cancelled the start on the splash screen.
    virtual bool Cancelled() = 0;
    virtual void Close() = 0;
    /// Shows a status line (null-terminated UTF-16) and advances the
    /// progress by one step.
    virtual void ShowStatus(const char16_t *text) = 0;
    /// Steps aside before a message box is shown over it.
    virtual void Hide() = 0;
};

/// The library's export (looked up by this name).
using TGetSplashScreenFunction = ISplashScreen *(*)(int steps);
inline constexpr const char *GetSplashScreenSymbol = "GetSplashScreen";
