#include "common/gui/FormUtils.h"

#include "common/diafeld.h"

#include <QFileDialog>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

void GetFormSizeAndStateValues(const QWidget *form, int &left, int &top, int &width, int &height,
                               Qt::WindowStates &windowState)
{
    // normalGeometry() is the restored rectangle of a maximised or minimised
    // window; for a window never shown it is empty, then the geometry holds.
    QRect normal = form->normalGeometry();
    if (!normal.isValid() || !(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        normal = form->geometry();
    left = normal.left();
    top = normal.top();
    width = normal.width();
    height = normal.height();
    windowState = form->windowState();
}

TFormSizeAndStateRec GetFormSizeAndState(const QWidget *form)
{
    TFormSizeAndStateRec rec;
    GetFormSizeAndStateValues(form, rec.Left, rec.Top, rec.Width, rec.Height, rec.WindowState);
    return rec;
}

void SetFormSizeAndState(QWidget *form, int left, int top, int width, int height, Qt::WindowStates windowState)
{
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(left, top, width, height);
    form->setWindowState(windowState);
}

void SetFormSizeAndStateRec(QWidget *form, const TFormSizeAndStateRec &rec)
{
    SetFormSizeAndState(form, rec.Left, rec.Top, rec.Width, rec.Height, rec.WindowState);
}

void CopyFormSizeAndState(const QWidget *source, QWidget *target)
{
    SetFormSizeAndStateRec(target, GetFormSizeAndState(source));
}

TFormSizeAndStateRec FitIntoScreen(TFormSizeAndStateRec rec, const QRect &available)
{
    if (available.isEmpty())
        return rec;
    rec.Width = std::min(rec.Width, available.width());
    rec.Height = std::min(rec.Height, available.height());
    rec.Left = std::clamp(rec.Left, available.left(), available.left() + available.width() - rec.Width);
    rec.Top = std::clamp(rec.Top, available.top(), available.top() + available.height() - rec.Height);
    return rec;
}

QRect AvailableScreenArea(const QWidget *window)
{
    const QScreen *screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

namespace {

/// Windows of their own with a frame; popups, tool tips and splash screens
/// place themselves.
bool IsFramedWindow(const QWidget *widget)
{
    if (widget == nullptr || !widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

QMargins FrameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

/// The frame the window system draws around a window. Before it framed the
/// window (a window not yet shown) the frame is not known: then that of
/// another framed window, else a frame of common size, so that the title
/// bar is not placed above the screen. Platforms that draw no frames
/// (offscreen, minimal) and frameless windows have none.
QMargins ExpectedFrameOf(const QWidget *window)
{
    const QMargins known = FrameOf(window);
    if (!known.isNull())
        return known;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal"))
        || (window->windowFlags() & Qt::FramelessWindowHint))
        return {};
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && IsFramedWindow(other))
            if (const QMargins frame = FrameOf(other); !frame.isNull())
                return frame;
    return {4, 32, 4, 4};
}

/// The available area less the window's frame: where its inside may go.
QRect InnerAvailableArea(const QWidget *window)
{
    return AvailableScreenArea(window).marginsRemoved(ExpectedFrameOf(window));
}

bool IsPlaced(const QWidget *window)
{
    return (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0;
}

void WidenColumnsToTitles(QWidget *window);

/// A window narrower than its title needs is widened as far as the screen
/// has room, beyond its designed maximum width if need be: a title cut to
/// "..." (a file's name, a short title beside the frame's buttons) tells the
/// user nothing.
void WidenToTitle(QWidget *window, const QRect &inner)
{
    // Without a title nothing can be cut: a bare widget shown as a window
    // (a control under test, a popup) keeps the size it was given.
    if (window->windowTitle().isEmpty())
        return;
    const QMargins frame = ExpectedFrameOf(window);
    const int needed = std::min(TitleBarLeastWidth(window) - frame.left() - frame.right(), inner.width());
    if (window->width() >= needed)
        return;
    if (window->maximumWidth() < needed)
        window->setMaximumWidth(needed);
    window->resize(needed, window->height());
}

class TScreenFit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()) {
            // A title set while the window is shown (a file's name) wants
            // its room too.
            auto *window = static_cast<QWidget *>(watched);
            if (window->isVisible() && IsFramedWindow(window) && !IsPlaced(window))
                if (const QRect inner = InnerAvailableArea(window); !inner.isEmpty()) {
                    WidenToTitle(window, inner);
                    KeepWindowOnScreen(window);
                }
        }
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (IsFramedWindow(window)) {
                FitWindowIntoScreen(window);
                WidenColumnsToTitles(window);
                const auto later = [guard = QPointer<QWidget>(window)] {
                    if (guard != nullptr && guard->isVisible()) {
                        FitWindowIntoScreen(guard);
                        WidenColumnsToTitles(guard);
                    }
                };
                // Again once the window's own show handlers have placed it
                // (over another window, at a size handed on) ...
                QTimer::singleShot(0, window, later);
                // ... and once the window system has framed it, with its
                // real frame.
                if (ExpectedFrameOf(window) != QMargins() && FrameOf(window).isNull())
                    QTimer::singleShot(300, window, later);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

/// No column of a window's grids opens narrower than its title (grids of
/// the platform's dialogs and those that size no columns of their own).
void WidenColumnsToTitles(QWidget *window)
{
    for (QHeaderView *header : window->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(window) || header->model() == nullptr)
            continue;
        for (int section = 0; section < header->count(); ++section) {
            const int size = header->sectionSize(section);
            if (header->isSectionHidden(section) || size == 0)
                continue;
            if (const int needed = TitleWidthOf(header, section); size < needed)
                header->resizeSection(section, needed);
        }
    }
}

void InstallScreenFitAtStart()
{
    InstallScreenFit();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallScreenFitAtStart)

void InstallScreenFit()
{
    static QPointer<TScreenFit> installed;
    QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr || installed != nullptr)
        return;
    installed = new TScreenFit(app);
    app->installEventFilter(installed);
}

bool WrapInScrollArea(QWidget *window)
{
    if (window->findChild<QScrollArea *>(QStringLiteral("ScreenFitScrollArea"), Qt::FindDirectChildrenOnly) != nullptr)
        return false;
    auto *main = qobject_cast<QMainWindow *>(window);
    if (main != nullptr ? main->centralWidget() == nullptr : window->layout() == nullptr)
        return false;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScreenFitScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (main != nullptr) {
        scroll->setWidget(main->takeCentralWidget());
        main->setCentralWidget(scroll);
    } else {
        const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QList<bool> hidden;
        for (QWidget *child : children)
            hidden << child->isHidden();
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("ScreenFitContent"));
        // The layout moves over with the widgets it arranges; the others
        // move where they were.
        content->setLayout(window->layout());
        for (QWidget *child : children) {
            if (child->isWindow() || child->parentWidget() != window)
                continue;
            const QRect geometry = child->geometry();
            child->setParent(content);
            child->setGeometry(geometry);
        }
        scroll->setWidget(content);
        auto *outer = new QVBoxLayout(window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        // Shown at once, not only from the next round of the event loop.
        scroll->setVisible(window->isVisible());
        content->show();
        for (qsizetype i = 0; i < children.size(); ++i)
            if (!children[i]->isWindow())
                children[i]->setHidden(hidden[i]);
    }
    return true;
}

void FitWindowIntoScreen(QWidget *window)
{
    if (!IsFramedWindow(window) || IsPlaced(window))
        return;
    const QRect inner = InnerAvailableArea(window);
    if (inner.isEmpty())
        return;
    WidenToTitle(window, inner);
    QSize least = window->minimumSize();
    if (window->layout() != nullptr)
        least = least.expandedTo(window->layout()->totalMinimumSize());
    if ((least.width() > inner.width() || least.height() > inner.height()) && window->maximumSize() != window->minimumSize()
        && WrapInScrollArea(window)) {
        window->setMinimumSize(window->minimumSize().boundedTo(inner.size()));
        if (window->layout() != nullptr)
            window->layout()->activate();
    }
    // A window nobody placed is placed by the window system, inside the
    // screen, as long as it is not larger than that.
    if (!window->testAttribute(Qt::WA_Moved) && window->width() <= inner.width() && window->height() <= inner.height())
        return;
    KeepWindowOnScreen(window);
}

void KeepWindowOnScreen(QWidget *window)
{
    if (!window->isWindow() || IsPlaced(window))
        return;
    const QRect available = InnerAvailableArea(window);
    const TFormSizeAndStateRec now = GetFormSizeAndState(window);
    const TFormSizeAndStateRec fitted = FitIntoScreen(now, available);
    if (fitted.Width != now.Width || fitted.Height != now.Height || fitted.Left != now.Left || fitted.Top != now.Top)
        window->setGeometry(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
}

void LimitTextLength(QPlainTextEdit *edit, int maxLength)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        const int excess = static_cast<int>(edit->toPlainText().size()) - maxLength;
        if (excess <= 0)
            return;
        // The characters just entered stand before the cursor.
        QTextCursor cursor = edit->textCursor();
        const int end = cursor.position() >= excess ? cursor.position() : static_cast<int>(edit->toPlainText().size());
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}

int TitleBarLeastWidth(const QWidget *window)
{
    // The title font of the window systems seen: the bold application font.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // The icon or menu, close, minimise and maximise: the window managers
    // seen draw all of them whatever a window's hints ask for.
    const int buttons = 4;
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + buttons * 32;
}

int TitleWidthOf(const QHeaderView *header, int section, const QString &suffix)
{
    header->ensurePolished(); // the style sheet's padding counts
    int width = header->sectionSizeHint(section);
    if (width < 0)
        return 0;
    const QString title = header->model() != nullptr
                              ? header->model()->headerData(section, header->orientation()).toString()
                              : QString();
    if (!suffix.isEmpty() && !title.endsWith(suffix))
        width += header->fontMetrics().horizontalAdvance(suffix);
    return width;
}

namespace {

/// Keeps a grid's columns fitted: on new rows, titles or a new size.
class TColumnFit : public QObject
{
public:
    explicit TColumnFit(QTableView *grid) : QObject(grid), fGrid(grid)
    {
        setObjectName(QStringLiteral("ColumnFit"));
        grid->viewport()->installEventFilter(this);
        grid->horizontalHeader()->setStretchLastSection(false);
    }
    void Watch(QAbstractItemModel *model)
    {
        if (model == fModel || model == nullptr)
            return;
        if (fModel != nullptr)
            disconnect(fModel, nullptr, this, nullptr);
        fModel = model;
        connect(model, &QAbstractItemModel::modelReset, this, &TColumnFit::Later);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TColumnFit::Later);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TColumnFit::Later);
        connect(model, &QAbstractItemModel::columnsInserted, this, &TColumnFit::Later);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &TColumnFit::Later);
        connect(model, &QAbstractItemModel::dataChanged, this, &TColumnFit::Later);
    }
    void Fit()
    {
        fPending = false;
        QHeaderView *header = fGrid->horizontalHeader();
        const int count = header->count();
        fNeeds.assign(static_cast<std::size_t>(count), 0);
        const int room = std::max(1, fGrid->viewport()->width());
        for (int c = 0; c < count; ++c) {
            if (header->isSectionHidden(c))
                continue;
            // The cells' width is capped at the grid's, the title's is not.
            const int cells = std::min(static_cast<const QAbstractItemView *>(fGrid)->sizeHintForColumn(c), room);
            fNeeds[static_cast<std::size_t>(c)] = std::max(TitleWidthOf(header, c), cells);
        }
        Spread();
    }
    /// The columns at their needs, the last visible one widened to the
    /// grid's right edge.
    void Spread()
    {
        QHeaderView *header = fGrid->horizontalHeader();
        if (static_cast<int>(fNeeds.size()) != header->count())
            return Fit();
        int last = -1;
        int total = 0;
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (header->isSectionHidden(c))
                continue;
            last = c;
            total += fNeeds[static_cast<std::size_t>(c)];
        }
        const int spare = std::max(0, fGrid->viewport()->width() - total);
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                header->resizeSection(c, fNeeds[static_cast<std::size_t>(c)] + (c == last ? spare : 0));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == fGrid->viewport())
            Spread();
        return QObject::eventFilter(watched, event);
    }

private:
    void Later()
    {
        if (fPending)
            return;
        fPending = true;
        QTimer::singleShot(0, this, [this] {
            if (fPending)
                Fit();
        });
    }
    QTableView *fGrid;
    QPointer<QAbstractItemModel> fModel;
    std::vector<int> fNeeds;
    bool fPending = false;
};

} // namespace

void FitColumnsToContents(QTableView *grid)
{
    auto *fit = grid->findChild<TColumnFit *>(QStringLiteral("ColumnFit"), Qt::FindDirectChildrenOnly);
    if (fit == nullptr)
        fit = new TColumnFit(grid);
    fit->Watch(grid->model());
    fit->Fit();
}

void StartInUserFolder(QFileDialog &dialog)
{
    dialog.setDirectory(DialogStartFolder());
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [](const QStringList &files) {
        if (!files.isEmpty())
            RememberDialogFolder(files.constFirst());
    });
}
