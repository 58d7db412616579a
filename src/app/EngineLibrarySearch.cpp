// The program's dlopen, in front of the C library's for every library of the
// process (the link exports it from the program): a bare ICU name of a
// version the process does not hold is answered "not found" without the
// loader's search of the disk, which the embedded engine's version search
// would otherwise run some 480 times at the first attachment
// (platform/db/EngineLibrarySearch.h). Every other name goes to the C
// library's dlopen unchanged.

#include "platform/db/EngineLibrarySearch.h"

#include <cstddef>

#include <dlfcn.h>

namespace {

using TOpenLibrary = void *(*)(const char *, int) noexcept;

TOpenLibrary libraryOpener()
{
    static const auto next = reinterpret_cast<TOpenLibrary>(dlsym(RTLD_NEXT, "dlopen"));
    return next;
}

/// Fails as the loader fails for a name it cannot find: a path below a file
/// ends at its first step and leaves the usual "cannot open shared object
/// file" for dlerror.
[[gnu::noinline]] void *openMissing(TOpenLibrary open, const char *file, int mode)
{
    char missing[256] = "/dev/null/";
    for (std::size_t i = 10, j = 0; i + 1 < sizeof missing && file[j] != '\0'; ++i, ++j)
        missing[i] = file[j];
    return open(missing, mode);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void *dlopen(const char *file, int mode) noexcept
{
    const TOpenLibrary open = libraryOpener();
    if (zapra::db::librarySearchInProcess(file) == zapra::db::TLibrarySearch::NotFound)
        return openMissing(open, file, mode);
    // The C library takes the caller for the search path of a bare name: a
    // call in tail position keeps the original one.
    return open(file, mode);
}
