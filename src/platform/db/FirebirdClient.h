#pragma once

#include "platform/db/ConnectionDefs.h"

#include <memory>

namespace zapra::db {

/// Creates an empty database file (UTF8, dialect 3) through the Firebird
/// client API; QIBASE cannot create databases. Refuses an existing file.
/// Throws DbError on failure.
void createDatabase(const ConnectionDef &def, int pageSize = 8192);

/// The embedded engine started ahead of the program's first connection, on
/// a thread of its own, while the program does other work. The engine's
/// first attachment in a process loads its plugins and configuration and
/// searches for an ICU library by trying some five hundred library names one
/// after the other (Firebird 3 has no setting for that search); done once,
/// it serves every later attachment of the process. `start` attaches to the
/// database file of `def` (an embedded database that exists: nothing is
/// made, nothing is written) and keeps the attachment until `finish`, so
/// that the program's own connection finds the database open in the engine.
/// A failure is not reported: the program's own connection reports it.
/// FIREBIRD and FIREBIRD_LOCK must be set before `start` and stay unchanged
/// while the thread runs.
class EngineWarmUp
{
public:
    EngineWarmUp();
    ~EngineWarmUp();
    EngineWarmUp(const EngineWarmUp &) = delete;
    EngineWarmUp &operator=(const EngineWarmUp &) = delete;

    /// Starts the attachment; false (nothing started) when `def` is not an
    /// embedded database file that exists, or one was started before.
    bool start(const ConnectionDef &def);
    /// Waits until the attachment is made (or failed).
    void wait();
    /// Waits and ends the attachment; nothing when none was started.
    void finish();
    /// Whether the attachment succeeded (after `wait`).
    bool attached() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zapra::db
