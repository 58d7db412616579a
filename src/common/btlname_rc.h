#pragma once

// Names of product types: the type code of a catalogue part (the first
// digits of its key, also held as KBEZ in the catalogue rows and parts
// lists) turned into the product name that parts lists, drawing sheets,
// exports and the automation server print, in the print language.

#include "common/LanguageModules.h"

#include <QString>

#include <span>

/// One product type: its code and the resource string of its name.
struct TProductTypeNameEntry
{
    int Code;
    TResStringRec Name;
};

/// Every known product type, ascending by code.
std::span<const TProductTypeNameEntry> ProductTypeNames();

/// The name of a type code in the print language (the program's own text
/// when the print-language module lacks it). An unknown code raises
/// std::invalid_argument with "BtlKbezToBtlName: Parameter kBezNum (<code>)
/// not translated to a string (case missing ?!)!"; callers rely on the text.
QString ProductTypeName(int kBezNum);

/// The name of a type code in the user-interface language, for the
/// windows' own texts (the print language is for sheets, lists and
/// exports); an unknown code raises as ProductTypeName does.
QString ProductTypeNameOnScreen(int kBezNum);

/// ProductTypeName of a type code given as text; the text is trimmed. A
/// text that is no number raises std::invalid_argument with
/// "BtlKbezIdToName: Parameter kBezStr string "<text>" isn't a number!".
QString BtlKbezIdToName(const QString &kBezStr);
