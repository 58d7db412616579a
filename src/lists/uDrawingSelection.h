#pragma once

// The drawing selection filter: what the user ticked and typed, turned into
// one statement over the current project's drawings with a named parameter
// for every value. The statement and its values become the program's
// filter (DrawingSelectionSql and DrawingSelectionParameters), which every
// drawing list reads with both bound.

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace zapra::lists {

/// The filter's boxes and values, one group per check box.
struct TDrawingSelectionCriteria
{
    bool date = false; ///< off: from FirstDrawingDate to today
    QDate dateFrom;
    QDate dateTo;
    bool number = false; ///< running number K_LFD_NR
    qint32 numberFrom = 0;
    qint32 numberTo = 0;
    bool program = false; ///< user number K_NR
    qint32 programFrom = 0;
    qint32 programTo = 0;
    bool plant = false; ///< K_NR_ANL
    QString plantFrom;
    QString plantTo;
    bool mark = false; ///< hanger mark range K_POS_NR
    QString markFrom;
    QString markTo;
    bool markMask = false; ///< hanger mark LIKE
    QString markMaskText = QStringLiteral("%");
    bool customerMask = false; ///< customer drawing number LIKE
    QString customerMaskText = QStringLiteral("%");
    bool customer = false; ///< customer drawing number range K_KDN_ZNR
    QString customerFrom;
    QString customerTo;
    bool manager = false; ///< K_BEARB LIKE
    QString managerMask;
    bool comments = false; ///< a comment line K_INFO1..3 that is not blank
};

/// A statement with its parameter values (names without the colon;
/// :CurrentProjectId is bound by the reader).
struct TDrawingSelection
{
    QString sql;
    QVariantMap parameters;
};

/// The statement every filter starts from.
QString DrawingSelectionBaseSql();
/// The earliest date of the filter when its date box is off.
inline QDate FirstDrawingDate() { return QDate(1998, 10, 7); }

/// The base statement, the date line (always) and a line per ticked box in
/// the filter's order; `today` is the upper date bound when the date box is
/// off.
TDrawingSelection BuildDrawingSelection(const TDrawingSelectionCriteria &criteria, const QDate &today);

/// Makes a selection the program's drawing filter.
void PublishDrawingSelection(const TDrawingSelection &selection);

} // namespace zapra::lists
