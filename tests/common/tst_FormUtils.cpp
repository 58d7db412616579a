/*
 * Checks three groups of helpers: saving and restoring a window's size and state, the version data
 * of the running program, and the folder in which file dialogs start. The window test passes one
 * record from a maximised window to a second and copies the same state to a third. The dialog
 * tests build on shared state, the last folder chosen, so each sets up a TUserHome of its own
 * before it asks for the start folder.
 */
#include "common/FileVersionInfo.h"
#include "common/diafeld.h"
#include "common/gui/FormUtils.h"
#include "support/UserHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(FormUtils, MaximisedWindowKeepsItsNormalSizeThroughSaveAndRestore)
{
    QWidget first;
    first.setGeometry(40, 60, 320, 240);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    first.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    // The window is maximised at this point, so its current size is not the one wanted. The record
    // must hold the 320 by 240 it had before, or leaving the maximised state later would have no
    // size to go back to.
    const TFormSizeAndStateRec saved = GetFormSizeAndState(&first);
    EXPECT_EQ(saved.Width, 320);
    EXPECT_EQ(saved.Height, 240);
    EXPECT_TRUE(saved.WindowState & Qt::WindowMaximized);

    QWidget second;
    second.show();
    SetFormSizeAndStateRec(&second, saved);
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.windowState() & Qt::WindowMaximized);
    second.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(second.size(), QSize(320, 240));

    QWidget third;
    CopyFormSizeAndState(&first, &third);
    EXPECT_TRUE(third.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(GetFormSizeAndState(&third).Width, 320);
}

TEST(FileVersionInfo, VersionOfTheBuildAndDatesOfTheFile)
{
    TFileVersionInfo info;
    EXPECT_EQ(info.DateiVersion(), ProgramFileVersion());
    EXPECT_TRUE(info.DateiVersion().startsWith(QStringLiteral("10.0.0.")));
    EXPECT_EQ(info.VersionsInfos().value(0), QStringLiteral("CharSet=040904E4"));
    EXPECT_TRUE(info.VersionsInfos().contains(QStringLiteral("FileVersion=") + info.DateiVersion()));
    EXPECT_EQ(info.Datei_Name(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(info.Datum_geaendert().isValid());
    EXPECT_EQ(info.Datum_geaendert().time().msec(), 0);

    const QString before = info.Datei_Name();
    info.SetDatei_Name(QStringLiteral("/nonexistent/program"));
    EXPECT_EQ(info.Datei_Name(), before); // a missing file keeps the previous one

    // The search text names two fields with an empty entry between them. GetDateiVersionsInfo()
    // then reads the list again, and a field not named, such as the description, comes out empty.
    info.SetDatei_SuchText(QStringLiteral("ProductName,,FileVersion"));
    info.GetDateiVersionsInfo();
    EXPECT_EQ(info.VersionsInfos().size(), 3);
    EXPECT_TRUE(info.DateiBeschreibung().isEmpty()); // not asked for
}

// ---- the folder file and folder dialogs start in

TEST(DialogFolders, TheDocumentsFolderMadeWhenMissingNeverTheProgramsOrTheWorkingFolder)
{
    zapra::test::TUserHome home;
    ASSERT_FALSE(QFileInfo::exists(home.Documents()));
    EXPECT_EQ(DialogStartFolder(), home.Documents());
    EXPECT_TRUE(QFileInfo(home.Documents()).isDir());
    EXPECT_NE(DialogStartFolder(), QDir::currentPath());
    EXPECT_NE(DialogStartFolder(), QCoreApplication::applicationDirPath());
}

TEST(DialogFolders, TheLastFolderChosenWhileItExists)
{
    zapra::test::TUserHome home;
    const QString projects = home.Path() + QStringLiteral("/projects/plant 7");
    ASSERT_TRUE(QDir().mkpath(projects));
    RememberDialogFolder(projects + QStringLiteral("/supports.ini")); // a file: its folder
    EXPECT_EQ(DialogStartFolder(), projects);
    RememberDialogFolder(QString()); // nothing chosen: kept
    EXPECT_EQ(DialogStartFolder(), projects);
    RememberDialogFolder(home.Path() + QStringLiteral("/projects")); // a folder: itself
    EXPECT_EQ(DialogStartFolder(), home.Path() + QStringLiteral("/projects"));
    ASSERT_TRUE(QDir(home.Path() + QStringLiteral("/projects")).removeRecursively());
    EXPECT_EQ(DialogStartFolder(), home.Documents());
}

TEST(DialogFolders, AFileDialogStartsThereAndTheNextStartsWhereTheUserChose)
{
    zapra::test::TUserHome home;
    QFileDialog first;
    // Qt's own dialog can be filled and accepted from code, without a native dialog of the
    // desktop.
    first.setOption(QFileDialog::DontUseNativeDialog);
    first.setAcceptMode(QFileDialog::AcceptSave);
    StartInUserFolder(first);
    EXPECT_EQ(QDir::cleanPath(first.directory().absolutePath()), home.Documents());

    const QString chosen = home.Path() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(chosen));
    first.setDirectory(chosen);
    first.selectFile(chosen + QStringLiteral("/list.txt"));
    // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call is
    // virtual and still runs the file dialog's version. RememberDialogFolder() is not called here,
    // so StartInUserFolder() must have arranged for the choice to be kept.
    static_cast<QDialog &>(first).accept(); // the dialog's own accept: as OK does
    QFileDialog second;
    second.setOption(QFileDialog::DontUseNativeDialog);
    StartInUserFolder(second);
    EXPECT_EQ(QDir::cleanPath(second.directory().absolutePath()), chosen);
}
