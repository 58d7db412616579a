#pragma once

// The Qt face of the program's message boxes: the dialog `TMessageForm`,
// laid out in dialog units like the platform's message dialog, and the
// presenter that places it over the window it concerns.

#include "common/ZA_MsgDlgBoxs.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

class QCheckBox;

class TMessageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMessageForm(QWidget *parent = nullptr);

    /// The hide box ("HideMessage"); invisible unless the box offers it.
    QCheckBox *HideMessage() const { return m_hideMessage; }
    int HelpContext = 0;
    QString HelpFile;

    /// Ends the box with a button's modal result (plus the hide offset when
    /// the hide box is ticked).
    void CloseWith(int modalResult);
    /// True once a button or a key answered the box; a box closed by a close
    /// request (its window frame, or every window closed as the program
    /// ends) answers like Escape but is not counted.
    bool Answered() const { return m_answered; }
    bool ClosedByRequest() const { return m_closedByRequest; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend TMessageForm *BuildMessageForm(const QString &, TMsgDlgType, TMsgDlgButtons, bool);
    QCheckBox *m_hideMessage = nullptr;
    int m_escapeResult = mrCancel;
    bool m_answered = false;
    bool m_closedByRequest = false;
};

/// A new box, laid out and centred on the screen, not shown.
TMessageForm *BuildMessageForm(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, bool withHideBox);

/// Where a box goes over a form: centred on it, 40 pixels up and left, for a
/// text whose widest line is `widest` and whose lines are `textHeight` high.
QPoint MessagePositionOverForm(const QRect &form, int widest, int textHeight);

/// Shows the boxes as modal dialogs; install it with SetMessagePresenter.
class TQtMessagePresenter : public IMessagePresenter
{
public:
    int Present(const TMessageRequest &request) override;
};

/// Installs the Qt presenter for the rest of the run.
void InstallQtMessagePresenter();
