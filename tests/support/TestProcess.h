#pragma once

#include <QTemporaryDir>

#include <memory>

namespace zapra::test {

/// What each test process keeps to itself, set first thing in the shared
/// main (before the Firebird client library is used):
/// - ZAPRA_UNATTENDED is cleared: the tests drive message boxes themselves,
///   and a caller's unattended setting must not answer them. Programs the
///   tests start still run unattended (runProcess sets it for them).
/// - Unless the caller names one in FIREBIRD_LOCK, the embedded engine gets a
///   lock folder of this process's own: parallel test processes then share
///   no lock or shared-memory file with each other or with other users'
///   programs, while the programs and isql-fb a test starts inherit the folder
///   and so still share the test's database files.
/// The returned folder is removed when the object is destroyed (end of main).
std::unique_ptr<QTemporaryDir> isolateTestProcess();

} // namespace zapra::test
