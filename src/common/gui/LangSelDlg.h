#pragma once

// The language dialog: lists the language modules beside the program that
// were made for this version of it, for the user-interface language
// (SelectUILanguage, the main window's Language command) and for the print
// language (ChooseLanguage, the options dialog).

#include "common/gui/TemplateFormMultiLang.h"

class QListWidget;
class QPushButton;

/// What a dialog entry stands for.
class TSysLocale
{
public:
    TSysLocale(int lcid, const QString &langAbbreviation) : flcid(lcid), fLangAbbreviation(langAbbreviation) {}
    int flcid;
    QString fLangAbbreviation;
};

/// One entry of the dialog's list.
struct TLanguageListEntry
{
    QString Name;
    TSysLocale Locale;
};

/// The dialog's list: for every supported locale, the module of its three
/// letters, else the module of their first two letters, when it exists and
/// both its versions equal the program's; named by the locale's (or the
/// language's) display name, each name once.
QList<TLanguageListEntry> LanguageModuleList();

class TFlanguageSelection : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFlanguageSelection(QWidget *owner = nullptr);

    QListWidget *ListBox1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    /// Fills the list from LanguageModuleList(); answers the number of entries.
    int FillList();
    /// The entry of the selected item; false when none is selected.
    bool SelectedLocale(QString &name, TSysLocale &locale) const;

private:
    QList<TLanguageListEntry> fEntries;
};

/// Lets the user choose the user-interface language. No module: the
/// warning "No language resources available (No language resource DLL
/// found)!" and False. Cancel: False. OK without a choice: True, nothing
/// changes. OK with a choice: with `remember` the choice is kept for the
/// program's next start; the module becomes the resource module and all
/// open windows follow it. True.
bool SelectUILanguage(bool remember);

/// Lets the user choose a language (the print language). OK: True, with
/// the chosen entry's name, locale id and abbreviation (English, 1033, "EN"
/// when nothing is chosen). Cancel or a failure: False, name and
/// abbreviation empty.
bool ChooseLanguage(QString &name, int &localeId, QString &abbreviation);
