#include "common/gui/StyleManager.h"

#include "common/ZA_MsgDlgBoxs.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

struct TNamedStyle
{
    const char *name;
    const char *sheet; ///< nullptr: the platform's own look
};

// Colours: window, base, text, highlight, button.
const TNamedStyle Styles[] = {
    {"Platform", nullptr},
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
     "QMenu::item:selected, QMenuBar::item:selected { background-color: #2aa7c0; }"},
    {"Slate Light",
     "QWidget { background-color: #eef1f5; color: #1d2733; }"
     "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QTableView, QTableWidget, QListView, QTreeView"
     " { background-color: #ffffff; color: #1d2733; selection-background-color: #4f7cac; selection-color: #ffffff; }"
     "QPushButton, QToolButton { background-color: #dde3ea; border: 1px solid #9aa8b8; padding: 3px 8px; }"
     "QPushButton:hover, QToolButton:hover { background-color: #cfd8e3; }"
     "QHeaderView::section { background-color: #dde3ea; padding: 2px; }"
     "QTabBar::tab { background-color: #dde3ea; padding: 4px 10px; }"
     "QTabBar::tab:selected { background-color: #4f7cac; color: #ffffff; }"},
    {"Graphite",
     "QWidget { background-color: #2b2b2b; color: #e0e0e0; }"
     "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QTableView, QTableWidget, QListView, QTreeView"
     " { background-color: #1e1e1e; color: #e0e0e0; selection-background-color: #c27c0e; }"
     "QPushButton, QToolButton { background-color: #3c3c3c; border: 1px solid #555555; padding: 3px 8px; }"
     "QPushButton:hover, QToolButton:hover { background-color: #4a4a4a; }"
     "QHeaderView::section { background-color: #3c3c3c; padding: 2px; }"
     "QTabBar::tab { background-color: #3c3c3c; padding: 4px 10px; }"
     "QTabBar::tab:selected { background-color: #c27c0e; color: #1e1e1e; }"},
};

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
    return style != nullptr && style->sheet != nullptr ? QString::fromLatin1(style->sheet) : QString();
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
        if (style->sheet == nullptr) {
            if (!PlatformStyleName().isEmpty())
                QApplication::setStyle(QStyleFactory::create(PlatformStyleName()));
            app->setStyleSheet(QString());
        } else {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            app->setStyleSheet(QString::fromLatin1(style->sheet));
        }
    }
    ActiveName() = name;
    return true;
}

} // namespace TStyleManager

QString StyleNameOfCaption(const QString &caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    return name;
}
