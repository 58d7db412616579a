// `make screenshot-export`: the export dialogs over a small project and the
// DXF settings editor page by page, as PNG files for a person to look at.
// Disabled in the suite; the make target runs them with the folder in
// ZAPRA_SCREENSHOT_DIR.

#include "ExportFixture.h"

#include "export/gui/MIVS3.h"
#include "export/gui/MIVS3O.h"
#include "export/gui/MIVS3PML.h"
#include "export/gui/MIVSITM.h"
#include "export/gui/MIVSZ3D.h"
#include "export/gui/ZAPRBAS10.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

using namespace zapra::test;

namespace {

class ExportScreenshots : public ExportFixture
{
protected:
    // Shows the window and saves what it paints as a PNG under the given name. Without
    // ZAPRA_SCREENSHOT_DIR the pictures go to export-screenshots in the system's temporary folder,
    // which is created when needed.
    void Save(QWidget &window, const QString &name)
    {
        window.show();
        // Show, layout and paint events wait in the queue, so they are handled before the picture
        // is taken.
        QApplication::processEvents();
        const QString folder = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR", QDir::tempPath() + "/export-screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    template <class T>
    void Dialog(const QString &name)
    {
        std::unique_ptr<T> form(T_TemplateFormSelGrids::CreateForm<T>());
        form->resize(1000, 560);
        // The pointer can be null for a form without a folder list, so it is tested first.
        if (form->DirectoryListBox1 != nullptr)
            form->DirectoryListBox1->SetDirectory(OutFolder());
        form->StringGrid1->SelectRows(2, 3);
        form->SingelRechts->click();
        form->FormActivate();
        Save(*form, name);
    }
};

} // namespace

TEST_F(ExportScreenshots, DISABLED_Dialogs)
{
    // The marks cover a plain one, one with a space, one with characters that file names cannot
    // hold everywhere, and an empty one. The last support belongs to a second user number.
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("AB 12")}, {100, 3, QStringLiteral("A/B:C")},
                 {100, 4, QString()}, {200, 5, QStringLiteral("H-5")}});
    // The subfolders are made before the first dialog opens, so a folder list set to the output
    // folder has entries to show.
    QDir(OutFolder()).mkdir(QStringLiteral("drawings"));
    QDir(OutFolder()).mkdir(QStringLiteral("models"));
    Dialog<TFMIVS3>(QStringLiteral("dxf"));
    Dialog<TFMIVSZ3D>(QStringLiteral("z3d"));
    Dialog<TFMIVS3PML>(QStringLiteral("zof"));
    Dialog<TFMIVSITM>(QStringLiteral("itm"));
    Dialog<TFZAPRBAS10>(QStringLiteral("erp"));
    TFMIVS3O editor(nullptr, 0);
    const char *const pages[] = {"settings_drawing", "settings_part_list", "settings_diverse"};
    for (int page = 0; page < 3; ++page) {
        editor.PageControl1->setCurrentIndex(page);
        Save(editor, QString::fromLatin1(pages[page]));
    }
    editor.cbPaperSize->setCurrentIndex(1);
    editor.cbPaperSize->showPopup();
    QApplication::processEvents();
    Save(editor, QStringLiteral("settings_paper_size"));
    // The open list is a top-level window of its own and is missing from the editor's picture, so
    // it is saved separately while it is still open.
    if (QWidget *popup = QApplication::activePopupWidget())
        Save(*popup, QStringLiteral("settings_paper_size_list"));
    editor.cbPaperSize->hidePopup();
    messages.Answer(mrNo);
}
