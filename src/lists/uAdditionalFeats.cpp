/*
 * Adds or removes the rows of up to three supplementary services in one drawing's parts list and
 * sets or clears the matching flags of its record. Both operations work inside a TDrawingScope and
 * call keep() after their last statement, so an exception skips it and ends in the handler that
 * fills the reason. Adding depends on shared global records: the drawing, its part list and its
 * hanger data are loaded first, then the helpers decide from them which items are due, and the
 * items are inserted last.
 */
#include "lists/uAdditionalFeats.h"

#include "common/CblTools.h"
#include "common/FixedField.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/uDrawingScope.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace zapra::lists {

namespace {

// Gives a numeric catalogue number as text, so that its leading digits and single places can be
// compared as characters.
QString EightPlaces(double value)
{
    TFixedChars<8> digits{};
    MoveFloat2Chars(digits, 0, static_cast<long double>(value));
    return data::CharsText(digits);
}

struct TNewItem
{
    double number = 0;
    int count = 1;
    double priceFactor = 1; ///< surface preparation: the clamp's weight
};

/// The count a `SELECT COUNT(*)` answers, on a statement kept for the run.
int Count(db::Connection &project, const QString &sql, const QVariantList &values)
{
    int count = 0;
    project.execKept(sql, values, [&](QSqlQuery &row) {
        if (row.next())
            count = row.value(0).toInt();
    });
    return count;
}

// Counts the drawing's rows whose KB_BTL starts with one of the prefixes. The alternatives stand
// in parentheses, so the key condition applies to each of them. At least one prefix is needed,
// since an empty list would leave "()" in the statement.
int Existing(db::Connection &project, qint64 key, const QStringList &prefixes)
{
    QStringList conditions;
    QVariantList values{key};
    for (const QString &prefix : prefixes) {
        conditions << QStringLiteral("KB_BTL LIKE ?");
        values << prefix + QLatin1Char('%');
    }
    return Count(project, QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = ? AND (%1)")
                              .arg(conditions.join(QStringLiteral(" OR "))),
                 values);
}

/// Preassembly is charged where the configuration's chain has its parts.
bool PreassemblyDue()
{
    if (PartList.KB_BTL_8[3] == 0)
        return false;
    // One letter that differs from R, L or X at these three places is enough for preassembly to be
    // due; the full match goes on to the tests below.
    if (ConfigurationLetter(4) != u'R' || ConfigurationLetter(6) != u'L' || ConfigurationLetter(7) != u'X')
        return true;
    if (ConfigurationLetter(8) == u'S')
        return false;
    const bool withoutClamp = KFields.K_RSRL_OHNE;
    const bool ptfe = KFields.K_PTFE_KZ;
    // The part that decides depends on two flags: index 2 with just K_RSRL_OHNE set, index 5 with
    // just K_PTFE_KZ set, index 3 with both or neither. Its number must lie from 1 to 90000000, so
    // an empty place (0) or a number such as 97222100 does not count.
    const int position = withoutClamp && !ptfe ? 2 : ptfe && !withoutClamp ? 5 : 3;
    const std::int32_t number = PartList.KB_BTL_8[position];
    return number >= 1 && number <= 90000000;
}

/// Surface preparation of the pipe clamp: its weight factor (0: no item).
double PaintingFactor()
{
    if (KFields.K_RSRL_OHNE)
        return 0;
    const QString clamp = EightPlaces(KFields.K_RSL_NRN);
    bool pair = false;
    // The first digit selects the catalogue: 3 is looked up through PGDYNA, anything else through
    // PGRSRL. The key goes into the global record before the read, and a ReadStatus other than 0
    // means no item.
    if (clamp.startsWith(u'3')) {
        T_DYN_Rec.DYN_NRN = KFields.K_RSL_NRN;
        PGDYNA_ReadDirect();
        if (ReadStatus != 0)
            return 0;
    } else {
        T_RSL_Rec.RSL_NRN = KFields.K_RSL_NRN;
        PGRSRL_ReadDirect();
        // This is a text comparison, so it goes character by character: an article number that
        // sorts before "410000" gives no item.
        if (ReadStatus != 0 || data::CharsText(T_RSL_Rec.RSL_L_NR) < QLatin1String("410000"))
            return 0;
        // A galvanized clamp needs no further preparation.
        if (clamp.startsWith(u'4') && KFields.K_HD_KZ && T_RSL_Rec.RSL_HD_SET)
            return 0;
        pair = T_RSL_Rec.RSL_KOP_KZ;
    }
    // The weight counts twice when RSL_KOP_KZ is set: 12.5 gives 25. Numbers starting with 3 leave
    // pair at false and count once.
    return KFields.K_RSL_GEW * (pair ? 2 : 1);
}

} // namespace

QString PresettingItemNumber(const QString &hanger)
{
    // An item exists just for eight-place numbers that start with 2 and have at most "19" in
    // places four and five. The empty result tells AddAdditionalFeats to add nothing.
    if (hanger.size() != 8 || hanger.at(0) != u'2' || hanger.mid(3, 2) > QLatin1String("19"))
        return QString();
    const QString size = hanger.mid(3, 2);
    const QString tail =
        hanger.startsWith(QLatin1String("25")) && hanger.at(5) > u'3' && size < QLatin1String("19") ? QStringLiteral("25")
                                                                                                    : QStringLiteral("00");
    const QString group = size < QLatin1String("16") ? QStringLiteral("15")
                          : size < QLatin1String("19") ? QStringLiteral("18")
                                                       : QStringLiteral("19");
    // Example: "25016412" has size "16" and the sixth place 4, so the group is "18", the tail "25"
    // and the result "91918425". "21012200" has size "12" and gives "91915200".
    return QStringLiteral("919") + group + hanger.at(5) + tail;
}

bool RemoveAdditionalFeats(db::Connection &project, qint64 key, const TFeatChoice &choice, QString &reason)
{
    try {
        TDrawingScope drawing(project);
        QStringList prefixes;
        QStringList flags;
        if (choice.Preassembly) {
            prefixes << QStringLiteral("94");
            flags << QStringLiteral("K_VORKOS_KZ = 0");
        }
        if (choice.Preset) {
            prefixes << QStringLiteral("9192") << QStringLiteral("9193") << QStringLiteral("9194") << QStringLiteral("9195");
            flags << QStringLiteral("K_BLOCKKOS_KZ = 0");
        }
        if (choice.Painting) {
            prefixes << QStringLiteral("93");
            flags << QStringLiteral("K_ANSTR_KZ = 0");
        }
        // Prefixes and flags grow together, so no prefix also means no flag. Leaving here avoids
        // an empty condition and an empty SET list.
        if (prefixes.isEmpty())
            return true;
        QStringList conditions;
        QVariantList values{key};
        for (const QString &prefix : prefixes) {
            conditions << QStringLiteral("KB_BTL STARTING WITH ?");
            values << prefix;
        }
        // With preassembly and painting chosen, the condition has two alternatives and the values
        // are bound in the order key, "94", "93".
        project.execKept(
            QStringLiteral("DELETE FROM KONBTL10 WHERE KB_F_NR_AUS = ? AND (%1)").arg(conditions.join(QStringLiteral(" OR "))),
            values);
        project.execKept(QStringLiteral("UPDATE KONSTR10 SET %1 WHERE K_F_NR_AUS = ?").arg(flags.join(QStringLiteral(", "))),
                         {key});
        drawing.keep();
        return true;
    } catch (const db::DbError &e) {
        reason = e.message();
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    }
    return false;
}

bool AddAdditionalFeats(db::Connection &project, qint64 key, const TFeatChoice &choice, QString &reason)
{
    try {
        TDrawingScope drawing(project);
        // ReadSupportRecord takes no argument; the drawing is chosen through this global text,
        // which therefore has to be set first.
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        QStringList flags;
        if (choice.Preassembly) {
            // The flag goes into the loaded record too, because the item decisions below look at
            // KFields. A service flagged earlier but not chosen now is therefore also checked for
            // its missing item.
            KFields.K_VORKOS_KZ = true;
            flags << QStringLiteral("K_VORKOS_KZ = 1");
        }
        if (choice.Preset) {
            KFields.K_BLOCKKOS_KZ = true;
            flags << QStringLiteral("K_BLOCKKOS_KZ = 1");
        }
        if (choice.Painting) {
            KFields.K_ANSTR_KZ = true;
            flags << QStringLiteral("K_ANSTR_KZ = 1");
        }
        if (!flags.isEmpty())
            project.execKept(QStringLiteral("UPDATE KONSTR10 SET %1 WHERE K_F_NR_AUS = ?").arg(flags.join(QStringLiteral(", "))),
                             {key});
        LoadPartList();
        // MAX over a drawing without parts is null, which toInt() turns into 0, so the first new
        // item then gets position 1.
        int position = 0;
        project.execKept(QStringLiteral("SELECT MAX(KB_POS) FROM KONBTL10 WHERE KB_F_NR_AUS = ?"), {key}, [&](QSqlQuery &row) {
            if (row.next())
                position = row.value(0).toInt();
        });
        ABHGLesen(KFields.K_A_NR);

        // In this order: preassembly, surface preparation, presetting.
        std::vector<TNewItem> items;
        // A K_LG_MAX of exactly 15 still gets 97222100; anything above it gets 97222200.
        if (KFields.K_VORKOS_KZ && Existing(project, key, {QStringLiteral("941")}) == 0 && PreassemblyDue())
            items.push_back({KFields.K_LG_MAX > 15 ? 97222200.0 : 97222100.0, 1, 1.0});
        if (KFields.K_ANSTR_KZ && Existing(project, key, {QStringLiteral("934")}) == 0) {
            const double factor = PaintingFactor();
            if (factor > 0)
                items.push_back({96310000.0, 1, factor});
        }
        if (KFields.K_BLOCKKOS_KZ
            && Existing(project, key, {QStringLiteral("9193"), QStringLiteral("9194"), QStringLiteral("9195")}) == 0) {
            const QString number = PresettingItemNumber(EightPlaces(KFields.K_STA_NRN));
            if (!number.isEmpty())
                items.push_back({number.toDouble(), T_ABHG_Rec.A_BER[0] == u'I' ? 2 : 1, 1.0});
        }
        for (const TNewItem &item : items) {
            // Also an item of the same catalogue number whose article the
            // prefixes above do not name is there already.
            if (Count(project, QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = ? AND KB_BTL_8 = ?"),
                      {key, static_cast<qint64>(item.number)})
                > 0)
                continue;
            T_STA_Rec.STA_NRN = item.number;
            PGSTAT_ReadDirect();
            // A number without a catalogue row is passed over before the position is raised, so it
            // leaves no gap.
            if (ReadStatus != 0)
                continue;
            // At position 23 one more item fits and takes 24. At 24 the loop ends, and the items
            // inserted so far are kept.
            if (position + 1 > 24)
                break;
            ++position;
            const QString number = data::CharsText(T_STA_Rec.STA_L_NR);
            // The price is the catalogue price times the item's factor: at a price of 2, a surface
            // preparation with factor 25 costs 50, while the other services use factor 1.
            project.execKept(QStringLiteral("INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, "
                                     "KB_BREITE_2, KB_ZUS, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) "
                                            "VALUES (0, ?, ?, ?, ?, ?, 0, 0, '', ?, ?, ?, 0, 0, '', 0)"),
                             {key, position, static_cast<qint64>(item.number), number, number, item.count,
                              data::CharsText(T_STA_Rec.STA_KBEZ).trimmed(), T_STA_Rec.STA_PRS * item.priceFactor});
        }
        drawing.keep();
        return true;
    } catch (const db::DbError &e) {
        reason = e.message();
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    }
    return false;
}

} // namespace zapra::lists
