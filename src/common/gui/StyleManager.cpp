#include "common/gui/StyleManager.h"

#include "common/ZA_MsgDlgBoxs.h"

#include <QApplication>
#include <QColor>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using TStyleManager::TextRoles;

namespace {

/// The colours of a style of our own; its palette and its whole sheet are
/// made from them, so no style can leave out a role or bring a colour of
/// its own that was never checked for contrast.
using TStyleColours = TStyleManager::TStyleColours;

struct TNamedStyle
{
    const char *name;
    bool own; ///< false: the platform's own look
    TStyleColours colours;
};

// Text, button text, disabled text and accents keep a contrast of 4.5:1 at
// least against every background they are drawn on (tests/common
// tst_StyleManager); disabled text stays readable but plainly paler.
const TNamedStyle Styles[] = {
    {"Platform", false, {}},
    {"Cyan Dusk",
     true,
     {"#1f3a44", "#e6f4f7", "#14272e", "#2b5563", "#244955", "#3e7b8f", "#2aa7c0", "#0d1c21", "#8fb0ba", "#9be89b",
      "#ffb3b3", "#a8d4ff"}},
    {"Slate Light",
     true,
     {"#eef1f5", "#1d2733", "#ffffff", "#dde3ea", "#cfd8e3", "#9aa8b8", "#41699a", "#ffffff", "#5c6773", "#1e691e",
      "#af2828", "#265aa8"}},
    {"Graphite",
     true,
     {"#2b2b2b", "#e0e0e0", "#1e1e1e", "#3c3c3c", "#333333", "#555555", "#c27c0e", "#1e1e1e", "#9a9a9a", "#7fd67f",
      "#ff9b9b", "#9fbde9"}},
};

/// The sheet of a style of our own. Its colour rules name one colour for
/// every state of a control, so disabled controls and menu items get theirs
/// here; a disabled button lies flat on the window's colour.
QString FullSheetOf(const TNamedStyle &style)
{
    const TStyleColours &c = style.colours;
    QString sheet = QStringLiteral(
        "QWidget { background-color: @window; color: @text; }"
        "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QTableView, QTableWidget, QListView, QTreeView"
        " { background-color: @base; color: @text; selection-background-color: @highlight;"
        " selection-color: @highlightedText; }"
        "QPushButton, QToolButton { background-color: @button; color: @text; border: 1px solid @border;"
        " padding: 3px 8px; }"
        "QPushButton:hover, QToolButton:hover { background-color: @hover; }"
        "QPushButton:disabled, QToolButton:disabled { background-color: @window; color: @disabled; }"
        "QHeaderView::section { background-color: @button; color: @text; padding: 2px; }"
        "QTabBar::tab { background-color: @button; color: @text; padding: 4px 10px; }"
        "QTabBar::tab:selected { background-color: @highlight; color: @highlightedText; }"
        "QMenuBar, QMenu { background-color: @window; color: @text; }"
        "QMenu::item:selected, QMenuBar::item:selected { background-color: @highlight; color: @highlightedText; }"
        "QWidget:disabled { color: @disabled; }"
        "QMenu::item:disabled, QMenuBar::item:disabled { color: @disabled; }"
        "QHeaderView::section:disabled { color: @disabled; }");
    // Longer names first: "@highlightedText" before "@highlight".
    const std::pair<const char *, const char *> names[] = {
        {"@highlightedText", c.highlightedText}, {"@highlight", c.highlight}, {"@window", c.window},
        {"@text", c.text}, {"@base", c.base}, {"@button", c.button}, {"@hover", c.buttonHover},
        {"@border", c.border}, {"@disabled", c.disabledText}};
    for (const auto &[name, colour] : names)
        sheet.replace(QLatin1String(name), QLatin1String(colour));
    return sheet;
}

QPalette PaletteOf(const TNamedStyle &style, QPalette palette)
{
    const TStyleColours &c = style.colours;
    const auto colour = [](const char *name) { return QColor(QLatin1String(name)); };
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, colour(c.window));
        palette.setColor(group, QPalette::Base, colour(c.base));
        palette.setColor(group, QPalette::AlternateBase, colour(c.button));
        palette.setColor(group, QPalette::Button, colour(group == QPalette::Disabled ? c.window : c.button));
        palette.setColor(group, QPalette::ToolTipBase, colour(c.base));
        palette.setColor(group, QPalette::Highlight, colour(c.highlight));
        for (QPalette::ColorRole role : TextRoles())
            palette.setColor(group, role, colour(group == QPalette::Disabled ? c.disabledText : c.text));
        if (group != QPalette::Disabled)
            palette.setColor(group, QPalette::HighlightedText, colour(c.highlightedText));
    }
    return palette;
}

QString &ActiveName()
{
    static QString name = QStringLiteral("Platform");
    return name;
}

QString &PlatformStyleName()
{
    static QString name;
    return name;
}

/// The application's palette before a style of ours replaced it.
std::optional<QPalette> &PlatformPalette()
{
    static std::optional<QPalette> palette;
    return palette;
}

const TNamedStyle *FindStyle(const QString &name)
{
    for (const TNamedStyle &style : Styles)
        if (name == QLatin1String(style.name))
            return &style;
    return nullptr;
}

} // namespace

namespace TStyleManager {

QStringList StyleNames()
{
    QStringList names;
    for (const TNamedStyle &style : Styles)
        names << QString::fromLatin1(style.name);
    return names;
}

QString ActiveStyleName()
{
    return ActiveName();
}

QString StyleSheetOf(const QString &name)
{
    const TNamedStyle *style = FindStyle(name);
    return style != nullptr && style->own ? FullSheetOf(*style) : QString();
}

bool TrySetStyle(const QString &name, bool showErrorDialog)
{
    const TNamedStyle *style = FindStyle(name);
    if (style == nullptr) {
        if (showErrorDialog)
            MsgErrorOk(QStringLiteral("Style '%1' not found").arg(name));
        return false;
    }
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app != nullptr) {
        if (PlatformStyleName().isEmpty() && QApplication::style() != nullptr)
            PlatformStyleName() = QApplication::style()->name();
        if (!PlatformPalette())
            PlatformPalette() = QApplication::palette();
        if (!style->own) {
            if (!PlatformStyleName().isEmpty())
                QApplication::setStyle(QStyleFactory::create(PlatformStyleName()));
            QApplication::setPalette(*PlatformPalette());
            app->setStyleSheet(QString());
        } else {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(PaletteOf(*style, QApplication::style()->standardPalette()));
            app->setStyleSheet(FullSheetOf(*style));
        }
    }
    ActiveName() = name;
    return true;
}

const TStyleColours *ColoursOf(const QString &name)
{
    const TNamedStyle *style = FindStyle(name);
    return style != nullptr && style->own ? &style->colours : nullptr;
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        const QColor rgb = colour.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AccentColour(TAccent accent)
{
    const auto pick = [accent](const TStyleColours &c) {
        switch (accent) {
        case TAccent::Good: return QColor(QLatin1String(c.good));
        case TAccent::Bad: return QColor(QLatin1String(c.bad));
        case TAccent::Info: break;
        }
        return QColor(QLatin1String(c.info));
    };
    if (const TStyleColours *own = ColoursOf(ActiveName()))
        return pick(*own);
    // The platform's look may be light or dark: the accents of a light and
    // of a dark style of ours, whichever reads better on its colours.
    const QPalette palette = QApplication::palette();
    const auto worst = [&palette](const QColor &colour) {
        return std::min(ContrastRatio(colour, palette.color(QPalette::Window)),
                        ContrastRatio(colour, palette.color(QPalette::Button)));
    };
    const QColor onLight = pick(*ColoursOf(QStringLiteral("Slate Light")));
    const QColor onDark = pick(*ColoursOf(QStringLiteral("Graphite")));
    return worst(onLight) >= worst(onDark) ? onLight : onDark;
}

QString AccentSheet(TAccent accent, const QString &extra)
{
    // The colour only while enabled: a disabled control takes the style's
    // disabled colour like every other.
    QString sheet = QStringLiteral("*:enabled { color: %1; }").arg(AccentColour(accent).name());
    if (!extra.isEmpty())
        sheet.prepend(QStringLiteral("* { %1 } ").arg(extra));
    return sheet;
}

QList<QPalette::ColorRole> TextRoles()
{
    return {QPalette::WindowText, QPalette::Text,        QPalette::ButtonText,      QPalette::BrightText,
            QPalette::ToolTipText, QPalette::PlaceholderText, QPalette::HighlightedText, QPalette::Link,
            QPalette::LinkVisited};
}

} // namespace TStyleManager

QString StyleNameOfCaption(const QString &caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    return name;
}
