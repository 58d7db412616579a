/*
 * Offers the language modules whose versions match the running program in a modal list and turns
 * the chosen row into a locale. LanguageModuleList probes for the module files, FillList shows
 * what it found, and SelectedLocale maps the row back to its entry, so FillList has to run before
 * the dialog is executed. SelectUILanguage then stores the choice if asked and loads its module,
 * while ChooseLanguage only hands the choice back.
 */
#include "common/gui/LangSelDlg.h"

#include "common/LanguageModules.h"
#include "common/MultiLang.h"
#include "common/SysLocales.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/reinit.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr TResStringRec SNoLanguageResources{62110, "No language resources available (No language resource DLL found)!"};

bool ModuleFits(const QString &fileName, const QString &programFileVersion, const QString &programProductVersion)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QString fileVersion;
    QString productVersion;
    GetFileVersionTexts(fileName, fileVersion, productVersion);
    return fileVersion == programFileVersion && productVersion == programProductVersion;
}

} // namespace

QList<TLanguageListEntry> LanguageModuleList()
{
    QString programFileVersion;
    QString programProductVersion;
    GetProgramVersionTexts(programFileVersion, programProductVersion);
    const QString prefix = LanguageModulePrefix();

    QList<TLanguageListEntry> entries;
    // The user sees names only, so a second entry with the same name could not be told apart; the
    // first locale found keeps it.
    const auto listed = [&entries](const QString &name) {
        return std::any_of(entries.cbegin(), entries.cend(), [&name](const TLanguageListEntry &e) { return e.Name == name; });
    };
    for (const TSysLocaleEntry &locale : SupportedSysLocales()) {
        const QString three = locale.Abbreviation;
        if (ModuleFits(prefix + three, programFileVersion, programProductVersion)) {
            QString name = LoadStr(locale.LocaleId);
            if (name.isEmpty())
                name = three;
            if (!listed(name))
                entries.append({name, TSysLocale(locale.LocaleId, three)});
            // A locale with a fitting three-letter module never falls back to the two-letter one,
            // even when its name was already listed.
            continue;
        }
        // With the abbreviation "ENU" and locale 1033 this looks for the "EN" module and lists it
        // under language 9, the primary language of 1033. Other locales with the same two letters
        // find the same module, and the name check drops the repeats.
        const QString two = three.left(2);
        if (ModuleFits(prefix + two, programFileVersion, programProductVersion)) {
            const int language = PrimaryLanguageId(locale.LocaleId);
            QString name = LoadStr(language);
            if (name.isEmpty())
                name = two;
            if (!listed(name))
                entries.append({name, TSysLocale(language, two)});
        }
    }
    return entries;
}

TFlanguageSelection::TFlanguageSelection(QWidget *owner)
    : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FlanguageSelection"));
    setWindowTitle(QStringLiteral("Select language"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setProperty("ModalResult", mrOk);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setProperty("ModalResult", mrCancel);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    resize(300, 320);
}

// Rows and fEntries are filled in the same order, so a row number is also an index into fEntries;
// SelectedLocale relies on this.
int TFlanguageSelection::FillList()
{
    ListBox1->clear();
    fEntries = LanguageModuleList();
    for (const TLanguageListEntry &entry : fEntries)
        ListBox1->addItem(entry.Name);
    return static_cast<int>(fEntries.size());
}

bool TFlanguageSelection::SelectedLocale(QString &name, TSysLocale &locale) const
{
    const int row = ListBox1->currentRow();
    // A list can have a current row that is not selected, so the selection is checked too. On
    // false the output arguments stay untouched.
    if (row < 0 || row >= fEntries.size() || !ListBox1->item(row)->isSelected())
        return false;
    name = fEntries.at(row).Name;
    locale = fEntries.at(row).Locale;
    return true;
}

namespace {

/// The dialog over the active window.
void PlaceOverActiveWindow(QWidget *dialog)
{
    // Needs the dialog's final size and must run before it is shown. With the active frame centred
    // at (500, 400) and a 300 x 320 dialog, whose own centre is (149, 159), the top left goes to
    // (351, 241).
    if (const QWidget *active = QApplication::activeWindow())
        dialog->move(active->frameGeometry().center() - dialog->rect().center());
}

} // namespace

bool SelectUILanguage(bool remember)
{
    // Lives outside the block so that the choice outlasts the dialog, which is destroyed before
    // ReloadAllForms runs.
    QString abbreviation;
    {
        TFlanguageSelection dialog;
        PlaceOverActiveWindow(&dialog);
        if (dialog.FillList() == 0) {
            MsgWarningOk(LoadResString(SNoLanguageResources));
            return false;
        }
        if (dialog.exec() != mrOk)
            return false;
        QString name;
        TSysLocale locale(0, QString());
        if (!dialog.SelectedLocale(name, locale))
            return true;
        abbreviation = locale.fLangAbbreviation;
    }
    if (remember)
        SetLocaleOverride(LanguageModuleProgramFile(), abbreviation);
    // Forms are reloaded only after the module has loaded; the function answers true either way.
    if (LoadLanguageResourceModule(abbreviation))
        ReloadAllForms();
    return true;
}

bool ChooseLanguage(QString &name, int &localeId, QString &abbreviation)
{
    try {
        TFlanguageSelection dialog;
        PlaceOverActiveWindow(&dialog);
        // The count is ignored here: an empty list is still shown, and OK then answers with the
        // English defaults below.
        dialog.FillList();
        if (dialog.exec() == mrOk) {
            name = LoadStr(9);
            localeId = 1033;
            abbreviation = QStringLiteral("EN");
            TSysLocale locale(0, QString());
            QString chosen;
            if (dialog.SelectedLocale(chosen, locale)) {
                name = chosen;
                localeId = locale.flcid;
                abbreviation = locale.fLangAbbreviation;
            }
            return true;
        }
    } catch (const std::exception &) {
        // falls through to the answer of a cancelled dialog
    }
    // Also clears what was set before an exception. localeId is not reset, so it means something
    // only when the result is true.
    name.clear();
    abbreviation.clear();
    return false;
}

#include "moc_LangSelDlg.cpp"
