#pragma once

// The extra items of the support being worked on: up to ten free entries
// (text, weight, price, quantity) that are not selected from the catalogue,
// stored as rows of the project table KONETR10 under the support's key.
// The routines work in whatever transaction the caller holds on the
// project database; they neither start nor commit one.

#include <QString>
#include <QVariantList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

/// One extra item. Weights are kg once stored; entries filled in a support
/// with imperial units hold pounds until they are saved.
struct T_KE_Rec
{
    QString KE_BTL_ZUS; ///< part number
    QString KE_BEZ;     ///< designation
    double KE_GEW = 0.0; ///< weight
    double KE_PRS = 0.0; ///< price
    std::int16_t KE_ANZ = 0; ///< quantity
    QString KE_ZUS; ///< supplement
    QString KE_WST; ///< material
};

struct TExtraItemList
{
    static constexpr int MaxCount = 10;

    std::int16_t Count = 0; ///< entries in use, 0 to 10
    std::int64_t Key = 0;   ///< KE_F_NR_AUS of the support; the caller sets it before saving
    std::array<T_KE_Rec, MaxCount> Entries{};

    /// Entry 1 to 10; std::out_of_range outside.
    T_KE_Rec &Entry(int i)
    {
        if (i < 1 || i > MaxCount)
            throw std::out_of_range("Range check error: extra item " + std::to_string(i) + " is outside 1..10");
        return Entries[static_cast<std::size_t>(i - 1)];
    }
};

inline TExtraItemList ExtraItemList;

/// The factor from pounds to the kilograms that are stored.
inline constexpr double ExtraItemLbsToKg = 0.4536;

/// Key 0, Count 0; in all ten entries the four texts a single blank,
/// quantity, weight and price 0.
void ClearExtraItems();

/// Count 0, then the first ten KONETR10 rows of CurrentSupportKeyText in
/// the order they were stored into entries 1, 2, ... (Count follows). The
/// key is bound as a 64-bit number: a text that is not one throws
/// std::invalid_argument. Key is not touched. For an imperial support
/// (KFields.K_EINH_KZ, so read the support first) the weights are given in
/// pounds, as SaveExtraItems(true) expects them: a load and a save store the
/// same kilograms.
void LoadExtraItems();

/// Appends entries 1 to Count under Key, the weight converted from pounds
/// (x 0.4536) when FromLbs is set (callers pass the support's K_EINH_KZ).
/// Every entry is checked before the first row is written: a Count outside
/// 0 to 10 throws std::out_of_range; a text longer than its column or a
/// missing key throws zapra::data::ERecordRefused.
void SaveExtraItems(bool FromLbs);

/// Throws what SaveExtraItems would refuse, without writing anything.
void CheckExtraItems();

/// The rows SaveExtraItems(FromLbs) writes, each checked as it checks them
/// (none for Count 0): a store that checks before it writes builds them once
/// and writes them with InsertExtraItemRows or ReplaceExtraItemRows.
std::vector<QVariantList> CheckedExtraItemRows(bool FromLbs);

/// Writes rows of CheckedExtraItemRows as SaveExtraItems does.
void InsertExtraItemRows(const std::vector<QVariantList> &rows);

/// Appends one row from entry 1 under Key, without conversion (the extra
/// item dialog stores one entry per click). A support that has ten stored
/// extra items already (as many as LoadExtraItems reads back) gets no
/// further one: zapra::data::ERecordRefused, nothing written; so do a text
/// longer than its column and a missing key.
void AppendExtraItem();

/// Deletes the stored extra items of a support (before they are written
/// anew), in the caller's transaction.
void DeleteExtraItems(std::int64_t key);

/// Saves a support's extra items again (SaveExtraItems(FromLbs)) in place
/// of the stored ones under Key that LoadExtraItems reads, the first ten.
/// Rows stored past the tenth (a database written by other means) are
/// kept and stay behind the written ones, so that a save never loses
/// them. Every entry is checked before anything is deleted or written.
void ReplaceExtraItems(bool FromLbs);

/// ReplaceExtraItems with rows of CheckedExtraItemRows.
void ReplaceExtraItemRows(const std::vector<QVariantList> &rows);
