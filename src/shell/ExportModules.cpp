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
#include "shell/MIVM.h"

namespace {

template <class T>
std::unique_ptr<TTravikForm> MakeExportDialog()
{
    // Made without owner; its FormCreate fills the lists when it is shown.
    return std::unique_ptr<TTravikForm>(std::make_unique<T>());
}

} // namespace

void InstallExportModules(TFMIVM &window)
{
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
