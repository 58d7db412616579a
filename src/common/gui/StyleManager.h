#pragma once

// The program's GUI styles: named looks the user picks from the main
// window's "Available Styles" menu (setting GuiStyle). "Platform" is the
// desktop's own look; the others are style sheets of our own over the
// Fusion style, so they look alike on every desktop.

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace TStyleManager {

/// The colours of a style of our own ("#rrggbb"); its palette and sheet are
/// made of these alone.
struct TStyleColours
{
    const char *window = nullptr;
    const char *text = nullptr;
    const char *base = nullptr; ///< edits, lists, grids
    const char *button = nullptr; ///< buttons, column titles, tabs
    const char *buttonHover = nullptr;
    const char *border = nullptr; ///< button frames (no text on it)
    const char *highlight = nullptr; ///< selection, chosen tab and menu item
    const char *highlightedText = nullptr;
    const char *disabledText = nullptr; ///< drawn on the window's and the edits' colour
    const char *good = nullptr; ///< accent texts: go on, success
    const char *bad = nullptr; ///< warnings, errors
    const char *info = nullptr; ///< notes, links
};

/// What an accent text stands for; its colour comes from the style.
enum class TAccent { Good, Bad, Info };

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
/// The colours of a style of our own; nullptr for "Platform" and unknown names.
const TStyleColours *ColoursOf(const QString &name);
/// The colour of an accent text (a green "Excel", a red note) in the style in
/// use, readable on the application palette's window and button colours.
QColor AccentColour(TAccent accent);
/// A widget's own sheet for an accent text: its colour while enabled, plus
/// `extra` declarations (e.g. "font-weight: bold;") in every state.
QString AccentSheet(TAccent accent, const QString &extra = QString());
/// The contrast ratio of two colours, 1 to 21 (WCAG 2: relative luminance
/// of the sRGB colours, (lighter + 0.05) / (darker + 0.05)).
double ContrastRatio(const QColor &a, const QColor &b);

} // namespace TStyleManager

/// A menu caption as a style name: every '&' (a hot-key mark) removed.
QString StyleNameOfCaption(const QString &caption);
