#pragma once

// The program's GUI styles: named looks the user picks from the main
// window's "Available Styles" menu (setting GuiStyle). "Platform" is the
// desktop's own look; the others are style sheets of our own over the
// Fusion style, so they look alike on every desktop.

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace TStyleManager {

/// The names of every style, in menu order.
QStringList StyleNames();
/// The name of the style in use ("Platform" until one is set).
QString ActiveStyleName();
/// Makes `name` the style of the application; false for a name that is not
/// one of StyleNames() (with `showErrorDialog` the message "Style '<name>'
/// not found" names it); the style in use then stays.
bool TrySetStyle(const QString &name, bool showErrorDialog = true);
/// The style sheet of a style (empty for "Platform" and unknown names).
QString StyleSheetOf(const QString &name);
/// The palette roles widgets draw text with. Every style of our own sets
/// each of them in every colour group, its own colour for disabled controls
/// (and menu items) apart from the enabled one.
QList<QPalette::ColorRole> TextRoles();

} // namespace TStyleManager

/// A menu caption as a style name: every '&' (a hot-key mark) removed.
QString StyleNameOfCaption(const QString &caption);
