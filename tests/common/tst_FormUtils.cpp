#include "common/FileVersionInfo.h"
#include "common/gui/FormUtils.h"

#include <QCoreApplication>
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

    info.SetDatei_SuchText(QStringLiteral("ProductName,,FileVersion"));
    info.GetDateiVersionsInfo();
    EXPECT_EQ(info.VersionsInfos().size(), 3);
    EXPECT_TRUE(info.DateiBeschreibung().isEmpty()); // not asked for
}
