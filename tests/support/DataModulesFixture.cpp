/*
 * Opens the data modules around each test and closes them afterwards; `defs` outlives a close, so
 * reopening finds the same database files.
 */
#include "support/DataModulesFixture.h"

#include "common/ProgramExit.h"
#include "data/DataModules.h"

namespace zapra::test {

void DataModulesFixture::SetUp()
{
    FreshDatabases::SetUp();
    SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
    for (data::DatabaseKind kind : {data::DatabaseKind::System, data::DatabaseKind::Project, data::DatabaseKind::Global})
        defs.set(connectionDef(kind));
    // The loop above already copied all three databases, so baseDatabaseFile called here returns
    // those updated copies.
    PrepareDatabases();
    if (OpensModulesInSetUp())
        createDataModules();
}

void DataModulesFixture::TearDown()
{
    // Closed first, because the base TearDown may delete the served database files.
    FreeDataModules();
    SetProgramTerminator({});
    FreshDatabases::TearDown();
}

void DataModulesFixture::createDataModules(const QString &login) { CreateDataModules(defs, login); }

void DataModulesFixture::reopenDataModules(const QString &login)
{
    FreeDataModules();
    CreateDataModules(defs, login);
}

} // namespace zapra::test
