/*
 * Reads the DXF settings row into the library's settings record, the dialog copies and the parts
 * list options. LeseDXF_CFG and CheckDxfCfg both select the row through MoveToDxfCfgRow, which
 * leaves the table standing on it for later readers. Loading collects all values in locals and
 * assigns the globals last, so an exception on the way leaves the former settings complete.
 * Checking only inspects the table and stores nothing.
 */
#include "export/DxfSettings.h"

#include "common/CblTools.h"
#include "data/store/BRIDGE.h"
#include "platform/db/Dataset.h"

#include <QVariant>

TDxfDialogCopies DxfDialog;
QChar PartsListDelimiter = QLatin1Char(';');
bool PartsListWithTitles = true;

// The order is part of the record's layout: LeseDXF_CFG copies by index, and WriteDxfFileSet gives
// the first three names their own colours by index.
const char *const FixedLayerNames[17] = {"FRAME",   "DETAILS", "INFO_TXT", "HIDDEN_0", "PART_HELP", "LAYER03",
                                         "PIPE",    "LAYER05", "LAYER06",  "LAYER08",  "LAYER09",   "LAYER11",
                                         "LAYER12", "LAYER13", "LAYER14",  "LAYER15",  "LAYER16"};

namespace {

// Deducing N from the array hands each field's true length to the copy, so no call has to repeat
// the 50.
template <std::size_t N>
void moveName(char16_t (&field)[N], const QString &text)
{
    MoveStr2Chars(TCharsRef(field, N), text);
}

} // namespace

// Chooses the row with the lowest ID, whatever order the table delivers: IDs 7, 3, 5 select the
// second row. Opens the table if it is closed and returns false when it has no rows.
bool MoveToDxfCfgRow(zapra::db::Dataset &table)
{
    if (!table.isActive())
        table.open();
    int best = 0;
    qint64 lowest = 0;
    for (table.first(); !table.eof(); table.next()) {
        const qint64 id = table.field(QStringLiteral("ID")).asLargeInt();
        // best == 0 means no row seen yet, so the first ID is accepted even if negative. Of equal
        // IDs the earlier row stays chosen.
        if (best == 0 || id < lowest) {
            best = table.recNo();
            lowest = id;
        }
    }
    // The scan ends behind the last row, so the cursor has to be moved back to the chosen one.
    return best != 0 && table.moveTo(best);
}

void LeseDXF_CFG(zapra::db::Dataset &DXF_CFG)
{
    if (!MoveToDxfCfgRow(DXF_CFG))
        throw EDxfSettingsError("The DXF settings table DXF_CFG holds no row.");
    const auto text = [&](const char *name) { return DXF_CFG.field(QString::fromLatin1(name)).asString(); };
    const auto number = [&](const char *name) { return DXF_CFG.field(QString::fromLatin1(name)).asInteger(); };
    const auto flag = [&](const char *name) { return DXF_CFG.field(QString::fromLatin1(name)).asBoolean(); };

    const QString delimiter = text("TRENNER");
    // Checked here because at(0) below needs a character; only the first is used, so "; " gives
    // ';'.
    if (delimiter.isEmpty())
        throw EDxfSettingsError("The parts list delimiter (TRENNER) of the DXF settings is empty.");

    // Everything is read before anything is stored.
    TDxfCfgRec cfg{};
    moveName(cfg.LY_DWG_CONT, text("LY_DWG_CONT"));
    cfg.CO_LN_CONT = number("CO_LN_CONT");
    moveName(cfg.LY_DWG_DASHDOT, text("LY_DWG_DASHDOT"));
    cfg.CO_LN_DASHDOT = number("CO_LN_DASHDOT");
    moveName(cfg.LY_DWG_HIDDEN, text("LY_DWG_HIDDEN"));
    cfg.CO_LN_HIDDEN = number("CO_LN_HIDDEN");
    cfg.CO_TEXT = number("CO_TEXT");
    cfg.TEXT_HIGH = number("TEXT_HIGH");
    moveName(cfg.LY_DIM, text("LY_DIM"));
    cfg.CO_LN_DIM = number("CO_LN_DIM");
    cfg.CO_TXT_DIM = number("CO_TXT_DIM");
    cfg.TXT_HIGH_DIM = number("TXT_HIGH_DIM");
    moveName(cfg.LY_POSITION, text("LY_POSITION"));
    cfg.CO_LN_POS = number("CO_LN_POS");
    cfg.CO_TXT_POS = number("CO_TXT_POS");
    cfg.TXT_HIGH_POS = number("TXT_HIGH_POS");
    moveName(cfg.LY_WELD, text("LY_WELD"));
    cfg.CO_LN_WELD = number("CO_LN_WELD");
    cfg.CO_TXT_WELD = number("CO_TXT_WELD");
    cfg.TXT_HIGH_WELD = number("TXT_HIGH_WELD");
    moveName(cfg.LY_NOTATION, text("LY_NOTATION"));
    cfg.CO_LN_NOT = number("CO_LN_NOT");
    cfg.CO_TXT_NOT = number("CO_TXT_NOT");
    cfg.TXT_HIGH_NOT = number("TXT_HIGH_NOT");
    moveName(cfg.STK_LY, text("STK_LY"));
    // These names come from the program's own list, not from the table.
    for (int i = 0; i < 17; ++i)
        moveName(cfg.FixedLayerNames[i], QString::fromLatin1(FixedLayerNames[i]));
    cfg.TAKEOUT_DIM_ONLY = flag("TAKEOUT_DIM_ONLY") ? 1 : 0;

    TDxfDialogCopies copies;
    copies.STK_CO_LN = number("STK_CO_LN");
    copies.STK_CO_TXT = number("STK_CO_TXT");
    copies.STK_TXT_HIGHT = number("STK_TXT_HIGH");
    // Frame, details and info text have no columns read here; they follow the STK colour, text
    // colour and text height.
    copies.FRM_CO_LN = copies.DET_CO_LN = copies.INFO_CO_LN = copies.STK_CO_LN;
    copies.FRM_CO_TXT = copies.DET_CO_TXT = copies.INFO_CO_TXT = copies.STK_CO_TXT;
    copies.FRM_TXT_HIGHT = copies.DET_TXT_HIGHT = copies.INFO_TXT_HIGHT = copies.STK_TXT_HIGHT;
    copies.Umrandung1 = flag("RAHMEN");
    copies.Lageplan2 = flag("LAGEPLAN");
    copies.Koordinatenkreuz1 = flag("KOORDINATENKREUZ");
    copies.Vorspannung1 = flag("VORSPANNUNG");
    copies.Nordpfeil2 = flag("NORDPFEIL");
    copies.Ansicht1 = flag("ANSICHT");
    copies.UseOptionen = flag("OPTION");
    copies.OutputSideView = flag("SECOND_VIEW");
    const bool withTitles = flag("EXTENTION");

    // From here on only values already read are assigned, which keeps the four globals consistent
    // with one another.
    PartsListDelimiter = delimiter.at(0);
    PartsListWithTitles = withTitles;
    DxfCfg = cfg;
    DxfDialog = copies;
}

bool CheckDxfCfg(zapra::db::Dataset &DXF_CFG)
{
    if (!DXF_CFG.isActive())
        DXF_CFG.open();
    // A wrong number of fields raises, since the table itself does not fit the program; a missing
    // row or an empty field only returns false. The count is tested first, before the row is
    // looked up by column name.
    if (DXF_CFG.fieldCount() != DxfCfgFieldCount)
        throw EDxfSettingsError(QStringLiteral("Error found in table \"DXF_CFG.DB\":\rNumber of fields are different "
                                               "to expected %1 field count.Please check your ZAPRA installation.")
                                    .arg(DxfCfgFieldCount)
                                    .toStdString());
    if (!MoveToDxfCfgRow(DXF_CFG))
        return false;
    // One empty field of the chosen row is enough to fail the check, whether or not LeseDXF_CFG
    // reads that column.
    for (int i = 0; i < DXF_CFG.fieldCount(); ++i)
        if (DXF_CFG.fieldByIndex(i).asString().isEmpty())
            return false;
    return true;
}
