#pragma once

// Binding of the splash screen library, libZapraV10Splash.so beside the
// program: loaded at the first call. Without the library the program
// starts without a splash screen (one line on standard error says so).

#include "common/SplashScreen.h"

#include <QString>

#include <memory>

/// A splash screen of `steps` status lines, or null when the library is
/// missing or refuses.
std::unique_ptr<ISplashScreen> GetSplashScreen(int steps);

/// The library file looked for (beside the program unless set).
QString SplashLibraryFile();
/// Points the binding at another file and forgets a loaded one (tests).
void SetSplashLibraryFile(const QString &fileName);
