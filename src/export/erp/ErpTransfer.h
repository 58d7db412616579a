#pragma once

// The ERP transfer of a run: for every chosen drawing the records of its
// parts list and extra items (ErpPartRecords.cpp), then the run totals, in
// two UTF-8 files with mark: ZAPRBAS.100 (14 fields a record, each followed
// by the field separator "#", the record ending with CR before the line's
// CR LF) and ZAPRB963.100 (15 fields, the painting surcharges).
//
// Text fields never carry the separator or a line break into the file: a
// "#" becomes "_", CR, LF, TAB and NUL become blanks, so a record always has
// its fields where the reading system expects them. Both files are put in
// place together: a run that fails leaves both older files as they were.

#include "export/ExportWriters.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

namespace zapra::erp {

/// A run failed; the message names the drawing (and position) or folder.
class EErpTransferError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// What a field separator inside a text becomes.
inline constexpr char16_t SeparatorReplacement = u'_';

/// The run state the records share.
struct TErpRunState
{
    /// The drawing being processed (1 to n), then one more per total record.
    std::int32_t DrawingIndex = 0;
    std::int32_t Total972301 = 0;
    std::int32_t Total972302 = 0;
    /// Kilograms; single precision as the ERP side sums them.
    float PaintingTotal = 0;
    /// Some drawing of the run had a painted part.
    bool RunHasPainting = false;
};

/// The state of one drawing's records.
struct TErpDrawingState
{
    std::int32_t PositionNo = 1;
    bool BracketSeen = false;
    bool DrawingHasPainting = false;
    float PaintWeight = 0;
    QString PaintedTypeRef;
    QString HangerMark; ///< 32 characters
};

inline TErpRunState ErpRun;
inline TErpDrawingState ErpDrawing;

/// The run: every drawing of the request, the totals, both files, the
/// final message. Raises EErpTransferError; nothing is written then.
void WriteErpTransferFiles(const TErpRunRequest &request);

/// The records of the drawing whose key is CurrentSupportKeyText,
/// appended to the two lists (ZAPRBAS.100 and ZAPRB963.100 lines).
void ErpPartRecordsMetric(QStringList &mainList, QStringList &surchargeList);
void ErpPartRecordsImperial(QStringList &mainList, QStringList &surchargeList);

void WritePaintingTotal(QStringList &mainList);
void WriteCountedItemTotals(QStringList &mainList);

// ---- text helpers of the records
/// Every FieldSeparator in the text becomes SeparatorReplacement.
QString ReplaceSeparatorChars(const QString &text);
QString StripBlanksAndHyphens(const QString &text);
QString StripParentheses(const QString &text);
bool ContainsCapitalS(const QString &text);
/// "-0" + v below 1000, else "-" + v: the standard part's STA_BREITE or
/// STA_X; empty when the catalogue has no row of that type code.
QString StandardPartWidthSuffix(std::int32_t typeCode);
QString StandardPartXSuffix(std::int32_t typeCode);

/// Puts WriteErpTransferFiles in place as the ERP dialog's writer.
void InstallErpWriter();

} // namespace zapra::erp
