/*
 * Shows folders as a tree filled level by level and keeps its roots in step with the mounted
 * volumes. A folder node carries its path, a tag and a read flag as item data; an unread node can
 * hold an empty placeholder child that makes it expandable, and expanding swaps it for the real
 * level. ReLoad and CheckDrives take the roots from a replaceable source. Lookups start at the
 * root with the longest matching path and walk down by comparing whole path strings, so the
 * closing slash matters. Selection changes reach OnChange only while fAllowChange is 0.
 */
#include "common/gui/DirTree.h"

#include "common/diafeld.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int PathRole = Qt::UserRole;
// True once the level below was read, even if it turned out empty; GetKids, GetBtn and the expand
// handler then leave the node alone.
constexpr int ReadRole = Qt::UserRole + 1;
// A caller's number, set through AddPath; children read later take it over from their parent.
constexpr int TagRole = Qt::UserRole + 2;
// Set only on the empty child made by AddPlaceholder, which has no path of its own.
constexpr int PlaceholderRole = Qt::UserRole + 3;

TDirRootSource &RootSourceSlot()
{
    static TDirRootSource source;
    return source;
}

// "/home/ann" becomes "/home/ann/" and "/" stays as it is; an empty string becomes "/", so callers
// for whom empty means "none" must test before calling.
QString WithSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// Shows the busy pointer while in scope, also when an exception leaves the block. It can't be
// copied, because a copy would restore once more than was set and so remove another override from
// Qt's stack.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

const QFileIconProvider &IconProvider()
{
    static const QFileIconProvider provider;
    return provider;
}

// The second, case-sensitive comparison settles names that differ only in case, which can exist
// side by side: "Docs" comes before "docs" instead of counting as equal.
bool CaseInsensitiveLess(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

/// A folder node: siblings sort by name without regard to case.
class TDirNode : public QTreeWidgetItem
{
public:
    bool operator<(const QTreeWidgetItem &other) const override { return CaseInsensitiveLess(text(0), other.text(0)); }
};

} // namespace

// ---- roots

bool IsPseudoFileSystem(const QString &fileSystemType)
{
    // Names are matched exactly and with case; a type that is not in the set counts as a file
    // system to browse.
    static const QSet<QString> pseudo{
        QStringLiteral("proc"),      QStringLiteral("sysfs"),       QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("tmpfs"),       QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),   QStringLiteral("securityfs"),  QStringLiteral("pstore"),
        QStringLiteral("debugfs"),   QStringLiteral("tracefs"),     QStringLiteral("configfs"),
        QStringLiteral("fusectl"),   QStringLiteral("mqueue"),      QStringLiteral("hugetlbfs"),
        QStringLiteral("bpf"),       QStringLiteral("autofs"),      QStringLiteral("binfmt_misc"),
        QStringLiteral("efivarfs"),  QStringLiteral("rpc_pipefs"),  QStringLiteral("nsfs"),
        QStringLiteral("ramfs"),     QStringLiteral("squashfs"),    QStringLiteral("overlay"),
        QStringLiteral("fuse.portal"), QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("selinuxfs"),
    };
    return pseudo.contains(fileSystemType);
}

// Works on the text of the path alone and never looks at the disk.
bool IsBelowTrashFolder(const QString &path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // Only a component before the last one can make a path "below" it.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == QLatin1String(".Trash") || part.startsWith(QLatin1String(".Trash-")))
            return true;
        // The plain name "Trash" counts only inside ".local/share". In
        // "/home/ann/.local/share/Trash/files/" it is part 4 of 0 to 5 and matches; in
        // "/home/ann/.local/share/Trash/" it is the last part, which the loop does not reach. The
        // test i >= 2 keeps both look-backs inside the list.
        if (part == QLatin1String("Trash") && i >= 2 && parts.at(i - 1) == QLatin1String("share")
            && parts.at(i - 2) == QLatin1String(".local"))
            return true;
    }
    return false;
}

QList<TDirRoot> DefaultDirRoots()
{
    QList<TDirRoot> roots;
    roots.append({QStringLiteral("/"), QStringLiteral("File System"), false});
    const QString home = WithSlash(QDir::homePath());
    // With "/" as the home folder the root above already covers it, and a second entry would have
    // the same path.
    if (home != QLatin1String("/"))
        roots.append({home, QStringLiteral("Home"), false});
    const QStringList userMounts{QStringLiteral("/media/"), QStringLiteral("/run/media/"), QStringLiteral("/mnt/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || IsPseudoFileSystem(QString::fromLatin1(volume.fileSystemType())))
            continue;
        // The closing slash lets a volume mounted directly on "/mnt" match the prefix "/mnt/" as
        // well.
        const QString path = WithSlash(volume.rootPath());
        if (!std::any_of(userMounts.cbegin(), userMounts.cend(), [&path](const QString &m) { return path.startsWith(m); }))
            continue;
        QString text = volume.name();
        if (text.isEmpty())
            text = QFileInfo(volume.rootPath()).fileName();
        roots.append({path, text, true});
    }
    // CheckDrives inserts a new root before the first one with a greater path, which relies on the
    // roots standing in this order.
    std::sort(roots.begin(), roots.end(), [](const TDirRoot &a, const TDirRoot &b) { return a.Path < b.Path; });
    return roots;
}

// Trees that already exist pick up the new source at their next ReLoad or CheckDrives. Passing an
// empty function brings the default source back.
void SetDirRootSource(TDirRootSource source)
{
    RootSourceSlot() = std::move(source);
}

TDirRootSource DirRootSource()
{
    return RootSourceSlot() ? RootSourceSlot() : TDirRootSource(DefaultDirRoots);
}

// ---- the tree

TDirTree::TDirTree(QWidget *owner)
    : QTreeWidget(owner)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // The order is kept by hand: roots stand by path and folders by name. Automatic sorting would
    // reorder the roots by their shown text.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    fInitialDirectory = DialogStartFolder();

    // Reads a level the first time its node is opened, then probes each child so that those with
    // subfolders can be expanded in turn. A node read before is left alone, so opening it again
    // costs no disk access.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (NodeRead(item))
            return;
        WaitCursor wait;
        GetKids(item);
        for (int i = 0; i < item->childCount(); ++i)
            GetBtn(item->child(i));
    });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { SelectionChanged(current); });

    // Runs before a caller can assign OnAddDir or OnChange, so this first load is neither filtered
    // nor reported by them; a filter set later acts on levels read from then on, or on the whole
    // tree after ReLoad.
    if (fReadOnStart) {
        ReLoad();
        try {
            SetDirectory(QFileInfo(fInitialDirectory).isDir() ? fInitialDirectory : DialogStartFolder());
        } catch (const std::exception &) {
            // An unusable start folder leaves nothing selected.
        }
    }
    StartMountWatch();
}

TDirTree::~TDirTree()
{
    // The notifier has to go before the descriptor it watches is closed, as the number could
    // otherwise be reused while still being watched.
    fMountWatch.reset();
    if (fMountFd >= 0)
        ::close(fMountFd);
}

void TDirTree::StartMountWatch()
{
    // The kernel marks /proc/self/mounts with an exceptional condition when
    // the mount table changes: no polling.
    fMountFd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    // Without the watch the tree still works, but its roots change only when CheckDrives or ReLoad
    // is called.
    if (fMountFd < 0)
        return;
    fMountWatch = std::make_unique<QSocketNotifier>(fMountFd, QSocketNotifier::Exception);
    connect(fMountWatch.get(), &QSocketNotifier::activated, this, [this] {
        CheckDrives();
        RunChange();
    });
}

QString TDirTree::NodePath(const QTreeWidgetItem *node)
{
    return node != nullptr ? node->data(0, PathRole).toString() : QString();
}

bool TDirTree::NodeRead(const QTreeWidgetItem *node)
{
    return node != nullptr && node->data(0, ReadRole).toBool();
}

int TDirTree::NodeTag(const QTreeWidgetItem *node)
{
    return node != nullptr ? node->data(0, TagRole).toInt() : 0;
}

// Creates an unread node and adds it at the given position; a null parent makes it a root and a
// negative index appends. The tree or the parent item owns the result. It has no placeholder yet,
// which is left to GetBtn or AddPlaceholder.
QTreeWidgetItem *TDirTree::NewNode(QTreeWidgetItem *parent, int index, const QString &path, const QString &text, int tag)
{
    auto *node = new TDirNode();
    node->setText(0, text);
    node->setData(0, PathRole, path);
    node->setData(0, ReadRole, false);
    node->setData(0, TagRole, tag);
    node->setToolTip(0, path);
    const QFileInfo info(path);
    node->setIcon(0, parent == nullptr && path == QLatin1String("/")
                         ? IconProvider().icon(QAbstractFileIconProvider::Drive)
                         : IconProvider().icon(info));
    if (parent == nullptr)
        insertTopLevelItem(index < 0 ? topLevelItemCount() : index, node);
    else
        parent->insertChild(index < 0 ? parent->childCount() : index, node);
    return node;
}

// The child exists only to make the node expandable. Nodes with children are left alone, so a
// second placeholder is never added and real folders are not mixed with one.
void TDirTree::AddPlaceholder(QTreeWidgetItem *node)
{
    if (node->childCount() > 0)
        return;
    auto *placeholder = new QTreeWidgetItem(node);
    placeholder->setData(0, PlaceholderRole, true);
}

// The trash rule comes first, so OnAddDir is not asked about folders it already excludes. The
// handler starts from true and may be asked about the same folder repeatedly, once when GetBtn
// probes and again when GetKids reads, so it should answer consistently.
bool TDirTree::FolderAllowed(const QString &path)
{
    if (!fBelBin && IsBelowTrashFolder(path))
        return false;
    bool doAdd = true;
    if (OnAddDir)
        OnAddDir(this, path, doAdd);
    return doAdd;
}

// Lists one level only, in the order the file system gives it; sorting is left to the caller. With
// firstOnly it stops at the first folder that passes every filter, which is enough to tell whether
// a node can be expanded.
QStringList TDirTree::SubFolders(const QString &path, bool firstOnly)
{
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if ((fDirType & dtAll) || (fDirType & dtHidden))
        filters |= QDir::Hidden;
    if ((fDirType & dtAll) || (fDirType & dtSystem))
        filters |= QDir::System;
    QStringList found;
    QDirIterator it(path, filters);
    while (it.hasNext()) {
        const QString child = WithSlash(it.next());
        // With neither dtAll nor dtNormal set, ordinary folders are dropped and only hidden ones
        // remain.
        if (!(fDirType & dtAll) && !(fDirType & dtNormal) && !it.fileInfo().isHidden())
            continue;
        if (!FolderAllowed(child))
            continue;
        found << child;
        if (firstOnly)
            break;
    }
    return found;
}

void TDirTree::SetDirTypes(TDirTypes value)
{
    fDirType = value;
    // Levels already read were filtered by the old value, so the whole tree is read again.
    ReLoad();
}

void TDirTree::SetGoBelowRecycleBin(bool value)
{
    fBelBin = value;
    ReLoad();
}

void TDirTree::SetAcceptDropFiles(bool value)
{
    fAcceptDropFiles = value;
    setAcceptDrops(value);
    // Drag events of a scroll area arrive through its viewport, so that has to accept drops too.
    viewport()->setAcceptDrops(value);
}

// ---- levels

void TDirTree::GetKids(QTreeWidgetItem *Item)
{
    if (Item == nullptr || NodeRead(Item))
        return;
    // Removes the placeholder, if there is one, before the real folders go in.
    qDeleteAll(Item->takeChildren());
    // Set before reading, so a folder without subfolders also counts as read and is not listed
    // again.
    Item->setData(0, ReadRole, true);
    QStringList names = SubFolders(NodePath(Item), false);
    std::sort(names.begin(), names.end(), CaseInsensitiveLess);
    const int tag = NodeTag(Item);
    // The closing slash is cut off first, because QFileInfo returns an empty file name for a path
    // that ends in one.
    for (const QString &path : names)
        NewNode(Item, -1, path, QFileInfo(path.chopped(1)).fileName(), tag);
}

// Probes the disk for a single subfolder instead of reading the level, which keeps opening a large
// folder cheap. Nodes that are read or have children need no probe.
void TDirTree::GetBtn(QTreeWidgetItem *Item)
{
    if (Item == nullptr || NodeRead(Item) || Item->childCount() > 0)
        return;
    if (!SubFolders(NodePath(Item), true).isEmpty())
        AddPlaceholder(Item);
}

// Rebuilds everything from the root source and then tries to select the former folder again,
// reading only the levels on the way to it. Every node pointer held from before is invalid
// afterwards.
void TDirTree::ReLoad()
{
    const QString keep = Directory();
    // Clearing the tree changes the current item; suspending updates keeps that from being
    // reported or remembered as a choice.
    BeginUpdate();
    {
        WaitCursor wait;
        clear();
        fRoots.clear();
        const QList<TDirRoot> roots = DirRootSource()();
        for (const TDirRoot &root : roots) {
            if (!FolderAllowed(root.Path))
                continue;
            fRoots.append(root);
            QTreeWidgetItem *node = NewNode(nullptr, -1, root.Path, root.Text, 0);
            // Removable roots get a placeholder unseen, so that loading does not have to read the
            // medium; the others are probed unless fFastLoad is set.
            if (fFastLoad || root.Removable)
                AddPlaceholder(node);
            else
                GetBtn(node);
        }
    }
    // Takes back the BeginUpdate above without EndUpdate's event. Inside a caller's own
    // BeginUpdate the count goes from -2 to -1, so reporting stays suspended.
    fAllowChange = std::min(fAllowChange + 1, 0);
    if (keep != QLatin1String("?")) {
        try {
            SetDirectory(keep);
        } catch (const std::exception &) {
            // Nothing selected is an acceptable outcome of a reload.
        }
    }
}

void TDirTree::FullExpand()
{
    WaitCursor wait;
    std::function<void(QTreeWidgetItem *)> expandAll = [&](QTreeWidgetItem *node) {
        // Links are not followed, since one that points to a folder above it would make the
        // recursion endless. The slash is cut off so that the link itself is tested and not its
        // target.
        if (QFileInfo(NodePath(node).chopped(1)).isSymLink())
            return;
        // Read before expanding, so that the expand handler finds the node read and returns at
        // once.
        GetKids(node);
        node->setExpanded(true);
        for (int i = 0; i < node->childCount(); ++i)
            expandAll(node->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        expandAll(topLevelItem(i));
}

// ---- paths and nodes

QTreeWidgetItem *TDirTree::RootNodeOf(const QString &path) const
{
    // The longest matching root wins: with roots "/" and "/home/ann/", the path "/home/ann/docs/"
    // belongs to the second. As root paths end in a slash, "/home/anna/" does not match
    // "/home/ann/".
    QTreeWidgetItem *best = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = topLevelItem(i);
        const QString rootPath = NodePath(root);
        if (path.startsWith(rootPath) && (best == nullptr || rootPath.size() > NodePath(best).size()))
            best = root;
    }
    return best;
}

QTreeWidgetItem *TDirTree::ChildByName(QTreeWidgetItem *node, const QString &path) const
{
    for (int i = 0; i < node->childCount(); ++i)
        if (NodePath(node->child(i)) == path)
            return node->child(i);
    return nullptr;
}

QString TDirTree::Directory() const
{
    const QTreeWidgetItem *node = currentItem();
    if (node == nullptr || NodePath(node).isEmpty())
        return QStringLiteral("?");
    return NodePath(node);
}

void TDirTree::SetDirectory(const QString &value)
{
    if (value.isEmpty())
        throw std::invalid_argument("Invalid Path Name");
    if (value == QLatin1String("?"))
        return;
    // Resolves "." and ".." and doubled slashes, because the walk below compares path text
    // exactly.
    QString v = WithSlash(QDir::cleanPath(value));
    if (!QFileInfo(v).isDir()) {
        QTreeWidgetItem *root = RootNodeOf(v);
        if (root == nullptr)
            return;
        // From here on v is the root's own path, so the list of levels is empty and the root
        // itself gets selected.
        v = NodePath(root);
    }
    WaitCursor wait;
    QTreeWidgetItem *node = RootNodeOf(v);
    if (node == nullptr)
        return;
    // For "/home/ann/docs/a/" under the root "/home/ann/" the levels are "docs" and "a", and the
    // walk compares "/home/ann/docs/" and then "/home/ann/docs/a/".
    const QStringList levels = v.mid(NodePath(node).size()).split(u'/', Qt::SkipEmptyParts);
    QString path = NodePath(node);
    for (const QString &level : levels) {
        GetKids(node);
        path += level + u'/';
        node = ChildByName(node, path);
        // A level that is filtered out or not in the tree ends the walk, and the selection stays
        // as it was.
        if (node == nullptr)
            return;
    }
    setCurrentItem(node);
    scrollToItem(node);
}

QString TDirTree::Drive() const
{
    const QString dir = Directory();
    if (dir == QLatin1String("?"))
        return dir;
    const QTreeWidgetItem *root = RootNodeOf(dir);
    return root != nullptr ? NodePath(root) : QStringLiteral("?");
}

void TDirTree::SetDrive(const QString &rootPath)
{
    const QString root = WithSlash(rootPath);
    if (root == Drive())
        return;
    // A root that has not been visited yet falls back to its own path. Entries outlive an unmount,
    // so a medium that returns opens at its former folder if that still exists.
    const QString last = fActDirs.value(root, root);
    try {
        SetDirectory(QFileInfo(last).isDir() ? last : root);
    } catch (const std::exception &) {
        // As before: a root that cannot be selected leaves the selection.
    }
}

// Finds nodes that are already in the tree and reads nothing, unlike SetDirectory; null therefore
// also means that a level on the way has not been read. The path is not cleaned, so "." and ".."
// do not match.
QTreeWidgetItem *TDirTree::GetNodeFromPath(const QString &Path) const
{
    if (Path.isEmpty())
        return nullptr;
    const QString path = WithSlash(Path);
    QTreeWidgetItem *node = RootNodeOf(path);
    if (node == nullptr)
        return nullptr;
    QString walked = NodePath(node);
    for (const QString &level : path.mid(walked.size()).split(u'/', Qt::SkipEmptyParts)) {
        walked += level + u'/';
        node = ChildByName(node, walked);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

void TDirTree::SortChildren(QTreeWidgetItem *node)
{
    // Sorting in place keeps the selection where it is.
    node->sortChildren(0, Qt::AscendingOrder);
}

// Adds a node below a parent that must already be in the tree, otherwise the result is null. The
// disk is not asked whether the new folder exists.
QTreeWidgetItem *TDirTree::AddPath(const QString &ExPath, const QString &NewSub, int fTag)
{
    QTreeWidgetItem *parent = GetNodeFromPath(ExPath);
    if (parent == nullptr)
        return nullptr;
    const QString path = WithSlash(WithSlash(ExPath) + NewSub);
    // Reading the level first may bring the folder in from the disk, and the lookup that follows
    // then prevents a duplicate. Adding to an unread node would also lose the new child at the
    // next read.
    GetKids(parent);
    QTreeWidgetItem *node = ChildByName(parent, path);
    if (node == nullptr) {
        node = NewNode(parent, -1, path, QFileInfo(path.chopped(1)).fileName(), fTag);
        SortChildren(parent);
    }
    node->setData(0, TagRole, fTag);
    GetBtn(node);
    return node;
}

// Goes down from the root and adds each missing level, parents first because AddPath needs the
// parent's node. It stops at the first level that can't be added and keeps those added before.
void TDirTree::ForcePath(const QString &fPath)
{
    const QString path = WithSlash(fPath);
    QTreeWidgetItem *root = RootNodeOf(path);
    if (root == nullptr)
        return;
    QString walked = NodePath(root);
    for (const QString &level : path.mid(walked.size()).split(u'/', Qt::SkipEmptyParts)) {
        if (GetNodeFromPath(walked + level) == nullptr && AddPath(walked, level, 0) == nullptr)
            return;
        walked += level + u'/';
    }
}

// Updates the nodes only and renames nothing on disk. Roots are refused, since their paths come
// from the root source.
void TDirTree::RenamePart(const QString &OldPath, const QString &NewName)
{
    QTreeWidgetItem *node = GetNodeFromPath(OldPath);
    if (node == nullptr || node->parent() == nullptr)
        return;
    const QString oldPath = NodePath(node);
    const QString newPath = WithSlash(NodePath(node->parent()) + NewName);
    bool selectedRenamed = false;
    std::function<void(QTreeWidgetItem *)> rename = [&](QTreeWidgetItem *item) {
        // A placeholder has no path and would otherwise be turned into a visible folder node.
        if (item->data(0, PlaceholderRole).toBool())
            return;
        // Only the leading part changes: when "/a/b/" is renamed to "c", the node "/a/b/d/"
        // becomes "/a/c/" plus "d/".
        const QString path = newPath + NodePath(item).mid(oldPath.size());
        item->setData(0, PathRole, path);
        item->setToolTip(0, path);
        item->setText(0, QFileInfo(path.chopped(1)).fileName());
        item->setIcon(0, IconProvider().icon(QFileInfo(path)));
        selectedRenamed = selectedRenamed || item == currentItem();
        for (int i = 0; i < item->childCount(); ++i)
            rename(item->child(i));
    };
    rename(node);
    SortChildren(node->parent());
    // The current item is still the same object, so Qt sends no signal although its path changed.
    // This call remembers the new path and reports it.
    if (selectedRenamed)
        SelectionChanged(currentItem());
}

void TDirTree::DeletePart(const QString &DPath)
{
    // The item's destructor takes it out of the tree along with its children; deleting null does
    // nothing when the path is not found.
    delete GetNodeFromPath(DPath);
}

void TDirTree::ClearNode(QTreeWidgetItem *Node)
{
    if (Node == nullptr)
        return;
    qDeleteAll(Node->takeChildren());
    // Makes the node unread again, so its next expansion or GetKids lists the disk anew.
    Node->setData(0, ReadRole, false);
    GetBtn(Node);
}

void TDirTree::GoUp(bool Collapse)
{
    QTreeWidgetItem *node = currentItem();
    if (node == nullptr || node->parent() == nullptr)
        return;
    // The parent is selected before it is collapsed, so the current item is never inside a closed
    // branch.
    setCurrentItem(node->parent());
    if (Collapse)
        node->parent()->setExpanded(false);
}

// Compares the shown roots with the source and touches only the differences, so other roots keep
// their nodes and expansion. The removal loop runs backwards because taking a root out shifts the
// ones behind it. Reporting is suspended meanwhile, and one OnChange follows if something changed.
bool TDirTree::CheckDrives()
{
    BeginUpdate();
    const QList<TDirRoot> now = DirRootSource()();
    bool changed = false;
    // Roots that went.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        const QString path = NodePath(topLevelItem(i));
        if (std::none_of(now.cbegin(), now.cend(), [&path](const TDirRoot &r) { return r.Path == path; })) {
            delete takeTopLevelItem(i);
            fRoots.removeIf([&path](const TDirRoot &r) { return r.Path == path; });
            changed = true;
        }
    }
    // Roots that came: before the first root whose path sorts after theirs.
    for (const TDirRoot &root : now) {
        if (std::any_of(fRoots.cbegin(), fRoots.cend(), [&root](const TDirRoot &r) { return r.Path == root.Path; }))
            continue;
        // A refused root is not put in fRoots, so it is offered to OnAddDir again at the next
        // check.
        if (!FolderAllowed(root.Path))
            continue;
        int index = topLevelItemCount();
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (NodePath(topLevelItem(i)) > root.Path) {
                // With "/" and "/media/u/B/" shown, "/media/u/A/" gets index 1, in front of B.
                index = i;
                break;
            }
        QTreeWidgetItem *node = NewNode(nullptr, index, root.Path, root.Text, 0);
        if (fFastLoad || root.Removable)
            AddPlaceholder(node);
        else
            GetBtn(node);
        fRoots.append(root);
        changed = true;
    }
    fAllowChange = std::min(fAllowChange + 1, 0);
    viewport()->update();
    if (changed)
        RunChange();
    return changed;
}

// Every BeginUpdate needs one EndUpdate: after two of them the count is -2, the first EndUpdate
// makes it -1 silently and the second reaches 0 and raises OnChange. Surplus calls are held at 0
// but still raise it.
void TDirTree::EndUpdate()
{
    ++fAllowChange;
    if (fAllowChange > 0)
        fAllowChange = 0;
    if (fAllowChange == 0)
        RunChange();
}

void TDirTree::SelectionChanged(QTreeWidgetItem *current)
{
    if (fAllowChange != 0 || current == nullptr)
        return;
    const QString path = NodePath(current);
    // Remembers the folder for SetDrive under the path of its root. Selections made while updates
    // are suspended return above and are not remembered.
    if (const QTreeWidgetItem *root = RootNodeOf(path))
        fActDirs.insert(NodePath(root), path);
    RunChange();
}

// The node passed on is null when nothing is selected, for example after the root holding the
// selection went away.
void TDirTree::RunChange()
{
    if (fAllowChange == 0 && OnChange)
        OnChange(this, currentItem());
}

// ---- dropped files

void TDirTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (fAcceptDropFiles && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDirTree::dragMoveEvent(QDragMoveEvent *event)
{
    // Entering the widget is accepted anywhere, but a drop needs a target, so the empty area below
    // the last node is refused here.
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    if (fAcceptDropFiles && event->mimeData()->hasUrls() && node != nullptr)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDirTree::dropEvent(QDropEvent *event)
{
    if (!fAcceptDropFiles || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *node = itemAt(at);
    if (node == nullptr) {
        event->ignore();
        return;
    }
    // Set only while the handler runs, so DropDirectory() is empty again after the drop.
    fDropDirectory = NodePath(node);
    QStringList files;
    // Links to remote places are left out, so the handler can receive an empty list.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    event->acceptProposedAction();
    if (OnDropFiles)
        OnDropFiles(this, at.x(), at.y(), fDropDirectory, files, event->modifiers());
    fDropDirectory.clear();
}

#include "moc_DirTree.cpp"
