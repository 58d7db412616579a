#pragma once

// The DXF settings row: read into the record the picture library gets, the
// two parts-list globals and the DXF dialog's copies, and the check that
// the row is complete before the dialog is used.

#include <QChar>

#include <stdexcept>

namespace zapra::db {
class Dataset;
}

/// The DXF dialog's copies of the settings row.
struct TDxfDialogCopies
{
    bool Umrandung1 = false;
    bool Lageplan2 = false;
    bool Koordinatenkreuz1 = false;
    bool Vorspannung1 = false;
    bool Nordpfeil2 = false;
    bool Ansicht1 = false;
    bool OutputSideView = false;
    bool UseOptionen = false;
    int STK_CO_LN = 0;
    int STK_CO_TXT = 0;
    int STK_TXT_HIGHT = 0;
    int FRM_CO_LN = 0;
    int FRM_CO_TXT = 0;
    int FRM_TXT_HIGHT = 0;
    int DET_CO_LN = 0;
    int DET_CO_TXT = 0;
    int DET_TXT_HIGHT = 0;
    int INFO_CO_LN = 0;
    int INFO_CO_TXT = 0;
    int INFO_TXT_HIGHT = 0;
};

/// The copies the current DXF export works with.
extern TDxfDialogCopies DxfDialog;
/// Field delimiter of the parts list file.
extern QChar PartsListDelimiter;
/// True: parts list file ".TXT" with a title line; false ".STL" without.
extern bool PartsListWithTitles;

/// The settings table holds another number of fields than expected.
class EDxfSettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The number of fields the settings table must have.
inline constexpr int DxfCfgFieldCount = 43;

/// The 17 layers every DXF file declares beside the configured ones.
extern const char *const FixedLayerNames[17];

/// Opens the table when needed and moves to the settings row: the row with
/// the lowest ID. False when the table holds no row.
bool MoveToDxfCfgRow(zapra::db::Dataset &DXF_CFG);

/// Reads the settings row with the lowest ID into DxfCfg, the parts-list
/// globals and DxfDialog. Raises EDxfSettingsError when the table has no
/// row or the delimiter is empty (then nothing is changed).
void LeseDXF_CFG(zapra::db::Dataset &DXF_CFG);

/// True when the row with the lowest ID has a non-empty text in every
/// field; false for a NULL or empty field or no row. Raises
/// EDxfSettingsError with the installation message when the table does not
/// have DxfCfgFieldCount fields.
bool CheckDxfCfg(zapra::db::Dataset &DXF_CFG);
