/*
 * Clears a stored drawing's K_KERNTECH flag and gives its parts the numbers found in the
 * catalogue, all within one TDrawingScope. TransformToStandard loads the parts, gets a number for
 * each from StandardNumber and fits the article text to it with StandardArticleText. A part
 * unknown to the catalogue keeps its number, but an exception at any part abandons the whole
 * drawing.
 */
#include "lists/uNuclearToStandard.h"

#include "common/CblTools.h"
#include "common/FixedField.h"
#include "common/diafeld.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "lists/uDrawingScope.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace zapra::lists {

namespace {

struct TNuclearStoredPart
{
    qint64 id = 0;
    qint32 code = 0;
    QString partNumber;
    QString article;
};

/// The standard number of a part by the catalogue its first digit names;
/// the old number when the catalogue has no row.
QString StandardNumber(qint32 code, const QString &old)
{
    TFixedChars<8> digits{};
    MoveFloat2Chars(digits, 0, static_cast<long double>(code));
    // Codes starting with 4 and 3 have their own catalogues; other digits go to PGSTAT. The text
    // is taken from the shared record at once, since a later read may overwrite it.
    switch (digits[0]) {
    case u'4':
        T_RSL_Rec.RSL_NRN = code;
        PGRSRL_ReadDirect();
        return ReadStatus == 0 ? data::CharsText(T_RSL_Rec.RSL_L_NR) : old;
    case u'3':
        T_DYN_Rec.DYN_NRN = code;
        PGDYNA_ReadDirect();
        return ReadStatus == 0 ? data::CharsText(T_DYN_Rec.DYN_L_NR) : old;
    default:
        T_STA_Rec.STA_NRN = code;
        PGSTAT_ReadDirect();
        return ReadStatus == 0 ? data::CharsText(T_STA_Rec.STA_L_NR) : old;
    }
}

} // namespace

QString StandardArticleText(const QString &article, const QString &partNumber)
{
    // Both texts need positions 4 and 5 to exist before they are accessed.
    if (article.size() < 6 || partNumber.size() < 6)
        return article;
    QString text = article;
    // Two characters are replaced in place, so a suffix survives: "401234-SP" with number "401256"
    // becomes "401256-SP".
    text[4] = partNumber.at(4);
    text[5] = partNumber.at(5);
    return text;
}

bool TransformToStandard(db::Connection &project, qint64 key, QString &reason)
{
    try {
        TDrawingScope drawing(project);
        project.execKept(QStringLiteral("UPDATE KONSTR10 SET K_KERNTECH = 0 WHERE K_F_NR_AUS = ?"), {key});
        std::vector<TNuclearStoredPart> parts;
        project.execKept(QStringLiteral("SELECT ID, KB_BTL_8, KB_BTL, KB_BTL_ZUS FROM KONBTL10 WHERE KB_F_NR_AUS = ? "
                                        "ORDER BY KB_F_NR_AUS, ID"),
                         {key}, [&](QSqlQuery &rows) {
                             while (rows.next())
                                 parts.push_back({rows.value(0).toLongLong(), rows.value(1).toInt(), rows.value(2).toString(),
                                                  rows.value(3).toString()});
                         });
        for (const TNuclearStoredPart &part : parts) {
            const QString number = StandardNumber(part.code, part.partNumber);
            project.execKept(QStringLiteral("UPDATE KONBTL10 SET KB_BTL = ?, KB_BTL_ZUS = ? WHERE ID = ?"),
                             {number, StandardArticleText(part.article, number), part.id});
        }
        // Reached after the last part is written; there is no handler per part, so any failure
        // above skips it.
        drawing.keep();
        return true;
    } catch (const db::DbError &e) {
        // Database errors supply their own message(); other exceptions are read from what() as
        // UTF-8. Both paths fall through to the final return.
        reason = e.message();
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    }
    return false;
}

} // namespace zapra::lists
