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
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>

// Checks the switching of GUI styles and whether texts stay readable in them. TrySetStyle changes
// the style sheet and palette of the whole application, so the tests that switch end by going back
// to "Platform", the entry without a sheet or colour table of its own. Readability is judged
// twice: by contrast ratios, from the colour table and from the palette in force, and by drawing
// widgets into images and looking for the text colour in their pixels. The contrast formula has a
// test of its own, since the other checks rest on it.
TEST(StyleManager, KnownStylesSwitchAndUnknownOnesAreRefused)
{
    TScriptedMessagePresenter messages;
    // From here on messages go to the scripted presenter instead of opening a box. It is declared
    // after messages and so destroyed first, which means the presenter outlives its use.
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
    // The second argument switches the message off: the refusal is the same, but the count of
    // requests stays at 1.
    EXPECT_FALSE(TStyleManager::TrySetStyle(QStringLiteral("Neon"), false));
    EXPECT_EQ(messages.Requests().size(), 1u) << "quietly when asked";

    // The style belongs to the application and not to this test, so a style left on would colour
    // the tests that run later in the same process.
    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Platform")));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST(StyleManager, DisabledTextAndMenuItemsLookDisabledInEveryStyle)
{
    for (const QString &name : TStyleManager::StyleNames()) {
        // "Platform" is left out because its colours come from the system and not from a table of
        // the program.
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
        // The menu is never shown, so it must be polished and sized by hand; otherwise the item
        // rectangles could be computed without the style's fonts and paddings.
        menu.ensurePolished();
        menu.adjustSize();
        const QImage image = menu.grab().toImage();
        const QRect a = menu.actionGeometry(enabled);
        const QRect b = menu.actionGeometry(disabled);
        // Same caption, same size: the two counts below then differ by the text colour alone and
        // not by the area searched.
        ASSERT_EQ(a.size(), b.size()) << name.toStdString();
        ASSERT_FALSE(a.isEmpty()) << name.toStdString();
        // The enabled text colour is in the enabled item's text, nowhere in
        // the disabled one's.
        const QRgb text = palette.color(QPalette::Active, QPalette::WindowText).rgb();
        const auto count = [&](const QRect &rect) {
            int n = 0;
            // bottom() and right() of a QRect are the last row and column inside it, hence <= in
            // both loops.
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
        // The casts give both pointers one type, which the braced list needs.
        for (QWidget *widget : {static_cast<QWidget *>(&label), static_cast<QWidget *>(&edit)}) {
            widget->resize(160, 24);
            const QImage on = widget->grab().toImage();
            widget->setEnabled(false);
            // The same widget at the same size is drawn before and after disabling, so a
            // difference can come only from its state.
            EXPECT_NE(on, widget->grab().toImage()) << name.toStdString() << " " << widget->metaObject()->className();
        }
    }
    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Platform")));
}

TEST(StyleManager, ContrastRatioIsTheWcagOne)
{
    // Reference values of the WCAG 2 formula.
    const struct
    {
        const char *a;
        const char *b;
        double ratio;
    } cases[] = {
        {"#000000", "#ffffff", 21.0}, {"#ffffff", "#ffffff", 1.0}, {"#777777", "#ffffff", 4.48},
        {"#767676", "#ffffff", 4.54}, {"#0000ff", "#ffffff", 8.59}, {"#008000", "#ffffff", 5.14},
    };
    // Black on white is (1 + 0.05) / (0 + 0.05) = 21, and a colour on itself is 1. The two greys
    // lie on either side of the 4.5 used in the tests below: #777777 with 4.48 just misses it,
    // #767676 with 4.54 just passes.
    for (const auto &c : cases) {
        EXPECT_NEAR(TStyleManager::ContrastRatio(QColor(QLatin1String(c.a)), QColor(QLatin1String(c.b))), c.ratio, 0.01)
            << c.a << " on " << c.b;
        // Swapping the colours must not change the result: the lighter one is the numerator
        // whichever comes first.
        EXPECT_NEAR(TStyleManager::ContrastRatio(QColor(QLatin1String(c.b)), QColor(QLatin1String(c.a))), c.ratio, 0.01);
    }
}

TEST(StyleManager, EveryOwnStyleKeepsItsTextsReadable)
{
    const auto ratio = [](const char *a, const char *b) {
        return TStyleManager::ContrastRatio(QColor(QLatin1String(a)), QColor(QLatin1String(b)));
    };
    for (const QString &name : TStyleManager::StyleNames()) {
        const TStyleManager::TStyleColours *c = TStyleManager::ColoursOf(name);
        if (name == QLatin1String("Platform")) {
            EXPECT_EQ(c, nullptr);
            continue;
        }
        // The pointer is read throughout the rest of the loop, so a missing table has to end the
        // test here.
        ASSERT_NE(c, nullptr) << name.toStdString();
        const std::string style = name.toStdString();
        // Text and button text on every background it is drawn on.
        const struct
        {
            const char *what;
            const char *text;
            const char *background;
        } pairs[] = {
            {"text on the window", c->text, c->window},
            {"text in edits and grids", c->text, c->base},
            {"button text, column titles, tabs", c->text, c->button},
            {"button text under the mouse", c->text, c->buttonHover},
            {"selected text", c->highlightedText, c->highlight},
            {"disabled text (labels, disabled buttons lie on the window)", c->disabledText, c->window},
            {"disabled text in edits", c->disabledText, c->base},
            {"green accent on the window", c->good, c->window},
            {"green accent on a button", c->good, c->button},
            {"green accent under the mouse", c->good, c->buttonHover},
            {"red accent on the window", c->bad, c->window},
            {"red accent on a button", c->bad, c->button},
            {"red accent under the mouse", c->bad, c->buttonHover},
            {"blue accent on the window", c->info, c->window},
            {"blue accent on a button", c->info, c->button},
            {"blue accent under the mouse", c->info, c->buttonHover},
        };
        // 4.5 is the WCAG limit (level AA) for text of normal size. It is applied to disabled text
        // as well.
        for (const auto &p : pairs)
            EXPECT_GE(ratio(p.text, p.background), 4.5) << style << ": " << p.what << " " << p.text << " on " << p.background;
        // Disabled text is plainly paler than enabled text.
        EXPECT_GE(ratio(c->text, c->window) / ratio(c->disabledText, c->window), 1.5) << style;
        EXPECT_GE(ratio(c->text, c->base) / ratio(c->disabledText, c->base), 1.5) << style;

        // The sheet brings no colour beyond these, and the palette is theirs.
        const QStringList own = {c->window, c->text, c->base, c->button, c->buttonHover, c->border,
                                 c->highlight, c->highlightedText, c->disabledText};
        const QString sheet = TStyleManager::StyleSheetOf(name);
        QRegularExpressionMatchIterator colours =
            QRegularExpression(QStringLiteral("#[0-9a-fA-F]{3,8}\\b|\\b(?:rgba?|hsla?)\\(")).globalMatch(sheet);
        while (colours.hasNext()) {
            const QString colour = colours.next().captured();
            EXPECT_TRUE(own.contains(colour)) << style << ": colour " << colour.toStdString() << " in the sheet";
        }
        // The word is looked for as a value, directly after a colon, so that it does no harm
        // inside a property or selector name.
        for (const char *word : {"red", "green", "blue", "black", "white", "gray", "grey", "lime", "navy", "teal"})
            EXPECT_FALSE(QRegularExpression(QStringLiteral(":\\s*%1\\b").arg(QLatin1String(word))).match(sheet).hasMatch())
                << style << ": named colour " << word;
        // The checks above read the table; from here the palette that the switch really installed
        // is measured, which could differ from it.
        ASSERT_TRUE(TStyleManager::TrySetStyle(name, false));
        const QPalette palette = QApplication::palette();
        // Inactive is the group Qt uses for windows without the focus, whose texts must be just as
        // readable.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_GE(TStyleManager::ContrastRatio(palette.color(group, QPalette::ButtonText), palette.color(group, QPalette::Button)), 4.5) << style;
            EXPECT_GE(TStyleManager::ContrastRatio(palette.color(group, QPalette::WindowText), palette.color(group, QPalette::Window)), 4.5) << style;
            EXPECT_GE(TStyleManager::ContrastRatio(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)), 4.5) << style;
            EXPECT_GE(TStyleManager::ContrastRatio(palette.color(group, QPalette::HighlightedText), palette.color(group, QPalette::Highlight)), 4.5) << style;
        }
        EXPECT_GE(TStyleManager::ContrastRatio(palette.color(QPalette::Disabled, QPalette::ButtonText),
                                               palette.color(QPalette::Disabled, QPalette::Button)), 4.5) << style;
        EXPECT_GE(TStyleManager::ContrastRatio(palette.color(QPalette::Disabled, QPalette::WindowText),
                                               palette.color(QPalette::Disabled, QPalette::Window)), 4.5) << style;
    }
    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Platform")));
}

TEST(StyleManager, AccentTextsReadInEveryStyleAndTakeTheDisabledColourWhenDisabled)
{
    // The accent buttons of the program ("OK" of the drawing list, "Excel" of
    // the parts lists) drawn in every style: the accent's colour is in the
    // enabled button's text and readable on its background; the disabled
    // button shows none of it.
    for (const QString &name : TStyleManager::StyleNames()) {
        // "Platform" is not skipped here: the accents have to be readable on the system's colours
        // too.
        ASSERT_TRUE(TStyleManager::TrySetStyle(name, false)) << name.toStdString();
        const std::string style = name.toStdString();
        const QPalette palette = QApplication::palette();
        for (TStyleManager::TAccent accent :
             {TStyleManager::TAccent::Good, TStyleManager::TAccent::Bad, TStyleManager::TAccent::Info}) {
            // AccentColour takes no style name, so it must be asked after the switch, along with
            // the palette it is compared with.
            const QColor colour = TStyleManager::AccentColour(accent);
            EXPECT_GE(TStyleManager::ContrastRatio(colour, palette.color(QPalette::Window)), 4.5) << style;
            EXPECT_GE(TStyleManager::ContrastRatio(colour, palette.color(QPalette::Button)), 4.5) << style;
            // The broad strokes of the capitals, in bold, leave pixels of the plain text colour
            // that the search can find.
            QPushButton button(QStringLiteral("MMMM OK"));
            button.setStyleSheet(TStyleManager::AccentSheet(accent, QStringLiteral("font-weight: bold;")));
            button.resize(160, 30);
            const auto hasAccent = [&colour](const QImage &image) {
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (const QColor p = image.pixelColor(x, y); std::abs(p.red() - colour.red()) <= 6
                            && std::abs(p.green() - colour.green()) <= 6 && std::abs(p.blue() - colour.blue()) <= 6)
                            return true;
                return false;
            };
            EXPECT_TRUE(hasAccent(button.grab().toImage())) << style;
            button.setEnabled(false);
            // The accent has to give way when the button is disabled; a fixed colour for all
            // states would make it look usable.
            EXPECT_FALSE(hasAccent(button.grab().toImage())) << style << ": a disabled accent button";
        }
    }
    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Platform")));
}

TEST(StyleManager, MenuCaptionsLoseTheirHotKeyMarks)
{
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("&Cyan Dusk")), QStringLiteral("Cyan Dusk"));
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("Slate &Light")), QStringLiteral("Slate Light"));
    // Both marks go, although Qt would show "&&" in a menu as a plain "&"; a style name therefore
    // cannot contain that character.
    EXPECT_EQ(StyleNameOfCaption(QStringLiteral("&&Graphite")), QStringLiteral("Graphite"));
}
