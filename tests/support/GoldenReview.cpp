/*
 * Compares two recordings of drawing calls and makes pictures of them. A recording is split into
 * lines, and each line is parsed into a kind, its points and an optional quoted text; the points
 * of both recordings then fix one common scale before either is painted. The comparison works on
 * the raw lines instead, so a call that the painter passes over still counts as a difference.
 * writeGoldenReview runs both paths and leaves their results side by side under one base name.
 */
#include "support/GoldenReview.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace zapra::test {

namespace {

// A final newline adds no line of its own, so a recording with and without it gives the same
// lines. Blank lines in between are kept, which keeps index + 1 equal to the line number.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// One recorded call: its kind, its points and the text of a TextOut.
struct Call
{
    QString kind;
    std::vector<QPointF> points;
    QString text;
};

// The quoted text is cut off before the points are searched, or digits inside it would be read as
// a point: `TextOut 10,20 "5,7"` gives the kind TextOut, the one point 10,20 and the text 5,7.
std::vector<Call> parse(const std::string &recording)
{
    static const QRegularExpression point(QStringLiteral("(-?\\d+),(-?\\d+)"));
    std::vector<Call> calls;
    for (const std::string &line : linesOf(recording)) {
        QString text = QString::fromStdString(line);
        Call call;
        const qsizetype quote = text.indexOf(u'"');
        if (quote >= 0) {
            call.text = text.mid(quote + 1).chopped(1);
            text.truncate(quote);
        }
        call.kind = text.section(u' ', 0, 0);
        for (const QRegularExpressionMatch &m : point.globalMatch(text))
            call.points.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
        calls.push_back(std::move(call));
    }
    return calls;
}

// A null `bounds` means no point so far. Each point counts as a 1x1 box, so the result is no
// longer null after the first one, even if all points coincide. Passing in the bounds of another
// recording gives the area of both.
QRectF boundsOf(const std::vector<Call> &calls, QRectF bounds)
{
    for (const Call &call : calls)
        for (const QPointF &p : call.points)
            bounds = bounds.isNull() ? QRectF(p, QSizeF(1, 1)) : bounds.united(QRectF(p, QSizeF(1, 1)));
    return bounds;
}

// Degrees from -180 to 180, counterclockwise from three o'clock as QPainter counts them. y grows
// downwards, hence the minus: a point straight above the centre gives 90.
double angleOf(const QPointF &centre, const QPointF &p)
{
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / M_PI;
}

// A call of another kind, or with a number of points that does not fit its kind, is passed over
// without a message.
void paint(QPainter &painter, const std::vector<Call> &calls, const QColor &colour)
{
    // Width 0 makes a cosmetic pen: lines stay one pixel wide at whatever scale the painter has.
    painter.setPen(QPen(colour, 0));
    painter.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(9);
    painter.setFont(font);
    for (const Call &call : calls) {
        const std::vector<QPointF> &p = call.points;
        if (call.kind == u"LineTo" && p.size() == 2) {
            painter.drawLine(p[0], p[1]);
        } else if (call.kind == u"SetPixel" && p.size() == 1) {
            painter.drawPoint(p[0]);
        } else if (call.kind == u"Polygon" && p.size() >= 2) {
            painter.drawPolygon(p.data(), static_cast<int>(p.size()));
        } else if (call.kind == u"Rectangle" && p.size() == 2) {
            painter.drawRect(QRectF(p[0], p[1]).normalized());
        } else if (call.kind == u"Ellipse" && p.size() == 2) {
            painter.drawEllipse(QRectF(p[0], p[1]).normalized());
        } else if (call.kind == u"Arc" && p.size() == 4) {
            const QRectF box = QRectF(p[0], p[1]).normalized();
            const double start = angleOf(box.center(), p[2]);
            double span = angleOf(box.center(), p[3]) - start;
            // The arc runs counterclockwise from p[2] to p[3], so the span must be positive: from
            // 90 to 0 is -90 and becomes 270. Equal angles give the full 360.
            while (span <= 0.0)
                span += 360.0;
            painter.drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
        } else if (call.kind == u"TextOut" && p.size() == 1) {
            // The text is written upright at its point, whatever its
            // escapement: enough to see which text moved.
            const QTransform world = painter.worldTransform();
            // Only the position goes through the transform. With the transform reset, the font
            // keeps its 9 pixels instead of growing with the drawing; restore brings the scale
            // back for the next call.
            const QPointF at = world.map(p[0]);
            painter.save();
            painter.resetTransform();
            painter.drawText(at, call.text);
            painter.restore();
        }
    }
}

} // namespace

std::optional<RecordingDifference> firstDifference(const std::string &expected, const std::string &actual)
{
    const std::vector<std::string> e = linesOf(expected);
    const std::vector<std::string> a = linesOf(actual);
    for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
        const std::string left = i < e.size() ? e[i] : std::string();
        const std::string right = i < a.size() ? a[i] : std::string();
        // The size checks matter beside the comparison: a surplus blank line equals the empty
        // string used past the other's end and would otherwise go unnoticed.
        if (i >= e.size() || i >= a.size() || left != right)
            return RecordingDifference{static_cast<int>(i + 1), left, right};
    }
    return std::nullopt;
}

std::string describe(const RecordingDifference &difference)
{
    const auto shown = [](const std::string &line) { return line.empty() ? std::string("(end)") : "`" + line + "`"; };
    return "line " + std::to_string(difference.line) + ": expected " + shown(difference.expected) + ", got " +
           shown(difference.actual);
}

QImage paintRecordings(const std::string &first, const QColor &firstColour, const std::string *second,
                       const QColor &secondColour)
{
    const std::vector<Call> a = parse(first);
    const std::vector<Call> b = second ? parse(*second) : std::vector<Call>{};
    QRectF bounds = boundsOf(b, boundsOf(a, QRectF()));
    if (bounds.isNull())
        bounds = QRectF(0, 0, 1, 1);
    constexpr double maxSide = 900.0;
    constexpr double margin = 20.0;
    // The tighter side decides, so the proportions stay: bounds of 300x100 give min(3, 9) = 3 and
    // an image of 940x340 with the margins.
    const double scale = std::min(maxSide / std::max(bounds.width(), 1.0), maxSide / std::max(bounds.height(), 1.0));
    QImage image(static_cast<int>(bounds.width() * scale + 2 * margin), static_cast<int>(bounds.height() * scale + 2 * margin),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The transforms reach a point in reverse order of these calls: it is moved to the origin,
    // scaled, then shifted by the margin, which therefore stays 20 pixels at any scale.
    painter.translate(margin, margin);
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft());
    paint(painter, a, firstColour);
    if (second)
        paint(painter, b, secondColour);
    return image;
}

QString goldenReviewDir() { return binDir() + QStringLiteral("/../golden-review"); }

std::string writeGoldenReview(const QString &name, const std::string &expected, const std::string &actual,
                              const QString &folder)
{
    const QString dir = QDir::cleanPath(folder);
    QDir().mkpath(dir);
    const QString base = dir + u'/' + name;
    paintRecordings(expected, Qt::black).save(base + QStringLiteral(".expected.png"));
    paintRecordings(actual, Qt::black).save(base + QStringLiteral(".actual.png"));
    // The actual drawing lies translucent over the expected one, so pure red shows only where the
    // actual drawing has nothing.
    paintRecordings(expected, QColor(220, 0, 0), &actual, QColor(0, 60, 255, 170)).save(base + QStringLiteral(".overlay.png"));
    const std::optional<RecordingDifference> difference = firstDifference(expected, actual);
    const std::string text = difference ? describe(*difference) : std::string("no difference");
    QFile note(base + QStringLiteral(".txt"));
    if (note.open(QIODevice::WriteOnly | QIODevice::Truncate))
        note.write(QByteArray::fromStdString(text + '\n'));
    return text + "; pictures in " + base.toStdString() + ".{expected,actual,overlay}.png (make golden-review)";
}

} // namespace zapra::test
