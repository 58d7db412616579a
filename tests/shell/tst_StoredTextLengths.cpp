// Every edit of a window that holds a stored text takes no more characters
// than its column: typing stops at the column's width, so that nothing is
// cut after "stored". The widths come from the databases' own tables (the
// schema), so a changed column is checked as it is; every text edit of these
// windows must be named in the table or as holding no stored text, so an
// edit added to one of them is checked too.

#include "DemoDrawings.h"
#include "ShellScreenshots.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "data/store/KFields.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uTableColumns.h"
#include "input/gui/Achsenbez.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "lists/gui/MIV9.h"
#include "support/DataModulesFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace zapra;
using namespace zapra::test;

/// An edit of a window and the column its text goes to.
struct TBoundEdit
{
    const char *edit;
    const char *table;
    const char *column;
};

struct TWindowEdits
{
    QString window;
    data::DatabaseKind database;
    std::function<std::unique_ptr<QWidget>()> make;
    /// Edits named like a column of this table are bound to it (the
    /// options dialog names its edits after the user's row's columns).
    const char *namedAfterColumns;
    std::vector<TBoundEdit> bound;
    /// Edits that hold no stored text, by object name.
    QStringList notStored;
};

/// A window of the shell's list by its picture name.
std::function<std::unique_ptr<QWidget>()> ShellWindow(const QString &file)
{
    return [file] {
        for (const ShellScreenshot &shot : ShellScreenshotList())
            if (shot.file == file)
                return shot.make();
        return std::unique_ptr<QWidget>();
    };
}

/// The text editors of a window a user types into; the program's number
/// edits, spin boxes and combo boxes hold no texts.
QList<QWidget *> TextEditors(QWidget &window)
{
    QList<QWidget *> editors;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) != nullptr
            || qobject_cast<QComboBox *>(w->parentWidget()) != nullptr)
            continue;
        if (qobject_cast<TCustomFloatEdit *>(w) || qobject_cast<TLoadEdit *>(w) || qobject_cast<TmmUncEdit *>(w))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit != nullptr && !edit->isReadOnly())
            editors << w;
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w); plain != nullptr && !plain->isReadOnly())
            editors << w;
        else if (auto *text = qobject_cast<QTextEdit *>(w); text != nullptr && !text->isReadOnly())
            editors << w;
    }
    return editors;
}

QString TextOf(const QWidget *editor)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(editor))
        return edit->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(editor))
        return plain->toPlainText();
    return qobject_cast<const QTextEdit *>(editor)->toPlainText();
}

void Clear(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->clear();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        plain->clear();
    else
        qobject_cast<QTextEdit *>(editor)->clear();
}

class StoredTextLengths : public DataModulesFixture
{
protected:
    void PrepareDatabases() override
    {
        db::Connection &project = connection(data::DatabaseKind::Project);
        demo::AddDemoDrawings(project, {{1, 100, 1, QStringLiteral("PS-1001"), QStringLiteral("CD-4701"),
                                         QStringLiteral("CALC-1")}});
    }

    /// The width of a text column; 0 when it is none.
    int Width(data::DatabaseKind database, const QString &table, const QString &column)
    {
        const data::TColumnInfo *info = data::TableColumns(connection(database), table).Find(column);
        return info != nullptr && info->Type == data::TColumnType::Text ? info->CharLength : 0;
    }
};

TEST_F(StoredTextLengths, EveryEditOfAStoredTextTakesNoMoreThanItsColumn)
{
    RegisterConfigurationFrames();
    const QList<TWindowEdits> windows = {
        {QStringLiteral("Options (project data and every other page)"), data::DatabaseKind::Global,
         ShellWindow(QStringLiteral("options_project_data")), "FIRDAT", {},
         // The drawing counter is a number; the access code is compared, not stored.
         {QStringLiteral("CounterEdit"), QStringLiteral("AccessCodeEdit")}},
        {QStringLiteral("Modify project data"), data::DatabaseKind::Project,
         ShellWindow(QStringLiteral("modify_project_data")), nullptr,
         {{"Edit1", "KONSTR10", "K_BEST"}, {"Edit2", "KONSTR10", "K_ANL"}, {"Edit3", "KONSTR10", "K_SYS"},
          {"Edit4", "KONSTR10", "K_BEST_KOM_NR"}, {"Edit5", "KONSTR10", "K_BEST_NR"}, {"Edit6", "KONSTR10", "K_BEARB"},
          {"Edit7", "KONSTR10", "K_FREI_UEBER"}, {"Edit8", "KONSTR10", "K_FREI_TEXT"},
          {"Edit9", "KONSTR10", "K_SCHRIFT_1"}, {"Edit10", "KONSTR10", "K_SCHRIFT_2"},
          {"Edit11", "KONSTR10", "K_NAME"}, {"Edit12", "KONSTR10", "K_NAME_ZU"}},
         {}},
        {QStringLiteral("Project description"), data::DatabaseKind::Project,
         ShellWindow(QStringLiteral("project_description")), nullptr,
         {{"EditPrjName", "PRJINF10", "PRJ_NAME"}, {"EditF_SYS", "PRJINF10", "F_SYS"},
          {"EditF_ANL", "PRJINF10", "F_ANL"}, {"MemoPrjDescription", "PRJINF10", "PRJ_DESCRIPTION"},
          {"EditF_BEST", "PRJINF10", "F_BEST"}, {"EditF_BEST_KOM_NR", "PRJINF10", "F_BEST_KOM_NR"},
          {"EditF_BEST_NR", "PRJINF10", "F_BEST_NR"}, {"EditF_BEARB", "PRJINF10", "F_BEARB"},
          {"EditF_FREI_UEBER", "PRJINF10", "F_FREI_UEBER"}, {"EditF_FREI_TEXT", "PRJINF10", "F_FREI_TEXT"},
          {"EditF_SCHRIFT_1", "PRJINF10", "F_SCHRIFT_1"}, {"EditF_SCHRIFT_2", "PRJINF10", "F_SCHRIFT_2"}},
         {}},
        {QStringLiteral("Support input form"), data::DatabaseKind::Project,
         [] {
             ClearSupportRecord();
             KFields.K_A_NR = 101;
             auto form = std::make_unique<TFMIV100>();
             form->SetGuiDataFromKfields();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         nullptr,
         {{"UPOS", "KONSTR10", "K_POS_NR"}, {"ZNR", "KONSTR10", "K_KDN_ZNR"}, {"CALC", "KONSTR10", "K_CALC_NR"},
          {"ANL_NR", "KONSTR10", "K_NR_ANL"}},
         {}},
        {QStringLiteral("Axis designations"), data::DatabaseKind::Global,
         [] { return std::unique_ptr<QWidget>(std::make_unique<TFAchse>(nullptr)); }, nullptr,
         {{"Edit1", "FIRDAT", "F_KRZ_BEZ_V"}, {"Edit2", "FIRDAT", "F_KRZ_BEZ_H"}, {"Edit3", "FIRDAT", "F_KRZ_BEZ_L"}},
         {}},
        {QStringLiteral("Extra items"), data::DatabaseKind::Project,
         [] {
             ClearExtraItems();
             return std::unique_ptr<QWidget>(std::make_unique<TFMIV9>());
         },
         nullptr,
         {{"TYP", "KONETR10", "KE_BTL_ZUS"}, {"BEZ", "KONETR10", "KE_BEZ"}, {"DIM", "KONETR10", "KE_ZUS"},
          {"WST", "KONETR10", "KE_WST"}},
         {}},
    };

    QStringList faults;
    int checked = 0;
    for (const TWindowEdits &w : windows) {
        SCOPED_TRACE(w.window.toStdString());
        std::unique_ptr<QWidget> window = w.make();
        ASSERT_NE(window, nullptr);
        // A choice the window asks for at once (the extra items' drawing
        // selection) is closed: the window's own edits are what counts.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&window] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()); modal && modal != window.get())
                modal->reject();
        });
        closer.start(20);
        window->show();
        QTest::qWait(100);
        closer.stop();
        std::map<QString, TBoundEdit> bound;
        for (const TBoundEdit &b : w.bound)
            bound.emplace(QString::fromLatin1(b.edit), b);
        QStringList seen;
        for (QWidget *editor : TextEditors(*window)) {
            const QString name = editor->objectName();
            seen << name;
            QString table;
            QString column;
            if (auto it = bound.find(name); it != bound.end()) {
                table = QString::fromLatin1(it->second.table);
                column = QString::fromLatin1(it->second.column);
            } else if (w.namedAfterColumns != nullptr
                       && data::TableColumns(connection(w.database), QString::fromLatin1(w.namedAfterColumns)).Find(name)) {
                table = QString::fromLatin1(w.namedAfterColumns);
                column = name;
                // A number column's edit holds no text.
                if (Width(w.database, table, column) == 0)
                    continue;
            } else if (w.notStored.contains(name)) {
                continue;
            } else {
                faults << QStringLiteral("%1: the edit \"%2\" (%3) is neither bound to a column here nor known to hold no stored text")
                              .arg(w.window, name, QLatin1String(editor->metaObject()->className()));
                continue;
            }
            const int width = Width(w.database, table, column);
            if (width <= 0) {
                faults << QStringLiteral("%1: %2 names %3.%4, which is no text column").arg(w.window, name, table, column);
                continue;
            }
            // Typed as a user types, a few characters beyond the column.
            for (QWidget *up = editor; up != nullptr && up != window.get(); up = up->parentWidget())
                up->setEnabled(true);
            editor->setFocus();
            Clear(editor);
            QTest::keyClicks(editor, QString(width + 3, u'W'));
            const int taken = static_cast<int>(TextOf(editor).size());
            // Typing stops at the column or before it (an edit may allow
            // less than its column takes, never more).
            if (taken > width || taken == 0)
                faults << QStringLiteral("%1: %2 took %3 characters, %4.%5 holds %6")
                              .arg(w.window, name)
                              .arg(taken)
                              .arg(table, column)
                              .arg(width);
            ++checked;
        }
        for (const TBoundEdit &b : w.bound)
            if (!seen.contains(QString::fromLatin1(b.edit)))
                faults << QStringLiteral("%1: no text edit \"%2\"").arg(w.window, QString::fromLatin1(b.edit));
        window->close();
    }
    EXPECT_GE(checked, 40);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
