#pragma once

// Shared libraries the start loads late on the main thread, loaded ahead on
// a thread of their own: Qt's print support plugin (the main window names
// the default printer; the plugin brings the printing system's client with
// some twenty libraries of its own), the image format plugins of the main
// window's pictures and the database driver plugin. Loading a library is
// mapping it and relocating it, page by page; done while the main thread
// opens the databases, it no longer lies between the databases and the
// window on the screen. Qt finds each loaded when it asks for it (the same
// file loads once per process). Of the plugins only the image formats'
// are made ahead (PrepareImageFormats).

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

class TLibraryPreload
{
public:
    TLibraryPreload();
    /// Waits for the thread (a library is never left half loaded at exit).
    ~TLibraryPreload();
    TLibraryPreload(const TLibraryPreload &) = delete;
    TLibraryPreload &operator=(const TLibraryPreload &) = delete;

    /// Starts loading `files` one after the other; a file that does not
    /// exist is passed over. False (nothing started) when started before.
    bool start(const QStringList &files);
    /// Loads `files` as `start` does, but on the calling thread (one that
    /// has its own work before, such as the thread that opens the databases
    /// ahead); false (nothing loaded) when started before. Call `finish`
    /// only after that thread is done with it.
    bool load(const QStringList &files);
    /// Waits until every file is loaded (or failed to load).
    void finish();
    /// The files loaded (after `finish`).
    int loaded() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// The plugin files of Qt's plugin folder the standard start loads after its
/// databases (image formats, print support).
QStringList StartUpPreloadLibraries();

/// Makes Qt's image format plugins (each loaded and asked what it reads):
/// the main window's first icon looks through all of them, and the start
/// has them made on the thread that opens its connections ahead instead.
/// Safe on any thread once the application object exists; the plugins
/// belong to the main thread afterwards, as when it makes them itself.
/// Returns the formats they and Qt itself read.
QList<QByteArray> PrepareImageFormats();
