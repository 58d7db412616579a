#pragma once

// The windows `make screenshot-shell` renders: each made by a function,
// rendered offscreen with its title drawn above, saved as <file>.png. Every
// module that adds windows to the shell adds an entry to ShellScreenshotList
// (ShellScreenshots.cpp).

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

struct ShellScreenshot
{
    QString file; // PNG name without extension
    QString tab;  // page shown, empty for a window without pages
    /// Makes the window, ready to be shown; the caller owns it.
    std::function<std::unique_ptr<QWidget>()> make;
};

/// Every window, in the order they are rendered. Needs open data modules
/// with the demo projects (DemoDrawings.h).
QList<ShellScreenshot> ShellScreenshotList();

/// Renders a shown window with a title bar holding its title; the window
/// title drawn in the desktop's manner (the offscreen platform draws no
/// frames).
QImage RenderWithTitle(QWidget *window);

class QMenu;
/// RenderWithTitle with `menu` (of the window's menu bar) open below its
/// title in the menu bar.
QImage RenderWithOpenMenu(QWidget *window, QMenu *menu);
