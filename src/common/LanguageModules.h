#pragma once

// Language modules: the program's texts in other languages. Every text the
// program translates is a resource string, a number with the program's own
// (mostly English) text. A language module is a text file beside the program,
// named like the program file with the language abbreviation as extension
// (ZapraV10.DEU, ZapraV10.DE), that holds numbered string tables and the
// texts of the forms' controls for one language, stamped with the program
// version it was made for:
//
//     ZAPRA language module
//     FileVersion=10.0.0.0
//     ProductVersion=10.0.0.0
//     [Strings]
//     7=Deutsch
//     62100=Projekt
//     [Forms]
//     TFlanguageSelection.Caption=Sprache wählen
//     TFlanguageSelection.OKBtn.Caption=OK
//     [Texts]
//     &File=&Datei
//     Prints of drawings=Zeichnungen drucken
//
// [Texts] translates the windows' own texts by the text itself (the program's
// English): a window's title, labels, buttons, menus, actions, tool tips,
// choices, tabs and column titles that no [Forms] key names are looked up
// there (TTemplateFormMultiLang). A "=" inside such a key is written "\=".
//
// Values run to the end of the line; "\n", "\t", "\\" stand for a line
// break, a tab and a backslash. Lines starting with "#" or ";" are comments.
// A module need not hold every text: a missing one is the program's own.
//
// Two modules can be active: the resource module of the user interface,
// from which LoadResString reads, and the print-language module of
// MultiLang.h, from which the texts of drawings, lists and exports come.
// Only abbreviations of two or three ASCII letters name a module file.

#include <QHash>
#include <QString>

#include <memory>

/// A resource string: its number in the string tables and the program's own
/// text (UTF-8). Numbers of 65536 and above name texts that are never
/// translated.
struct TResStringRec
{
    int Identifier;
    const char *Text;

    QString OwnText() const { return QString::fromUtf8(Text); }
};

/// One loaded language module.
class TLanguageModule
{
public:
    /// Reads a module file; null when it is missing or not a module.
    static std::shared_ptr<const TLanguageModule> Load(const QString &fileName);

    QString FileName() const { return fFileName; }
    /// The version stamps as "%d.%d.%d.%d" ("0.0.0.0" when missing).
    QString FileVersion() const { return fFileVersion; }
    QString ProductVersion() const { return fProductVersion; }

    /// The string of `id` (at most 8192 characters); false when the module
    /// has none.
    bool FindString(int id, QString &text) const;
    /// The text of a form key such as "TFlanguageSelection.OKBtn.Caption".
    bool FindFormText(const QString &key, QString &text) const;
    /// The translation of a window's own text (its [Texts] line).
    bool FindTextTranslation(const QString &ownText, QString &text) const;
    /// Whether the module holds [Texts] lines at all.
    bool HasTextTranslations() const { return !fTexts.isEmpty(); }

private:
    QString fFileName;
    QString fFileVersion;
    QString fProductVersion;
    QHash<int, QString> fStrings;
    QHash<QString, QString> fFormTexts;
    QHash<QString, QString> fTexts;
};

using TLanguageModuleHandle = std::shared_ptr<const TLanguageModule>;

/// Longest text a string table lookup answers.
inline constexpr int MaxResStringLength = 8192;

// ---- module files

/// True for two or three ASCII letters.
bool IsLanguageAbbreviation(const QString &abbreviation);

/// The program file whose modules are meant (by default the running
/// program); tests point it into a folder of their own.
QString LanguageModuleProgramFile();
void SetLanguageModuleProgramFile(const QString &programFile);

/// The program file path with its extension replaced by ".".
QString LanguageModulePrefix();
/// The module file of an abbreviation; empty when the abbreviation is not
/// two or three letters.
QString LanguageModuleFileName(const QString &abbreviation);

/// The file and product version of a file as "%d.%d.%d.%d": a language
/// module's stamps, the program's own for the program file, "0.0.0.0" when
/// unreadable.
void GetFileVersionTexts(const QString &fileName, QString &fileVersion, QString &productVersion);
/// The program's own version as a module must carry it.
void GetProgramVersionTexts(QString &fileVersion, QString &productVersion);

// ---- the user-interface language

/// The module the user interface reads its texts from; null: the program's
/// own texts.
TLanguageModuleHandle CurrentResourceModule();

/// Loads the module of `abbreviation` and makes it the resource module of
/// the user interface (the previous one is released). An empty or invalid
/// abbreviation or a module that cannot be read answers null and changes
/// nothing. Open forms follow with ReloadAllForms (reinit.h).
TLanguageModuleHandle LoadLanguageResourceModule(const QString &abbreviation);
/// Returns the user interface to the program's own texts.
void UnloadLanguageResourceModule();

/// The text of a resource string in the user-interface language; while
/// BeginLanguageResStrings is active, in the print language.
QString LoadResString(const TResStringRec &rec);
/// The string `id` of the user-interface language's tables, else the
/// program's own; empty when neither has it.
QString LoadStr(int id);
/// The resource string a text shown in a window came from: the last
/// LoadResString answer that gave `text` (its id and own text), so that a
/// window switching its language reads the string again in the new one.
/// False for a text no resource string gave.
bool ResourceStringOfShownText(const QString &text, int &id, QString &ownText);

/// A window's own text in the user-interface language: a text a resource
/// string gave is read again from the current module; any other text is
/// looked up in the module's [Texts]; else it stays as it is.
QString TranslatedWindowText(const QString &ownText);

/// The program's own string `id` (the language names of SysLocales.h).
QString BuiltInString(int id);
