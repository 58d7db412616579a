#pragma once

#include <functional>

/// Ends the program with an exit code after a fatal error that the user has
/// been told about. Tests and embedding code install a handler that throws
/// instead, so the path can be checked without ending the test process.
[[noreturn]] void TerminateProgram(int exitCode);

/// Installs the handler TerminateProgram calls (it must not return; if it
/// does, the process ends). An empty function restores the default.
void SetProgramTerminator(std::function<void(int)> handler);

/// What a test's terminator throws.
struct TProgramTerminated
{
    int exitCode;
};
