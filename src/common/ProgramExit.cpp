/*
 * Ends the process through a replaceable handler, and takes down the splash screen ahead of a
 * message.
 */
#include "common/ProgramExit.h"

#include "common/SplashScreen.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void(int)> &terminator()
{
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

void TerminateProgram(int exitCode)
{
    // A handler that throws leaves here; after one that returns, the normal exit below still runs.
    if (const auto &handler = terminator())
        handler(exitCode);
    std::fflush(stdout);
    std::fflush(stderr);
    QCoreApplication::exit(exitCode);
    std::exit(exitCode);
}

void SetProgramTerminator(std::function<void(int)> handler)
{
    terminator() = std::move(handler);
}

void CloseSplashScreenForMessage()
{
    if (!SplashScreenIntf)
        return;
    try {
        SplashScreenIntf->Hide();
    } catch (...) { // a failing splash screen must not hide the real error
    }
    // Guarded separately, so that Close is tried even when Hide has thrown.
    try {
        SplashScreenIntf->Close();
    } catch (...) {
    }
}
