#pragma once

// The base of the program's windows whose texts follow the user-interface
// language. The module's [Forms] table holds texts by the form's class, the
// control's objectName and the property: "TFoo.Caption" (the window title),
// "TFoo.btnOk.Caption", "TFoo.btnOk.Hint", "TFoo.cbKind.Items" (item texts
// separated by line breaks). Keys of a base class apply to every form derived
// from it; the form's own class wins. Caption is the text of labels, buttons
// and actions and the title of group boxes and menus; Hint is the tool tip.
//
// A form reads its texts when it is first polished (before it is first
// shown), when it is shown (texts a window fills as it opens) and again when
// ReloadAllForms (reinit.h) switches the language; a text the new module
// lacks goes back to the form's own. Texts no [Forms] key names are looked
// up by their own text (TranslatedWindowText, LanguageModules.h): a text a
// resource string gave is read again, any other in the module's [Texts].
//
// Every such window is a top-level window with its own taskbar entry; an
// owner given to the constructor only ends its life with the owner's.
// Escape clicks the window's cancel button (a button whose property
// "ModalResult" is 2, mrCancel, or a QDialogButtonBox reject button); a
// window without one stays open.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>

/// A text of a window as the program set it and as it was translated.
struct TWindowReadText
{
    QPointer<QObject> Object;
    int Kind;
    QVariant Original;
    QVariant Written;
};

/// Brings the texts of `window` and its controls to the user-interface
/// language: [Forms] keys of `formClasses` for named controls, else the
/// texts by their own text. `record` keeps the texts as the program set them.
void ReadWindowTexts(QWidget *window, const QStringList &formClasses, QList<TWindowReadText> &record);
/// The same for a window that is no form of this base (a plain dialog, the
/// platform's file dialog), keeping its record as a child of the window.
void ReadPlainWindowTexts(QWidget *window);
/// Makes every window the program shows follow the user-interface language
/// (the forms of this base do it themselves); installed once.
void FollowLanguageInEveryWindow();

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
    /// Whether a module translates texts, or the window shows translated ones.
    bool TranslatesWindowTexts() const;
    QList<TWindowReadText> fReadTexts;
    bool fTextsRead = false;
};
