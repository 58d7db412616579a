#pragma once

// Fresh databases with the program's three data modules open on them, as a
// start of the program opens them: a fatal end of the program throws
// TProgramTerminated (with its exit code) instead of ending the test, and
// every message box goes to `messages`, which answers by script and keeps
// what was asked.

#include "common/ZA_MsgDlgBoxs.h"
#include "platform/db/ConnectionDefs.h"
#include "support/FreshDatabases.h"

namespace zapra::test {

class DataModulesFixture : public FreshDatabases
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs after the fresh databases exist and before the modules open:
    /// the rows they should find. Nothing by default.
    virtual void PrepareDatabases() {}
    /// False: SetUp leaves the modules closed, the test opens them
    /// (`createDataModules`), for example to see how opening ends.
    virtual bool OpensModulesInSetUp() const { return true; }

    /// Opens the modules on `defs` with that login.
    void createDataModules(const QString &login = testLogin());
    /// Closes and opens them again, as a new run of the program would.
    void reopenDataModules(const QString &login = testLogin());

    /// The connection definitions of the three fresh databases under their
    /// definition names; a test may point one elsewhere before opening.
    db::ConnectionDefs defs;
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter messageScope{&messages};
};

} // namespace zapra::test
