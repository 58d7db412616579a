#pragma once

// Translation of the keys report layouts write as Translate('key'): a list
// module registers its keys with the resource strings that translate them
// before a report and clears them afterwards; the report engine's script
// function answers each key in the print language.

#include "common/LanguageModules.h"

#include <QVariant>
#include <QVariantList>

/// Adds a key (the dictionary is made on first use); a key already present
/// raises std::invalid_argument "Duplicates not allowed".
void AddTranslation(const QString &key, const TResStringRec &rec);
/// Drops the dictionary.
void ClearTranslations();
/// The key's text in the print language (LoadLanguageString); "#key#"
/// when the key was not added.
QString TranslateKey(const QString &key);

/// The script functions the program adds to the report engine.
class TFunctions
{
public:
    static constexpr const char *Category = "TRAVIK functions";
    static constexpr const char *TranslateDeclaration = "function Translate( s: String ): String";
    static constexpr const char *TranslateDescription = "The Translate function returns the translation of the input string";

    /// A call of a script function: TRANSLATE (any case) answers TranslateKey
    /// of the first parameter; other names answer an invalid QVariant.
    QVariant CallMethod(const QString &methodName, const QVariantList &params) const;
};
