// The new user's walk, its export step: four supports designed and stored
// through the designer, each with a hanger mark, then the File menu's five
// export commands of the main window the start-up makes. In each dialog the
// user goes to a folder of his own (typed into "change to", or chosen in
// the folder window of the ERP dialog), names the files by hanger mark,
// moves the four drawings to the chosen list, starts and returns. Every
// file is then read back: the DXF drawings by an outside reader, the other
// files for the drawings they must name.

#include "UserWalkFixture.h"

#include "DxfAudit.h"
#include "ZofWellFormed.h"

#include "common/CblTools.h"
#include "common/gui/DirSelWindow.h"
#include "common/gui/DirTree.h"
#include "data/store/KFields.h"
#include "export/gui/BatchExportForm.h"
#include "export/gui/ZAPRBAS10.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace zapra::test;

struct TWalkDrawing
{
    std::int64_t key = 0;
    QString mark;
    QString number; ///< the drawing number as files and sheets show it
    bool placed = true; ///< its model file places parts
    QString zofPart; ///< a part number its ZOF macro must reference, if any
};

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The lines of a file whose every line ends with CR LF.
QStringList CrLfLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

/// The user's part in a batch export dialog: the output folder typed into
/// "change to" (the ERP dialog has none: its folder window comes next), the
/// files named by hanger mark, all drawings to the chosen list, GO, and
/// back to the main menu.
void ExportAll(TBatchExportForm &dialog, const QString &folder, const std::function<void(TBatchExportForm &)> &shot,
               QStringList &chosenKeys)
{
    Enlarge(dialog);
    QTest::qWait(50);
    if (dialog.Edit2 != nullptr) {
        dialog.Edit2->setFocus();
        QTest::keyClicks(dialog.Edit2, folder);
        QTest::keyClick(dialog.Edit2, Qt::Key_Return);
    } else if (auto *erp = qobject_cast<TFZAPRBAS10 *>(&dialog)) {
        QTest::mouseClick(erp->SpeedButton1, Qt::LeftButton); // the folder window
    }
    dialog.DateiNameIdx->setCurrentIndex(1); // by hanger mark
    QTest::mouseClick(dialog.NachRechts, Qt::LeftButton);
    chosenKeys.clear();
    if (!dialog.StringGrid2->IsEmpty())
        for (int row = 1; row < dialog.StringGrid2->RowCount(); ++row)
            chosenKeys << dialog.StringGrid2->Cells(5, row);
    shot(dialog);
    if (dialog.START->isEnabled())
        QTest::mouseClick(dialog.START, Qt::LeftButton);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
}

TEST_F(UserWalk, FourStoredDrawingsAreExportedInEveryFormatThroughTheFileMenu)
{
    // Four supports of different families, each given its hanger mark at
    // the input step. The rod-hung spring hanger's configuration name selects
    // no family of the 3D placement, so its model file lists no placed part.
    // The dynamic support has its element chosen by width at the top of its
    // chain.
    const struct
    {
        const char *mark;
        std::function<void()> input;
        bool placed;
        const char *zofPart;
    } designs[] = {
        {"WALK-X1", [this] { DesignDemo(101); }, false, ""},
        {"WALK-X2", [this] { DesignDemo(202); }, true, ""},
        {"WALK-X3", [this] { Design(111, 15.0, 0.0, 168.3, 524.0); }, true, ""},
        {"WALK-X4", [this] { DesignDemo(303); }, true, "340150"},
    };
    QList<TWalkDrawing> drawings;
    for (const auto &d : designs) {
        SCOPED_TRACE(d.mark);
        messages.Clear();
        const QString mark = QString::fromLatin1(d.mark);
        const std::int64_t key = StoreThroughDesigner([&d, mark] {
            d.input();
            MoveStr2Chars(KFields.K_POS_NR, mark);
        });
        ASSERT_GT(key, 0) << LastMessageText.toStdString();
        ASSERT_EQ(Column(key, "K_POS_NR").trimmed(), mark);
        drawings.append({key, mark, FormatDrawingNumber(Column(key, "K_NR").toInt(), Column(key, "K_LFD_NR").toInt()),
                         d.placed, QString::fromLatin1(d.zofPart)});
    }
    window->FirstActivation();

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString folder = out.path() + QLatin1Char('/');
    const QString shots = ShotFolder();
    if (!shots.isEmpty()) {
        window->FileMenu->popup(window->mapToGlobal(QPoint(0, 0)));
        QTest::qWait(50);
        Shot(*window->FileMenu, QStringLiteral("file-menu"));
        window->FileMenu->hide();
    }

    const struct
    {
        const char *command;
        const char *picture;
    } exports[] = {
        {"D&XF", "export-dxf"},
        {"Create Z3D files", "export-z3d"},
        {"Create ZOF files", "export-zof"},
        {"Create ITM files", "export-itm"},
        {"Create abas ERP import file", "export-erp"},
    };
    QList<QStringList> chosen;
    for (const auto &e : exports) {
        const QString command = QString::fromLatin1(e.command);
        SCOPED_TRACE(e.command);
        QAction *item = window->Command(command) != nullptr ? window->Command(command)->action : nullptr;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        messages.Clear();
        QStringList keys;
        bool folderChosen = false;
        TScriptedUser user;
        user.Then<TBatchExportForm>(QStringLiteral("export the drawings"), [&](TBatchExportForm &dialog) {
            ExportAll(
                dialog, out.path(), [&](TBatchExportForm &d) { Shot(d, QLatin1String(e.picture)); }, keys);
        });
        if (command.contains(QLatin1String("ERP"))) {
            user.Then<TFDirSelWindow>(QStringLiteral("choose the folder"), [&](TFDirSelWindow &choice) {
                choice.DirTree1->SetDirectory(out.path());
                folderChosen = QDir(choice.DirTree1->Directory()) == QDir(out.path());
                Shot(choice, QStringLiteral("export-erp-folder"));
                QTest::mouseClick(choice.Button1, Qt::LeftButton);
            });
        }
        item->trigger();

        QStringList shown;
        for (const TMessageRequest &r : messages.Requests())
            shown << r.text.trimmed();
        EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(window->isVisible()) << "the main window comes back";
        EXPECT_EQ(keys.size(), drawings.size()) << keys.join(u' ').toStdString();
        EXPECT_EQ(shown.value(shown.size() - 1),
                  command.contains(QLatin1String("ERP")) ? QStringLiteral("Transfer finished!")
                                                         : QStringLiteral("Data transfer completed"))
            << shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(shown.size(), 1) << "no other box: " << shown.join(QStringLiteral(" | ")).toStdString();
        if (command.contains(QLatin1String("ERP")))
            EXPECT_TRUE(folderChosen);
        chosen << keys;
    }

    for (const TWalkDrawing &d : drawings) {
        SCOPED_TRACE(d.mark.toStdString());
        const std::string name = d.mark.toStdString();

        // DXF: the drawing read and audited by ezdxf, beside it its parts
        // list and TEC data file.
        const zapra::test::DxfAuditResult audit = zapra::test::auditDxfFile(folder + d.mark + QStringLiteral(".DXF"));
        EXPECT_EQ(audit.errors, 0) << audit.output.toStdString();
        EXPECT_GT(audit.entities.size(), 50) << audit.output.left(2000).toStdString();
        // Its sheet names the drawing: the hanger mark and, in the title
        // block, the drawing number.
        QStringList texts;
        for (const QString &entity : audit.entities)
            if (entity.startsWith(QLatin1String("TEXT|")))
                texts << entity.section(u'|', -1).trimmed();
        EXPECT_TRUE(texts.contains(d.mark)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(d.number)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + d.mark + QStringLiteral(".TEC")));
        EXPECT_TRUE(QFileInfo::exists(folder + d.mark + QStringLiteral(".STL"))
                    || QFileInfo::exists(folder + d.mark + QStringLiteral(".TXT")));

        // Z3D: the drawing's number and mark in the header, its parts
        // placed in the parts table.
        const QStringList z3d = CrLfLines(ReadAll(folder + d.mark + QStringLiteral(".Z3D")));
        EXPECT_TRUE(z3d.contains(QStringLiteral("$*     002 ZAPRA-Drawing-No.         : /") + d.number + u' '))
            << z3d.mid(0, 6).join(u'\n').toStdString();
        EXPECT_TRUE(z3d.contains(QStringLiteral("$*     003 Hanger mark No            : /") + d.mark));
        const qsizetype partsStart = z3d.indexOf(QStringLiteral("$*         partslist start"));
        const qsizetype partsEnd = z3d.indexOf(QStringLiteral("$*         partslist end"));
        ASSERT_GT(partsStart, 0) << name;
        // Around the table two blank lines and the heading; the parts
        // placed between them.
        ASSERT_GT(partsEnd, partsStart) << name;
        EXPECT_EQ(partsEnd - partsStart > 4, d.placed) << z3d.mid(partsStart).join(u'\n').toStdString();
        EXPECT_FALSE(z3d.filter(QStringLiteral("$*     410 ")).isEmpty()) << name;

        // ZOF: a whole macro creating the restraint named by the mark.
        const QByteArray zof = ReadAll(folder + d.mark + QStringLiteral(".ZOF"));
        ASSERT_FALSE(zof.isEmpty()) << name;
        ExpectZofFileWellFormed(zof, name + ".ZOF");
        const QStringList zofLines = CrLfLines(zof);
        EXPECT_TRUE(zofLines.contains(QStringLiteral("NEW RESTR /") + d.mark + QStringLiteral("/RE")));
        if (!d.zofPart.isEmpty()) {
            const QStringList references = zofLines.filter(QStringLiteral("    SPRE SPCO /"));
            EXPECT_TRUE(std::any_of(references.begin(), references.end(),
                                    [&d](const QString &line) { return line.endsWith(u'/' + d.zofPart); }))
                << references.join(u'\n').toStdString();
        }
        EXPECT_TRUE(zofLines.filter(QStringLiteral("--     002 ")).value(0).endsWith(QStringLiteral(": /") + d.number + u' '))
            << zofLines.filter(QStringLiteral("--     002 ")).value(0).toStdString();

        // ITM: named by mark, so its description gives the drawing number;
        // the support's parts placed.
        const QStringList itm = CrLfLines(ReadAll(folder + d.mark + QStringLiteral(".ITM")));
        EXPECT_TRUE(itm.contains(QStringLiteral("DESCRIPTION, String,ZAPRA N\u00b0: ") + d.number + u' '))
            << itm.mid(0, 8).join(u'\n').toStdString();
        EXPECT_FALSE(itm.filter(QStringLiteral("PlaceItem( ")).isEmpty()) << itm.join(u'\n').toStdString();
    }

    // The files are kept beside the pictures, to be looked at.
    if (!shots.isEmpty()) {
        const QString kept = shots + QStringLiteral("/exports");
        QDir(kept).removeRecursively();
        QDir().mkpath(kept);
        for (const QString &file : QDir(folder).entryList(QDir::Files))
            QFile::copy(folder + file, kept + QLatin1Char('/') + file);
    }

    // The ZOF run's list of macros for the plant-design program.
    QStringList zofList;
    for (const QString &key : chosen.value(2))
        for (const TWalkDrawing &d : drawings)
            if (QString::number(d.key) == key)
                zofList << QStringLiteral("$m/") + folder + d.mark + QStringLiteral(".ZOF");
    EXPECT_EQ(zofList.size(), drawings.size());
    EXPECT_EQ(CrLfLines(ReadAll(folder + QStringLiteral("IMPORTZOF"))), zofList);

    // ERP: the part records of each drawing under its index in the chosen
    // list, with its hanger mark.
    const QByteArray erp = ReadAll(folder + QStringLiteral("ZAPRBAS.100"));
    ASSERT_TRUE(erp.startsWith("\xEF\xBB\xBF")) << erp.left(200).toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("ZAPRB963.100")));
    QMap<int, QSet<QString>> marksByIndex;
    for (const QString &line : QString::fromUtf8(erp.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.endsWith(QStringLiteral("#\r"))) << line.toStdString();
        const QStringList fields = line.split(u'#');
        if (fields.value(0).endsWith(QLatin1String(".00")))
            continue; // a run total
        marksByIndex[fields.value(0).section(u'.', 0, 0).toInt()] << fields.value(2).trimmed();
    }
    const QStringList erpKeys = chosen.value(4);
    ASSERT_EQ(erpKeys.size(), drawings.size());
    for (int i = 1; i <= drawings.size(); ++i) {
        QString mark;
        for (const TWalkDrawing &d : drawings)
            if (QString::number(d.key) == erpKeys.at(i - 1))
                mark = d.mark;
        EXPECT_EQ(marksByIndex.value(i), QSet<QString>{mark}) << i;
    }
    EXPECT_EQ(marksByIndex.size(), drawings.size());
}

} // namespace
