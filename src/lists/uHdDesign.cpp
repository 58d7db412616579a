/*
 * Moves one stored drawing into or out of galvanized design within a single TDrawingScope.
 * SwitchHdDesign sets the drawing's flag, copies its parts into memory, then decides part by part
 * whether anything changes, builds the new article text, fetches a price for it and writes the
 * three values together. CanBeGalvanized works through the shared catalogue records and
 * ReadStatus, so a lookup's answer has to be used before another read replaces it.
 */
#include "lists/uHdDesign.h"

#include "common/CblTools.h"
#include "common/FixedField.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "common/diafeld.h"
#include "lists/uDrawingScope.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace zapra::lists {

namespace {

struct TStoredPart
{
    qint64 id = 0;
    qint32 code = 0;
    bool hd = false;
    QString article;
    QString typeCode;
    QString partNumber;
    int width2 = 0;
};

/// The part can be supplied galvanized in this project: its catalogue row
/// allows it and the project galvanizes its type.
bool CanBeGalvanized(qint32 code)
{
    TFixedChars<8> digits{};
    MoveFloat2Chars(digits, 0, static_cast<long double>(code));
    const QChar first = QChar(digits[0]);
    // The first digit picks the catalogue: 41234567 is looked up through PGRSRL, while codes
    // starting with 3 or 5 are refused without a read.
    if (first == QLatin1Char('3') || first == QLatin1Char('5'))
        return false;
    if (first == QLatin1Char('4')) {
        T_RSL_Rec.RSL_NRN = code;
        PGRSRL_ReadDirect();
        // ReadStatus is tested first, so the flags are not consulted after a failed read.
        return ReadStatus == 0 && T_RSL_Rec.RSL_HD_SET && T_RSL_Rec.RSL_HD_POSSIBLE;
    }
    T_STA_Rec.STA_NRN = code;
    PGSTAT_ReadDirect();
    return ReadStatus == 0 && T_STA_Rec.STA_HD_SET && T_STA_Rec.STA_HD_POSSIBLE;
}

} // namespace

QString HdArticleText(const QString &article, bool add)
{
    if (add)
        return article + QStringLiteral("-HD");
    QString text = article;
    // Cutting from the middle closes the gap: "490012-HD-SP" becomes "490012-SP", which puts "-SP"
    // back at position 6, where SwitchHdDesign looks for it.
    const qsizetype at = text.indexOf(QLatin1String("-HD"));
    if (at >= 0)
        text.remove(at, 3);
    return text;
}

bool SwitchHdDesign(db::Connection &project, qint64 key, bool add, QStringList &messages)
{
    const QString keyText = QString::number(key);
    try {
        TDrawingScope drawing(project);
        bool useFactor = false;
        // Without a row, or with another letter, the price is fetched without the factor.
        project.execKept(QStringLiteral("SELECT K_RDM_KZ FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key}, [&](QSqlQuery &row) {
            useFactor = row.next() && row.value(0).toString().trimmed() == QLatin1String("S");
        });
        project.execKept(QStringLiteral("UPDATE KONSTR10 SET K_HD_KZ = ? WHERE K_F_NR_AUS = ?"), {add ? 1 : 0, key});

        // The parts are copied out first, so the price lookups and updates run after the reading
        // callback has ended.
        std::vector<TStoredPart> parts;
        project.execKept(QStringLiteral("SELECT ID, KB_BTL_8, KB_HD_KZ, KB_BTL_ZUS, KB_KBEZ, KB_BTL, KB_BREITE_2 FROM KONBTL10 "
                                        "WHERE KB_F_NR_AUS = ? ORDER BY KB_F_NR_AUS, ID"),
                         {key}, [&](QSqlQuery &rows) {
                             while (rows.next())
                                 parts.push_back({rows.value(0).toLongLong(), rows.value(1).toInt(), rows.value(2).toInt() != 0,
                                                  rows.value(3).toString(), rows.value(4).toString(),
                                                  rows.value(5).toString(), rows.value(6).toInt()});
                         });
        for (const TStoredPart &part : parts) {
            // When adding, parts already flagged are skipped, so they get no second "-HD" and need
            // no catalogue read. When removing, the stored flag alone decides.
            const bool changes = add ? !part.hd && CanBeGalvanized(part.code) : part.hd;
            if (!changes)
                continue;
            // A failed price lookup also lands in this inner handler, before the update, and the
            // loop goes on with the next part.
            try {
                const QString article = HdArticleText(part.article, add);
                // Clamp bases of type 49 with a slide plate are priced as such.
                const QString suffix = part.typeCode.trimmed() == QLatin1String("49") ? article.mid(6, 3) : QString();
                const QString priced = suffix == QLatin1String("-SP") ? part.partNumber + QStringLiteral("-SP") : part.partNumber;
                const double price = GetPartPriceByWidth(priced, part.width2, add, useFactor, key);
                // A refused statement changes nothing: the part keeps its
                // values and the drawing goes on.
                project.execKept(QStringLiteral("UPDATE KONBTL10 SET KB_HD_KZ = ?, KB_BTL_ZUS = ?, KB_PRS = ? WHERE ID = ?"),
                                 {add ? 1 : 0, article, price, part.id});
            } catch (const std::exception &) {
                messages << QStringLiteral("One part of drawing %1 can not be changed!").arg(keyText);
            }
        }
        // Reached even when single parts failed; an exception from the statements above skips it
        // and ends in the outer handler.
        drawing.keep();
        return true;
    } catch (const std::exception &) {
        messages << QStringLiteral("Setting for drawing %1 can not be changed!").arg(keyText);
        return false;
    }
}

} // namespace zapra::lists
