#pragma once

#include "platform/splash/SplashScreenIntf.h"

/// The splash screen of the standard start-up; null in every other run. The
/// data modules hide and close it before a fatal message.
inline ISplashScreen *SplashScreenIntf = nullptr;

/// Hides and closes the splash screen, ignoring any failure of its own.
void CloseSplashScreenForMessage();
