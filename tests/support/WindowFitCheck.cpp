/*
 * Measures shown windows and reports, as text, where a frame leaves the screen or a caption gets
 * less room than its font needs. FitFaultsOf does the measuring in one pass over the window's
 * visible child widgets, with a rule for each kind of widget. TWindowFitWatch listens to the whole
 * application, waits until a newly shown window has settled, runs FitFaultsOf on it and collects
 * the distinct results. A tolerance of one pixel in most comparisons absorbs rounding.
 */
#include "support/WindowFitCheck.h"

#include "common/gui/FormUtils.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

namespace zapra::test {

namespace {

QString NameOf(const QWidget &window)
{
    return QStringLiteral("%1 '%2'").arg(QLatin1String(window.metaObject()->className()), window.windowTitle());
}

/// A caption as drawn: a single '&' marks the hot key and is not drawn.
QString Shown(QString text)
{
    // The doubled '&&' is parked as a control character first, so that removing the hot key marks
    // can't eat it: "A && &B" becomes "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int WidestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    // horizontalAdvance measures a single line, so a text with line breaks would come out far too
    // wide if measured whole.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

/// Inside a scroll area's viewport a widget may lie beyond the window: the
/// user scrolls to it.
bool Scrolled(const QWidget *widget, const QWidget *window)
{
    // Walks up from the parent and looks for an ancestor that is the viewport of its own parent.
    // Scroll bars and other direct children of the scroll area don't count as scrolled.
    for (const QWidget *w = widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
            return true;
    return false;
}

} // namespace

bool OnTheLaptopScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->geometry().size() == QSize(1366, 768);
}

QStringList FitFaultsOf(QWidget &window)
{
    QStringList faults;
    const QString name = NameOf(window);
    const auto fault = [&](const QWidget *widget, const QString &what) {
        faults << QStringLiteral("%1: %2 %3").arg(name, QLatin1String(widget->metaObject()->className()), what);
    };
    // A hidden window has no settled geometry, so an empty result may also mean that nothing was
    // measured.
    if (!window.isVisible())
        return faults;
    if (!window.windowTitle().isEmpty() && window.frameGeometry().width() < TitleBarLeastWidth(&window))
        faults << QStringLiteral("%1: title bar %2 wide < %3 its title needs")
                      .arg(name)
                      .arg(window.frameGeometry().width())
                      .arg(TitleBarLeastWidth(&window));
    const QScreen *screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr && !screen->availableGeometry().contains(window.frameGeometry()))
        faults << QStringLiteral("%1: frame %2,%3 %4x%5 beyond the available area %6x%7")
                      .arg(name)
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height())
                      .arg(screen->availableGeometry().width())
                      .arg(screen->availableGeometry().height());
    // Used only for table headers below; labels, buttons and group titles must fit at the least
    // size too.
    const bool atLeastSize = window.width() <= window.minimumSizeHint().width();

    // findChildren also descends into dialogs owned by this window. Those are windows of their
    // own, so the window() test leaves them out.
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != &window || widget->width() <= 0)
            continue;
        const QFontMetrics metrics(widget->font());
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // Rich text is skipped because its markup would be measured as if it were drawn.
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            // A QLabel treats '&' as a hot key mark only when it has a buddy; otherwise the
            // character is drawn and takes up width.
            const QString text = label->buddy() != nullptr ? Shown(label->text()) : label->text();
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                               -label->margin());
            if (label->wordWrap()) {
                // The width is fixed and the height starts at 0, so the returned rectangle grows
                // to the height the wrapped lines need.
                const int needed = metrics.boundingRect(QRect(0, 0, room.width(), 0), Qt::TextWordWrap, text).height();
                if (needed > room.height() + 1)
                    fault(label, QStringLiteral("'%1' wrapped needs height %2 > %3").arg(text).arg(needed).arg(room.height()));
            } else if (const int needed = WidestLine(metrics, text); needed > room.width() + 1)
                fault(label, QStringLiteral("'%1' needs width %2 > %3").arg(text).arg(needed).arg(room.width()));
            continue;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // This stands before the test for empty text so that buttons with only an icon are
            // checked as well.
            if (!Scrolled(button, &window) && !window.rect().contains(QRect(button->mapTo(&window, QPoint()), button->size())))
                fault(button, QStringLiteral("'%1' lies outside the window").arg(Shown(button->text())));
            const QString text = Shown(button->text());
            if (text.isEmpty())
                continue;
            int needed = WidestLine(metrics, text);
            int room = 0;
            // initFrom copies just the general widget state; text and icon must be set by hand
            // before the style is asked for the contents rectangle.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            if (qobject_cast<QPushButton *>(button) != nullptr) {
                room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
                // The icon shares the contents rectangle with the text, so its width and a gap of
                // 4 count as needed.
                if (!button->icon().isNull())
                    needed += button->iconSize().width() + 4;
            } else if (qobject_cast<QCheckBox *>(button) != nullptr) {
                room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
            } else if (qobject_cast<QRadioButton *>(button) != nullptr) {
                room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
            } else if (auto *tool = qobject_cast<QToolButton *>(button)) {
                // In this style the text isn't drawn if there is an icon. Without an icon the
                // button shows its text, so it is measured.
                if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                    continue;
                room = tool->width() - 2;
            } else {
                continue;
            }
            if (needed > room + 1)
                fault(button, QStringLiteral("'%1' needs width %2 > %3").arg(text).arg(needed).arg(room));
            continue;
        }
        if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            if (group->title().isEmpty())
                continue;
            // A checkable group also draws its check box, counted as 20. A title 90 wide then
            // needs 110, and a group 116 wide offers 108, which is a fault.
            const int needed = metrics.horizontalAdvance(Shown(group->title())) + (group->isCheckable() ? 20 : 0);
            if (needed > group->width() - 8)
                fault(group, QStringLiteral("title '%1' needs width %2 > %3").arg(Shown(group->title())).arg(needed).arg(group->width() - 8));
            continue;
        }
        if (auto *header = qobject_cast<QHeaderView *>(widget); header && header->orientation() == Qt::Horizontal) {
            if (atLeastSize || header->model() == nullptr)
                continue;
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString title = header->model()->headerData(section, Qt::Horizontal).toString();
                if (title.isEmpty())
                    continue;
                // The header's own size hint is used instead of the bare text width, so the
                // style's margins and a sort arrow are included.
                const int needed = header->sectionSizeHint(section);
                if (header->sectionSize(section) + 1 < needed)
                    fault(header, QStringLiteral("column '%1' is %2 wide < %3 its title needs")
                                      .arg(title)
                                      .arg(header->sectionSize(section))
                                      .arg(needed));
            }
        }
    }
    return faults;
}

TWindowFitWatch::TWindowFitWatch()
{
    // Installed on the application object, the filter sees the events of all its widgets, so a
    // QApplication must exist before the watch is made.
    qApp->installEventFilter(this);
}

TWindowFitWatch::~TWindowFitWatch()
{
    qApp->removeEventFilter(this);
}

void TWindowFitWatch::Check(QWidget &window)
{
    if (!window.isVisible())
        return;
    // Windows of the same class and title share one entry here, but each of them is still measured
    // below.
    if (const QString name = NameOf(window); !fChecked.contains(name))
        fChecked << name;
    // The texts contain the measured sizes, so the same widget at another size adds a second
    // fault.
    for (const QString &fault : FitFaultsOf(window))
        if (!fFaults.contains(fault))
            fFaults << fault;
}

bool TWindowFitWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        // Popups, tool tips and splash screens have other window types and are left alone.
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog))
            // After its own show handlers filled, laid out and placed it, and
            // after the program's screen fit that follows them.
            QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(widget)] {
                QTimer::singleShot(0, this, [this, guard] {
                    // The window may have been deleted while the timers were pending; the QPointer
                    // is null then. With the watch as context object, the timers also lapse if the
                    // watch goes first.
                    if (guard != nullptr)
                        Check(*guard);
                });
            });
    }
    // The event is only observed: the base class returns false, so it goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace zapra::test
