/*
 * Moves project data between the project table, the user's row of defaults and the one-row print
 * table, mostly by matching column names, so that a column found on only one side is passed over.
 * The user's row acts as the working copy of the current project: a change of project first stores
 * it into the old project, then switches the ID and loads the new project's row. Functions that
 * copy the current project depend on the ID held in the configuration, so the order of these steps
 * matters. Header edits and new projects go to the project table by SQL in a transaction of their
 * own.
 */
#include "data/store/uProjectRecords.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uTableColumns.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <optional>
#include <stdexcept>

using zapra::data::ERecordRefused;
using zapra::data::TColumnInfo;
using zapra::data::TColumnType;
using zapra::db::Dataset;

namespace {

// Names are trimmed and put in upper case, so "id; F_SYS;" gives ID and F_SYS. Callers must
// compare with an upper-case name.
QStringList SkipList(const QString &Skip)
{
    QStringList names;
    for (const QString &name : Skip.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << name.trimmed().toUpper();
    return names;
}

/// Copies the named values into the destination's fields of the same (or
/// renamed) name, passing over the skipped names and the missing fields.
void CopyValues(const QStringList &names, const std::function<QVariant(int)> &valueAt, Dataset &Destination,
                const QString &Skip, bool renameKToF)
{
    const QStringList skip = SkipList(Skip);
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // The skip list is tested against the source name, before any renaming: to leave out K_NR
        // it must hold K_NR, not F_NR.
        if (skip.contains(name.toUpper()))
            continue;
        QString target = name;
        // K_NR becomes F_NR; the prefix is matched in any case, and the rest of the name is kept
        // as written.
        if (renameKToF && target.startsWith(QLatin1String("K_"), Qt::CaseInsensitive))
            target = QStringLiteral("F_") + target.mid(2);
        if (Destination.hasField(target))
            Destination.setValue(target, valueAt(i));
    }
}

// Chosen by the Qt type the driver reports for a column. Dates and times take the moment of the
// call; a type not listed, binary data included, gets a text value.
QVariant DefaultOfType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return 0;
    case QMetaType::Bool: return false;
    case QMetaType::QDate: return QDate::currentDate();
    case QMetaType::QTime: return QTime::currentTime();
    case QMetaType::QDateTime: return QDateTime::currentDateTime();
    default: return QString(QLatin1String(""));
    }
}

// The counterpart of DefaultOfType for column descriptions. Blob and other columns give an invalid
// QVariant, which is null, so a NOT NULL column of such a type gets no substitute here.
QVariant DefaultOfColumn(const TColumnInfo &column)
{
    switch (column.Type) {
    case TColumnType::SmallInt:
    case TColumnType::Integer:
    case TColumnType::BigInt:
    case TColumnType::Double: return 0;
    case TColumnType::Date: return QDate::currentDate();
    case TColumnType::Timestamp: return QDateTime::currentDateTime();
    case TColumnType::Text: return QString(QLatin1String(""));
    case TColumnType::Blob:
    case TColumnType::Other: break;
    }
    return {};
}

// Flags are stored as the numbers 1 and 0. A null value counts as not set and gives 0.
QVariant AsFlag(const QVariant &value)
{
    return value.toBool() ? 1 : 0;
}

// The dataset belongs to the data module and is shared: a filter or position set through this
// reference stays in force for its other users.
Dataset &ProjectTable()
{
    if (!DM_ZAPRA_PRJDB)
        throw std::logic_error("The project database is not open");
    return DM_ZAPRA_PRJDB->PRJINF;
}

Dataset &UserTable()
{
    if (!DM_ZAPRA_GLOBDAT)
        throw std::logic_error("The global database is not open");
    return DM_ZAPRA_GLOBDAT->FIRDAT;
}

/// PRJINF of the project data module shows the current project only.
void ShowCurrentProject(Dataset &projects)
{
    // The ID is read from the configuration at each call, so a new project ID has to be set before
    // this runs. The filter normally leaves one row; callers check recordCount before they edit.
    const qlonglong id = ZapraConfig().CurrentProject().GetProjectId();
    projects.setFilter(zapra::db::Filter::equals(QStringLiteral("ID"), id));
    projects.setFiltered(true);
    projects.refresh();
}

QString CountMessage(const char *table, const Dataset &dataset)
{
    return QStringLiteral("%1: RecordCount (%2) <> 1 with filter (%3)!")
        .arg(QLatin1String(table))
        .arg(dataset.recordCount())
        .arg(dataset.filter().describe());
}

// The two project exception types carry their text as a QString, which is used directly. Other
// exceptions fall back to what(), read as UTF-8.
QString MessageOf(const std::exception &e)
{
    if (const auto *refused = dynamic_cast<const ERecordRefused *>(&e))
        return refused->message();
    if (const auto *dbError = dynamic_cast<const zapra::db::DbError *>(&e))
        return dbError->message();
    return QString::fromStdString(e.what());
}

/// The fifteen header and name columns of a project, in argument order.
const QStringList &HeaderColumns()
{
    // The order is binding: HeaderValues, UpdateProjectRecord and AddProjectRecord pair names and
    // values by index alone. A column added or moved here needs the same change in both argument
    // lists.
    static const QStringList columns = {
        QStringLiteral("F_SYS"),       QStringLiteral("F_ANL"),         QStringLiteral("F_BEST"),
        QStringLiteral("F_KD_KOM_NR_1"), QStringLiteral("F_KD_KOM_NR_2"), QStringLiteral("F_KD_KOM_NR_3"),
        QStringLiteral("F_BEST_KOM_NR"), QStringLiteral("F_BEST_NR"),   QStringLiteral("F_BEARB"),
        QStringLiteral("F_FREI_UEBER"), QStringLiteral("F_FREI_TEXT"),  QStringLiteral("F_SCHRIFT_1"),
        QStringLiteral("F_SCHRIFT_2"), QStringLiteral("PRJ_NAME"),      QStringLiteral("PRJ_DESCRIPTION")};
    return columns;
}

// Expects one value for each header column, in the same order. Texts are passed through FitText
// for their column; the three numbers go through untouched.
QVariantList HeaderValues(const zapra::data::TTableColumns &table, const QVariantList &values)
{
    QVariantList fitted;
    for (int i = 0; i < HeaderColumns().size(); ++i) {
        const QVariant &v = values.at(i);
        fitted << (v.typeId() == QMetaType::QString ? QVariant(table.FitText(HeaderColumns().at(i), v.toString())) : v);
    }
    return fitted;
}

} // namespace

// Renames the K_ prefix of support columns to F_ on the way, which CopyFieldsByName does not do.
void CopyTableFields(const Dataset &Source, Dataset &Destination, const QString &Skip)
{
    const QStringList names = Source.fieldNames();
    CopyValues(names, [&](int i) { return Source.value(names.at(i)); }, Destination, Skip, true);
}

void CopyFieldsByName(const Dataset &Source, Dataset &Destination, const QString &Skip)
{
    const QStringList names = Source.fieldNames();
    CopyValues(names, [&](int i) { return Source.value(names.at(i)); }, Destination, Skip, false);
}

void ClearFieldToDefault(Dataset &dataset, const QString &fieldName)
{
    // Takes the field's type from the table definition in the database, not from the dataset's
    // current row, so the value the field holds now does not matter.
    const QSqlRecord record = dataset.connection().database().record(dataset.tableName());
    const int index = record.indexOf(fieldName);
    if (index < 0)
        throw zapra::db::DbError(QStringLiteral("Field '%1' not found in %2").arg(fieldName, dataset.tableName()));
    dataset.setValue(fieldName, DefaultOfType(record.field(index).metaType()));
}

void CopySupportToPrintTable(Dataset &PrintTable, const TPrintTableOptions &options)
{
    const qint64 key = zapra::data::SupportKeyFromText(CurrentSupportKeyText);
    if (PrintTable.tableName().toUpper() != QLatin1String("MIV2"))
        throw std::runtime_error("DM_ZAPRA_GLOBDAT.FIRDAT isn't mapped to MIV2 table !");
    // The support is read before the print table is emptied, so a support that is not stored
    // leaves the previous print row in place.
    const TSupportRow support = ReadSupportRow(key);
    if (support.IsEmpty())
        throw std::runtime_error(QStringLiteral("Support %1 is not stored in the project database").arg(key).toStdString());

    PrintTable.first();
    // Empties the table through the dataset, so that the row appended next is the only one.
    while (!PrintTable.isEmpty())
        PrintTable.deleteRecord();
    PrintTable.append();
    try {
        const QSqlRecord record = PrintTable.connection().database().record(PrintTable.tableName());
        // Three layers are written, and later ones win: type defaults for the columns other than
        // ID, then the support's values, then the print options. The defaults come first so that
        // columns without a counterpart in the support still hold a value.
        for (int i = 0; i < record.count(); ++i)
            if (record.fieldName(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                PrintTable.setValue(record.fieldName(i), DefaultOfType(record.field(i).metaType()));
        // The support's K_ columns land in the F_ columns of the print table. ID is left out
        // because it identifies the print row, not the support.
        CopyValues(support.Columns, [&](int i) { return support.Values.at(i); }, PrintTable, QStringLiteral("ID"), true);

        const zapra::data::TTableColumns &columns =
            zapra::data::TableColumns(PrintTable.connection(), PrintTable.tableName());
        // Text options go through FitText for their column first; the numbers and flags below are
        // set directly.
        auto text = [&](const char *column, const QVariant &value) {
            PrintTable.setValue(QLatin1String(column), columns.FitText(QLatin1String(column), value.toString()));
        };
        text("F_PRINT_LANG", options.PRINT_LANG);
        text("F_DRCK_EH_KZ", options.DRCK_EH_KZ);
        text("F_BEANSPR_KZ", options.BEANSPR_KZ);
        text("F_PRS_EINHEIT", options.PRS_EINHEIT);
        PrintTable.setValue(QStringLiteral("F_DRCK_DIM_KZ"), AsFlag(options.DRCK_DIM_KZ));
        PrintTable.setValue(QStringLiteral("F_DRCK_GEW_KZ"), AsFlag(options.DRCK_GEW_KZ));
        PrintTable.setValue(QStringLiteral("F_PREISE"), AsFlag(options.PREISE));
        PrintTable.setValue(QStringLiteral("F_NORDP_KZ"), AsFlag(options.NORDP_KZ));
        PrintTable.setValue(QStringLiteral("F_KOOR_KZ"), AsFlag(options.KOOR_KZ));
        PrintTable.setValue(QStringLiteral("F_PLAN_KZ"), AsFlag(options.PLAN_KZ));
        PrintTable.setValue(QStringLiteral("F_VORSP_KZ"), AsFlag(options.VORSP_KZ));
        PrintTable.setValue(QStringLiteral("F_RAHMEN_KZ"), AsFlag(options.RAHMEN_KZ));
        PrintTable.setValue(QStringLiteral("BITMAP_KZ"), AsFlag(options.BITMAP_KZ));
        // Unlike its neighbours this option is stored as a number, not reduced to 1 or 0.
        PrintTable.setValue(QStringLiteral("F_DRCK_KZ"), options.DRCK_KZ.toInt());
        PrintTable.setValue(QStringLiteral("F_TGKURS"), options.TGKURS.toDouble());
        PrintTable.setValue(QStringLiteral("BITMAP_BLOB"), options.BITMAP_BLOB);
        PrintTable.post();
    } catch (...) {
        // Gives up the unfinished row, so the dataset is not left in insert state, and passes the
        // exception on.
        PrintTable.cancel();
        throw;
    }
}

bool CopyUserDefaultsToProject(QString *error)
{
    // Declared outside the try block so that the handler can cancel a started edit. It is still
    // null there when ProjectTable itself threw.
    Dataset *projects = nullptr;
    try {
        projects = &ProjectTable();
        Dataset &user = UserTable();
        // Inside a transaction of the caller the copy is one of its writes:
        // the caller commits or rolls back all of them together.
        std::optional<zapra::db::TransactionGuard> transaction;
        if (!projects->connection().inTransaction())
            transaction.emplace(projects->connection());
        ShowCurrentProject(*projects);
        // The copy needs exactly one row on each side. With none there is nothing to edit, and
        // with several the wrong one could be overwritten.
        if (projects->recordCount() != 1)
            throw std::runtime_error(CountMessage("PRJINF", *projects).toStdString());
        if (user.recordCount() != 1)
            throw std::runtime_error(CountMessage("FIRDAT", user).toStdString());
        projects->first();
        projects->edit();
        // Leaving out ID keeps the project's own key; the user's row has a different one.
        CopyFieldsByName(user, *projects, QStringLiteral("ID"));
        projects->post();
        if (transaction)
            transaction->commit();
        if (error)
            error->clear();
        return true;
    } catch (const std::exception &e) {
        // The guard belongs to the try block and is already destroyed when this runs, so a
        // transaction opened here has ended before the edit is cancelled.
        if (projects)
            projects->cancel();
        if (error)
            *error = MessageOf(e);
        return false;
    }
}

namespace {

// The working project's row into the user's row, through `copy`: both rows
// must stand alone, and the user's row is left as it was when the copy fails.
void CopyIntoUserDefaults(const std::function<void(Dataset &projects, Dataset &user)> &copy)
{
    Dataset &projects = ProjectTable();
    Dataset &user = UserTable();
    ShowCurrentProject(projects);
    // Both counts are checked before edit(), so a refusal leaves the user's row untouched and
    // needs no cancel.
    if (projects.recordCount() != 1)
        throw std::runtime_error(CountMessage("PRJINF", projects).toStdString());
    if (user.recordCount() != 1)
        throw std::runtime_error(CountMessage("FIRDAT", user).toStdString());
    projects.first();
    user.first();
    user.edit();
    // The edit, the callback and the post belong together: an exception from the callback or from
    // post() cancels the edit and goes on to the caller.
    try {
        copy(projects, user);
        user.post();
    } catch (...) {
        user.cancel();
        throw;
    }
}

} // namespace

void CopyProjectToUserDefaults()
{
    CopyIntoUserDefaults([](Dataset &projects, Dataset &user) { CopyFieldsByName(projects, user, QStringLiteral("ID")); });
}

// Takes over the header and name columns only; the other settings in the user's row stay as they
// are. Columns the user's table lacks are passed over.
void CopyProjectHeaderToUserDefaults()
{
    CopyIntoUserDefaults([](Dataset &projects, Dataset &user) {
        for (const QString &column : HeaderColumns())
            if (user.hasField(column))
                user.setValue(column, projects.value(column));
    });
}

void ChangeWorkingProject(std::int64_t Id)
{
    ICurrentProject &current = ZapraConfig().CurrentProject();
    const int oldId = current.GetProjectId();
    zapra::db::Connection &projectDb = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    zapra::db::Connection &globalDb = DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB;
    // Joins the caller's work only when both databases already have a transaction open. In that
    // case nothing is committed here, and the caller ends both.
    const bool joined = projectDb.inTransaction() && globalDb.inTransaction();
    try {
        std::optional<zapra::db::TransactionGuard> global;
        std::optional<zapra::db::TransactionGuard> project;
        if (!joined) {
            global.emplace(globalDb);
            project.emplace(projectDb);
        }
        // The old project may have been deleted in the meantime. Then there is no row to store the
        // user's settings in, and the change goes on without that step.
        const bool oldExists =
            projectDb.scalar(QStringLiteral("SELECT COUNT(*) FROM PRJINF10 WHERE ID = ?"), {oldId}).toInt() > 0;
        if (oldExists) {
            QString error;
            // Has to run before SetProjectId, because it finds its target through the current
            // project ID. Called later, it would write the old project's settings into the new
            // project.
            if (!CopyUserDefaultsToProject(&error))
                throw std::runtime_error(error.toStdString());
        }
        current.SetProjectId(int(Id));
        current.Save();
        // Reads the project that the ID now points to, so the user's row takes on the new
        // project's settings. An ID without a row fails here on the record count and leads to the
        // handler.
        CopyProjectToUserDefaults();
        if (!joined) {
            // The project database goes first: if its commit throws, the user's new row is not
            // committed either.
            project->commit();
            global->commit();
        }
    } catch (const std::exception &e) {
        // Own transactions are over by now, so the rows can be read again. In joined mode the
        // caller's transactions are still open; only the ID is put back, and reading the rows
        // again is left to the caller.
        if (!joined)
            RestoreWorkingProject(oldId);
        else
            current.SetProjectId(oldId);
        // Callers get a std::runtime_error whatever was thrown; only the message of the original
        // exception survives.
        throw std::runtime_error(MessageOf(e).toStdString());
    }
}

void RestoreWorkingProject(std::int64_t Id)
{
    ZapraConfig().CurrentProject().SetProjectId(int(Id));
    // Called from an exception handler, so a failed read is only logged: a second exception would
    // hide the first one.
    try {
        UserTable().refresh();
        ProjectTable().refresh();
        ShowCurrentProject(ProjectTable());
    } catch (const std::exception &e) {
        qWarning("The user's and the project's rows cannot be read again: %s", e.what());
    }
}

bool UpdateProjectRecord(const QString &F_SYS, const QString &F_ANL, const QString &F_BEST, std::int64_t Id,
                         std::int32_t F_KD_KOM_NR_1, std::int32_t F_KD_KOM_NR_2, std::int32_t F_KD_KOM_NR_3,
                         const QString &F_BEST_KOM_NR, const QString &F_BEST_NR, const QString &F_BEARB,
                         const QString &F_FREI_UEBER, const QString &F_FREI_TEXT, const QString &F_SCHRIFT_1,
                         const QString &F_SCHRIFT_2, const QString &PRJ_NAME, const QString &PRJ_DESCRIPTION)
{
    try {
        zapra::db::Connection &db = zapra::data::ProjectConnection();
        const zapra::data::TTableColumns &table = zapra::data::TableColumns(db, QStringLiteral("PRJINF10"));
        QVariantList values = HeaderValues(table, {F_SYS, F_ANL, F_BEST, F_KD_KOM_NR_1, F_KD_KOM_NR_2, F_KD_KOM_NR_3,
                                                   F_BEST_KOM_NR, F_BEST_NR, F_BEARB, F_FREI_UEBER, F_FREI_TEXT,
                                                   F_SCHRIFT_1, F_SCHRIFT_2, PRJ_NAME, PRJ_DESCRIPTION});
        zapra::db::TransactionGuard transaction(db);
        // An UPDATE that matches no row is not an error in SQL, so a missing project has to be
        // found by counting. The count and the update share one transaction.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM PRJINF10 WHERE ID = ?"), {static_cast<qlonglong>(Id)}).toLongLong()
            != 1)
            throw std::runtime_error(QStringLiteral("Record in table PRJINF10 with ID %1 not found").arg(Id).toStdString());
        // Bound last, for the ID in the WHERE clause: fifteen header values and then the key fill
        // the sixteen parameter marks.
        values << static_cast<qlonglong>(Id);
        // The separator supplies " = ?" after each name but the last, and the template adds that
        // one: F_SYS = ?, F_ANL = ?, and so on to PRJ_DESCRIPTION = ?.
        db.exec(QStringLiteral("UPDATE PRJINF10 SET %1 = ? WHERE ID = ?").arg(HeaderColumns().join(QStringLiteral(" = ?, "))),
                values);
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        MsgErrorOk(MessageOf(e));
        return false;
    }
}

std::int64_t AddProjectRecord(const QString &F_SYS, const QString &F_ANL, const QString &F_BEST,
                              std::int32_t F_KD_KOM_NR_1, std::int32_t F_KD_KOM_NR_2, std::int32_t F_KD_KOM_NR_3,
                              const QString &F_BEST_KOM_NR, const QString &F_BEST_NR, const QString &F_BEARB,
                              const QString &F_FREI_UEBER, const QString &F_FREI_TEXT, const QString &F_SCHRIFT_1,
                              const QString &F_SCHRIFT_2, const QString &PRJ_NAME, const QString &PRJ_DESCRIPTION)
{
    try {
        zapra::db::Connection &db = zapra::data::ProjectConnection();
        Dataset &user = UserTable();
        const zapra::data::TTableColumns &table = zapra::data::TableColumns(db, QStringLiteral("PRJINF10"));
        const QVariantList header = HeaderValues(table, {F_SYS, F_ANL, F_BEST, F_KD_KOM_NR_1, F_KD_KOM_NR_2,
                                                         F_KD_KOM_NR_3, F_BEST_KOM_NR, F_BEST_NR, F_BEARB, F_FREI_UEBER,
                                                         F_FREI_TEXT, F_SCHRIFT_1, F_SCHRIFT_2, PRJ_NAME, PRJ_DESCRIPTION});
        QStringList columns;
        QVariantList values;
        // Each column takes its value from the first source that applies: the arguments for header
        // columns, the fixed 0 for F_ROHRLAGER_KZ, otherwise the user's row. The list follows the
        // table's definition, so a new column is included without a change here.
        for (const TColumnInfo &column : table.Columns()) {
            // Left out of the INSERT; the database supplies the ID, and RETURNING hands it back.
            if (column.Name == QLatin1String("ID"))
                continue;
            QVariant value;
            if (const int h = static_cast<int>(HeaderColumns().indexOf(column.Name)); h >= 0) {
                value = header.at(h);
            } else if (column.Name == QLatin1String("F_ROHRLAGER_KZ")) {
                value = 0;
            } else {
                if (!user.isEmpty() && user.hasField(column.Name))
                    value = user.value(column.Name);
                // Only columns that refuse NULL get a substitute; a nullable column without a user
                // value is stored as NULL.
                if (value.isNull() && column.NotNull)
                    value = DefaultOfColumn(column);
                if (value.typeId() == QMetaType::QString)
                    value = table.FitText(column.Name, value.toString());
            }
            columns << column.Name;
            values << value;
        }
        zapra::db::TransactionGuard transaction(db);
        QSqlQuery q = db.exec(QStringLiteral("INSERT INTO PRJINF10 (%1) VALUES (%2) RETURNING ID")
                                  .arg(columns.join(QStringLiteral(", ")),
                                       zapra::data::ParameterMarks(static_cast<int>(columns.size()))),
                              values);
        if (!q.next())
            throw zapra::db::DbError(QStringLiteral("The new project's ID was not returned"));
        const qint64 id = q.value(0).toLongLong();
        // Closes the result of the RETURNING query, which would otherwise still be open on the
        // connection at the commit.
        q.finish();
        transaction.commit();
        return id;
    } catch (const std::exception &e) {
        MsgErrorOk(QStringLiteral("Error occured while adding new project to database:\n\n") + MessageOf(e));
        // Signals failure after the message has been shown; callers must test for -1 before using
        // the result as a project ID.
        return -1;
    }
}
