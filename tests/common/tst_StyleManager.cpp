// The GUI styles: names, switching, an unknown name refused with its
// message, menu captions as names.
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/StyleManager.h"

#include <QApplication>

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

TEST(StyleManager, MenuCaptionsLoseTheirHotKeyMarks)
{
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("&Cyan Dusk")), QStringLiteral("Cyan Dusk"));
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("Slate &Light")), QStringLiteral("Slate Light"));
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("&&Graphite")), QStringLiteral("Graphite"));
}
