#pragma once

// A tree of the workstation's folders: one root per file system a user
// works with (the root file system, the home folder, mounted removable
// media and user mounts; never kernel pseudo file systems), folder levels
// read only when a node is expanded, the desktop's folder icons, roots that
// follow media being mounted and unmounted, the last folder per root, and
// files dropped from the desktop.
//
// Paths keep their case and end in "/". Nothing below a trash folder is
// shown unless GoBelowRecycleBin is set; the trash folder itself is.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>

class QSocketNotifier;

/// One root of the tree: a mount point or the home folder.
struct TDirRoot
{
    QString Path;       // ends in "/"
    QString Text;       // shown
    bool Removable = false;
    bool operator==(const TDirRoot &) const = default;
};

/// The roots the tree shows: by default the mounted file systems a user
/// works with; tests and special hosts replace the source.
using TDirRootSource = std::function<QList<TDirRoot>()>;
QList<TDirRoot> DefaultDirRoots();
void SetDirRootSource(TDirRootSource source);
TDirRootSource DirRootSource();

/// True when `fileSystemType` is a kernel or virtual file system no user
/// browses (proc, sysfs, cgroup, ...).
bool IsPseudoFileSystem(const QString &fileSystemType);
/// True when `path` lies below a trash folder (the folder itself is not).
bool IsBelowTrashFolder(const QString &path);

enum TDirType { dtReadOnly = 0x01, dtHidden = 0x02, dtSystem = 0x04, dtArchive = 0x08, dtNormal = 0x10, dtAll = 0x20 };
using TDirTypes = int;

class TDirTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TDirTree(QWidget *owner = nullptr);
    ~TDirTree() override;

    // ---- events
    /// May refuse a folder or root before it is added.
    std::function<void(TDirTree *Sender, const QString &AFileName, bool &DoAdd)> OnAddDir;
    /// The selected folder changed (not while updates are suspended).
    std::function<void(TDirTree *Sender, QTreeWidgetItem *Node)> OnChange;
    /// Files dropped on a node.
    std::function<void(TDirTree *Sender, int X, int Y, const QString &aDropDir, const QStringList &aDropFiles,
                       Qt::KeyboardModifiers Shift)>
        OnDropFiles;

    // ---- properties
    bool ReadOnStart() const { return fReadOnStart; }
    void SetReadOnStart(bool value) { fReadOnStart = value; }
    TDirTypes DirTypes() const { return fDirType; }
    void SetDirTypes(TDirTypes value);
    bool GoBelowRecycleBin() const { return fBelBin; }
    void SetGoBelowRecycleBin(bool value);
    bool FastLoad() const { return fFastLoad; }
    void SetFastLoad(bool value) { fFastLoad = value; }
    QString InitialDirectory() const { return fInitialDirectory; }
    void SetInitialDirectory(const QString &value) { fInitialDirectory = value; }
    bool AcceptDropFiles() const { return fAcceptDropFiles; }
    void SetAcceptDropFiles(bool value);

    /// The selected folder; "?" when nothing is selected.
    QString Directory() const;
    /// Selects `v`: empty raises "Invalid Path Name", "?" is ignored; a
    /// folder that does not exist selects the root of the file system that
    /// would hold it. Levels not read yet are read on the way.
    void SetDirectory(const QString &v);
    /// The root holding the selected folder; "?" when none.
    QString Drive() const;
    /// Selects the root's last folder (its root when that folder is gone).
    void SetDrive(const QString &rootPath);
    /// Path of the node under a drop in progress; empty when none.
    QString DropDirectory() const { return fDropDirectory; }

    static QString NodePath(const QTreeWidgetItem *node);
    static bool NodeRead(const QTreeWidgetItem *node);
    static int NodeTag(const QTreeWidgetItem *node);

    // ---- methods
    void ReLoad();
    void GetKids(QTreeWidgetItem *Item);
    void GetBtn(QTreeWidgetItem *Item);
    void FullExpand();
    QTreeWidgetItem *GetNodeFromPath(const QString &Path) const;
    void RenamePart(const QString &OldPath, const QString &NewName);
    void DeletePart(const QString &DPath);
    QTreeWidgetItem *AddPath(const QString &ExPath, const QString &NewSub, int fTag);
    void ForcePath(const QString &fPath);
    void ClearNode(QTreeWidgetItem *Node);
    void GoUp(bool Collapse);
    /// Brings the roots up to date without rebuilding the others; true when
    /// a root came or went.
    bool CheckDrives();
    void BeginUpdate() { --fAllowChange; }
    void EndUpdate();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QTreeWidgetItem *NewNode(QTreeWidgetItem *parent, int index, const QString &path, const QString &text, int tag);
    void AddPlaceholder(QTreeWidgetItem *node);
    bool FolderAllowed(const QString &path);
    QStringList SubFolders(const QString &path, bool firstOnly);
    QTreeWidgetItem *RootNodeOf(const QString &path) const;
    QTreeWidgetItem *ChildByName(QTreeWidgetItem *node, const QString &path) const;
    void SortChildren(QTreeWidgetItem *node);
    void SelectionChanged(QTreeWidgetItem *current);
    void RunChange();
    void StartMountWatch();

    QList<TDirRoot> fRoots;
    QHash<QString, QString> fActDirs;
    TDirTypes fDirType = dtNormal | dtAll;
    bool fBelBin = false;
    bool fFastLoad = false;
    bool fReadOnStart = true;
    bool fAcceptDropFiles = false;
    int fAllowChange = 0;
    QString fInitialDirectory;
    QString fDropDirectory;
    std::unique_ptr<QSocketNotifier> fMountWatch;
    int fMountFd = -1;
};
