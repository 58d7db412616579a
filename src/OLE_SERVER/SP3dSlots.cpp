// The slot walk of the positioned part list (module SP3dfuell): reading a
// slot's catalogue row, its part number text, rest lengths and drawing item
// numbers.
#include "OLE_SERVER/SP3dfuell.h"

#include "common/diafeld.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace zapra::ole {

namespace {

// The key goes into the record of the chosen catalogue, and the direct read fills the same record.
// ReadStatus 0 means found.
bool ReadSlotRowFromCatalogue(TCatalogueKind kind, double key)
{
    switch (kind) {
    case TCatalogueKind::Standard:
        T_STA_Rec.STA_NRN = key;
        PGSTAT_ReadDirect();
        break;
    case TCatalogueKind::Clamp:
        T_RSL_Rec.RSL_NRN = key;
        PGRSRL_ReadDirect();
        break;
    case TCatalogueKind::Dynamic:
        T_DYN_Rec.DYN_NRN = key;
        PGDYNA_ReadDirect();
        break;
    }
    return ReadStatus == 0;
}

TSlotRowReader &SlotRowReader()
{
    static TSlotRowReader reader = &ReadSlotRowFromCatalogue;
    return reader;
}

} // namespace

// Hands back the previous reader so it can be restored; null selects the catalogue reader.
TSlotRowReader SetSlotRowReader(TSlotRowReader reader)
{
    return std::exchange(SlotRowReader(), reader ? reader : &ReadSlotRowFromCatalogue);
}

bool ReadSlotRow(TCatalogueKind kind, double key)
{
    return SlotRowReader()(kind, key);
}

// Reads by the text rather than the slot's value, so callers can change digits in PartNoChars and
// look up a related part. Text that is no number throws.
bool ReadStandardRowOfPartNoChars()
{
    bool ok = false;
    const double key = PartNoChars.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid floating point value").arg(PartNoChars).toStdString());
    return ReadSlotRow(TCatalogueKind::Standard, key);
}

void ResetWalk()
{
    // NextSlot and TakeNextRecord count up first, so the walk begins at slot 1 and record 0.
    SlotIdx = 0;
    CurIdx = -1;
    AccY = 0;
    AccZ = 0;
    RodCounter = 0;
    BranchIdx1 = -1;
    BranchIdx2 = -1;
    Z3D_BTLE.clear();
    Z3D_HX.clear();
    HXIdx = -1;
    // Turns still waiting from the previous support would otherwise land on records of this one.
    ClearPendingTurnFlags();
}

void FormPartNoChars(int slot)
{
    // Fixed notation without decimals avoids an exponent; padding and cutting to eight characters
    // keeps the later digit positions valid.
    PartNoChars = QString::number(KFields.K_BTL_8[slot], 'f', 0).leftJustified(8, QLatin1Char(' '), true);
}

bool NextSlot()
{
    ++SlotIdx;
    // The bound is tested before the array is read. An empty slot ends the walk, even if later
    // slots are filled.
    if (SlotIdx > 30 || KFields.K_BTL_8[SlotIdx] == 0)
        return false;
    FormPartNoChars(SlotIdx);
    return true;
}

// Rod runs count from 1, so RodCounter must be raised before the call; 0 or 6 throws.
int RestLength(int counter)
{
    const TKFields &k = KFields;
    switch (counter) {
    case 1: return k.K_RESTLAENGE_1;
    case 2: return k.K_RESTLAENGE_2;
    case 3: return k.K_RESTLAENGE_3;
    case 4: return k.K_RESTLAENGE_4;
    case 5: return k.K_RESTLAENGE_5;
    default:
        throw std::out_of_range("Range check error: rod run " + std::to_string(counter) +
                                " has no rest length (K_RESTLAENGE_1..5)");
    }
}

T_BTLE_rec &TakeInlayRecord(int from)
{
    TakeNextRecord();
    if (from < 0 || from >= CurIdx)
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(from));
    const T_BTLE_rec &source = Z3D_BTLE[from];
    T_BTLE_rec &rec = Z3D_BTLE[CurIdx];
    // Overwrites a turn that TakeNextRecord may just have applied to this record.
    rec.Z3D_DREH90 = source.Z3D_DREH90.Value();
    rec.Z3D_X = source.Z3D_X;
    rec.Z3D_Y = source.Z3D_Y;
    rec.Z3D_KIPP = 0;
    rec.Z3D_E = 0;
    // The inlay starts where its source ends: position 100 and length 60 give 160.
    rec.Z3D_Z = source.Z3D_E + source.Z3D_Z;
    return rec;
}

int DrawingItemNumber(int item)
{
    if (item < 1 || item > 30)
        throw std::out_of_range("Range check error: drawing item " + std::to_string(item) + " is outside 1..30");
    // Items count from 1 while the array counts from 0.
    const TUebergabe1Item &entry = Uebergabe1.Items[item - 1];
    qsizetype length = 0;
    // The text may fill its array without a terminator, so the array size also ends the scan.
    while (length < qsizetype(std::size(entry.LengthText)) && entry.LengthText[length] != u'\0')
        ++length;
    const QString text = QString::fromUtf16(entry.LengthText, length).trimmed();
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return number;
}

} // namespace zapra::ole
