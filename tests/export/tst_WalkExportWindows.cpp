// The export dialogs as a new user meets them at the main window's size:
// the folder panel's two edits ("new folder", "change to") span their panel
// with the button at its right edge, whatever size the dialog has; and the
// ERP transfer's end message stands alone, its progress window gone and
// the status no longer naming a drawing "in progress".

#include "ExportFixture.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "export/ExportWriters.h"
#include "export/erp/ErpTransfer.h"
#include "export/gui/MIVS3.h"
#include "export/gui/MIVSITM.h"
#include "export/gui/ZAPRBAS10.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

class WalkExportWindows : public ExportFixture
{
};

/// "edit x..right | button x" of a folder panel's row, against the panel.
QStringList FolderRowFaults(const QLineEdit &edit, const QToolButton &button)
{
    QStringList faults;
    const QWidget *panel = edit.parentWidget();
    const int width = panel->width();
    if (edit.geometry().width() != width - 36)
        faults << QStringLiteral("%1 %2 wide in a panel of %3").arg(edit.objectName()).arg(edit.width()).arg(width);
    if (button.x() != width - 29)
        faults << QStringLiteral("%1 at %2 in a panel of %3").arg(button.objectName()).arg(button.x()).arg(width);
    return faults;
}

/// Records each box with what the ERP dialog showed beside it.
class TBesideTheBox : public IMessagePresenter
{
public:
    explicit TBesideTheBox(TFZAPRBAS10 &dialog) : fDialog(dialog) {}
    int Present(const TMessageRequest &request) override
    {
        Seen << QStringLiteral("%1 | progress %2 | status '%3'")
                    .arg(request.text.trimmed())
                    .arg(fDialog.processinfo && fDialog.processinfo->isVisible() ? QStringLiteral("shown")
                                                                                : QStringLiteral("gone"))
                    .arg(fDialog.StatusPanel0());
        return DefaultModalResult(request.buttons);
    }
    QStringList Seen;

private:
    TFZAPRBAS10 &fDialog;
};

} // namespace

TEST_F(WalkExportWindows, TheFolderEditsSpanTheirPanelAtTheMainWindowsSize)
{
    AddSupports({{100, 1, QStringLiteral("H-301")}});
    for (const int which : {0, 1}) {
        std::unique_ptr<TBatchExportForm> form;
        if (which == 0)
            form.reset(T_TemplateFormSelGrids::CreateForm<TFMIVS3>());
        else
            form.reset(T_TemplateFormSelGrids::CreateForm<TFMIVSITM>());
        SCOPED_TRACE(form->metaObject()->className());
        // The main window hands its size on: 1200 x 720 at the first start;
        // then the user makes the dialog narrower.
        form->resize(1200, 720);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::processEvents();
        QStringList faults = FolderRowFaults(*form->Edit1, *form->BitBtn2) + FolderRowFaults(*form->Edit2, *form->OPENFOLDER);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_GT(form->Edit1->width(), 200) << "room to type a folder's name";
        form->resize(900, 600);
        QApplication::processEvents();
        faults = FolderRowFaults(*form->Edit1, *form->BitBtn2) + FolderRowFaults(*form->Edit2, *form->OPENFOLDER);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        form->hide();
    }
}

TEST_F(WalkExportWindows, TheErpTransferEndsWithItsMessageAloneOverTheDialog)
{
    AddSupports({{100, 1, QStringLiteral("H-301")}, {100, 2, QStringLiteral("H-302")}});
    TScopedExportWriters scoped(ExportWriters());
    zapra::erp::InstallErpWriter();
    std::unique_ptr<TFZAPRBAS10> form(T_TemplateFormSelGrids::CreateForm<TFZAPRBAS10>());
    form->ChooseFolder = [this] { return OutFolder(); };
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SpeedButton1->click();
    form->NachRechts->click();
    ASSERT_TRUE(form->START->isEnabled());
    TBesideTheBox beside(*form);
    {
        const TScopedMessagePresenter scope(&beside);
        form->START->click();
    }
    EXPECT_EQ(beside.Seen, QStringList{QStringLiteral("Transfer finished! | progress gone | status ' '")});
    EXPECT_TRUE(QFileInfo::exists(OutFolder() + QStringLiteral("ZAPRBAS.100")));
    EXPECT_TRUE(QFileInfo::exists(OutFolder() + QStringLiteral("ZAPRB963.100")));
    form->hide();
}
