#include "common/gui/MessageForm.h"

#include "common/LanguageModules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

#include <cmath>

// A developer trace of every box shown and how it went, so that runs of the
// real program can tell which boxes are open (QT_LOGGING_RULES=
// "zapra.messages.debug=true").
Q_LOGGING_CATEGORY(lcMessages, "zapra.messages", QtWarningMsg)

namespace {

int mulDiv(int number, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

QRect screenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QStyle::StandardPixmap iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    return QStyle::SP_CustomBase;
}

const QWidget *mainForm()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

} // namespace

TMessageForm::TMessageForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFont(QApplication::font("QMessageBox"));
    static constexpr TResStringRec SHideMessage{64700, "Hide this Message during current session"};
    m_hideMessage = new QCheckBox(LoadResString(SHideMessage), this);
    m_hideMessage->setObjectName(QStringLiteral("HideMessage"));
    m_hideMessage->setChecked(false);
    m_hideMessage->setVisible(false);
}

void TMessageForm::CloseWith(int modalResult)
{
    m_answered = true;
    done(m_hideMessage->isChecked() ? modalResult + HiddenMessageOffset : modalResult);
}

void TMessageForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseWith(m_escapeResult);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::closeEvent(QCloseEvent *event)
{
    // Closing by the window frame answers like Escape.
    event->ignore();
    CloseWith(m_escapeResult);
    m_answered = false;
    m_closedByRequest = true;
}

QPoint MessagePositionOverForm(const QRect &form, int widest, int textHeight)
{
    // Integer division truncates toward zero, as the layout always did.
    return {form.left() + form.width() / 2 - widest / 2 - 40, form.top() + form.height() / 2 - textHeight / 2 - 40};
}

TMessageForm *BuildMessageForm(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, bool withHideBox)
{
    auto *form = new TMessageForm;
    const QFontMetrics fm(form->font());
    const int averageWidth = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int height = fm.height();
    const int hMargin = mulDiv(8, averageWidth, 4);
    const int vMargin = mulDiv(8, height, 8);
    const int hSpacing = mulDiv(10, averageWidth, 4);
    const int vSpacing = mulDiv(10, height, 8);
    const int buttonWidth = mulDiv(50, averageWidth, 4);
    const int buttonHeight = mulDiv(14, height, 8);
    const int buttonSpacing = mulDiv(4, averageWidth, 4);
    const QRect screen = screenRect();

    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QRect textRect = fm.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                                           Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft, shown);
    const bool hasIcon = type != mtCustom;
    int iconTextWidth = textRect.width();
    int iconTextHeight = textRect.height();
    if (hasIcon) {
        iconTextWidth += 32 + hSpacing;
        iconTextHeight = std::max(iconTextHeight, 32);
    }

    QList<TMsgDlgBtn> present;
    for (int b = mbYes; b <= mbClose; ++b)
        if (HasButton(buttons, static_cast<TMsgDlgBtn>(b)))
            present << static_cast<TMsgDlgBtn>(b);
    const int count = static_cast<int>(present.size());
    const int groupWidth = count == 0 ? 0 : buttonWidth * count + buttonSpacing * (count - 1);
    const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * hMargin;
    int clientHeight = iconTextHeight + buttonHeight + vSpacing + 2 * vMargin;
    const int hideExtra = withHideBox ? vSpacing + 20 : 0;
    clientHeight += hideExtra;
    form->setFixedSize(clientWidth, clientHeight);
    form->move(screen.width() / 2 - clientWidth / 2, screen.height() / 2 - clientHeight / 2);
    form->setWindowTitle(TypeCaption(type));

    if (hasIcon) {
        auto *image = new QLabel(form);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(form->style()->standardIcon(iconOf(type)).pixmap(32, 32));
        image->setGeometry(hMargin, vMargin, 32, 32);
    }
    auto *message = new QLabel(shown, form);
    message->setObjectName(QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setGeometry(iconTextWidth - textRect.width() + hMargin, vMargin, textRect.width(), textRect.height());

    if (withHideBox) {
        form->m_hideMessage->setVisible(true);
        form->m_hideMessage->setGeometry(message->x(), message->geometry().bottom() + 1 + vSpacing, message->width(),
                                         form->m_hideMessage->sizeHint().height());
    }

    const int defaultButton = DefaultButtonOf(buttons);
    const int cancelButton = CancelButtonOf(buttons);
    form->m_escapeResult = cancelButton >= 0 ? ButtonModalResult(static_cast<TMsgDlgBtn>(cancelButton)) : mrCancel;
    int left = (clientWidth - groupWidth) / 2;
    const int top = iconTextHeight + vMargin + vSpacing + hideExtra;
    for (TMsgDlgBtn b : present) {
        auto *button = new QPushButton(ButtonCaption(b), form);
        button->setObjectName(ButtonName(b));
        button->setGeometry(left, top, buttonWidth, buttonHeight);
        button->setDefault(b == defaultButton);
        button->setAutoDefault(false);
        const int result = ButtonModalResult(b);
        if (b != mbHelp)
            QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->CloseWith(result); });
        left += buttonWidth + buttonSpacing;
    }
    if (defaultButton < 0)
        form->setFocus();
    return form;
}

int TQtMessagePresenter::Present(const TMessageRequest &request)
{
    int left = request.left;
    int top = request.top;
    QString text = request.text;
    if (request.overForm) {
        const QWidget *owner = qobject_cast<const QWidget *>(request.form);
        if (!owner)
            owner = mainForm();
        if (owner && !owner->isVisible()) {
            // A hidden form placed beyond the screen is no place for a box.
            const QRect screen = screenRect();
            const QRect g = owner->frameGeometry();
            if (g.top() + g.height() > screen.height() || g.left() + g.width() > screen.width())
                owner = nullptr;
        }
        if (owner) {
            QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            const QFontMetrics fm(owner->font());
            int widest = 0;
            for (const QString &line : std::as_const(lines))
                widest = std::max(widest, fm.horizontalAdvance(line));
            if (text.isEmpty()) {
                lines = {QStringLiteral(" ")};
                widest = 1;
            }
            text = lines.join(QLatin1Char('\r'));
            const QPoint at = MessagePositionOverForm(owner->frameGeometry(), widest,
                                                      fm.height() * static_cast<int>(lines.size()));
            left = at.x();
            top = at.y();
        }
    }
    TMessageForm *form = BuildMessageForm(text, request.type, request.buttons, request.withHideBox);
    form->HelpContext = request.helpContext;
    form->HelpFile = request.helpFile;
    QPoint position = form->pos();
    if (left >= 0)
        position.setX(left);
    if (top >= 0)
        position.setY(top);
    form->move(position);
    qCDebug(lcMessages).noquote() << "Message box shown:" << request.text;
    const int result = form->exec();
    if (form->Answered())
        qCDebug(lcMessages).noquote() << "Message box answered with" << result << "after:" << request.text;
    else if (form->ClosedByRequest())
        qCDebug(lcMessages).noquote() << "Message box closed by a close request:" << request.text;
    else
        qCDebug(lcMessages).noquote() << "Message box gone unanswered:" << request.text;
    delete form;
    return result;
}

void InstallQtMessagePresenter()
{
    static TQtMessagePresenter presenter;
    SetMessagePresenter(&presenter);
}
