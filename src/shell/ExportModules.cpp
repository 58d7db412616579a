#include "shell/ExportModules.h"

#include "export/DxfDrawing.h"
#include "export/erp/ErpTransfer.h"
#include "export/itm/ItmFile.h"
#include "export/gui/MIVS3.h"
#include "export/gui/MIVS3PML.h"
#include "export/gui/MIVSITM.h"
#include "export/gui/MIVSZ3D.h"
#include "export/gui/ZAPRBAS10.h"
#include "export/z3d/Z3dModelFile.h"
#include "export/zof/ZofMacroFile.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "sheets/gui/DrawingWindowSeams.h"
#include "shell/MIVM.h"

#include <exception>

namespace {

template <class T>
std::unique_ptr<TTravikForm> MakeExportDialog()
{
    // Made without owner; its FormCreate fills the lists when it is shown.
    return std::unique_ptr<TTravikForm>(std::make_unique<T>());
}

/// Runs a writer of the drawing windows' Z3D/ZOF commands; a failure (the
/// writers name the drawing) is told in a box, and no file was written.
template <class Write>
void WriteOrTell(Write write)
{
    try {
        write();
    } catch (const std::exception &e) {
        FormMsgErrorOk(nullptr, QString::fromUtf8(e.what()));
    }
}

} // namespace

void InstallDrawingWindowFileWriters()
{
    // The drawing windows write the current support's files with the same
    // writers as the batch dialogs.
    zapra::sheets::WriteSupportModelFile = [](const QString &fileName, int option, bool ansi) {
        WriteOrTell([&] { WriteSupportModelFile(fileName, option != 0, ansi); });
    };
    zapra::sheets::WritePlantMacroFile = [](const QString &fileName, bool rotated, bool ansi) {
        WriteOrTell([&] {
            WritePlantMacroFile(fileName, rotated ? 1 : 0, ansi);
            if (!ZofWarnings.isEmpty())
                FormMsgWarningOk(nullptr, ZofWarnings.join(u'\n'));
        });
    };
}

void InstallExportModules(TFMIVM &window)
{
    InstallDrawingWindowFileWriters();
    InstallDxfDrawingWriter();
    InstallSupportModelFileWriter();
    zapra::itm::InstallItmWriter();
    zapra::erp::InstallErpWriter();
    InstallPlantMacroFileWriter();
    window.SetModule(QStringLiteral("D&XF"), &MakeExportDialog<TFMIVS3>);
    window.SetModule(QStringLiteral("Create Z3D files"), &MakeExportDialog<TFMIVSZ3D>);
    window.SetModule(QStringLiteral("Create ZOF files"), &MakeExportDialog<TFMIVS3PML>);
    window.SetModule(QStringLiteral("Create ITM files"), &MakeExportDialog<TFMIVSITM>);
    window.SetModule(QStringLiteral("Create abas ERP import file"), &MakeExportDialog<TFZAPRBAS10>);
}
