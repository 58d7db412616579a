#include "common/gui/FormUtils.h"

#include "common/diafeld.h"

#include <QFileDialog>

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include <algorithm>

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

void KeepWindowOnScreen(QWidget *window)
{
    if (!window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    QRect available = AvailableScreenArea(window);
    // The frame the window system draws around the window (known once it
    // is shown) takes its room too.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    available.adjust(inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
                     inner.bottom() - frame.bottom());
    const TFormSizeAndStateRec now = GetFormSizeAndState(window);
    const TFormSizeAndStateRec fitted = FitIntoScreen(now, available);
    if (fitted.Width != now.Width || fitted.Height != now.Height || fitted.Left != now.Left || fitted.Top != now.Top)
        window->setGeometry(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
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

void StartInUserFolder(QFileDialog &dialog)
{
    dialog.setDirectory(DialogStartFolder());
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [](const QStringList &files) {
        if (!files.isEmpty())
            RememberDialogFolder(files.constFirst());
    });
}
