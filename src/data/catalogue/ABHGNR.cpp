/*
 * Looks up a support configuration by number and copies it into the shared record T_ABHG_Rec. The
 * reader layout holds the table, its column positions and an order by number, so a lookup searches
 * that order and then reads single cells of the row found. The row is assembled in a local copy
 * and assigned to the record at the end.
 */
#include "data/catalogue/ABHGNR.h"

#include "common/CblTools.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QString>

#include <array>
#include <stdexcept>
#include <string>

using zapra::data::CatalogueTable;
using zapra::data::ReaderLayout;
using zapra::data::TCatalogueOrder;
using zapra::data::TCatalogueTable;

namespace {

struct AbhgnrReader
{
    // Shared ownership keeps the table alive as long as the column positions and the order that
    // belong to it.
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder byNumber;
    int A_NR = 0, A_NAME = 0, A_BER = 0, A_ANZ_D = 0, A_ANZ_Q = 0;
    std::array<int, 16> slotColumns{};
};

AbhgnrReader BuildAbhgnrReader()
{
    AbhgnrReader r;
    r.table = CatalogueTable(QStringLiteral("ABHGNR"));
    const TCatalogueTable &t = *r.table;
    r.A_NR = t.Column(QStringLiteral("A_NR"));
    r.A_NAME = t.Column(QStringLiteral("A_NAME"));
    r.A_BER = t.Column(QStringLiteral("A_BER"));
    r.A_ANZ_D = t.Column(QStringLiteral("A_ANZ_D"));
    r.A_ANZ_Q = t.Column(QStringLiteral("A_ANZ_Q"));
    // The array counts from 0 and the columns from 1: element 0 holds the position of A_LFD_BT1,
    // element 15 that of A_LFD_BT16.
    for (int i = 0; i < 16; ++i)
        r.slotColumns[static_cast<std::size_t>(i)] = t.Column(QStringLiteral("A_LFD_BT%1").arg(i + 1));
    r.byNumber = TCatalogueOrder(t, r.A_NR);
    return r;
}

} // namespace

// The pointer list is built on each call from this object's own fields, so a copied record hands
// out its own slots and not those of its source. The reference is valid as long as the record.
TFixedChars<3> &TABHG_Row::Slot(int slot)
{
    const std::array<TFixedChars<3> *, 16> fields = {
        &A_LFD_BT1, &A_LFD_BT2,  &A_LFD_BT3,  &A_LFD_BT4,  &A_LFD_BT5,  &A_LFD_BT6,  &A_LFD_BT7,  &A_LFD_BT8,
        &A_LFD_BT9, &A_LFD_BT10, &A_LFD_BT11, &A_LFD_BT12, &A_LFD_BT13, &A_LFD_BT14, &A_LFD_BT15, &A_LFD_BT16};
    if (slot < 1 || slot > 16)
        throw std::out_of_range("Range check error: configuration slot " + std::to_string(slot) + " is outside 1..16");
    return *fields[static_cast<std::size_t>(slot - 1)];
}

void ABHGLesen(int A_NR_Search)
{
    if (A_NR_Search < 101 || A_NR_Search > 399)
        throw std::out_of_range(
            QStringLiteral("procedure ABHGLesen: Parameter A_NR_Search = %1 range check error ( >100 and <400)")
                .arg(A_NR_Search)
                .toStdString());
    const AbhgnrReader &reader = ReaderLayout(&BuildAbhgnrReader);
    const TCatalogueTable &t = *reader.table;
    const TCatalogueOrder &order = reader.byNumber;
    // Needed before the fallback below, where Size() - 1 would give position -1 for an empty
    // table.
    if (order.Size() == 0)
        throw std::out_of_range("Range check error: the catalogue holds no support configuration");
    // The first configuration at or above the number; above the last one
    // the last is read.
    int position = order.LowerBound(A_NR_Search);
    if (position == order.Size())
        position = order.Size() - 1;
    const int row = order.RowAt(position);

    // Everything is read before the record changes, so that a failure
    // leaves the previous configuration in place.
    TABHG_Row read = T_ABHG_Rec;
    read.A_NR = t.AsSmallInt(row, reader.A_NR);
    // The length test guards the eight at() calls that follow; letters after the eighth are
    // dropped.
    const QString name = t.AsString(row, reader.A_NAME);
    if (name.size() < 8)
        throw std::out_of_range(
            QStringLiteral("Range check error: name '%1' of configuration %2 has fewer than 8 letters").arg(name).arg(read.A_NR).toStdString());
    for (int i = 0; i < 8; ++i)
        read.A_NAME[static_cast<std::size_t>(i)] = name.at(i).unicode();
    const QString ber = t.AsString(row, reader.A_BER);
    read.A_BER[0] = ber.isEmpty() ? u' ' : ber.at(0).unicode();
    for (int slot = 1; slot <= 16; ++slot)
        MoveInt2Chars(read.Slot(slot), t.AsInteger(row, reader.slotColumns[static_cast<std::size_t>(slot - 1)]));
    read.A_ANZ_D = t.AsSmallInt(row, reader.A_ANZ_D);
    read.A_ANZ_Q = t.AsSmallInt(row, reader.A_ANZ_Q);
    T_ABHG_Rec = read;
}

// Until the next ABHGLesen, ConfigurationLetter returns NUL for every position, which matches no
// code letter.
void ClearConfigurationRecord()
{
    T_ABHG_Rec.A_NAME.fill(u'\0');
    for (int slot = 1; slot <= 16; ++slot)
        T_ABHG_Rec.Slot(slot).fill(u'\0');
    T_ABHG_Rec.A_BER[0] = u' ';
    T_ABHG_Rec.A_ANZ_D = 0;
    T_ABHG_Rec.A_ANZ_Q = 0;
}
