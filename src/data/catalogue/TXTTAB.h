#pragma once

// The text-table reader: texts, load-group tables and steel profiles of
// TXTTAB, by kind (TXT_KZ). Unlike the other readers its operations set
// ReadStatus themselves: only TXTTAB_Search clears it, the others set it
// when they find nothing and leave it unchanged otherwise (so a caller that
// checks the status after them clears it first).

#include "common/FixedField.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QString>
#include <QVariant>

#include <cstdint>

/// A text row: its kind, number and text.
struct TTXT_KEY
{
    TFixedChars<3> TXT_KZ{};
    std::int16_t TXT_LGR_NR = 0; ///< the row's TXT_NR (also the key of the direct read)
    QString TXT_TEXT;
    /// Where the reader stands, and whether its rows are ordered by TXT_NUM.
    zapra::data::TReaderCursor Cursor;
};

/// The row last read.
inline TTXT_KEY TxtRecord;
/// The kind of text searched.
inline TFixedChars<3> TxtSearchKz{};
/// The number searched, and the number of the row read.
inline double TXT_NUM = 0.0;
/// Flange width and thickness of the profile (or row) last read.
inline std::int16_t TXT_PRF_B = 0;
inline double TXT_PRF_T = 0.0;
/// The walk of TXTTAB_ReadNext stands on the last row read.
inline bool TxtPositioned = false;

/// ReadStatus := 0; the rows of kind TxtSearchKz in the order of TXT_NUM
/// from now on; positions on the first with TXT_NUM at least TXT_NUM
/// (status 5 when there is none). Reads nothing.
void TXTTAB_Search();
/// After a search the row it found, then each following row of the same
/// rows (status 6 at the end or when TXT_NUM would fall).
void TXTTAB_ReadNext();
/// The row of kind TxtSearchKz whose TXT_NR is TxtRecord.TXT_LGR_NR
/// (status 2 when missing).
void TXTTAB_ReadDirect();
/// TXT_PRF_B and TXT_PRF_T of the steel profile ProfileNr at height Height
/// (status 7 when missing, the values then unchanged). Nothing else is
/// copied.
void TXTTAB_ReadProfile(int ProfileNr, int Height);
/// Copies the current row into TxtRecord, TXT_NUM, TXT_PRF_B and TXT_PRF_T.
void TXTTAB_CopyRow();
/// A column of the row the text table stands on, for the columns no
/// operation copies (such as the width class TXT_PRF_BRT_KZ of a profile
/// just read); null when it stands on none.
QVariant TXTTAB_FieldValue(const QString &column);
