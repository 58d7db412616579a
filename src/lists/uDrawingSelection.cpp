/*
 * Turns the search criteria into one SELECT with named parameters. BuildDrawingSelection starts
 * from the base statement and adds a line per active criterion, entering its values in the same
 * step; all lines are joined by AND. PublishDrawingSelection then puts text and values into the
 * shared DrawingSelectionSql and DrawingSelectionParameters.
 */
#include "lists/uDrawingSelection.h"

#include "common/diafeld.h"

#include <QStringList>

namespace zapra::lists {

QString DrawingSelectionBaseSql()
{
    // BuildDrawingSelection enters no value for :CurrentProjectId, so it has to be bound by
    // whoever runs the statement.
    return QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, K_REVIS, "
                          "K_BEARB, K_DAT_BEARB FROM KONSTR10 where K_PRJINF_ID = :CurrentProjectId");
}

TDrawingSelection BuildDrawingSelection(const TDrawingSelectionCriteria &c, const QDate &today)
{
    TDrawingSelection selection;
    QStringList lines{DrawingSelectionBaseSql()};
    QVariantMap &p = selection.parameters;

    // This condition stays in even when the date criterion is off; it then runs from
    // FirstDrawingDate() to today, so a drawing dated tomorrow is not selected.
    lines << QStringLiteral("AND (K_DAT_BEARB BETWEEN :K_DAT_BEARB_FROM AND :K_DAT_BEARB_END)");
    p.insert(QStringLiteral("K_DAT_BEARB_FROM"), c.date ? c.dateFrom : FirstDrawingDate());
    p.insert(QStringLiteral("K_DAT_BEARB_END"), c.date ? c.dateTo : today);

    // Text and values are added together or not at all, so no placeholder lacks its value. BETWEEN
    // includes both ends: 5 to 9 finds 5 and 9, while 9 to 5 finds nothing.
    const auto range = [&](bool on, const char *line, const char *from, const char *to, const QVariant &a,
                           const QVariant &b) {
        if (!on)
            return;
        lines << QString::fromLatin1(line);
        p.insert(QString::fromLatin1(from), a);
        p.insert(QString::fromLatin1(to), b);
    };
    // The mask is bound as entered, without added wildcards: "12%" finds what begins with 12.
    const auto mask = [&](bool on, const char *line, const char *name, const QString &value) {
        if (!on)
            return;
        lines << QString::fromLatin1(line);
        p.insert(QString::fromLatin1(name), value);
    };
    range(c.number, " AND (K_LFD_NR BETWEEN :K_LFD_NR_VON AND :K_LFD_NR_BIS)", "K_LFD_NR_VON", "K_LFD_NR_BIS",
          c.numberFrom, c.numberTo);
    range(c.program, " AND (K_NR BETWEEN :K_NR_VON AND :K_NR_BIS)", "K_NR_VON", "K_NR_BIS", c.programFrom,
          c.programTo);
    range(c.plant, " AND (K_NR_ANL BETWEEN :K_NR_ANL_VON AND :K_NR_ANL_BIS)", "K_NR_ANL_VON", "K_NR_ANL_BIS",
          c.plantFrom, c.plantTo);
    range(c.mark, " AND (K_POS_NR BETWEEN :K_POS_NR_VON AND :K_POS_NR_BIS)", "K_POS_NR_VON", "K_POS_NR_BIS",
          c.markFrom, c.markTo);
    mask(c.markMask, " AND (K_POS_NR like :K_POS_NR_MASK)", "K_POS_NR_MASK", c.markMaskText);
    mask(c.customerMask, " AND (K_KDN_ZNR like :K_KDN_ZNR_MASK)", "K_KDN_ZNR_MASK", c.customerMaskText);
    range(c.customer, " AND (K_KDN_ZNR BETWEEN :K_KDN_ZNR_VON AND :K_KDN_ZNR_BIS)", "K_KDN_ZNR_VON",
          "K_KDN_ZNR_BIS", c.customerFrom, c.customerTo);
    mask(c.manager, " AND (K_BEARB LIKE :K_BEARB_MASK)", "K_BEARB_MASK", c.managerMask);
    if (c.comments) {
        // The comment lines are NOT NULL; an unused one is blank.
        lines << QStringLiteral(" AND ((TRIM(K_INFO1) <> '') OR (TRIM(K_INFO2) <> '') OR (TRIM(K_INFO3) <> ''))");
    }
    selection.sql = lines.join(u'\n');
    return selection;
}

void PublishDrawingSelection(const TDrawingSelection &selection)
{
    // Both have to be replaced together, since the names in the map belong to the placeholders of
    // this text.
    DrawingSelectionSql = selection.sql;
    DrawingSelectionParameters = selection.parameters;
}

} // namespace zapra::lists
