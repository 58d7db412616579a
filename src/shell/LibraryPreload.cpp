/*
 * Opens a list of shared libraries ahead of their first use, either on a thread of its own (start)
 * or on the caller's (load). Both first reduce the list to existing files and then run LoadFiles
 * on the shared State. One object serves one run, since `started` is never cleared. The count may
 * be read only after finish has joined the thread.
 */
#include "shell/LibraryPreload.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLibraryInfo>

#include <thread>
#include <vector>

#include <dlfcn.h>

// Held on the heap so that the thread's plain pointer to it stays valid; the destructor joins
// before this is freed.
struct TLibraryPreload::State
{
    std::thread thread;
    std::vector<QByteArray> files;
    int loaded = 0;
    bool started = false;
};

TLibraryPreload::TLibraryPreload() : m_state(std::make_unique<State>()) {}

TLibraryPreload::~TLibraryPreload()
{
    finish();
}

namespace {

/// The files of `names` that exist, encoded for the loader.
std::vector<QByteArray> ExistingFiles(const QStringList &names)
{
    std::vector<QByteArray> files;
    for (const QString &name : names)
        if (QFileInfo(name).isFile())
            files.push_back(QFile::encodeName(name));
    return files;
}

// A library that fails to open is passed over: three files with one failure give a count of 2.
void LoadFiles(const std::vector<QByteArray> &files, int &loaded)
{
    for (const QByteArray &file : files)
        // As Qt's plugin loader opens a plugin; the handle stays open, as
        // Qt keeps its plugins loaded.
        if (dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL) != nullptr)
            ++loaded;
}

} // namespace

bool TLibraryPreload::start(const QStringList &files)
{
    if (m_state->started)
        return false;
    m_state->started = true;
    m_state->files = ExistingFiles(files);
    State *state = m_state.get();
    m_state->thread = std::thread([state] { LoadFiles(state->files, state->loaded); });
    return true;
}

bool TLibraryPreload::load(const QStringList &files)
{
    if (m_state->started)
        return false;
    m_state->started = true;
    m_state->files = ExistingFiles(files);
    LoadFiles(m_state->files, m_state->loaded);
    return true;
}

void TLibraryPreload::finish()
{
    // Not joinable when nothing was started, after load, or after an earlier finish, so repeated
    // calls do nothing.
    if (m_state->thread.joinable())
        m_state->thread.join();
}

int TLibraryPreload::loaded() const
{
    return m_state->loaded;
}

QStringList StartUpPreloadLibraries()
{
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    return {
        plugins + QStringLiteral("/imageformats/libqjpeg.so"),
        plugins + QStringLiteral("/imageformats/libqgif.so"),
        plugins + QStringLiteral("/imageformats/libqico.so"),
        plugins + QStringLiteral("/printsupport/libcupsprintersupport.so"),
    };
}

QList<QByteArray> PrepareImageFormats()
{
    return QImageReader::supportedImageFormats();
}
