/*
 * Loads the splash library on the first request and remembers the outcome, failure included, in
 * function-local statics. Later requests go straight to the resolved function, or answer null.
 * Setting another file clears the tried flag, which makes the next request load again.
 */
#include "shell/SplashScreenLoader.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTextStream>

namespace {

QString &splashFileSlot()
{
    static QString file;
    return file;
}

std::unique_ptr<QLibrary> &splashLibrary()
{
    static std::unique_ptr<QLibrary> library;
    return library;
}

bool &splashLoadTried()
{
    static bool tried = false;
    return tried;
}

} // namespace

QString SplashLibraryFile()
{
    if (!splashFileSlot().isEmpty())
        return splashFileSlot();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libZapraV10Splash.so");
}

void SetSplashLibraryFile(const QString &fileName)
{
    splashFileSlot() = fileName;
    // The library stays loaded: a splash screen made by it may still exist.
    static_cast<void>(splashLibrary().release());
    splashLoadTried() = false;
}

std::unique_ptr<ISplashScreen> GetSplashScreen(int steps)
{
    static TGetSplashScreenFunction function = nullptr;
    if (!splashLoadTried()) {
        // Set before the attempt, so a missing library is looked for and reported only once.
        splashLoadTried() = true;
        function = nullptr;
        auto library = std::make_unique<QLibrary>(SplashLibraryFile());
        if (library->load())
            function = reinterpret_cast<TGetSplashScreenFunction>(library->resolve(GetSplashScreenSymbol));
        if (function == nullptr) {
            QTextStream(stderr) << "Starting without a splash screen: " << library->errorString() << '\n';
            return nullptr;
        }
        // Kept only once the symbol is resolved; `function` points into this library.
        splashLibrary() = std::move(library);
    }
    if (function == nullptr)
        return nullptr;
    return std::unique_ptr<ISplashScreen>(function(steps));
}
