#include "common/MultiLang.h"

#include "common/SysLocales.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

namespace {

/// How many Begins are not yet ended: a text that switches to the print
/// language for itself (a product name) inside a sheet must not end the
/// sheet's switch.
int &RedirectDepth()
{
    static int depth = 0;
    return depth;
}

QString &OverrideFileSetting()
{
    static QString file;
    return file;
}

/// The text of the user interface's resource module, else the program's own.
QString ResourceModuleText(const TResStringRec &rec)
{
    QString text;
    if (rec.Identifier < 65536)
        if (const TLanguageModuleHandle module = CurrentResourceModule(); module && module->FindString(rec.Identifier, text))
            return text;
    return rec.OwnText();
}

const QString OverrideGroup = QStringLiteral("Locales");

} // namespace

TLanguageModuleHandle OpenLanguageModule(const QString &abbreviation)
{
    const QString fileName = LanguageModuleFileName(abbreviation);
    if (fileName.isEmpty())
        return nullptr;
    return TLanguageModule::Load(fileName);
}

void SetLanguageModule(const QString &abbreviation)
{
    PrintLanguageModule.reset();
    PrintLanguageModule = OpenLanguageModule(abbreviation);
}

QString LoadLanguageString(const TResStringRec &rec)
{
    if (!PrintLanguageModule)
        return ResourceModuleText(rec);
    // A module holds only the texts that differ from the program's own (the
    // English one lacks every English own text): what the print language
    // lacks is the program's own text, never the user interface's language.
    QString text;
    LanguageLoadResString(&rec, text);
    return text;
}

void BeginLanguageResStrings()
{
    ++RedirectDepth();
}

void EndLanguageResStrings()
{
    if (RedirectDepth() > 0)
        --RedirectDepth();
}

bool LanguageResStringsActive()
{
    return RedirectDepth() > 0;
}

void LanguageLoadResString(const TResStringRec *rec, QString &text)
{
    if (!rec)
        return;
    if (rec->Identifier >= 65536) {
        text = rec->OwnText();
        return;
    }
    // A print-language module lacking a text gives the program's own text,
    // never an empty one on a drawing sheet.
    if (PrintLanguageModule && PrintLanguageModule->FindString(rec->Identifier, text) && !text.isEmpty())
        return;
    text = rec->OwnText();
}

QString LanguageNameOfAbbreviation(const QString &abbreviation)
{
    if (abbreviation.isEmpty())
        return abbreviation;
    for (const TSysLocaleEntry &locale : SupportedSysLocales()) {
        const int language = PrimaryLanguageId(locale.LocaleId);
        if (AbbreviatedLanguageName(language).left(abbreviation.size()) == abbreviation)
            return LoadStr(language);
    }
    return abbreviation;
}

// ---------------------------------------------------------------------------

QString LocaleOverrideFile()
{
    if (!OverrideFileSetting().isEmpty())
        return OverrideFileSetting();
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).absolutePath() + QStringLiteral("/zapra/locales.ini");
}

void SetLocaleOverrideFile(const QString &fileName)
{
    OverrideFileSetting() = fileName;
}

void SetLocaleOverride(const QString &name, const QString &value)
{
    const QString file = LocaleOverrideFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(OverrideGroup);
    settings.setValue(name, value);
    settings.endGroup();
    settings.sync();
}

QString GetLocaleOverride(const QString &name)
{
    const QString file = LocaleOverrideFile();
    if (!QFileInfo::exists(file))
        return {};
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(OverrideGroup);
    return settings.value(name).toString();
}

TLanguageModuleHandle LoadRememberedLanguageResourceModule()
{
    const QString abbreviation = GetLocaleOverride(LanguageModuleProgramFile());
    const QString fileName = LanguageModuleFileName(abbreviation);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return nullptr;
    return LoadLanguageResourceModule(abbreviation);
}

QLocale InterfaceLanguageLocale()
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const TLanguageModuleHandle module = CurrentResourceModule();
    if (!module)
        return english;
    // The module file's extension is its language ("ZapraV10.DE").
    const QLocale locale(QFileInfo(module->FileName()).suffix().toLower());
    return locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage ? english : locale;
}

QString SystemLanguageAbbreviation(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    // The C/POSIX locale's messages are English.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("EN");
    const QString code = QLocale::languageToCode(language, QLocale::ISO639Part1);
    return IsLanguageAbbreviation(code) ? code.toUpper() : QStringLiteral("EN");
}

TLanguageModuleHandle LoadStartLanguageResourceModule(const QLocale &system)
{
    if (TLanguageModuleHandle remembered = LoadRememberedLanguageResourceModule())
        return remembered;
    for (const QString &abbreviation : {SystemLanguageAbbreviation(system), QStringLiteral("EN")}) {
        const QString fileName = LanguageModuleFileName(abbreviation);
        if (!fileName.isEmpty() && QFileInfo::exists(fileName))
            if (TLanguageModuleHandle module = LoadLanguageResourceModule(abbreviation))
                return module;
    }
    return nullptr;
}
