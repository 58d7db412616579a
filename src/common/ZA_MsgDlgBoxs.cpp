/*
 * Shows the program's message boxes through one gate. The FormMsg and Msg functions fix a type and
 * a button set, fill a TMessageRequest and end in present(), which hands it to the installed
 * presenter or, without one or in unattended mode, prints the text and answers with the default
 * button. Hideable messages first look at the shared HiddenMessageSlots and may answer without a
 * box. A presenter has to be installed with SetMessagePresenter before boxes can appear.
 */
#include "common/ZA_MsgDlgBoxs.h"

#include "common/LanguageModules.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Returns a reference to the pointer so that SetMessagePresenter can assign through it. Nothing
// here deletes the presenter, so whoever installs one must keep it alive until it is replaced.
IMessagePresenter *&presenterSlot()
{
    static IMessagePresenter *presenter = nullptr;
    return presenter;
}

// One row of Buttons. The rows are found by using the TMsgDlgBtn value as the index, so their
// order must follow that enum, and a new button needs its row at the matching place.
struct ButtonInfo
{
    // Not translated, unlike the caption, so ButtonName gives the same text in any language.
    const char *name;
    int result;
    TResStringRec caption;
};

// Captions are the program's own texts (German, as the class library's
// were); a language module replaces them.
const ButtonInfo Buttons[] = {
    {"Yes", mrYes, {62200, "&Ja"}},
    {"No", mrNo, {62201, "&Nein"}},
    {"OK", mrOk, {62202, "OK"}},
    {"Cancel", mrCancel, {62203, "Abbrechen"}},
    {"Abort", mrAbort, {62204, "&Abbrechen"}},
    {"Retry", mrRetry, {62205, "&Wiederholen"}},
    {"Ignore", mrIgnore, {62206, "&Ignorieren"}},
    {"All", mrAll, {62207, "&Alle"}},
    {"NoToAll", mrNoToAll, {62208, "&Alle Nein"}},
    {"YesToAll", mrYesToAll, {62209, "A&lle Ja"}},
    {"Help", mrNone, {62210, "&Hilfe"}},
    {"Close", mrClose, {62211, "S&chließen"}},
};

constexpr TResStringRec SWarning{62220, "Warnung"};
constexpr TResStringRec SError{62221, "Fehler"};
constexpr TResStringRec SInformation{62222, "Informationen"};
constexpr TResStringRec SConfirm{62223, "Bestätigen"};

int present(const TMessageRequest &request)
{
    IMessagePresenter *presenter = presenterSlot();
    // Unattended mode wins even over an installed presenter, so no box can block a run without a
    // user.
    if (presenter && !UnattendedMode())
        return presenter->Present(request);
    // No window: the box answers what Enter would, and its text is not lost.
    QTextStream err(stderr);
    // The line ends are converted first, because a bare CR would send the cursor back and let the
    // next line overwrite this one. The stream is flushed when err is destroyed on return.
    err << TypeCaption(request.type) << ": " << TerminalLineEnds(request.text) << '\n';
    return DefaultModalResult(request.buttons);
}

} // namespace

int ButtonModalResult(TMsgDlgBtn button)
{
    return Buttons[button].result;
}

QString ButtonName(TMsgDlgBtn button)
{
    return QString::fromLatin1(Buttons[button].name);
}

QString ButtonCaption(TMsgDlgBtn button)
{
    return LoadResString(Buttons[button].caption);
}

QString TypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return LoadResString(SWarning);
    case mtError: return LoadResString(SError);
    case mtInformation: return LoadResString(SInformation);
    case mtConfirmation: return LoadResString(SConfirm);
    case mtCustom: break;
    }
    // Reached by mtCustom, which has no caption of its own.
    return QCoreApplication::applicationName();
}

// The first match in the order OK, Yes, Retry: Yes and No together give Yes, while No and Cancel
// give -1. The result is an int because -1 is not a button.
int DefaultButtonOf(TMsgDlgButtons buttons)
{
    for (TMsgDlgBtn b : {mbOK, mbYes, mbRetry})
        if (HasButton(buttons, b))
            return b;
    return -1;
}

// OK comes last, so a box that has just OK still gets an answer when it is cancelled.
int CancelButtonOf(TMsgDlgButtons buttons)
{
    // Abort before No: where a box offers to abort, its "No" is often a step
    // of its own ("No" to leaving without saving saves).
    for (TMsgDlgBtn b : {mbCancel, mbAbort, mbNo, mbOK})
        if (HasButton(buttons, b))
            return b;
    return -1;
}

// Falls back to the cancel button when no default exists: No and Cancel give mrCancel. A box with
// just Help has neither and gives mrNone.
int DefaultModalResult(TMsgDlgButtons buttons)
{
    int button = DefaultButtonOf(buttons);
    if (button < 0)
        button = CancelButtonOf(buttons);
    return button < 0 ? mrNone : ButtonModalResult(static_cast<TMsgDlgBtn>(button));
}

// Returns the old presenter so that the caller can put it back later; null brings back the output
// to stderr.
IMessagePresenter *SetMessagePresenter(IMessagePresenter *presenter)
{
    IMessagePresenter *previous = presenterSlot();
    presenterSlot() = presenter;
    return previous;
}

IMessagePresenter *CurrentMessagePresenter()
{
    return presenterSlot();
}

QString TerminalLineEnds(const QString &text)
{
    QString out = text;
    // Pairs go first; if single CRs were replaced before them, each CR LF would turn into two line
    // breaks. "a\r\nb\rc" becomes three lines.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

bool UnattendedMode()
{
    // Read anew on each call, so a change in the environment takes effect at once. The value must
    // be exactly 1; "true" does not count.
    return qEnvironmentVariable("ZAPRA_UNATTENDED") == QLatin1String("1");
}

int TScriptedMessagePresenter::Present(const TMessageRequest &request)
{
    // Recorded before the answer is chosen, so requests that get the default answer are listed
    // too.
    m_requests.push_back(request);
    if (m_answers.empty())
        return DefaultModalResult(request.buttons);
    // Answers are used up in the order they were queued and are returned as they are, without a
    // check that the box has such a button.
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int ShowProgramMessage(const QObject *form, const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, bool withHideBox)
{
    TMessageRequest request;
    request.form = form;
    // Set even when form is null, so a presenter can tell these requests from those of
    // MessageFormShowAtHelp, which leaves form and overForm at their defaults.
    request.overForm = true;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    request.withHideBox = withHideBox;
    return present(request);
}

// MessageFormShowAt and MessageFormShow end here too: the first adds an empty help file name, the
// second goes straight here with -1 for left and top as well.
int MessageFormShowAtHelp(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int left, int top,
                          const QString &helpFile, bool withHideBox)
{
    TMessageRequest request;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    request.helpContext = helpContext;
    request.left = left;
    request.top = top;
    request.helpFile = helpFile;
    request.withHideBox = withHideBox;
    return present(request);
}

int MessageFormShowAt(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int left, int top,
                      bool withHideBox)
{
    return MessageFormShowAtHelp(text, type, buttons, helpContext, left, top, QString(), withHideBox);
}

int MessageFormShow(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, bool withHideBox)
{
    return MessageFormShowAtHelp(text, type, buttons, helpContext, -1, -1, QString(), withHideBox);
}

// Shows the box while its slot is true and answers by itself once the user has hidden it. The
// result can carry HiddenMessageOffset in either case, so callers must allow for it when they
// compare with mrOk or mrYes.
int FormMsgHideable(int slot, const QObject *form, const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    // Only the low 7 bits choose the slot, so 130 means slot 2 and a negative number cannot give a
    // negative index. An index beyond the array gets an ordinary box without the hide option.
    const size_t index = static_cast<size_t>(slot & 127);
    if (index >= HiddenMessageSlots.size())
        return ShowProgramMessage(form, text, type, buttons, false);
    if (HiddenMessageSlots[index]) {
        const int result = ShowProgramMessage(form, text, type, buttons, true);
        // The presenter reports a ticked hide box by adding the offset to the result. The slot
        // keeps the fact of hiding, not the button that was pressed.
        if ((result & HiddenMessageOffset) == HiddenMessageOffset)
            HiddenMessageSlots[index] = false;
        return result;
    }
    // Hidden: nothing is shown, printed or passed to the presenter. OK is preferred, then Yes; a
    // box with neither gives the bare offset.
    if (HasButton(buttons, mbOK))
        return HiddenMessageOffset + mrOk;
    if (HasButton(buttons, mbYes))
        return HiddenMessageOffset + mrYes;
    return HiddenMessageOffset;
}

// This and the next three fix the message type and turn the hide option off; the shorter forms
// below add a fixed button set and pass the modal result through unchanged.
int FormMsgError(const QObject *form, const QString &text, TMsgDlgButtons buttons) { return ShowProgramMessage(form, text, mtError, buttons, false); }
int FormMsgWarning(const QObject *form, const QString &text, TMsgDlgButtons buttons) { return ShowProgramMessage(form, text, mtWarning, buttons, false); }
int FormMsgInfo(const QObject *form, const QString &text, TMsgDlgButtons buttons) { return ShowProgramMessage(form, text, mtInformation, buttons, false); }
int FormMsgConfirm(const QObject *form, const QString &text, TMsgDlgButtons buttons) { return ShowProgramMessage(form, text, mtConfirmation, buttons, false); }
int FormMsgInfoHideable(int slot, const QObject *form, const QString &text, TMsgDlgButtons buttons) { return FormMsgHideable(slot, form, text, mtInformation, buttons); }
int FormMsgInfoOkHideable(int slot, const QObject *form, const QString &text) { return FormMsgHideable(slot, form, text, mtInformation, mbOKOnly); }
int FormMsgErrorOk(const QObject *form, const QString &text) { return FormMsgError(form, text, mbOKOnly); }
int FormMsgErrorOkCancel(const QObject *form, const QString &text) { return FormMsgError(form, text, mbOKCancel); }
int FormMsgWarningOk(const QObject *form, const QString &text) { return FormMsgWarning(form, text, mbOKOnly); }
int FormMsgWarningYesNo(const QObject *form, const QString &text) { return FormMsgWarning(form, text, mbYesNo); }
int FormMsgWarningYesNoAbort(const QObject *form, const QString &text) { return FormMsgWarning(form, text, mbYesNoAbort); }
int FormMsgWarningYesNoAll(const QObject *form, const QString &text) { return FormMsgWarning(form, text, mbYesNoAll); }
int FormMsgWarningOkCancel(const QObject *form, const QString &text) { return FormMsgWarning(form, text, mbOKCancel); }
int FormMsgInfoOk(const QObject *form, const QString &text) { return FormMsgInfo(form, text, mbOKOnly); }
int FormMsgInfoYesNo(const QObject *form, const QString &text) { return FormMsgInfo(form, text, mbYesNo); }
int FormMsgConfirmYesNo(const QObject *form, const QString &text) { return FormMsgConfirm(form, text, mbYesNo); }
int FormMsgConfirmOkCancel(const QObject *form, const QString &text) { return FormMsgConfirm(form, text, mbOKCancel); }
int FormMsgConfirmYesNoAll(const QObject *form, const QString &text) { return FormMsgConfirm(form, text, mbYesNoAll); }

// The Msg functions are for callers without a form. They pass null on, and the request still has
// overForm set.
int MsgErrorOk(const QString &text) { return FormMsgErrorOk(nullptr, text); }
int MsgErrorOkCancel(const QString &text) { return FormMsgErrorOkCancel(nullptr, text); }
int MsgWarningOk(const QString &text) { return FormMsgWarningOk(nullptr, text); }
int MsgWarningYesNo(const QString &text) { return FormMsgWarningYesNo(nullptr, text); }
int MsgWarningYesNoAll(const QString &text) { return FormMsgWarningYesNoAll(nullptr, text); }
int MsgInfoOk(const QString &text) { return FormMsgInfoOk(nullptr, text); }
int MsgInfoYesNo(const QString &text) { return FormMsgInfoYesNo(nullptr, text); }
int MsgConfirmYesNo(const QString &text) { return FormMsgConfirmYesNo(nullptr, text); }
int MsgConfirmOkCancel(const QString &text) { return FormMsgConfirmOkCancel(nullptr, text); }
int MsgConfirmYesNoAll(const QString &text) { return FormMsgConfirmYesNoAll(nullptr, text); }
