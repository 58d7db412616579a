#pragma once

// The libraries of outside file formats (spreadsheets, Access databases) are
// opened when a file of theirs is first read or written, not with the
// program: linked to it they and what they bring (OpenSSL's crypto library
// among them) were mapped and relocated at every start for windows most
// starts never open. Each user looks the C functions it calls up once, in a
// table of its own, and reports a library that cannot be loaded as it
// reports a file that cannot be read.

#include <QString>

namespace zapra::platform {

/// A system library opened by its file name (its soname) and kept open for
/// the rest of the process. `Resolve` looks a function up; the first failure
/// (the library or a function missing) is kept in `Error()`.
class TLoadedLibrary
{
public:
    explicit TLoadedLibrary(const char *fileName);

    /// Sets `function` to the library's function `name` (null when missing).
    template <typename F> void Resolve(F &function, const char *name)
    {
        function = reinterpret_cast<F>(symbol(name));
    }

    /// True when the library was opened and every function resolved so far
    /// was found.
    bool IsLoaded() const { return m_error.isEmpty(); }

    /// Why the library cannot be used ("The library libzip.so.4 cannot be
    /// loaded: ..."), empty when it can.
    const QString &Error() const { return m_error; }

private:
    void *symbol(const char *name);

    QString m_fileName;
    void *m_handle = nullptr;
    QString m_error;
};

} // namespace zapra::platform

/// Looks the library's function `name` up into the member of the same name
/// of `table`: `ZAPRA_RESOLVE(library, functions, zip_open);`.
#define ZAPRA_RESOLVE(library, table, name) (library).Resolve((table).name, #name)
