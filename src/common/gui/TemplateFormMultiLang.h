#pragma once

// The base of the program's windows whose texts follow the user-interface
// language. The module's [Forms] table holds texts by the form's class, the
// control's objectName and the property: "TFoo.Caption" (the window title),
// "TFoo.btnOk.Caption", "TFoo.btnOk.Hint", "TFoo.cbKind.Items" (item texts
// separated by line breaks). Keys of a base class apply to every form derived
// from it; the form's own class wins. Caption is the text of labels, buttons
// and actions and the title of group boxes and menus; Hint is the tool tip.
//
// A form reads its texts once, when it is first polished (before it is
// first shown): the texts it was built with are the program's own, looked
// up by their own text (TranslatedWindowText, LanguageModules.h) unless a
// [Forms] key names them. ReloadAllForms (reinit.h) translates those again
// when the language changes; a text the new module lacks goes back to the
// form's own. What the program shows later is never looked up: data (a
// project's name, a customer) stays as typed, and a program text set later
// goes through SetProgramText, SetProgramToolTip or SetProgramItems, which
// translate it and keep its own text for the next switch.
//
// Every such window is a top-level window with its own taskbar entry; an
// owner given to the constructor only ends its life with the owner's.
// Escape clicks the window's cancel button (a button whose property
// "ModalResult" is 2, mrCancel, or a QDialogButtonBox reject button); a
// window without one stays open.

#include <QDialog>
#include <QStringList>

/// Brings the texts of `window` and its controls to the user-interface
/// language: [Forms] keys of `formClasses` for named controls, the program
/// texts by their own text. The first read of a window takes every text it
/// shows as the program's own; later reads translate only the program texts
/// the window still shows.
void ReadWindowTexts(QWidget *window, const QStringList &formClasses);
/// The first read of a part built into a window after the window's first
/// read (a frame of the input form that changes with the support): its
/// texts as built are program texts. Nothing once the part was read.
void ReadPartTexts(QWidget *part);
/// The same for a window that is no form of this base (a plain dialog, the
/// platform's file dialog).
void ReadPlainWindowTexts(QWidget *window);
/// Makes every other window the program shows read its texts as it is
/// first shown (the forms of this base do it themselves); installed once.
void FollowLanguageInEveryWindow();

/// A program text that the window sets as it works (a caption that changes
/// with the state, a text built in code): shown in the user-interface
/// language and translated again when the language changes, until the
/// program sets another text there. The text of a label, button, group box,
/// menu or action, or the title of a window.
void SetProgramText(QObject *object, const QString &ownText);
/// The same for a tool tip.
void SetProgramToolTip(QObject *object, const QString &ownText);
/// Replaces the choices of a combo or list box by program texts (the current
/// choice keeps its index).
void SetProgramItems(QObject *object, const QStringList &ownTexts);
/// Data shown while a window is still being built (a project's name in a
/// label): shown as it is, never looked up, not even by the window's first
/// read.
void SetDataText(QObject *object, const QString &text);
/// The choices of a combo or list box are data (the customers of a filter
/// box): never looked up.
void MarkItemsAsData(QObject *object);

class TTemplateFormMultiLang : public QDialog
{
    Q_OBJECT
public:
    explicit TTemplateFormMultiLang(QWidget *owner = nullptr);

    /// Reads the form's texts from the resource module of the user interface.
    void ReadFormTexts();

protected:
    /// Runs after the texts were read.
    virtual void FormTextsRead() {}
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool fTextsRead = false;
};
