#pragma once

// The print language: drawings, lists, reports and exports take their texts
// from a second language module, held open beside the one of the user
// interface, either by asking for them (LoadLanguageString) or by switching
// all resource-string loading to it for a while (BeginLanguageResStrings).
// Also the names of languages and the remembered user-interface language.

#include "common/LanguageModules.h"

class QLocale;

/// The open print-language module; null for none.
inline TLanguageModuleHandle PrintLanguageModule;

/// The module of `abbreviation`, loaded; null for an empty or invalid
/// abbreviation or a module that cannot be read.
TLanguageModuleHandle OpenLanguageModule(const QString &abbreviation);
/// Releases the print-language module and opens the one of `abbreviation`.
void SetLanguageModule(const QString &abbreviation);

/// The text in the print language: the print-language module's, else the
/// program's own; with no print-language module open, the text in the
/// user-interface language.
QString LoadLanguageString(const TResStringRec &rec);

/// From Begin to End every resource string (LoadResString) is read in the
/// print language. They nest: the switch holds until every Begin has had
/// its End (an End without a Begin changes nothing).
void BeginLanguageResStrings();
void EndLanguageResStrings();
bool LanguageResStringsActive();

/// BeginLanguageResStrings for the lifetime of the guard, ended also when
/// an exception passes.
class TLanguageResStringsScope
{
public:
    TLanguageResStringsScope() { BeginLanguageResStrings(); }
    ~TLanguageResStringsScope() { EndLanguageResStrings(); }
    TLanguageResStringsScope(const TLanguageResStringsScope &) = delete;
    TLanguageResStringsScope &operator=(const TLanguageResStringsScope &) = delete;
};

/// Resource-string loading while BeginLanguageResStrings is active: no
/// record leaves `text` alone; an identifier of 65536 or above is never
/// translated (its own text); otherwise the string of PrintLanguageModule,
/// the program's own text when the module has none or none is open.
void LanguageLoadResString(const TResStringRec *rec, QString &text);

/// The name of the language of an abbreviation such as "EN" or "DEU"
/// ("English", "German"), in the user-interface language; the abbreviation
/// itself when no language has it.
QString LanguageNameOfAbbreviation(const QString &abbreviation);

// ---- the remembered user-interface language of a program
// Kept in an INI file of the user's settings (section "Locales", one value
// per program path, the abbreviation as data).

/// The settings file: $XDG_CONFIG_HOME/zapra/locales.ini by default; tests
/// point it elsewhere.
QString LocaleOverrideFile();
void SetLocaleOverrideFile(const QString &fileName);

void SetLocaleOverride(const QString &name, const QString &value);
/// Empty when nothing is kept for `name`.
QString GetLocaleOverride(const QString &name);

/// At start: when a language is remembered for the program and its module
/// exists, it becomes the resource module of the user interface. Answers
/// the module loaded, or null.
TLanguageModuleHandle LoadRememberedLanguageResourceModule();

/// The abbreviation of the user's system language ("DE" for de_DE; "EN" for
/// English and for the C/POSIX locale) of `locale`.
QString SystemLanguageAbbreviation(const QLocale &locale);

/// The locale of the user interface's language (the loaded module's, English
/// for the program's own texts): month and day names of date pickers. Numbers
/// keep the program's format settings.
QLocale InterfaceLanguageLocale();

/// What the program's start loads for the user interface: the remembered
/// language; when none is remembered (a fresh user) or its module is gone,
/// the module of the system's language, else the English module; null when
/// no such module lies beside the program (the program's own texts).
TLanguageModuleHandle LoadStartLanguageResourceModule(const QLocale &system);
