#pragma once

// Project rows (PRJINF10) and the header defaults they share with the
// user's FIRDAT row, copied in both directions; the creation and update of
// project rows for the project administration; and the print table MIV2,
// one row that joins the user's print options with the support being
// printed (each support column under its name with F_ in place of K_).

#include <QString>
#include <QVariant>

#include <cstdint>

namespace zapra::db {
class Dataset;
}

/// For every field of Source's current row whose name is not in Skip (names
/// separated by ";"), the value goes into the field of Destination named
/// like it, a leading "K_" replaced by "F_"; fields Destination lacks are
/// passed over. Destination must be in edit or insert state.
void CopyTableFields(const zapra::db::Dataset &Source, zapra::db::Dataset &Destination, const QString &Skip);

/// The same without renaming.
void CopyFieldsByName(const zapra::db::Dataset &Source, zapra::db::Dataset &Destination, const QString &Skip);

/// Numeric fields 0, date and time fields the current date and time, all
/// others (texts, blobs) the empty text. (Flags are stored as the numbers 0
/// and 1, so they become False.)
void ClearFieldToDefault(zapra::db::Dataset &dataset, const QString &fieldName);

/// The user's print options that go into the print row beside the support.
struct TPrintTableOptions
{
    QVariant DRCK_DIM_KZ;
    QVariant DRCK_GEW_KZ;
    QVariant DRCK_EH_KZ;
    QVariant DRCK_KZ;
    QVariant PREISE;
    QVariant NORDP_KZ;
    QVariant KOOR_KZ;
    QVariant PLAN_KZ;
    QVariant VORSP_KZ;
    QVariant RAHMEN_KZ;
    QVariant BEANSPR_KZ;
    QVariant PRS_EINHEIT;
    QVariant TGKURS;
    QVariant PRINT_LANG;
    QVariant BITMAP_KZ;
    QVariant BITMAP_BLOB; ///< the logo's bytes
};

/// Fills the print table with one row: PrintTable (a dataset on MIV2 of the
/// project connection, where the drawing sheet reads the row back) is
/// emptied, a row appended with every field at its kind's default, the
/// stored row of CurrentSupportKeyText copied in (CopyTableFields, without
/// ID), then the print options; the row is posted.
///
/// Throws std::runtime_error "DM_ZAPRA_GLOBDAT.FIRDAT isn't mapped to MIV2
/// table !" before touching PrintTable when it is on another table;
/// std::invalid_argument for a key text that is not a number;
/// std::runtime_error when the support is not stored; refusals and
/// database errors as the stores raise them.
void CopySupportToPrintTable(zapra::db::Dataset &PrintTable, const TPrintTableOptions &options);

/// The current user's FIRDAT row into the current project's PRJINF10 row
/// (by column name, without ID), in a transaction of the project database;
/// when the project connection is already in a transaction (the caller's),
/// the copy runs in it and the caller commits or rolls back.
/// False, with nothing changed (by the caller's rollback in that case) and
/// the reason in `error`, when the project has no row (or several), the
/// user's row is not one, or a write fails.
/// PRJINF of the project data module stays filtered to the project.
bool CopyUserDefaultsToProject(QString *error = nullptr);

/// The current project's PRJINF10 row into the user's FIRDAT row (without
/// ID). No transaction of its own; throws std::runtime_error "PRJINF:
/// RecordCount (%d) <> 1 with filter (%s)!" (or the same for FIRDAT) when
/// either does not show exactly one row, and database errors.
void CopyProjectToUserDefaults();

/// Only the header columns (system, plant, customer, offer and order
/// numbers, clerk, title-block and further texts) of the current project's
/// row into the user's FIRDAT row, the user's other defaults untouched: the
/// user's row is the copy new drawings take their header from and the copy
/// that goes back into the project when another project becomes current, so
/// an edit of the working project's header reaches both. Throws as
/// CopyProjectToUserDefaults.
void CopyProjectHeaderToUserDefaults();

/// Makes project Id the working project: the user's defaults into the row
/// of the project still current (when that row exists), the current-project
/// setting written, the new project's row into the user's defaults. Runs in
/// a transaction of the global and one of the project connection; when the
/// caller has both open, the writes join them and the caller commits or
/// rolls back (and then calls RestoreWorkingProject). Throws
/// std::runtime_error with the reason; without a caller's transactions
/// nothing is changed then and the previous project is current again.
void ChangeWorkingProject(std::int64_t Id);

/// After the caller's transactions of a ChangeWorkingProject rolled back:
/// project Id current again in memory and the user's and project rows read
/// again (their caches still show the rolled-back writes).
void RestoreWorkingProject(std::int64_t Id);

/// Sets the header and name columns of project Id in one transaction.
/// False after an error box with the reason (a missing row: "Record in
/// table PRJINF10 with ID %d not found"); the table is then unchanged.
bool UpdateProjectRecord(const QString &F_SYS, const QString &F_ANL, const QString &F_BEST, std::int64_t Id,
                         std::int32_t F_KD_KOM_NR_1, std::int32_t F_KD_KOM_NR_2, std::int32_t F_KD_KOM_NR_3,
                         const QString &F_BEST_KOM_NR, const QString &F_BEST_NR, const QString &F_BEARB,
                         const QString &F_FREI_UEBER, const QString &F_FREI_TEXT, const QString &F_SCHRIFT_1,
                         const QString &F_SCHRIFT_2, const QString &PRJ_NAME, const QString &PRJ_DESCRIPTION);

/// Adds a project: every column from the user's FIRDAT column of the same
/// name (or its kind's default), then the header and name columns from the
/// arguments and F_ROHRLAGER_KZ False. Returns the new ID, or -1 after an
/// error box ("Error occured while adding new project to database:").
std::int64_t AddProjectRecord(const QString &F_SYS, const QString &F_ANL, const QString &F_BEST,
                              std::int32_t F_KD_KOM_NR_1, std::int32_t F_KD_KOM_NR_2, std::int32_t F_KD_KOM_NR_3,
                              const QString &F_BEST_KOM_NR, const QString &F_BEST_NR, const QString &F_BEARB,
                              const QString &F_FREI_UEBER, const QString &F_FREI_TEXT, const QString &F_SCHRIFT_1,
                              const QString &F_SCHRIFT_2, const QString &PRJ_NAME, const QString &PRJ_DESCRIPTION);
