#include "platform/sandbox/LibraryLoader.h"

#include <dlfcn.h>

namespace zapra::platform {

TLoadedLibrary::TLoadedLibrary(const char *fileName)
    : m_fileName(QString::fromUtf8(fileName))
{
    // RTLD_LOCAL: the functions are reached through the table only, and
    // nothing loaded later binds to them by accident.
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char *reason = dlerror();
        m_error = QStringLiteral("The library %1 cannot be loaded: %2")
                      .arg(m_fileName, QString::fromUtf8(reason ? reason : "unknown reason"));
    }
}

void *TLoadedLibrary::symbol(const char *name)
{
    if (!m_handle)
        return nullptr;
    void *address = dlsym(m_handle, name);
    if (!address && m_error.isEmpty())
        m_error = QStringLiteral("The library %1 cannot be loaded: it has no function %2")
                      .arg(m_fileName, QString::fromUtf8(name));
    return address;
}

} // namespace zapra::platform
