#pragma once

// The locales the language modules are chosen by: the numeric locale
// identifiers (primary language in the low bits, country above), their
// three-letter abbreviated language names (DEU, ENU, FRA, ...) and the
// program's display names of languages (string ids 1 to 56 by primary
// language) and of locales (string ids 1025 and up by locale id).

#include <QList>
#include <QString>

struct TSysLocaleEntry
{
    int LocaleId;
    QString Abbreviation; ///< three letters
};

/// Every supported locale, by ascending locale id.
const QList<TSysLocaleEntry> &SupportedSysLocales();

/// The primary language of a locale id (id and 0x1FF).
constexpr int PrimaryLanguageId(int localeId) { return localeId & 0x1FF; }

/// The abbreviated language name of a locale id, or of a primary language
/// id (the name of its default locale); empty when unknown.
QString AbbreviatedLanguageName(int localeOrLanguageId);

/// The program's own name of a language or locale id ("German",
/// "German - (Germany)"); empty when it has none.
QString BuiltInLanguageName(int id);
