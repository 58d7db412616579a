// The GUI styles: names, switching, an unknown name refused with its
// message, menu captions as names.
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/StyleManager.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

TEST(StyleManager, KnownStylesSwitchAndUnknownOnesAreRefused)
{
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
    const QStringList names = TStyleManager::StyleNames();
    ASSERT_TRUE(names.contains(QStringLiteral("Cyan Dusk")));
    EXPECT_EQ(names.first(), QStringLiteral("Platform"));

    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Cyan Dusk")));
    EXPECT_EQ(TStyleManager::ActiveStyleName(), QStringLiteral("Cyan Dusk"));
    EXPECT_EQ(qApp->styleSheet(), TStyleManager::StyleSheetOf(QStringLiteral("Cyan Dusk")));
    EXPECT_TRUE(messages.Requests().empty());

    EXPECT_FALSE(TStyleManager::TrySetStyle(QStringLiteral("Neon")));
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Style 'Neon' not found"));
    EXPECT_EQ(TStyleManager::ActiveStyleName(), QStringLiteral("Cyan Dusk")) << "the style in use stays";
    EXPECT_FALSE(TStyleManager::TrySetStyle(QStringLiteral("Neon"), false));
    EXPECT_EQ(messages.Requests().size(), 1u) << "quietly when asked";

    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Platform")));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST(StyleManager, DisabledTextAndMenuItemsLookDisabledInEveryStyle)
{
    for (const QString &name : TStyleManager::StyleNames()) {
        if (name == QLatin1String("Platform"))
            continue;
        ASSERT_TRUE(TStyleManager::TrySetStyle(name, false)) << name.toStdString();
        const QPalette palette = QApplication::palette();
        for (QPalette::ColorRole role : TStyleManager::TextRoles())
            EXPECT_NE(palette.color(QPalette::Disabled, role), palette.color(QPalette::Active, role))
                << name.toStdString() << " role " << role;

        // Two items of one caption, one of them disabled, drawn apart.
        QMenu menu;
        QAction *enabled = menu.addAction(QStringLiteral("Index of Drawings"));
        QAction *disabled = menu.addAction(QStringLiteral("Index of Drawings"));
        disabled->setEnabled(false);
        menu.ensurePolished();
        menu.adjustSize();
        const QImage image = menu.grab().toImage();
        const QRect a = menu.actionGeometry(enabled);
        const QRect b = menu.actionGeometry(disabled);
        ASSERT_EQ(a.size(), b.size()) << name.toStdString();
        ASSERT_FALSE(a.isEmpty()) << name.toStdString();
        // The enabled text colour is in the enabled item's text, nowhere in
        // the disabled one's.
        const QRgb text = palette.color(QPalette::Active, QPalette::WindowText).rgb();
        const auto count = [&](const QRect &rect) {
            int n = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    n += image.pixel(x, y) == text ? 1 : 0;
            return n;
        };
        EXPECT_GT(count(a), 0) << name.toStdString();
        EXPECT_EQ(count(b), 0) << name.toStdString() << ": a disabled item is drawn like an enabled one";

        // So do a label and an edit.
        QLabel label(QStringLiteral("Offer number"));
        QLineEdit edit(QStringLiteral("Offer number"));
        for (QWidget *widget : {static_cast<QWidget *>(&label), static_cast<QWidget *>(&edit)}) {
            widget->resize(160, 24);
            const QImage on = widget->grab().toImage();
            widget->setEnabled(false);
            EXPECT_NE(on, widget->grab().toImage()) << name.toStdString() << " " << widget->metaObject()->className();
        }
    }
    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Platform")));
}

TEST(StyleManager, MenuCaptionsLoseTheirHotKeyMarks)
{
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("&Cyan Dusk")), QStringLiteral("Cyan Dusk"));
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("Slate &Light")), QStringLiteral("Slate Light"));
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("&&Graphite")), QStringLiteral("Graphite"));
}
