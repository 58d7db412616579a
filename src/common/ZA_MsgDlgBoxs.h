#pragma once

// The program's message boxes. Every module asks through these functions;
// the box itself is drawn by a presenter: the Qt dialog in the GUI program,
// a scripted presenter in tests, and none at all in unattended runs
// (ZAPRA_UNATTENDED=1), where the default button answers and the text goes
// to standard error.

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class QObject;

enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TMsgDlgBtn {
    mbYes = 0, mbNo = 1, mbOK = 2, mbCancel = 3, mbAbort = 4, mbRetry = 5,
    mbIgnore = 6, mbAll = 7, mbNoToAll = 8, mbYesToAll = 9, mbHelp = 10, mbClose = 11
};

/// A set of buttons, one bit per TMsgDlgBtn.
using TMsgDlgButtons = std::uint16_t;

constexpr TMsgDlgButtons ButtonBit(TMsgDlgBtn b) { return static_cast<TMsgDlgButtons>(1u << b); }
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn b) { return (set & ButtonBit(b)) != 0; }

constexpr TMsgDlgButtons mbOKOnly = 4;          // OK
constexpr TMsgDlgButtons mbOKCancel = 12;       // OK, Cancel
constexpr TMsgDlgButtons mbYesNo = 3;           // Yes, No
constexpr TMsgDlgButtons mbYesNoAbort = 19;     // Yes, No, Abort
constexpr TMsgDlgButtons mbYesNoAll = 131;      // Yes, No, All

// Modal results.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
              mrClose = 8, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

/// Added to the result when the user ticked "hide this message".
constexpr int HiddenMessageOffset = 1000;
/// Per kind of hideable message: True while it is still shown.
inline std::array<bool, 7> HiddenMessageSlots = {true, true, true, true, true, true, true};

/// The result without the hide offset (1001 -> 1).
constexpr int BaseModalResult(int result) { return result >= HiddenMessageOffset ? result - HiddenMessageOffset : result; }

int ButtonModalResult(TMsgDlgBtn button);
QString ButtonName(TMsgDlgBtn button);
/// The caption of a button and of a box type, as shown.
QString ButtonCaption(TMsgDlgBtn button);
QString TypeCaption(TMsgDlgType type);
/// Default button: OK, else Yes, else Retry; -1 when the set has none.
int DefaultButtonOf(TMsgDlgButtons buttons);
/// Cancel button: Cancel, else Abort, else No, else OK; -1 when the set has none.
int CancelButtonOf(TMsgDlgButtons buttons);
/// What pressing Enter (or, without a default button, Escape) answers.
int DefaultModalResult(TMsgDlgButtons buttons);

/// One box to show.
struct TMessageRequest
{
    const QObject *form = nullptr; ///< the window it concerns (a QWidget), or none
    bool overForm = false;         ///< place it over `form` (or the main form)
    QString text;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOKOnly;
    bool withHideBox = false;
    int helpContext = 0;
    int left = -1; ///< fixed position when >= 0
    int top = -1;
    QString helpFile;
};

/// Shows a box and answers its modal result (with HiddenMessageOffset added
/// when the hide box was ticked).
class IMessagePresenter
{
public:
    virtual ~IMessagePresenter() = default;
    virtual int Present(const TMessageRequest &request) = 0;
};

/// Installs the presenter; returns the previous one. Null: no presenter
/// (boxes answer their default, as in unattended runs).
IMessagePresenter *SetMessagePresenter(IMessagePresenter *presenter);
IMessagePresenter *CurrentMessagePresenter();
/// ZAPRA_UNATTENDED=1: boxes are answered without being shown.
bool UnattendedMode();

/// A box text as a terminal or a log shows it: the carriage returns that
/// end the lines of box texts ("\r", "\r\n") become "\n", so that no line
/// is written over the one before.
QString TerminalLineEnds(const QString &text);

/// Answers from a script and records every box; for tests and batch runs.
class TScriptedMessagePresenter : public IMessagePresenter
{
public:
    int Present(const TMessageRequest &request) override;
    /// Queues the next answers; without one, a box takes its default.
    void Answer(int result) { m_answers.push_back(result); }
    const std::vector<TMessageRequest> &Requests() const { return m_requests; }
    void Clear() { m_requests.clear(); m_answers.clear(); }

private:
    std::deque<int> m_answers;
    std::vector<TMessageRequest> m_requests;
};

/// Installs a presenter for the lifetime of the guard.
class TScopedMessagePresenter
{
public:
    explicit TScopedMessagePresenter(IMessagePresenter *presenter) : m_previous(SetMessagePresenter(presenter)) {}
    ~TScopedMessagePresenter() { SetMessagePresenter(m_previous); }
    TScopedMessagePresenter(const TScopedMessagePresenter &) = delete;
    TScopedMessagePresenter &operator=(const TScopedMessagePresenter &) = delete;

private:
    IMessagePresenter *m_previous;
};

// ---- core
int ShowProgramMessage(const QObject *form, const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, bool withHideBox);
int MessageFormShowAtHelp(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int left, int top,
                          const QString &helpFile, bool withHideBox);
int MessageFormShowAt(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int left, int top,
                      bool withHideBox);
int MessageFormShow(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, bool withHideBox);
int FormMsgHideable(int slot, const QObject *form, const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                    int ignored = 0);

// ---- over a given form
int FormMsgError(const QObject *form, const QString &text, TMsgDlgButtons buttons);
int FormMsgWarning(const QObject *form, const QString &text, TMsgDlgButtons buttons);
int FormMsgInfo(const QObject *form, const QString &text, TMsgDlgButtons buttons);
int FormMsgConfirm(const QObject *form, const QString &text, TMsgDlgButtons buttons);
int FormMsgInfoHideable(int slot, const QObject *form, const QString &text, TMsgDlgButtons buttons);
int FormMsgInfoOkHideable(int slot, const QObject *form, const QString &text);
int FormMsgErrorOk(const QObject *form, const QString &text);
int FormMsgErrorOkCancel(const QObject *form, const QString &text);
int FormMsgWarningOk(const QObject *form, const QString &text);
int FormMsgWarningYesNo(const QObject *form, const QString &text);
int FormMsgWarningYesNoAbort(const QObject *form, const QString &text);
int FormMsgWarningYesNoAll(const QObject *form, const QString &text);
int FormMsgWarningOkCancel(const QObject *form, const QString &text);
int FormMsgInfoOk(const QObject *form, const QString &text);
int FormMsgInfoYesNo(const QObject *form, const QString &text);
int FormMsgConfirmYesNo(const QObject *form, const QString &text);
int FormMsgConfirmOkCancel(const QObject *form, const QString &text);
int FormMsgConfirmYesNoAll(const QObject *form, const QString &text);

// ---- over the active form
int MsgErrorOk(const QString &text);
int MsgErrorOkCancel(const QString &text);
int MsgWarningOk(const QString &text);
int MsgWarningYesNo(const QString &text);
int MsgWarningYesNoAll(const QString &text);
int MsgInfoOk(const QString &text);
int MsgInfoYesNo(const QString &text);
int MsgConfirmYesNo(const QString &text);
int MsgConfirmOkCancel(const QString &text);
int MsgConfirmYesNoAll(const QString &text);
