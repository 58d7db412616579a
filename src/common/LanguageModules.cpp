/*
 * Parses language module files into lookup tables and answers the program's texts from them.
 * LoadLanguageResourceModule turns an abbreviation into a file name, loads the file, puts it into
 * the one shared resource module and then brings the translator for the platform's windows in
 * line. LoadResString asks that module first, falls back to the own text and notes which resource
 * string gave the answer. TranslatedWindowText uses these notes to read a shown text again after
 * the language has changed.
 */
#include "common/LanguageModules.h"

#include "common/MultiLang.h"
#include "common/SysLocales.h"
#include "common/ZapraVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTranslator>

namespace {

const QString ModuleSignature = QStringLiteral("ZAPRA language module");
// Compared with the file size before the content is read, so a larger file is never pulled into
// memory; exactly 16777216 bytes still pass.
constexpr qint64 MaxModuleFileSize = 16 * 1024 * 1024;

/// "%d.%d.%d.%d" of a version text of up to four numbers.
QString NormalisedVersion(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 4)
        return QStringLiteral("0.0.0.0");
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok || numbers[i] < 0)
            return QStringLiteral("0.0.0.0");
    }
    return QStringLiteral("%1.%2.%3.%4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]);
}

QString Unescaped(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has no partner and is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        // Taking the partner here moves past it, so an escaped backslash followed by "n" gives a
        // backslash and an "n", not a line break. Unknown pairs keep both characters.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case u'n': result += u'\n'; break;
        case u't': result += u'\t'; break;
        case u'r': result += u'\r'; break;
        case u'\\': result += u'\\'; break;
        default: result += c; result += next; break;
        }
    }
    return result;
}

QString &ProgramFileSetting()
{
    static QString file;
    return file;
}

TLanguageModuleHandle &ResourceModule()
{
    // Handles share ownership: a caller still holding the previous module can go on using it after
    // this one is replaced or reset.
    static TLanguageModuleHandle module;
    return module;
}

/// The texts of the platform's own windows (file dialogs, standard
/// buttons, edit menus) from the resource module's [Texts], while that
/// module has any.
class TModuleTranslator : public QTranslator
{
public:
    QString translate(const char *, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        // Stays a null string when nothing is found, which tells Qt to try the next translator and
        // at last the source text. The context is ignored, as [Texts] is keyed by the text alone.
        QString text;
        if (const TLanguageModuleHandle &module = ResourceModule(); module && sourceText)
            module->FindTextTranslation(QString::fromUtf8(sourceText), text);
        return text;
    }
    // No Qt translation file is loaded, so the base class would answer true, and Qt announces no
    // language change when an empty translator is installed.
    bool isEmpty() const override { return false; }
};

/// Installs the translator for a module with [Texts] and removes it
/// otherwise (the platform's windows then re-read their texts).
void FollowResourceModuleWithPlatformTexts()
{
    static TModuleTranslator *translator = nullptr;
    if (!QCoreApplication::instance())
        return;
    const bool wanted = ResourceModule() && ResourceModule()->HasTextTranslations();
    // Taken out even when it is still wanted: the translator reads the current module by itself,
    // but only removing and installing it makes Qt tell the windows that their texts changed.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        if (!wanted) {
            delete translator;
            translator = nullptr;
            return;
        }
    }
    if (!wanted)
        return;
    if (!translator)
        translator = new TModuleTranslator;
    QCoreApplication::installTranslator(translator);
}

/// The resource string each text a window may show came from (text ->
/// id and own text); window texts are short, long ones are never kept.
struct TShownResString
{
    int Identifier;
    QString OwnText;
};
constexpr qsizetype LongestRememberedText = 300;

QMutex &ShownResStringsLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, TShownResString> &ShownResStrings()
{
    static QHash<QString, TShownResString> texts;
    return texts;
}

void RememberShownText(const QString &text, const TResStringRec &rec)
{
    if (text.isEmpty() || text.size() > LongestRememberedText || rec.Text == nullptr)
        return;
    // Held for both the search and the insert, since the table is shared and texts may be loaded
    // from several threads.
    const QMutexLocker locker(&ShownResStringsLock());
    QHash<QString, TShownResString> &texts = ShownResStrings();
    const auto it = texts.constFind(text);
    if (it != texts.constEnd() && it->Identifier == rec.Identifier)
        return;
    // When two resource strings give the same text, the one read last replaces the earlier entry.
    texts.insert(text, {rec.Identifier, rec.OwnText()});
}

} // namespace

std::shared_ptr<const TLanguageModule> TLanguageModule::Load(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > MaxModuleFileSize)
        return nullptr;
    const QString content = QString::fromUtf8(file.readAll());
    const QStringList lines = content.split(QLatin1Char('\n'));

    auto module = std::make_shared<TLanguageModule>();
    module->fFileName = QFileInfo(fileName).absoluteFilePath();
    module->fFileVersion = QStringLiteral("0.0.0.0");
    module->fProductVersion = QStringLiteral("0.0.0.0");

    enum class Section { Header, Strings, Forms, Texts, Other } section = Section::Header;
    bool signed_ = false;
    for (QString line : lines) {
        // Lines are split at the line feed, so a file with CR LF endings leaves a carriage return
        // that would otherwise end up in the values.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!signed_) {
            // trimmed() does not remove a byte order mark, and with one left the signature would
            // not match.
            if (line.startsWith(QChar(0xFEFF)))
                line.remove(0, 1);
            if (line.trimmed().isEmpty())
                continue;
            if (line.trimmed() != ModuleSignature)
                return nullptr;
            signed_ = true;
            continue;
        }
        // Used to classify the line and to read a section name; keys and values are cut from the
        // raw line, so blanks at the end of a value survive.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            // Lines of an unknown section are skipped, so such a section does not stop the module
            // from loading.
            section = name.compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0 ? Section::Strings
                      : name.compare(QLatin1String("Forms"), Qt::CaseInsensitive) == 0 ? Section::Forms
                      : name.compare(QLatin1String("Texts"), Qt::CaseInsensitive) == 0 ? Section::Texts
                                                                                      : Section::Other;
            continue;
        }
        if (section == Section::Texts) {
            // The key is a text of its own and may hold "\=".
            qsizetype at = 0;
            // Steps over each "=" that follows a backslash. In "a\=b=c" the one at index 2 is
            // passed and the one at 4 ends the search, giving the key "a=b" and the value "c".
            // Without a separator the search ends at -1.
            while ((at = line.indexOf(u'=', at)) > 0 && line.at(at - 1) == u'\\')
                ++at;
            if (at <= 0)
                continue;
            QString key = line.left(at);
            // Must come before Unescaped, which does not know this pair and would keep its
            // backslash.
            key.replace(QLatin1String("\\="), QLatin1String("="));
            const QString value = Unescaped(line.mid(at + 1));
            // An empty translation counts as missing, so the window keeps its own text instead of
            // going blank.
            if (!value.isEmpty())
                module->fTexts.insert(Unescaped(key), value);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        // Only the key is trimmed: "7 = Deutsch" gives the number 7 and a value that starts with a
        // blank.
        const QString key = line.left(eq).trimmed();
        const QString value = Unescaped(line.mid(eq + 1));
        switch (section) {
        case Section::Header:
            if (key.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) == 0)
                module->fFileVersion = NormalisedVersion(value);
            else if (key.compare(QLatin1String("ProductVersion"), Qt::CaseInsensitive) == 0)
                module->fProductVersion = NormalisedVersion(value);
            break;
        case Section::Strings: {
            bool ok = false;
            const int id = key.toInt(&ok);
            // LoadResString asks a module only for numbers below 65536. A number that occurs twice
            // keeps its last value.
            if (ok && id >= 0 && id < 65536)
                module->fStrings.insert(id, value);
            break;
        }
        case Section::Forms:
            module->fFormTexts.insert(key, value);
            break;
        case Section::Texts:
        case Section::Other:
            break;
        }
    }
    // Reached without a signature by a file that is empty or holds only blank lines.
    if (!signed_)
        return nullptr;
    return module;
}

bool TLanguageModule::FindString(int id, QString &text) const
{
    const auto it = fStrings.constFind(id);
    if (it == fStrings.constEnd())
        return false;
    text = it->left(MaxResStringLength);
    return true;
}

bool TLanguageModule::FindTextTranslation(const QString &ownText, QString &text) const
{
    const auto it = fTexts.constFind(ownText);
    if (it == fTexts.constEnd())
        return false;
    text = *it;
    return true;
}

bool TLanguageModule::FindFormText(const QString &key, QString &text) const
{
    const auto it = fFormTexts.constFind(key);
    if (it == fFormTexts.constEnd())
        return false;
    text = *it;
    return true;
}

// ---------------------------------------------------------------------------

bool IsLanguageAbbreviation(const QString &abbreviation)
{
    if (abbreviation.size() < 2 || abbreviation.size() > 3)
        return false;
    // Only ASCII letters pass, so neither a dot nor a slash can get into the file name built from
    // the abbreviation.
    for (const QChar c : abbreviation) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

QString LanguageModuleProgramFile()
{
    const QString &file = ProgramFileSetting();
    return file.isEmpty() ? QCoreApplication::applicationFilePath() : file;
}

void SetLanguageModuleProgramFile(const QString &programFile)
{
    // Made absolute now, so a later change of the working directory does not move the modules'
    // folder.
    ProgramFileSetting() = programFile.isEmpty() ? QString() : QFileInfo(programFile).absoluteFilePath();
}

QString LanguageModulePrefix()
{
    const QFileInfo program(LanguageModuleProgramFile());
    QString name = program.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Cuts the last extension only, and leaves a name whose only dot comes first whole:
    // "ZapraV10.exe" gives "ZapraV10", ".zapra" stays.
    if (dot > 0)
        name.truncate(dot);
    return program.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.');
}

QString LanguageModuleFileName(const QString &abbreviation)
{
    if (!IsLanguageAbbreviation(abbreviation))
        return {};
    return LanguageModulePrefix() + abbreviation;
}

void GetProgramVersionTexts(QString &fileVersion, QString &productVersion)
{
    // Goes through the same normalising as a module's stamps, so the two can be compared as plain
    // strings.
    fileVersion = NormalisedVersion(QString::fromUtf8(ZAPRA_FILE_VERSION));
    productVersion = NormalisedVersion(QString::fromUtf8(ZAPRA_PRODUCT_VERSION));
}

void GetFileVersionTexts(const QString &fileName, QString &fileVersion, QString &productVersion)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // The program file is no language module, so it is recognised by its path before a load is
    // tried.
    if (path == QFileInfo(LanguageModuleProgramFile()).absoluteFilePath()
        || path == QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath()) {
        GetProgramVersionTexts(fileVersion, productVersion);
        return;
    }
    if (const auto module = TLanguageModule::Load(fileName)) {
        fileVersion = module->FileVersion();
        productVersion = module->ProductVersion();
        return;
    }
    fileVersion = QStringLiteral("0.0.0.0");
    productVersion = QStringLiteral("0.0.0.0");
}

// ---------------------------------------------------------------------------

TLanguageModuleHandle CurrentResourceModule()
{
    return ResourceModule();
}

TLanguageModuleHandle LoadLanguageResourceModule(const QString &abbreviation)
{
    const QString fileName = LanguageModuleFileName(abbreviation);
    if (fileName.isEmpty())
        return nullptr;
    // Loaded into a local handle first, so a failure leaves the current module in place.
    TLanguageModuleHandle module = TLanguageModule::Load(fileName);
    if (!module)
        return nullptr;
    ResourceModule() = module;
    // Must follow the assignment, because it reads the shared module to decide whether the
    // translator is wanted.
    FollowResourceModuleWithPlatformTexts();
    return module;
}

void UnloadLanguageResourceModule()
{
    ResourceModule().reset();
    FollowResourceModuleWithPlatformTexts();
}

QString BuiltInString(int id)
{
    return BuiltInLanguageName(id);
}

QString LoadStr(int id)
{
    QString text;
    if (const TLanguageModuleHandle &module = ResourceModule(); module && module->FindString(id, text))
        return text;
    return BuiltInString(id);
}

QString LoadResString(const TResStringRec &rec)
{
    // Texts read for the print language are returned without being noted, so they do not enter the
    // table of window texts.
    if (LanguageResStringsActive()) {
        QString text = rec.OwnText();
        LanguageLoadResString(&rec, text);
        return text;
    }
    QString text;
    if (rec.Identifier < 65536)
        if (const TLanguageModuleHandle &module = ResourceModule(); module && module->FindString(rec.Identifier, text)) {
            RememberShownText(text, rec);
            return text;
        }
    // The own text is noted too, so a window opened without a module can be translated once one is
    // loaded.
    text = rec.OwnText();
    RememberShownText(text, rec);
    return text;
}

bool ResourceStringOfShownText(const QString &text, int &id, QString &ownText)
{
    const QMutexLocker locker(&ShownResStringsLock());
    const QHash<QString, TShownResString> &texts = ShownResStrings();
    const auto it = texts.constFind(text);
    if (it == texts.constEnd())
        return false;
    // Copied out while the lock is held, as a later insert may move or replace the entry.
    id = it->Identifier;
    ownText = it->OwnText;
    return true;
}

QString TranslatedWindowText(const QString &ownText)
{
    if (ownText.trimmed().isEmpty())
        return ownText;
    int id = 0;
    QString resourceOwn;
    if (ResourceStringOfShownText(ownText, id, resourceOwn)) {
        // The record holds a bare pointer, so these bytes must live until LoadResString has
        // returned.
        const QByteArray utf8 = resourceOwn.toUtf8();
        const QString text = LoadResString({id, utf8.constData()});
        // A resource string the module lacks may still be a window text of
        // its [Texts] (the same English in a window literal).
        if (text != resourceOwn || !ResourceModule())
            return text;
        // Reached when a module is active but the string read again equals the own text; the
        // [Texts] lookup then uses that own text, not the shown one, which may be in the previous
        // language.
        QString translated;
        return ResourceModule()->FindTextTranslation(resourceOwn, translated) ? translated : text;
    }
    QString translated;
    // No resource string is known for this text, so the text itself is the key.
    if (const TLanguageModuleHandle &module = ResourceModule(); module && module->FindTextTranslation(ownText, translated))
        return translated;
    return ownText;
}
