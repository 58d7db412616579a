#pragma once

// The vocabulary of the import: every import field with its caption, the
// captions offered when a field is picked for a column, and the user's
// column-list file (".ZFG") that saves an assignment of fields to columns.

#include <QString>
#include <QStringList>

#include <array>

/// One import field: its index in ImportFieldNames and its caption.
struct TValueRec
{
    int idx = 0;
    QString Name;
};

/// The 122 import fields; entry i has idx i, entry 0 the empty caption (a
/// column without a field). Captions are compared exactly.
const std::array<TValueRec, 122> &ImportFieldNames();

/// The 65 captions offered for a column, in the order shown; idx is the
/// index in ImportFieldNames.
const std::array<TValueRec, 65> &ImportFieldPickList();

/// Index of the field with exactly this caption; 0 (no field) when none.
int ImportFieldIndex(const QString &caption);

/// The column-list file that belongs to an import file: its path and name
/// with the extension ".ZFG".
QString ColumnListFileName(const QString &importFileName);

/// The captions of a column-list file, one per data column; an empty line
/// is an unassigned column. A byte-order mark selects the encoding, else
/// Windows-1252. Raises zapra::ETextFileError naming the file.
QStringList ReadColumnListFile(const QString &fileName);

/// Writes the captions, one per data column (empty for an unassigned
/// one), in UTF-8 with its mark and CR LF. Raises zapra::ETextFileError;
/// the old file is then unchanged.
void WriteColumnListFile(const QString &fileName, const QStringList &captions);

/// The save dialog filter of column-list files.
inline const char *const ColumnListFileFilter = "ZAPRA User Config File|*.ZFG";
