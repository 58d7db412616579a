#pragma once

// Texts that several modules show, as resource strings (LanguageModules.h):
// the program's own text, which a language module replaces.

#include "common/LanguageModules.h"

#include <QStringList>

#include <initializer_list>

namespace commontexts {

/// The check box that switches a drawing list to the chosen drawings.
inline constexpr TResStringRec Selection{65000, "Selektion"};
/// Progress of a run over rows: "%1 von %2" with the row and the count.
inline constexpr TResStringRec RowOfRows{65001, "%1 von %2"};
/// Hint of a grid sorted by a click on a column title.
inline constexpr TResStringRec SortByColumnTitle{65002, "Sortieren über Klick auf Spaltenüberschrift"};
/// A new support whose hanger mark another support of the project has, where
/// marks must be unique (the input form and the import); %s is the mark.
inline constexpr TResStringRec HangerMarkExists{64444, "Support with Hanger mark n\u00B0 \"%s\" already exist!"};
/// A workbook no program opened, kept in the user's folder: "%1" its file.
inline constexpr TResStringRec WorkbookKept{65490, "The workbook has been saved as \"%1\".\nNo program to open it was found."};

} // namespace commontexts

namespace commontexts {

/// The texts of several resource strings, in order (column titles).
inline QStringList LoadResStrings(std::initializer_list<TResStringRec> records)
{
    QStringList texts;
    texts.reserve(qsizetype(records.size()));
    for (const TResStringRec &rec : records)
        texts << LoadResString(rec);
    return texts;
}

} // namespace commontexts
