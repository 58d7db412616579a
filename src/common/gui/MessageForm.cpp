#include "common/gui/MessageForm.h"

#include "common/gui/FormUtils.h"
#include "common/LanguageModules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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
    form->ensurePolished(); // the style's font and paddings count from here on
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
    const QRect available = AvailableScreenArea(nullptr);

    // A window's own text in the user-interface language before the box is
    // sized to it.
    QString shown = TranslatedWindowText(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    form->setWindowTitle(TypeCaption(type));

    // The box is laid out by Qt's layouts and sized to what it holds: every
    // line of the text, the hide box's caption, the buttons' captions and
    // the caption in the title bar (which the window system would cut).
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(hMargin, vMargin, hMargin, vMargin);
    rows->setSpacing(vSpacing);
    auto *textRow = new QHBoxLayout;
    textRow->setSpacing(hSpacing);
    rows->addLayout(textRow);
    if (type != mtCustom) {
        auto *image = new QLabel(form);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(form->style()->standardIcon(iconOf(type)).pixmap(32, 32));
        image->setFixedSize(32, 32);
        textRow->addWidget(image, 0, Qt::AlignTop);
    }
    auto *message = new QLabel(shown, form);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->ensurePolished();
    // Lines wrap at half the screen's width; the label gets the width and
    // height of the wrapped text in its own font, so no line is cut.
    const QFontMetrics messageMetrics(message->font());
    const int wrapWidth = std::max(200, std::min(screen.width() / 2, available.width() - 2 * hMargin - 32 - hSpacing));
    const QRect textRect = messageMetrics.boundingRect(QRect(0, 0, wrapWidth, 0),
                                                       Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft, shown);
    message->setWordWrap(true);
    message->setFixedSize(textRect.width() + 2, textRect.height());
    // A text taller than the screen leaves room for the buttons and scrolls.
    const int tallest = std::max(4 * messageMetrics.height(), available.height() - 8 * buttonHeight);
    if (!available.isEmpty() && textRect.height() > tallest) {
        auto *scroll = new QScrollArea(form);
        scroll->setObjectName(QStringLiteral("MessageScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(message);
        scroll->setFixedSize(message->width() + scroll->verticalScrollBar()->sizeHint().width(), tallest);
        textRow->addWidget(scroll, 1);
    } else {
        textRow->addWidget(message, 1);
    }

    if (withHideBox) {
        form->m_hideMessage->setVisible(true);
        rows->addWidget(form->m_hideMessage);
    }

    QList<TMsgDlgBtn> present;
    for (int b = mbYes; b <= mbClose; ++b)
        if (HasButton(buttons, static_cast<TMsgDlgBtn>(b)))
            present << static_cast<TMsgDlgBtn>(b);
    const int defaultButton = DefaultButtonOf(buttons);
    const int cancelButton = CancelButtonOf(buttons);
    form->m_escapeResult = cancelButton >= 0 ? ButtonModalResult(static_cast<TMsgDlgBtn>(cancelButton)) : mrCancel;
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(buttonSpacing);
    buttonRow->addStretch(1);
    for (TMsgDlgBtn b : present) {
        auto *button = new QPushButton(ButtonCaption(b), form);
        button->setObjectName(ButtonName(b));
        button->setMinimumSize(std::max(buttonWidth, button->sizeHint().width()), buttonHeight);
        button->setDefault(b == defaultButton);
        button->setAutoDefault(false);
        const int result = ButtonModalResult(b);
        if (b != mbHelp)
            QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->CloseWith(result); });
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch(1);
    rows->addLayout(buttonRow);

    // Room for the caption in the title bar: its text in the title font
    // (taken as the bold application font) beside the frame's buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(form->windowTitle()) + 4 * 32;
    const QSize size = rows->sizeHint().expandedTo(QSize(titleWidth, 0));
    form->setFixedSize(size);
    rows->activate(); // the buttons stand where they will be shown
    form->move(screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2);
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

#include "moc_MessageForm.cpp"
