#pragma once

// The folder list of the export dialogs: the path from the root down to the
// current folder, one line a level, then the current folder's sub-folders.
// A click on a line opens that folder. The list keeps its folder itself;
// the process's current folder is never changed.

#include <QListWidget>

#include <functional>

class TDirectoryListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    /// The current folder, ending in "/".
    QString Directory() const { return fDirectory; }
    /// Opens `path` when it is a folder that can be entered (read and
    /// searched); false, with nothing changed, otherwise.
    bool SetDirectory(const QString &path);
    /// Reads the current folder's sub-folders again.
    void Update();

    /// True when `path` is a folder this list can open.
    static bool CanEnter(const QString &path);

    /// The folder changed.
    std::function<void()> OnChange;

private:
    QString fDirectory;
};
