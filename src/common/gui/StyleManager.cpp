#include "common/gui/StyleManager.h"

#include "common/ZA_MsgDlgBoxs.h"

#include <QApplication>
#include <QColor>
#include <QStyle>
#include <QStyleFactory>

#include <optional>

using TStyleManager::TextRoles;

namespace {

/// The colours of a style of our own; the palette and the rules for
/// disabled controls are made from them, so no style can leave out a role.
struct TStyleColours
{
    const char *window;
    const char *text;
    const char *base;
    const char *button;
    const char *highlight;
    const char *highlightedText;
    const char *disabledText;
};

struct TNamedStyle
{
    const char *name;
    const char *sheet; ///< nullptr: the platform's own look
    TStyleColours colours;
};

const TNamedStyle Styles[] = {
    {"Platform", nullptr, {}},
    {"Cyan Dusk",
     "QWidget { background-color: #1f3a44; color: #e6f4f7; }"
     "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QTableView, QTableWidget, QListView, QTreeView"
     " { background-color: #14272e; color: #e6f4f7; selection-background-color: #2aa7c0; }"
     "QPushButton, QToolButton { background-color: #2b5563; border: 1px solid #3e7b8f; padding: 3px 8px; }"
     "QPushButton:hover, QToolButton:hover { background-color: #33687a; }"
     "QPushButton:disabled, QToolButton:disabled { color: #7c9aa3; }"
     "QHeaderView::section { background-color: #2b5563; color: #e6f4f7; padding: 2px; }"
     "QTabBar::tab { background-color: #2b5563; padding: 4px 10px; }"
     "QTabBar::tab:selected { background-color: #2aa7c0; color: #0d1c21; }"
     "QMenuBar, QMenu { background-color: #1f3a44; color: #e6f4f7; }"
     "QMenu::item:selected, QMenuBar::item:selected { background-color: #2aa7c0; }",
     {"#1f3a44", "#e6f4f7", "#14272e", "#2b5563", "#2aa7c0", "#0d1c21", "#7c9aa3"}},
    {"Slate Light",
     "QWidget { background-color: #eef1f5; color: #1d2733; }"
     "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QTableView, QTableWidget, QListView, QTreeView"
     " { background-color: #ffffff; color: #1d2733; selection-background-color: #4f7cac; selection-color: #ffffff; }"
     "QPushButton, QToolButton { background-color: #dde3ea; border: 1px solid #9aa8b8; padding: 3px 8px; }"
     "QPushButton:hover, QToolButton:hover { background-color: #cfd8e3; }"
     "QHeaderView::section { background-color: #dde3ea; padding: 2px; }"
     "QTabBar::tab { background-color: #dde3ea; padding: 4px 10px; }"
     "QTabBar::tab:selected { background-color: #4f7cac; color: #ffffff; }",
     {"#eef1f5", "#1d2733", "#ffffff", "#dde3ea", "#4f7cac", "#ffffff", "#8a96a3"}},
    {"Graphite",
     "QWidget { background-color: #2b2b2b; color: #e0e0e0; }"
     "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QTableView, QTableWidget, QListView, QTreeView"
     " { background-color: #1e1e1e; color: #e0e0e0; selection-background-color: #c27c0e; }"
     "QPushButton, QToolButton { background-color: #3c3c3c; border: 1px solid #555555; padding: 3px 8px; }"
     "QPushButton:hover, QToolButton:hover { background-color: #4a4a4a; }"
     "QHeaderView::section { background-color: #3c3c3c; padding: 2px; }"
     "QTabBar::tab { background-color: #3c3c3c; padding: 4px 10px; }"
     "QTabBar::tab:selected { background-color: #c27c0e; color: #1e1e1e; }",
     {"#2b2b2b", "#e0e0e0", "#1e1e1e", "#3c3c3c", "#c27c0e", "#1e1e1e", "#7a7a7a"}},
};

/// The sheet's own colour rules name one colour for every state of a
/// control, so disabled controls and menu items get theirs here.
QString FullSheetOf(const TNamedStyle &style)
{
    const QString disabled = QLatin1String(style.colours.disabledText);
    return QString::fromLatin1(style.sheet)
           + QStringLiteral("QWidget:disabled { color: %1; }"
                            "QMenu::item:disabled, QMenuBar::item:disabled { color: %1; }"
                            "QHeaderView::section:disabled { color: %1; }")
                 .arg(disabled);
}

QPalette PaletteOf(const TNamedStyle &style, QPalette palette)
{
    const TStyleColours &c = style.colours;
    const auto colour = [](const char *name) { return QColor(QLatin1String(name)); };
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, colour(c.window));
        palette.setColor(group, QPalette::Base, colour(c.base));
        palette.setColor(group, QPalette::AlternateBase, colour(c.button));
        palette.setColor(group, QPalette::Button, colour(c.button));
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
    return style != nullptr && style->sheet != nullptr ? FullSheetOf(*style) : QString();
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
        if (style->sheet == nullptr) {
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
