#pragma once

// The exchange of the support record KFields with its row of the project
// table KONSTR10, its reset for a new design, and the user's defaults.
//
// A few columns are kept outside KFields and are mapped here: the codes,
// texts and view of the drawing record Uebergabe2, the part items of
// Uebergabe1, the CN standard switch, the own weight and the profile width
// of the last profile lookup. The 30 configuration slots are stored as two
// texts: K_BTL_8 holds 8 digits per filled slot and "0" per empty one,
// K_ANZ one digit per slot.
//
// Rows are read and written through bound statements on the project
// connection, the support key bound as a 64-bit number; the store keeps no
// copy of the table. Transactions belong to the caller, except for
// SaveSupport, which is one transaction of its own. Within a transaction
// each statement is prepared once and kept until the transaction ends, so
// that a batch of supports does not prepare them again for every support.

#include "data/store/KFields.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

namespace zapra::db {
class Connection;
class Dataset;
class TransactionGuard;
} // namespace zapra::db
class QSqlQuery;

/// One KONSTR10 row: its columns (as the table names them) and values.
struct TSupportRow
{
    QStringList Columns;
    QVariantList Values;

    bool IsEmpty() const { return Columns.isEmpty(); }
    /// The value of a column (case-insensitive); an invalid QVariant when
    /// the row has no such column.
    QVariant Value(const QString &column) const;
};

/// Sets every column of `row` from KFields and the values kept beside it,
/// except ID and K_SAV_ORDER (the print order writes it); K_PRJINF_ID is
/// the current project, K_VER the version of this program, K_ROHR_KORR 0. Writes nothing to the database.
///
/// Throws zapra::data::ERecordRefused, naming the field, for what the row
/// cannot hold: a text longer than its column, a number beyond its column,
/// a slot part number that is not a whole number of up to 8 digits, a slot
/// count outside 0 to 9 (one digit per slot is stored), a part item whose
/// type code, number or position text does not have 8, 4 and 2 characters,
/// a mounted height text (Uebergabe2, offset 560) that is not a number.
void WriteSupportRecord(TSupportRow &row);

/// Writes the row of KFields.K_F_NR_AUS (updated when it is stored, else
/// inserted) in the caller's transaction. Refuses, as above, and refuses a
/// key that is not K_NR x 1,000,000 + K_LFD_NR. Database errors throw
/// zapra::db::DbError.
void WriteSupportRecord();

/// Copies a stored row into KFields, Uebergabe1 and Uebergabe2, CnStandard
/// and the part preselection. Not read: ID, K_PRJINF_ID, K_SAV_ORDER,
/// K_GEW_EIGEN. K_RDM is rounded to one decimal. Nothing
/// changes when a value cannot be converted (std::invalid_argument or
/// std::range_error).
void ReadSupportRecord(const TSupportRow &row);

/// Reads the row whose key is CurrentSupportKeyText and copies it as above.
/// std::invalid_argument when the text is not a key; std::runtime_error,
/// with nothing changed, when no support has that key.
void ReadSupportRecord();

/// The stored row of a support; an empty row when there is none.
TSupportRow ReadSupportRow(std::int64_t key);

/// Many stored supports read one after the other (an export run): holds one
/// transaction on the project connection while it lives, so that the record
/// and list loaders prepare their statements once for the run instead of
/// once a read, and no read starts and commits a transaction of its own
/// (each such commit is a synchronous write of the database file). Nothing
/// is written in it; it is rolled back when the scope ends. Does nothing
/// when the project database is not open or a transaction is already open
/// on it (the caller's transaction serves the reads then).
class TSupportReadRun
{
public:
    TSupportReadRun();
    ~TSupportReadRun();
    TSupportReadRun(const TSupportReadRun &) = delete;
    TSupportReadRun &operator=(const TSupportReadRun &) = delete;

private:
    std::unique_ptr<zapra::db::TransactionGuard> m_transaction;
};

/// Copies the current user's defaults (the FIRDAT row of the global data
/// module) into KFields, PrintSettings, CompanyLogoFlag and CustomerLogo;
/// K_VER becomes the version of this program. A failure stops the copying
/// where it occurred, sets PrintSettings.DRCK_EH_KZ to "A" and shows an
/// error box; it goes no further.
void LoadUserDefaults();

/// The support's values of the defaults LoadUserDefaults copies, under the
/// user's column names (F_...): what the support in KFields holds of them.
QVariantMap SupportDefaultsInKFields();
/// Takes the values of these user columns (F_...) into their support fields;
/// other names are left alone.
void TakeUserDefaultsIntoKFields(const QVariantMap &columns);

/// The print options of the user's FIRDAT row (the row `user` stands on)
/// into PrintSettings (DRCK_EH_KZ "A" when the user has none), and the
/// company logo into CompanyLogoFlag and CustomerLogo.
void ReadUserPrintSettings(zapra::db::Dataset &user);

/// Resets KFields and the values kept with it to a new support (the design
/// kind flags, K_CONSTANT_DESIGN_KZ, K_49TEMP_GRAD, K_P91_KZ, the view and
/// toggles of Uebergabe2 and CnStandard keep their values), then
/// ClearSupportResults.
void ClearSupportRecord();

/// Keeps the user's price options (PrintSettings PREISE, PRS_EINHEIT,
/// TGKURS) while a window clears the support record to read a drawing:
/// they are the user's choice, not the drawing's, so every print of a
/// drawing states prices (or the material) as the user's options say.
class TKeepUserPriceOptions
{
public:
    TKeepUserPriceOptions()
        : fPrices(PrintSettings.PREISE), fCurrency(PrintSettings.PRS_EINHEIT), fRate(PrintSettings.TGKURS)
    {
    }
    ~TKeepUserPriceOptions()
    {
        PrintSettings.PREISE = fPrices;
        PrintSettings.PRS_EINHEIT = fCurrency;
        PrintSettings.TGKURS = fRate;
    }
    TKeepUserPriceOptions(const TKeepUserPriceOptions &) = delete;
    TKeepUserPriceOptions &operator=(const TKeepUserPriceOptions &) = delete;

private:
    bool fPrices;
    QString fCurrency;
    double fRate;
};

/// Resets the calculated fields only, then ClearPartList.
void ClearSupportResults();

enum class TSupportSaveKind {
    /// The support is stored under the user's next drawing number, which
    /// is taken from the drawing counter first (GetNextLfdNr); a number
    /// already stored is refused, never overwritten.
    NewDrawing,
    /// The support is stored under its own key (K_NR, K_LFD_NR): its row is
    /// rewritten (or inserted), its parts list and extra items replaced.
    Overwrite
};

/// Stores the support: its KONSTR10 row, its parts list (KONBTL10) and its
/// extra items (KONETR10, weights converted from pounds for an imperial
/// support) in one transaction of the project database. Everything is
/// checked before a number is taken or a row written. On failure the
/// transaction is rolled back, the key fields of KFields, PartList and
/// ExtraItemList are put back, and false is returned with the reason in
/// `error`; nothing is shown.
bool SaveSupport(TSupportSaveKind kind, QString *error = nullptr);

/// The key of the support the input form stored last in this run (0: none);
/// only that row may be overwritten by the form's store without parts.
inline std::int64_t LastStoredSupportKey = 0;

/// The refusal of a new drawing whose number (the user's counter) is stored
/// already, with where the counter is set.
QString CounterOnStoredNumberText(std::int32_t nr, std::int32_t lfdNr);

/// A step SaveSupport takes once its rows are written, just before it
/// commits, and TSupportBatch::Save once a support's rows are written; none
/// by default. Tests hold a save there so that the saves of two
/// workstations overlap, or end the process in the middle of a batch.
void SetSupportCommitHook(std::function<void()> hook);

/// Many supports stored in one transaction of the project database, as a
/// batch import stores them. Each `Save` checks and writes the current
/// support (KFields, PartList, ExtraItemList) like SaveSupport, all or
/// nothing: a support that fails is taken back alone, the supports saved
/// before it stay in the batch, and the batch goes on. A new drawing is
/// taken back by deleting its row (its parts and extra items go with it),
/// an overwritten one by a savepoint taken before it.
/// `Commit` stores them all at once (a batch not committed is rolled back
/// when it ends, also when the process dies: never half a support).
///
/// New drawings take the user's next numbers in order. With the first new
/// drawing the batch holds the user's counter row in a transaction of the
/// global database, so that no other save takes those numbers meanwhile;
/// on commit the counter is raised by the number of new drawings in one
/// statement and committed before the supports are. Should the supports'
/// commit then fail, their numbers stay unused, never given twice. A
/// support whose number is the last the counter can follow (the counter
/// refuses the next value) is still stored, but the counter stays on its
/// number and the batch takes no further new drawing (`CounterRefused`).
/// The single SaveSupport is unchanged.
class TSupportBatch
{
public:
    /// Starts the batch's transaction on the project connection; throws
    /// ERecordRefused when the connection is already in a transaction.
    TSupportBatch();
    ~TSupportBatch();
    TSupportBatch(const TSupportBatch &) = delete;
    TSupportBatch &operator=(const TSupportBatch &) = delete;

    /// Stores the current support into the batch. False with the reason
    /// when it fails; nothing of that support stays in the batch and its key
    /// fields are put back. A batch whose transaction itself failed refuses
    /// further supports.
    bool Save(TSupportSaveKind kind, QString *error = nullptr);
    /// Commits the batch and advances the counter; false with the reason
    /// when it fails (nothing of the batch is then stored).
    bool Commit(QString *error = nullptr);
    /// Commits the supports stored so far as Commit does, and goes on with
    /// the same transaction (a retaining commit): the statements prepared in
    /// it stay prepared for the supports that follow. Count and NewDrawings
    /// start again at 0. When it fails, as with Commit: nothing since the
    /// last commit is stored and the batch takes no further support.
    bool CommitAndGoOn(QString *error = nullptr);
    /// Supports stored in the batch so far (0 after a failure).
    int Count() const { return m_count; }
    /// New drawings stored in the batch so far.
    int NewDrawings() const { return m_newCount; }
    /// The running number the next new drawing gets; holds the user's
    /// counter from here on (throws ERecordRefused or DbError when it cannot).
    std::int32_t NextNewNumber();
    /// The last new drawing took the counter's last number: it is stored,
    /// the counter could not follow it.
    bool CounterRefused() const { return m_counterRefused; }

private:
    void HoldCounter();
    bool CommitStored(bool goOn, QString *error);
    /// The user's row is read again at its next use when the batch moved
    /// the counter on since it was last marked so.
    void LetUserRowBeReadAgain();
    void Fail();
    /// Runs one of the savepoint statements, prepared once per transaction.
    void RunSavepointStatement(std::unique_ptr<QSqlQuery> &statement, const QString &sql);
    void DropSavepointStatements();

    zapra::db::Connection &m_db;
    std::unique_ptr<zapra::db::TransactionGuard> m_transaction;
    std::unique_ptr<zapra::db::TransactionGuard> m_counter;
    std::unique_ptr<QSqlQuery> m_savepoint;
    std::unique_ptr<QSqlQuery> m_savepointUndo;
    bool m_failed = false;
    bool m_counterRefused = false;
    /// m_counter holds the user's row; without, m_counter is the counter's
    /// transaction gone on after a commit, which holds nothing.
    bool m_counterHeld = false;
    /// Numbers taken in commits the batch went on after.
    bool m_userRowStale = false;
    std::int32_t m_userNr = 0;
    std::int32_t m_firstLfdNr = 0;
    int m_newCount = 0;
    int m_count = 0;
};

/// Deletes the stored support `key` (K_NR x 1,000,000 + K_LFD_NR) with its
/// parts list and extra items, which the schema deletes with it; in the
/// caller's transaction when one is open, else in one of its own. False
/// with the reason when it fails or no such support is stored.
bool DeleteSupport(std::int64_t key, QString *error = nullptr);

/// The support, parts list and extra item tables were written by
/// statements of their own: the project module's cached datasets of them
/// (KONSTR, KONBTL, KONETR) read their rows again the next time they are
/// read. SaveSupport and DeleteSupport call it; anything else that writes
/// those tables with its own statements must call it too.
void SupportTablesChanged();
