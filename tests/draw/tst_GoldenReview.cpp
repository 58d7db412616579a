// What a failing golden file tells a person: the first line where the two
// recordings part, and the two drawings as pictures.
#include "support/GoldenReview.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zapra::test::describe;
using zapra::test::firstDifference;

TEST(GoldenReview, FirstDifferenceNamesTheLineAndBothTexts)
{
    // Two recordings, the number of the first line that differs, counted from one, and the
    // sentence that describe() makes of it.
    struct Case
    {
        const char *expected;
        const char *actual;
        int line; // 0: no difference
        const char *described;
    };
    // Covers equal texts, a changed line, and one text ending before the other in both directions.
    // The missing line is written as (end) without backquotes, which sets it apart from a recorded
    // line of that text.
    const Case cases[] = {
        {"LineTo 0,0 5,0\nLineTo 5,0 5,5\n", "LineTo 0,0 5,0\nLineTo 5,0 5,5\n", 0, ""},
        {"LineTo 0,0 5,0\nLineTo 5,0 5,5\n", "LineTo 0,0 5,0\nLineTo 5,0 6,5\n", 2,
         "line 2: expected `LineTo 5,0 5,5`, got `LineTo 5,0 6,5`"},
        {"LineTo 0,0 5,0\n", "LineTo 0,0 5,0\nSetPixel 1,1\n", 2, "line 2: expected (end), got `SetPixel 1,1`"},
        {"LineTo 0,0 5,0\nSetPixel 1,1\n", "LineTo 0,0 5,0\n", 2, "line 2: expected `SetPixel 1,1`, got (end)"},
    };
    for (const Case &c : cases) {
        const auto difference = firstDifference(c.expected, c.actual);
        if (c.line == 0) {
            EXPECT_FALSE(difference.has_value()) << c.actual;
            // There is no difference to dereference below.
            continue;
        }
        ASSERT_TRUE(difference.has_value()) << c.actual;
        EXPECT_EQ(difference->line, c.line);
        EXPECT_EQ(describe(*difference), c.described);
    }
}

TEST(GoldenReview, AFailureWritesThePicturesAndTheFirstDifference)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The pictures and the note must carry the name passed to writeGoldenReview, in the given
    // folder, with only their suffixes added.
    const QString base = dir.filePath(QStringLiteral("golden-review-self-test"));
    const std::string expected = "Rectangle 0,0 100,50\nLineTo 0,0 100,50\n";
    // The last lines start at the same point and part towards (100, 50) and (100, 60), so each has
    // a stretch that the other does not cover.
    const std::string actual = "Rectangle 0,0 100,50\nLineTo 0,0 100,60\n";

    const std::string message = zapra::test::writeGoldenReview(QStringLiteral("golden-review-self-test"), expected, actual, dir.path());

    EXPECT_NE(message.find("line 2: expected `LineTo 0,0 100,50`, got `LineTo 0,0 100,60`"), std::string::npos) << message;
    for (const char *suffix : {".expected.png", ".actual.png", ".overlay.png"}) {
        const QImage image(base + QLatin1String(suffix));
        EXPECT_FALSE(image.isNull()) << suffix;
    }
    // The overlay shows both: red where only the expected line runs, blue
    // where only the actual one does.
    const QImage overlay(base + QStringLiteral(".overlay.png"));
    // Each test wants one channel high and the other low. White has both high and black both low,
    // so neither background nor common lines count, while the margins let blended edge pixels
    // through.
    bool red = false;
    bool blue = false;
    for (int y = 0; y < overlay.height(); ++y)
        for (int x = 0; x < overlay.width(); ++x) {
            const QColor c = overlay.pixelColor(x, y);
            red = red || (c.red() > 150 && c.blue() < 100);
            blue = blue || (c.blue() > 150 && c.red() < 100);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    QFile note(base + QStringLiteral(".txt"));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    // Trimmed because only the sentence matters, not a line break after it.
    EXPECT_EQ(note.readAll().trimmed().toStdString(), "line 2: expected `LineTo 0,0 100,50`, got `LineTo 0,0 100,60`");
}
