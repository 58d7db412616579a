/*
 * Reads chosen drawings of a backup file into a project, with their parts lists, their extra items
 * and, on request, catalogue parts. Run first rejects a file with unusable drawings, then settles
 * the target project and the numbering by questions, and copies the drawings group by group,
 * pricing parts rows on the way. One transaction on the global database and one on the project
 * database span the work, so a refusal, an abort or a failure while copying is undone as a whole.
 * On success the global transaction is committed before the project's.
 */
#include "lists/uBackupReadIn.h"

#include "calc/uStoredSupportCheck.h"
#include "common/LanguageModules.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/uProjectRecords.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/uBackupReader.h"
#include "lists/uKeyLists.h"
#include "lists/uTableCopy.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <optional>
#include <set>

namespace zapra::lists {

namespace {

/// The read-in ends here; the boxes were shown.
struct ReadInStop
{
    TReadInEnd end;
};

/// A failure while copying: the table it was at (empty before the copy).
struct ReadInCopyError
{
    QString table;
    QString reason;
};

/// Characters first..first+count-1 (1-based) of a text.
QString CharsAt(const QString &text, int first, int count)
{
    // mid() does not fail on a short text: it returns what is there, down to nothing. Characters 4
    // and 5 of "ABCDEFG" are "DE".
    return text.mid(first - 1, count);
}

/// Where the price columns of a parts-list row are.
struct PartColumns
{
    // A negative index stands for a column the table lacks. ReadInPartPrice uses the indexes
    // without a test, so complete() has to hold before it is called.
    int kbez = -1, addition = -1, partNr = -1, width2 = -1, galvanised = -1, key8 = -1, price = -1;

    explicit PartColumns(const TTableCopy &copy)
        : kbez(copy.ColumnIndex(QStringLiteral("KB_KBEZ"))), addition(copy.ColumnIndex(QStringLiteral("KB_BTL_ZUS"))),
          partNr(copy.ColumnIndex(QStringLiteral("KB_BTL"))), width2(copy.ColumnIndex(QStringLiteral("KB_BREITE_2"))),
          galvanised(copy.ColumnIndex(QStringLiteral("KB_HD_KZ"))), key8(copy.ColumnIndex(QStringLiteral("KB_BTL_8"))),
          price(copy.ColumnIndex(QStringLiteral("KB_PRS")))
    {
    }
    bool complete() const
    {
        return kbez >= 0 && addition >= 0 && partNr >= 0 && width2 >= 0 && galvanised >= 0 && key8 >= 0 && price >= 0;
    }
};

/// The price of a parts-list row as it comes in: the suffix table, rods of
/// the larger sizes by the width in their addition, trapeze bodies by the
/// width of their catalogue row.
double ReadInPartPrice(const QVariantList &row, const PartColumns &at, qint64 supportKey, bool useFactor,
                       bool imperial)
{
    const QString addition = row.at(at.addition).toString();
    const QString partNr =
        StoredRowPriceNumber(row.at(at.partNr).toString().trimmed(), addition, row.at(at.key8).toLongLong());
    const int width2 = row.at(at.width2).toInt();
    const bool galvanised = row.at(at.galvanised).toInt() != 0;
    const auto price = [&](const QString &number, int width) {
        return GetPartPriceByWidth(number, width, galvanised, useFactor, supportKey);
    };
    // This is the general price; the two special cases below replace it with one for the bare
    // number, without the suffix, and for another width.
    double result = price(partNr + ReadInPriceSuffix(row.at(at.kbez).toString(), addition), width2);
    const QString key = data::KeyText8(row.at(at.key8).toDouble());
    // Applies to keys such as "66024…", whose places four and five ("24") exceed "19", and just
    // when the row has no second width of its own.
    if ((key.startsWith(QLatin1String("660")) || key.startsWith(QLatin1String("670")))
        && CharsAt(key, 4, 2) > QLatin1String("19") && width2 == 0) {
        // The width stands in characters 8 to 11 of the addition. Metric "1500" is taken as 1500.
        // For imperial the last of the four characters is dropped first, so "100x" gives 100 ×
        // 25.4 = 2540. A text that is no number gives width 0.
        QString widthText = CharsAt(addition, 8, 4);
        int width = 0;
        if (imperial) {
            widthText.chop(1);
            width = int(std::nearbyint(widthText.trimmed().toDouble() * 25.4)); // halves to even
        } else {
            width = widthText.trimmed().toInt();
        }
        result = price(partNr, width);
    }
    if (key.startsWith(QLatin1String("794"))) {
        // The search key goes into the global catalogue record, and the read that follows the
        // search puts the row found there. STA_BREITE may therefore be used just after both calls.
        T_STA_Rec.STA_NRN = key.toDouble();
        PGSTAT_Search();
        PGSTAT_ReadNext();
        result = price(partNr, T_STA_Rec.STA_BREITE);
    }
    return result;
}

// Holds the one hook of the program in a function-local static. It is returned by reference, so
// that SetReadInCommitHook can replace it; an empty function means that no step is reported.
std::function<void(TReadInCommitStep)> &CommitHook()
{
    static std::function<void(TReadInCommitStep)> hook;
    return hook;
}

void ReadInCommitStep(TReadInCommitStep step)
{
    if (CommitHook())
        CommitHook()(step);
}

/// The drawings of the list whose rows in the file the program cannot use,
/// each "Drawing <number>: <reason>".
QStringList UnusableDrawings(db::Connection &source, const std::vector<TReadInDrawing> &drawings,
                             const std::vector<qint64> &keys)
{
    // Faults are gathered by key first, because the rows arrive in the order of the query; the
    // list is then built in the order of the chosen drawings.
    QHash<qint64, QString> faultOf;
    ForEachKeyGroup(source, QStringLiteral("SELECT * FROM KONSTR10 WHERE K_F_NR_AUS IN (%1)"), keys,
                    [&](QSqlQuery &query) {
                        // The column names belong to the query and not to a row, so they are taken
                        // once before the first next(). Upper case lets the search for the key
                        // column succeed however the driver spells it.
                        const QSqlRecord record = query.record();
                        TSupportRow row;
                        for (int i = 0; i < record.count(); ++i)
                            row.Columns << record.fieldName(i).toUpper();
                        const int keyAt = int(row.Columns.indexOf(QStringLiteral("K_F_NR_AUS")));
                        while (query.next()) {
                            row.Values.clear();
                            for (int i = 0; i < record.count(); ++i)
                                row.Values << query.value(i);
                            const QString fault = StoredSupportFault(row);
                            if (!fault.isEmpty())
                                faultOf.insert(row.Values.value(keyAt).toLongLong(), fault);
                        }
                        // next() returns false at the end of the rows as well as on a failure.
                        // Without this test a read that broke off would look like a file without
                        // faults.
                        if (query.lastError().isValid())
                            throw db::DbError(query.lastError().text());
                    });
    QStringList faults;
    for (const TReadInDrawing &d : drawings)
        if (const auto fault = faultOf.constFind(d.key); fault != faultOf.constEnd())
            faults << TranslatedWindowText(QStringLiteral("Drawing %1: %2"))
                          .arg(DrawingNumberFromParts(QString::number(d.user), QString::number(d.running)), *fault);
    return faults;
}

/// The box of a file whose drawings are not all usable: each named with its
/// reason (the first 20, then how many more).
QString UnusableDrawingsText(const QStringList &faults)
{
    // With 25 faults the box shows 20 lines and then "... and 5 more."; with exactly 20 the last
    // line is left out.
    constexpr qsizetype shown = 20;
    QStringList lines = faults.mid(0, shown);
    if (faults.size() > shown)
        lines << TranslatedWindowText(QStringLiteral("... and %1 more.")).arg(faults.size() - shown);
    return TranslatedWindowText(QStringLiteral("The backup file holds drawings that cannot be used; nothing was "
                                               "read in:"))
           + QStringLiteral("\n\n") + lines.join(u'\n');
}

} // namespace

void SetReadInCommitHook(std::function<void(TReadInCommitStep)> hook)
{
    CommitHook() = std::move(hook);
}

QString ReadInPriceSuffix(const QString &typeCode, const QString &addition)
{
    // Codes are compared as a whole, so "49" does not catch "4921". For "493" the characters 9 to
    // 11 of the addition decide: "-SP" there gives "G3-SP", anything else "G3". A code not listed
    // gives no suffix, and the number is priced as it is.
    const QString code = typeCode.trimmed();
    const auto pick = [&](int first, const char *equal, const char *other) {
        return QString::fromLatin1(CharsAt(addition, first, 3) == QLatin1String("-SP") ? equal : other);
    };
    if (code == QLatin1String("49"))
        return pick(7, "-SP", "");
    if (code == QLatin1String("4921"))
        return pick(10, "G2A-SP", "G2A");
    if (code == QLatin1String("4920"))
        return pick(10, "G2P-SP", "G2P");
    if (code == QLatin1String("493"))
        return pick(9, "G3-SP", "G3");
    if (code == QLatin1String("494"))
        return pick(9, "G4-SP", "G4");
    return {};
}

TBackupReadIn::TBackupReadIn(TBackupFile &file) : fFile(file) {}

// Two nested try blocks divide the work. The inner one turns an unexpected exception into a
// ReadInCopyError with the table at hand, while a ReadInStop passes through unchanged. The outer
// one undoes the run, reports and picks the result.
TReadInEnd TBackupReadIn::Run()
{
    fCopied = 0;
    // A question without a callback counts as answered with no, and a message without one is
    // dropped. A run with no callbacks at all therefore gets no target project and ends as
    // Refused.
    const auto ask = [&](TMsgDlgType type, const QString &text) { return Ask ? Ask(type, text) : false; };
    const auto tell = [&](TMsgDlgType type, const QString &text) {
        if (Tell)
            Tell(type, text);
    };
    const QString finished = QStringLiteral("Finished") + QString(13, u' ');

    db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    db::Connection &global = DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB;
    db::Connection &source = fFile.Connection();
    ICurrentProject &current = ZapraConfig().CurrentProject();
    // Remembered before anything can switch projects, since the undo steps need to know where to
    // return.
    const qint64 startingProject = current.GetProjectId();

    // keys runs parallel to Drawings: the same index means the same drawing. The groups and the
    // deletion of "this one and those after it" below rely on that.
    std::vector<qint64> keys;
    keys.reserve(Drawings.size());
    for (const TReadInDrawing &d : Drawings)
        keys.push_back(d.key);

    // Optional, so that the transactions can begin inside a try block and be ended at a chosen
    // point. An empty one tells undo() that there is nothing to roll back.
    std::optional<db::TransactionGuard> globalTransaction;
    std::optional<db::TransactionGuard> projectTransaction;
    bool switched = false;
    // Every end without commit: both transactions rolled back and the
    // starting project current again, as before the run.
    const auto undo = [&] {
        // Each rollback has its own try block, so that a failure of the first does not keep the
        // second from running.
        try {
            if (projectTransaction)
                projectTransaction->rollback();
        } catch (const db::DbError &e) {
            qWarning("The read-in's transaction cannot be rolled back: %s", e.what());
        }
        try {
            if (globalTransaction)
                globalTransaction->rollback();
        } catch (const db::DbError &e) {
            qWarning("The read-in's global transaction cannot be rolled back: %s", e.what());
        }
        // The guards are gone before the starting project is restored, so that the restoring does
        // not run inside a transaction just rolled back.
        projectTransaction.reset();
        globalTransaction.reset();
        if (switched || current.GetProjectId() != startingProject)
            RestoreWorkingProject(startingProject);
    };

    // The switch is committed already when the drawings fail to commit:
    // it is undone in transactions of its own.
    const auto BackToStartingProject = [&] {
        try {
            ChangeWorkingProject(startingProject);
            // Cleared after the change back succeeded. If it failed, the flag stays set and undo()
            // tries to restore the project once more.
            switched = false;
        } catch (const std::exception &e) {
            qWarning("The starting project cannot be made current again: %s", e.what());
        }
    };

    try {
        globalTransaction.emplace(global);
        projectTransaction.emplace(project);
    } catch (const std::exception &) {
        undo();
        tell(mtInformation, QStringLiteral("Error while opening databases !"));
        return TReadInEnd::Failed;
    }

    // Both texts serve the error box. currentTable is set before work on a table and cleared after
    // it; if it is empty, the box shows the bare reason without a drawing or table.
    QString currentTable;
    QString drawingNumber;
    try {
        try {
            // Every drawing the file brings is one the program can use, or
            // nothing is read: a row written by another tool may name no
            // configuration, a part of no catalogue row or a negative load.
            currentTable = QStringLiteral("KONSTR10");
            const QStringList faults = UnusableDrawings(source, Drawings, keys);
            currentTable.clear();
            if (!faults.isEmpty()) {
                tell(mtError, UnusableDrawingsText(faults));
                throw ReadInStop{TReadInEnd::Refused};
            }

            // Projects that hold any of the drawings.
            std::set<qint64> holders;
            // DISTINCT works within the query of one key group, so the same project can come back
            // from several groups. The set merges these, and its size is the true number of
            // projects.
            ForEachKeyGroup(project, QStringLiteral("SELECT DISTINCT K_PRJINF_ID FROM KONSTR10 WHERE K_F_NR_AUS IN (%1)"),
                            keys, [&](QSqlQuery &query) {
                                while (query.next())
                                    holders.insert(query.value(0).toLongLong());
                            });
            const int holderCount = int(holders.size());
            const qint64 holderProject = holders.empty() ? 0 : *holders.begin();

            const auto projectText = [&](qint64 id) {
                // An ID without a project row yields three empty texts, so the questions below can
                // still be put together.
                QSqlQuery q = project.exec(QStringLiteral("select PRJ_NAME, F_SYS, F_ANL from prjinf10 where ID = ?"), {id});
                QStringList values{QString(), QString(), QString()};
                if (q.next())
                    for (int i = 0; i < 3; ++i)
                        values[i] = q.value(i).toString().trimmed();
                return values;
            };
            const auto switchTo = [&](qint64 id) {
                // Set before the change is tried, so that undo() also restores the starting
                // project when the change fails halfway.
                switched = true;
                ChangeWorkingProject(id);
            };

            // At most one of the three becomes true, because each question is asked just after a
            // no to the one before.
            bool useCurrent = false, useExisting = false, useNew = false;
            const QStringList here = projectText(startingProject);
            useCurrent = ask(mtConfirmation,
                             QStringLiteral("The current project is:\n    'Name:   %1\n    'System: %2\n    'Plant:  %3\n"
                                            "Should the drawings from the ZBF file read into this project?")
                                 .arg(here[0], here[1], here[2]));
            if (!useCurrent) {
                // An existing project can be offered just when a single one holds the drawings.
                // With two or more there is no clear choice, and the next question is about a new
                // project.
                if (holderCount == 1) {
                    const QStringList there = projectText(holderProject);
                    useExisting = ask(mtConfirmation,
                                      QStringLiteral("The existing project\n    Name:   %1\n    System: %2\n    Plant:  %3\n"
                                                     "contains already drawings with the same number.\n"
                                                     "Should this project be activated and used for read in?")
                                          .arg(there[0], there[1], there[2]));
                    if (useExisting)
                        switchTo(holderProject);
                }
                if (!useExisting) {
                    useNew = ask(mtWarning, QStringLiteral("Create a new project from backup project data and switch "
                                                           "to the new project?"));
                    if (useNew) {
                        currentTable = QStringLiteral("PRJINF10");
                        TTableCopy projects(project, QStringLiteral("PRJINF10"));
                        projects.SetSourceFile(fFile.Path());
                        std::vector<QVariantList> rows;
                        projects.Read(source, QStringLiteral("SELECT FIRST 1 * FROM PRJINF10 ORDER BY ID"), {}, rows);
                        if (rows.empty())
                            throw db::DbError(QStringLiteral("The backup file holds no project."));
                        // A number of the project's own series, drawn
                        // before the row is written so the switch knows it.
                        // (A project row written with its own ID, as a
                        // restored database has them, may be ahead of the
                        // series: such numbers are passed over.)
                        qint64 newId = 0;
                        do {
                            newId = project.scalar(QStringLiteral("SELECT GEN_ID(GEN_PRJINF10_ID, 1) FROM RDB$DATABASE"))
                                        .toLongLong();
                        } while (project.scalar(QStringLiteral("SELECT COUNT(*) FROM PRJINF10 WHERE ID = ?"), {newId}).toInt() > 0);
                        // The row still carries the ID it had in the file; it has to be replaced
                        // before writing, as the switch below uses the new number.
                        rows.front()[projects.ColumnIndex(QStringLiteral("ID"))] = newId;
                        projects.Write(rows.front());
                        currentTable.clear();
                        switchTo(newId);
                    }
                }
                if (!useNew && !useExisting) {
                    tell(mtError, holderCount == 1
                                      ? QStringLiteral("Read in aborted, because the drawing shouldn't be stored in the "
                                                       "current, the existing nor a new project!")
                                      : QStringLiteral("Read in aborted, because the drawing shouldn't be stored in the "
                                                       "current nor a new project!"));
                    throw ReadInStop{TReadInEnd::Refused};
                }
            }

            bool renumber = false;
            // When the existing project is taken over, the numbers stay and the overwrite question
            // decides drawing by drawing. With the current or a new project, stored numbers mean
            // renumbering or the end of the run.
            if ((useCurrent || useNew) && holderCount > 0) {
                renumber = ask(mtWarning,
                               QStringLiteral("ZAPRA requires unique drawing numbers,\nbut some or all drawing numbers from "
                                              "the ZBF file already exist in ZAPRA.\nShould ZAPRA change the drawing "
                                              "numbers during read in?"));
                if (!renumber) {
                    tell(mtError, QStringLiteral("Read in aborted, because the drawing numbers not allowed to be changed"));
                    throw ReadInStop{TReadInEnd::Refused};
                }
            }

            // Read after a possible switch, so that it names the project chosen above and not the
            // starting one.
            const qint64 target = current.GetProjectId();
            int running = 0;
            int user = 0;
            int firstRunning = 0;
            if (renumber) {
                user = DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_NR")).asInteger();
                // The counter comes straight from the database and holds the next number to give
                // out. running starts one below it, because the loop raises it before use.
                // Example: counter 120 and three drawings give last = 119 + 3 = 122, so the
                // drawings get 120 to 122.
                firstRunning = global.scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = ?"), {user}).toInt();
                running = firstRunning - 1;
                // Computed in 64 bits, so that a high counter plus many drawings cannot overflow
                // before the comparison with MaxLfdNr.
                const qint64 last = qint64(running) + qint64(Drawings.size());
                if (last <= MaxLfdNr) {
                    // A counter standing on a stored number (a restored or
                    // copied database) would clash on the first insert.
                    const QVariant taken = project.scalar(
                        QStringLiteral("SELECT MIN(K_F_NR_AUS) FROM KONSTR10 WHERE K_F_NR_AUS BETWEEN ? AND ?"),
                        {qlonglong(ComposeSupportKey(user, firstRunning)), qlonglong(ComposeSupportKey(user, int(last)))});
                    // MIN over no rows is null, which means that the whole range is free.
                    // Otherwise it is the lowest stored key in the range, and the remainder by
                    // 1000000 is its running number: 12000121 gives 121.
                    if (!taken.isNull()) {
                        tell(mtError, CounterOnStoredNumberText(user, int(taken.toLongLong() % 1000000)));
                        throw ReadInStop{TReadInEnd::Refused};
                    }
                }
                if (last > MaxLfdNr) {
                    tell(mtError, QStringLiteral("The drawings would need the running numbers %1 to %2, but the highest "
                                                 "running number is %3: nothing was read in.")
                                      .arg(firstRunning)
                                      .arg(last)
                                      .arg(MaxLfdNr));
                    throw ReadInStop{TReadInEnd::Refused};
                }
            }

            if (CopyCatalogParts) {
                currentTable = QStringLiteral("MIV8");
                TTableCopy parts(project, QStringLiteral("MIV8"));
                parts.SetSourceFile(fFile.Path());
                std::vector<QVariantList> rows;
                parts.Read(source, QStringLiteral("SELECT * FROM MIV8"), {}, rows);
                for (QVariantList &row : rows) {
                    // In the file the row points to the project ID used there, which may mean
                    // another project here or none.
                    row[parts.ColumnIndex(QStringLiteral("PRJINF_ID"))] = target;
                    if (const int i = parts.ColumnIndex(QStringLiteral("ZAEHLER")); i >= 0)
                        row[i] = 0; // drawn anew: the file's numbers may be taken here
                    parts.Write(row);
                }
                currentTable.clear();
            }

            TTableCopy drawings(project, QStringLiteral("KONSTR10"));
            TTableCopy partsLists(project, QStringLiteral("KONBTL10"));
            TTableCopy extraItems(project, QStringLiteral("KONETR10"));
            for (TTableCopy *table : {&drawings, &partsLists, &extraItems})
                table->SetSourceFile(fFile.Path());
            // Prepared once and run for each drawing that keeps its number.
            QSqlQuery existing = project.prepare(QStringLiteral("SELECT K_PRJINF_ID FROM KONSTR10 WHERE K_F_NR_AUS = ?"));
            // Lives outside the loops, so that the answer All still holds for the drawings that
            // follow.
            TOverwriteAnswer overwrite = TOverwriteAnswer::No;
            // The rows of KONETR10 and KONBTL10 are found by way of KONSTR10, so the drawings
            // themselves are deleted last. The other way round the inner selects would find
            // nothing, and the dependent rows would stay behind.
            const auto deleteInTarget = [&](std::span<const qint64> which) {
                // Only drawings of the target project: a number that another
                // project holds is never touched.
                for (const char *sql :
                     {"DELETE FROM KONETR10 WHERE KE_F_NR_AUS IN (SELECT K_F_NR_AUS FROM KONSTR10 WHERE K_PRJINF_ID = ? AND "
                      "K_F_NR_AUS IN (%1))",
                      "DELETE FROM KONBTL10 WHERE KB_F_NR_AUS IN (SELECT K_F_NR_AUS FROM KONSTR10 WHERE K_PRJINF_ID = ? AND "
                      "K_F_NR_AUS IN (%1))",
                      "DELETE FROM KONSTR10 WHERE K_PRJINF_ID = ? AND K_F_NR_AUS IN (%1)"})
                    ForEachKeyGroup(project, QString::fromLatin1(sql), which, {}, {target});
            };

            const int count = int(Drawings.size());
            // With a group size of 100, for example, 250 drawings would be read in groups starting
            // at 0, 100 and 200, the last one with 50 keys.
            for (size_t first = 0; first < Drawings.size(); first += KeyGroupSize) {
                // The file's rows of one group of drawings in memory at a time.
                const std::span<const qint64> group(keys.data() + first, std::min<size_t>(KeyGroupSize, keys.size() - first));
                // Reads one table's rows for the whole group and sorts them by drawing key, so
                // that the loop below needs no query to the file for each drawing. Within a
                // drawing the rows keep the order of the query, which the later pairing of prices
                // with row IDs depends on.
                const auto readGroup = [&](TTableCopy &table, const char *sql, const char *keyColumn) {
                    std::vector<QVariantList> rows;
                    currentTable = table.Table();
                    ForEachKeyGroup(source, QString::fromLatin1(sql), group, [&](QSqlQuery &query) { table.Collect(query, rows); });
                    QHash<qint64, std::vector<QVariantList>> byKey;
                    const int keyAt = table.ColumnIndex(QString::fromLatin1(keyColumn));
                    for (QVariantList &row : rows)
                        byKey[row.at(keyAt).toLongLong()].push_back(std::move(row));
                    currentTable.clear();
                    return byKey;
                };
                auto groupDrawings = readGroup(drawings, "SELECT * FROM KONSTR10 WHERE K_F_NR_AUS IN (%1)", "K_F_NR_AUS");
                auto groupParts =
                    readGroup(partsLists, "SELECT * FROM KONBTL10 WHERE KB_F_NR_AUS IN (%1) ORDER BY ID", "KB_F_NR_AUS");
                auto groupExtras =
                    readGroup(extraItems, "SELECT * FROM KONETR10 WHERE KE_F_NR_AUS IN (%1) ORDER BY ID", "KE_F_NR_AUS");
                const PartColumns priceAt(partsLists);

                for (size_t i = 0; i < group.size(); ++i) {
                    const size_t index = first + i;
                    const TReadInDrawing &listed = Drawings[index];
                    qint64 newKey = 0;
                    if (renumber) {
                        // While renumbering no drawing is skipped, so the numbers run without a
                        // gap, and running ends on the last number checked above.
                        ++running;
                        newKey = ComposeSupportKey(user, running);
                    }
                    drawingNumber = DrawingNumberFromParts(QString::number(listed.user), QString::number(listed.running));
                    if (OnDrawing)
                        OnDrawing(int(index) + 1, count);
                    // Asked before anything of this drawing is written. Drawings already copied in
                    // this run are taken back too, since the stop leads to undo().
                    if (AbortRequested && AbortRequested()) {
                        tell(mtInformation, QStringLiteral("You abort the process !"));
                        throw ReadInStop{TReadInEnd::Aborted};
                    }

                    if (!renumber) {
                        project.execPrepared(existing, {listed.key});
                        std::optional<qint64> holder;
                        if (existing.next())
                            holder = existing.value(0).toLongLong();
                        // Releases the result, so that the prepared statement can run again for
                        // the next drawing.
                        existing.finish();
                        if (holder) {
                            if ((useCurrent || useNew) && *holder != target) {
                                tell(mtError, QStringLiteral("The drawing %1 exists already in another project\r\n"
                                                             "Therefore it can't be read in!\r\nDawing is skipped!")
                                                  .arg(drawingNumber));
                                continue;
                            }
                            // Yes deletes this drawing and leaves the next one to be asked about;
                            // No skips this one. All deletes the rest in one go: given at the
                            // third of five drawings, it removes the third to the fifth from the
                            // target project, and the lookup then no longer finds them there.
                            if (overwrite != TOverwriteAnswer::All) {
                                overwrite = AskOverwrite ? AskOverwrite(QStringLiteral("Drawing no. %1 -3- %2 already "
                                                                                       "exists!\r\nOverwrite?")
                                                                            .arg(listed.running)
                                                                            .arg(listed.user))
                                                         : TOverwriteAnswer::No;
                                if (overwrite == TOverwriteAnswer::No)
                                    continue;
                                if (overwrite == TOverwriteAnswer::All)
                                    // This drawing and those after it: the ones
                                    // read in before stay.
                                    deleteInTarget(std::span<const qint64>(keys.data() + index, keys.size() - index));
                                else
                                    deleteInTarget(std::span<const qint64>(&listed.key, 1));
                            }
                        }
                    }

                    // A newKey of 0 means that the drawing keeps its number. Parts and extra items
                    // have to carry the same key as the drawing's own row.
                    const qint64 projectKey = newKey > 0 ? newKey : listed.key;
                    bool useFactor = false;
                    bool imperial = false;
                    currentTable = QStringLiteral("KONSTR10");
                    for (QVariantList &row : groupDrawings[listed.key]) {
                        // Both helpers tolerate a missing column: set does nothing, and get
                        // returns a null value, which reads as metric and without the factor
                        // below.
                        const auto set = [&](const char *column, const QVariant &value) {
                            if (const int at = drawings.ColumnIndex(QString::fromLatin1(column)); at >= 0)
                                row[at] = value;
                        };
                        const auto get = [&](const char *column) {
                            const int at = drawings.ColumnIndex(QString::fromLatin1(column));
                            return at >= 0 ? row.at(at) : QVariant();
                        };
                        // Unit and factor stand in the drawing's row but are needed for pricing
                        // its parts, so this table is handled before the parts list.
                        imperial = get("K_EINH_KZ").toInt() != 0;
                        useFactor = get("K_RDM_KZ").toString().trimmed() == QLatin1String("S");
                        set("ID", 0);
                        set("K_PRJINF_ID", target);
                        if (newKey > 0) {
                            set("K_F_NR_AUS", newKey);
                            set("K_NR", user);
                            set("K_LFD_NR", running);
                        }
                        drawings.Write(row);
                    }
                    currentTable = QStringLiteral("KONBTL10");
                    std::vector<QVariantList> &parts = groupParts[listed.key];
                    bool laterPrices = false;
                    for (QVariantList &row : parts) {
                        row[partsLists.ColumnIndex(QStringLiteral("ID"))] = 0;
                        row[partsLists.ColumnIndex(QStringLiteral("KB_F_NR_AUS"))] = projectKey;
                        // If one of the price columns is missing, the rows keep the prices they
                        // had in the file.
                        if (priceAt.complete()) {
                            if (row.at(priceAt.partNr).toString().startsWith(QLatin1String("934")))
                                laterPrices = true; // priced by the drawing's other rows, once they are in
                            else
                                row[priceAt.price] = ReadInPartPrice(row, priceAt, projectKey, useFactor, imperial);
                        }
                        partsLists.Write(row);
                    }
                    if (laterPrices) {
                        // Rows were written with ID 0, so their real IDs have to be read back. The
                        // p-th row written is matched with the p-th lowest ID, which relies on IDs
                        // rising in the order of writing. If the third part starts with "934", the
                        // third ID gets the new price.
                        QSqlQuery ids = project.exec(
                            QStringLiteral("SELECT ID FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY ID"), {projectKey});
                        std::vector<qint64> rowIds;
                        while (ids.next())
                            rowIds.push_back(ids.value(0).toLongLong());
                        ids.finish();
                        for (size_t p = 0; p < parts.size() && p < rowIds.size(); ++p)
                            if (parts[p].at(priceAt.partNr).toString().startsWith(QLatin1String("934")))
                                project.exec(QStringLiteral("UPDATE KONBTL10 SET KB_PRS = ? WHERE ID = ?"),
                                             {ReadInPartPrice(parts[p], priceAt, projectKey, useFactor, imperial),
                                              rowIds[p]});
                    }
                    currentTable = QStringLiteral("KONETR10");
                    for (QVariantList &row : groupExtras[listed.key]) {
                        row[extraItems.ColumnIndex(QStringLiteral("ID"))] = 0;
                        row[extraItems.ColumnIndex(QStringLiteral("KE_F_NR_AUS"))] = projectKey;
                        extraItems.Write(row);
                    }
                    currentTable.clear();
                    // Counted after the rows of all three tables are written; skipped drawings do
                    // not get here.
                    ++fCopied;
                    if (OnTransferred)
                        OnTransferred(drawingNumber);
                }
            }

            // This end is undone as well, so a project created or activated for this run does not
            // remain.
            if (fCopied == 0) {
                tell(mtInformation, QStringLiteral("Project data not stored, because no drawings were copied"));
                throw ReadInStop{TReadInEnd::NothingCopied};
            }
            currentTable.clear();
            drawingNumber.clear();
            if (renumber) {
                // The old value in the condition guards against another session that drew numbers
                // meanwhile: then no row matches, and the exception takes the whole run back. In
                // the example above the counter goes from 120 to 123.
                const QSqlQuery moved = global.exec(
                    QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ? WHERE F_NR = ? AND F_LFD_NR = ?"),
                    {running + 1, user, firstRunning});
                if (moved.numRowsAffected() != 1)
                    throw db::DbError(QStringLiteral("The drawing counter of the user changed during the read-in."));
            }
            // The counter (with the project switch) first, the drawings
            // second: a run that ends between the two leaves a gap in the
            // user's numbers, never drawings the counter has not passed.
            ReadInCommitStep(TReadInCommitStep::BeforeCounter);
            globalTransaction->commit();
            // Dropped at once, so that undo() does not try to roll back a transaction already
            // committed if the next commit fails.
            globalTransaction.reset();
            ReadInCommitStep(TReadInCommitStep::BeforeDrawings);
            try {
                projectTransaction->commit();
            } catch (const std::exception &) {
                // The project switch went in with the first commit, so the rollback in undo() no
                // longer reaches it. It is reversed here before the exception goes on to the error
                // box.
                if (switched)
                    BackToStartingProject();
                throw;
            }
            projectTransaction.reset();
            ReadInCommitStep(TReadInCommitStep::Committed);
        } catch (const ReadInCopyError &) {
            throw;
        } catch (const ReadInStop &) {
            throw;
        } catch (const std::exception &e) {
            // The table is noted at the moment of failure and travels with the reason, so the box
            // can name it after everything was undone.
            throw ReadInCopyError{currentTable, DatabaseErrorText(e)};
        }
    } catch (const ReadInStop &stop) {
        undo();
        // A refusal has already shown its own message and ends without the closing one; an abort
        // or a run that copied nothing still gets it.
        if (stop.end != TReadInEnd::Refused)
            tell(mtInformation, finished);
        return stop.end;
    } catch (const ReadInCopyError &e) {
        // Undone before the box appears, so that no transaction stays open while the user reads
        // it.
        undo();
        fFile.Close();
        tell(mtError, e.table.isEmpty() ? e.reason
                                        : QStringLiteral("Error while copying drawing (%1), (%2)\r\n%3")
                                              .arg(drawingNumber, e.table, e.reason));
        tell(mtInformation, finished);
        return TReadInEnd::Failed;
    }
    // The drawings are committed by now, so a failure to reload the counter's table is just logged
    // and does not change the result.
    try {
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    } catch (const std::exception &e) {
        qWarning("FIRDAT cannot be read again: %s", e.what());
    }
    SupportTablesChanged();
    tell(mtInformation, finished);
    return TReadInEnd::Committed;
}

} // namespace zapra::lists
