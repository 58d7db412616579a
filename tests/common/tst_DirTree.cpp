// The folder tree on a temporary folder tree standing in for the mounted
// file systems: selecting folders, sorting, trash folders, roots coming and
// going, and the node operations.
#include "common/gui/DirSelWindow.h"
#include "common/gui/DirTree.h"
#include "support/UserHome.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test runs on its own temporary folders and its own list of roots. The tree does not look at
// the machine's mounts but asks the function given to SetDirRootSource(), so a test mounts or
// unmounts a file system by editing `roots`; the folders stay on disk either way.
class DirTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The names serve the tests: alpha against Beta and Gamma for sorting without case, the
        // home and the numbered trash folder, usb_a with a subfolder and usb_z without.
        for (const char *folder : {"root/alpha/deep", "root/Beta", "root/Gamma", "root/.local/share/Trash/files/old",
                                   "root/.Trash-1000/files", "usb_a/docs", "usb_z"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        roots = {{path("root"), QStringLiteral("Root"), false}};
        // The lambda returns a copy of `roots` as it is at the time of the call, so a later edit
        // is seen the next time the tree asks. It holds `this` and must be gone before the fixture
        // is.
        SetDirRootSource([this] { return roots; });
    }

    // An empty function replaces the lambda, which would otherwise go on pointing to a destroyed
    // fixture.
    void TearDown() override { SetDirRootSource({}); }

    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative + u'/'; }

    // Lists the direct children in the order shown. A placeholder would count as a child too, so a
    // node's level must have been read before names are compared.
    static QStringList ChildTexts(QTreeWidgetItem *node)
    {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }

    static QStringList RootPaths(const TDirTree &tree)
    {
        QStringList paths;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            paths << TDirTree::NodePath(tree.topLevelItem(i));
        return paths;
    }

    QTemporaryDir m_dir;
    QList<TDirRoot> roots;
};

TEST_F(DirTreeTest, DirectoryExistingMissingAndNone)
{
    TDirTree tree;
    EXPECT_EQ(tree.Directory(), QStringLiteral("?")) << "the start folder is under no root";
    EXPECT_EQ(tree.Drive(), QStringLiteral("?"));

    tree.SetDirectory(m_dir.path() + QStringLiteral("/root/alpha/deep"));
    EXPECT_EQ(tree.Directory(), path("root/alpha/deep"));
    EXPECT_EQ(tree.Drive(), path("root"));

    tree.SetDirectory(QStringLiteral("?"));
    EXPECT_EQ(tree.Directory(), path("root/alpha/deep")) << "\"?\" is ignored";

    // alpha exists, yet the tree goes to the root and not to the nearest folder that is still
    // there.
    tree.SetDirectory(path("root/alpha/missing"));
    EXPECT_EQ(tree.Directory(), path("root")) << "a missing folder selects its file system's root";

    // A try block, because the message is checked too, which EXPECT_THROW does not do.
    // ADD_FAILURE() covers the case that nothing is thrown.
    try {
        tree.SetDirectory(QString());
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Invalid Path Name");
    }
}

TEST_F(DirTreeTest, LevelsAreReadOnExpansionSortedWithoutRegardToCase)
{
    TDirTree tree;
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Root"));
    EXPECT_FALSE(TDirTree::NodeRead(root));
    EXPECT_EQ(root->childCount(), 1) << "a placeholder says it has subfolders";

    root->setExpanded(true);
    EXPECT_TRUE(TDirTree::NodeRead(root));
    // By character codes Beta and Gamma would come before alpha (66 and 71 against 97), and
    // .Trash-1000 before .local. Without regard to case, a comes before b and l before t.
    EXPECT_EQ(ChildTexts(root), (QStringList{".local", ".Trash-1000", "alpha", "Beta", "Gamma"}));
    QTreeWidgetItem *alpha = root->child(2);
    EXPECT_EQ(TDirTree::NodePath(alpha), path("root/alpha"));
    EXPECT_FALSE(TDirTree::NodeRead(alpha));
    EXPECT_EQ(alpha->childCount(), 1) << "alpha has a subfolder";
    EXPECT_EQ(root->child(3)->childCount(), 0) << "Beta has none";
}

TEST_F(DirTreeTest, NothingBelowTrashFoldersUnlessAsked)
{
    // The trash folder itself is not below a trash folder, just what lies in it. The last case
    // shows that the name Trash alone is not enough: there it is not under .local/share.
    EXPECT_FALSE(IsBelowTrashFolder(QStringLiteral("/home/u/.local/share/Trash/")));
    EXPECT_TRUE(IsBelowTrashFolder(QStringLiteral("/home/u/.local/share/Trash/files/")));
    EXPECT_FALSE(IsBelowTrashFolder(QStringLiteral("/media/usb/.Trash-1000/")));
    EXPECT_TRUE(IsBelowTrashFolder(QStringLiteral("/media/usb/.Trash-1000/files/")));
    EXPECT_FALSE(IsBelowTrashFolder(QStringLiteral("/home/u/Trash/files/")));

    TDirTree tree;
    tree.SetDirectory(path("root/.local/share/Trash"));
    EXPECT_EQ(tree.Directory(), path("root/.local/share/Trash")) << "the trash folder itself is shown";
    QTreeWidgetItem *trash = tree.currentItem();
    // The folder has a subfolder on disk, so an empty node here means that the level was held
    // back, not that there was nothing to read.
    trash->setExpanded(true);
    EXPECT_EQ(trash->childCount(), 0);
    EXPECT_EQ(tree.GetNodeFromPath(path("root/.Trash-1000"))->childCount(), 0);

    tree.SetGoBelowRecycleBin(true);
    EXPECT_EQ(tree.Directory(), path("root/.local/share/Trash")) << "a reload keeps the folder";
    tree.currentItem()->setExpanded(true);
    EXPECT_EQ(ChildTexts(tree.currentItem()), QStringList{"files"});
}

TEST_F(DirTreeTest, MountedRootsComeAndGoInOrder)
{
    TDirTree tree;
    tree.SetDirectory(path("root/Beta"));
    QTreeWidgetItem *rootNode = tree.topLevelItem(0);
    int changes = 0;
    tree.OnChange = [&changes](TDirTree *, QTreeWidgetItem *) { ++changes; };

    EXPECT_FALSE(tree.CheckDrives());
    // The source now delivers usb_a, root, usb_z while the tree is expected to show root, usb_a,
    // usb_z. The tree thus orders the roots itself, and not by their labels, which would put A
    // before Root.
    roots.append({path("usb_z"), QStringLiteral("Z"), true});
    roots.prepend({path("usb_a"), QStringLiteral("A"), true});
    EXPECT_TRUE(tree.CheckDrives());
    EXPECT_EQ(RootPaths(tree), (QStringList{path("root"), path("usb_a"), path("usb_z")}));
    EXPECT_EQ(tree.topLevelItem(0), rootNode) << "the other roots are not rebuilt";
    EXPECT_EQ(tree.Directory(), path("root/Beta"));
    EXPECT_EQ(tree.topLevelItem(1)->childCount(), 1) << "removable media get a placeholder";
    EXPECT_EQ(changes, 1);

    // Index 0 is usb_a, which was put in front above, not the first root of the tree.
    roots.removeAt(0);
    EXPECT_TRUE(tree.CheckDrives());
    EXPECT_EQ(RootPaths(tree), (QStringList{path("root"), path("usb_z")}));
}

TEST_F(DirTreeTest, LastFolderPerRoot)
{
    roots.append({path("usb_a"), QStringLiteral("A"), true});
    TDirTree tree;
    tree.SetDirectory(path("usb_a/docs"));
    tree.SetDirectory(path("root/alpha"));
    // SetDrive() goes back to the folder last chosen on that root, although another root was
    // chosen in between.
    tree.SetDrive(path("usb_a"));
    EXPECT_EQ(tree.Directory(), path("usb_a/docs"));
    ASSERT_TRUE(QDir(path("usb_a/docs")).removeRecursively());
    tree.SetDrive(path("root"));
    EXPECT_EQ(tree.Directory(), path("root/alpha"));
    tree.SetDrive(path("usb_a"));
    EXPECT_EQ(tree.Directory(), path("usb_a")) << "a folder that is gone gives the root";
}

TEST_F(DirTreeTest, NodeOperationsKeepCaseAndOrder)
{
    TDirTree tree;
    // The lookup searches the nodes that exist and reads no levels; SetDirectory() below loads the
    // one that holds alpha.
    EXPECT_EQ(tree.GetNodeFromPath(path("root/alpha")), nullptr) << "not loaded yet";
    tree.SetDirectory(path("root/alpha"));
    ASSERT_NE(tree.GetNodeFromPath(m_dir.path() + QStringLiteral("/root/alpha")), nullptr);
    EXPECT_EQ(tree.GetNodeFromPath(path("root/ALPHA")), nullptr) << "paths keep their case";

    // The folder is made on disk first, then the tree is told. The new node must land between Beta
    // and Gamma, not at the end.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("root/Delta")));
    QTreeWidgetItem *delta = tree.AddPath(path("root"), QStringLiteral("Delta"), 7);
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(TDirTree::NodeTag(delta), 7);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(ChildTexts(root), (QStringList{".local", ".Trash-1000", "alpha", "Beta", "Delta", "Gamma"}));

    tree.SetDirectory(path("root/alpha/deep"));
    // The disk is renamed before the tree is told. RenamePart() takes the full old path and the
    // bare new name, and the selected folder deep below must change its path along with it.
    ASSERT_TRUE(QDir(m_dir.path()).rename(QStringLiteral("root/alpha"), QStringLiteral("root/Zeta")));
    tree.RenamePart(path("root/alpha"), QStringLiteral("Zeta"));
    EXPECT_EQ(tree.Directory(), path("root/Zeta/deep")) << "descendants follow";
    EXPECT_EQ(ChildTexts(root).last(), QStringLiteral("Zeta"));

    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("root/Beta/x/y")));
    tree.ForcePath(path("root/Beta/x/y"));
    EXPECT_NE(tree.GetNodeFromPath(path("root/Beta/x/y")), nullptr);

    tree.DeletePart(path("root/Beta"));
    EXPECT_EQ(tree.GetNodeFromPath(path("root/Beta")), nullptr);
}

TEST_F(DirTreeTest, DroppedFilesNameTheTargetFolder)
{
    TDirTree tree;
    tree.SetDirectory(path("root/Beta"));
    tree.SetAcceptDropFiles(true);
    tree.resize(300, 300);
    tree.show();
    QString dropDir;
    QStringList dropped;
    tree.OnDropFiles = [&](TDirTree *, int, int, const QString &dir, const QStringList &files, Qt::KeyboardModifiers) {
        dropDir = dir;
        dropped = files;
    };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    // The rectangle is in viewport coordinates, which is why the events go to the viewport. The
    // check after it makes sure that the point hits the item.
    const QPoint at = tree.visualItemRect(tree.currentItem()).center();
    ASSERT_EQ(tree.itemAt(at), tree.currentItem()) << at.x() << "," << at.y();
    // The enter event goes first, as in a real drag, and is accepted for file URLs with
    // SetAcceptDropFiles() switched on.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &drop);
    EXPECT_EQ(dropDir, path("root/Beta"));
    EXPECT_EQ(dropped, QStringList{QStringLiteral("/tmp/a.txt")});
    EXPECT_TRUE(tree.DropDirectory().isEmpty());
}

TEST_F(DirTreeTest, FolderSelectionWindowStartsInTheUsersDocumentsFolder)
{
    zapra::test::TUserHome home;
    roots = {{QStringLiteral("/"), QStringLiteral("File System"), false},
             {QDir::homePath() + u'/', QStringLiteral("Home"), false}};
    TFDirSelWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select ZAPRA project path"));
    EXPECT_EQ(window.DirTree1->Directory(), home.Documents() + u'/');
}

TEST(DirTreeRoots, PseudoFileSystemsAreNoRoots)
{
    for (const char *type : {"proc", "sysfs", "cgroup2", "tmpfs", "devpts", "overlay"})
        EXPECT_TRUE(IsPseudoFileSystem(QString::fromLatin1(type))) << type;
    for (const char *type : {"ext4", "vfat", "btrfs", "xfs", "nfs"})
        EXPECT_FALSE(IsPseudoFileSystem(QString::fromLatin1(type))) << type;
    // This reads the mounts of the machine the test runs on, so what is checked does not depend on
    // which ones it has.
    const QList<TDirRoot> roots = DefaultDirRoots();
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(roots.first().Path, QStringLiteral("/"));
    for (const TDirRoot &root : roots)
        EXPECT_TRUE(root.Path.endsWith(u'/')) << root.Path.toStdString();
}

} // namespace
