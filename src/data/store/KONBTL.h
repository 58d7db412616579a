#pragma once

// The parts list of the support being worked on: up to 24 positions, stored
// as rows of the project table KONBTL10 under the support's key. The
// dimension chain of the calculation fills it; this unit loads, saves and
// resets it.

#include <QString>
#include <QVariantList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

/// The 24 positions of a parts list, numbered 1 to 24. A position outside
/// that range is a range error.
template <typename T>
struct TPartPositions
{
    static constexpr int Count = 24;

    T &operator[](int position) { return Values[Index(position)]; }
    const T &operator[](int position) const { return Values[Index(position)]; }

    std::array<T, Count> Values{};

private:
    static std::size_t Index(int position)
    {
        if (position < 1 || position > Count)
            throw std::out_of_range("Range check error: parts list position " + std::to_string(position)
                                    + " is outside 1..24");
        return static_cast<std::size_t>(position - 1);
    }
};

/// The parts list: the number of positions in use, the support's key, and
/// the positions as parallel arrays. The positions in use are the leading
/// ones: the first position whose KB_BTL_8 is 0 ends the list.
struct TPartList
{
    std::int16_t Count = 0;
    std::int64_t KB_F_NR_AUS = 0;
    TPartPositions<std::int16_t> KB_POS;  ///< position number
    TPartPositions<std::int32_t> KB_BTL_8; ///< 8-digit catalogue part number; 0 = free position
    TPartPositions<QString> KB_BTL;        ///< part number text
    TPartPositions<QString> KB_BTL_ZUS;    ///< part number supplement
    TPartPositions<std::int16_t> KB_BREITE;
    TPartPositions<std::int16_t> KB_BREITE_2;
    TPartPositions<QString> KB_ZUS;   ///< dimension text
    TPartPositions<QString> KB_ZUS_I; ///< dimension text, imperial
    TPartPositions<std::int16_t> KB_ANZ; ///< quantity
    TPartPositions<QString> KB_KBEZ;   ///< type code
    TPartPositions<double> KB_PRS;     ///< unit price
    TPartPositions<std::int16_t> KB_WST; ///< material
    TPartPositions<double> KB_GEW;     ///< unit weight
    TPartPositions<bool> KB_HD_KZ;     ///< hot-dip galvanised
};

inline TPartList PartList;

/// Count 0, key 0; in all 24 positions numbers 0, texts a single blank,
/// KB_HD_KZ False.
void ClearPartList();

/// Appends the positions in use to KONBTL10 under PartList.KB_F_NR_AUS
/// (which the caller sets) and sets Count to their number. False, writing
/// nothing, when position 1 is free. Runs in the caller's transaction on
/// the project connection (which rolls back on failure).
///
/// Every position is checked before the first row is written: a text longer
/// than its column, or a missing key, throws zapra::data::ERecordRefused;
/// database errors throw zapra::db::DbError.
bool SavePartList();

/// Throws what SavePartList would refuse, without writing anything.
void CheckPartList();

/// The rows SavePartList writes, each checked as it checks them (none when
/// position 1 is free): a store that checks before it writes builds them
/// once and writes them with InsertPartListRows.
std::vector<QVariantList> CheckedPartListRows();

/// Writes rows of CheckedPartListRows as SavePartList does (Count follows);
/// false, writing nothing, for no rows.
bool InsertPartListRows(const std::vector<QVariantList> &rows);

/// ClearPartList, then the rows of KONBTL10 whose key is
/// CurrentSupportKeyText, in the order they were stored (at most 24; later
/// rows are ignored). The key is bound as a 64-bit number: a text that is
/// not one throws std::invalid_argument.
void LoadPartList();

/// Deletes the stored parts list of a support (before it is written anew),
/// in the caller's transaction.
void DeletePartList(std::int64_t key);
