#pragma once

// What a person needs when a drawing no longer equals its golden file: the
// first line where the recordings part, and the two drawings as pictures
// (expected, actual, and both in one, expected red under actual blue),
// written into the build's golden-review folder, which `make golden-review`
// shows on one page.

#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace zapra::test {

/// The first line (from 1) where two recordings differ, with both lines
/// (empty past the end of one).
struct RecordingDifference
{
    int line = 0;
    std::string expected;
    std::string actual;
};

std::optional<RecordingDifference> firstDifference(const std::string &expected, const std::string &actual);

/// "line 12: expected `LineTo 0,0 5,0`, got `LineTo 0,0 6,0`".
std::string describe(const RecordingDifference &difference);

/// The calls of a recording (RecordingDeviceContext::descriptions, one a
/// line) painted in one colour, both recordings fitted into one picture so
/// that they can be laid over each other. FillRgn carries no geometry and
/// is left out.
QImage paintRecordings(const std::string &first, const QColor &firstColour, const std::string *second = nullptr,
                       const QColor &secondColour = {});

/// The folder the review pictures go to: golden-review in the build folder.
QString goldenReviewDir();

/// Writes <name>.expected.png, <name>.actual.png, <name>.overlay.png and
/// <name>.txt (the first difference) into `dir`; returns the text the
/// failure message carries.
std::string writeGoldenReview(const QString &name, const std::string &expected, const std::string &actual,
                              const QString &dir = goldenReviewDir());

} // namespace zapra::test
