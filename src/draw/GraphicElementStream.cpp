/*
 * Reads the graphic data file into memory and draws pictures from that copy by walking their
 * elements. openGraphicData or useGraphicDataFile must have supplied a file before drawing; both
 * keep the copy while the file's identity shows it unchanged. drawDrawListItem sets the origin for
 * one entry and runs drawGraphicElements, which checks that each element fits in the data before
 * interpretElement decodes it and calls the matching primitive. Origin shift and text skipping
 * live in a StreamState that starts afresh with each picture. Damaged data ends in a
 * graphic_data_error that carries the entry's name.
 */
#include "draw/GraphicElementStream.h"

#include "draw/AnsiText.h"
#include "draw/DrawList.h"
#include "draw/DrawState.h"
#include "draw/FigureTypes.h"
#include "draw/FilledFigures.h"
#include "draw/GraphicElementFormat.h"
#include "draw/GraphicIndex.h"
#include "draw/TextPrimitives.h"
#include "draw/WorldPrimitives.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <time.h>

namespace zapra::draw {

std::FILE *graphicDataFile = nullptr;

graphic_data_error::graphic_data_error(const std::string &what) : std::runtime_error(what) {}

namespace {

// The file's bytes as last read. Offsets in the draw list index into this copy, and drawing never
// reads from the stream itself.
std::vector<unsigned char> graphicData;
KeptFileIdentity graphicDataIdentity;
// True when the identity was settled as the copy was read. While false, the copy is not reused and
// the next open or use reads the file again.
bool graphicDataKept = false;

/// The identity of an open file, and whether it can serve a later call.
bool settledIdentityOf(std::FILE *stream, KeptFileIdentity &identity)
{
    const int descriptor = fileno(stream);
    struct stat status{};
    if (descriptor < 0 || fstat(descriptor, &status) != 0)
        return false;
    // Filled in even when the file is not settled; if the status can't be had, the caller's
    // identity stays as it was.
    identity = identityOf(status);
    return settledFile(status);
}

/// The whole stream from its start; what cannot be read is missing from
/// the copy, as it was from the file.
std::vector<unsigned char> readWhole(std::FILE *stream)
{
    std::vector<unsigned char> bytes;
    if (std::fseek(stream, 0, SEEK_SET) != 0)
        return bytes;
    unsigned char chunk[16384];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, stream);
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short read means end of file or a read error, and both end the copy. A file of 20000
        // bytes takes reads of 16384 and 3616; one of exactly 16384 needs a second read that
        // returns nothing.
        if (n < sizeof chunk)
            return bytes;
    }
}

std::int16_t int16At(const unsigned char *body, std::size_t offset)
{
    // The low byte comes first, so bytes 0xCA 0x00 give 202, and 0xFF 0xFF becomes -1 through the
    // cast. The caller must have made sure that both bytes exist.
    return static_cast<std::int16_t>(body[offset] | (body[offset + 1] << 8));
}

double doubleAt(const unsigned char *body, std::size_t offset)
{
    std::uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order: one load (the loop below is not merged
        // into one, and every point of a picture reads two doubles).
        std::memcpy(&bits, body + offset, sizeof bits);
    } else {
        // Runs from byte 7 down to byte 0, so the last byte in the file ends up as the most
        // significant.
        for (std::size_t i = 8; i-- > 0;)
            bits = (bits << 8) | body[offset + i];
    }
    return std::bit_cast<double>(bits);
}

bool imperialDrawing()
{
    // Every other unit code counts as metric.
    return graphicsRecordFields.UnitCode == u'I' || graphicsRecordFields.UnitCode == u'i';
}

// The offset reported is where the picture starts, not where the data ran out.
[[noreturn]] void throwUnfinished(std::int32_t offset)
{
    throw graphic_data_error("graphic data at offset " + std::to_string(offset) + " ends without its end code");
}

/// The interpreter's state for one picture.
struct StreamState
{
    // Subtracted from an element's coordinates; zero until an origin shift element sets it.
    double offsetX = 0.0;
    double offsetY = 0.0;
    bool skipNextText = false;
};

/// Acts on one element; returns true when it was a dimension line left out
/// because dimensions are hidden (the text after it is left out too).
bool interpretElement(std::int16_t code, const unsigned char *body, StreamState &state)
{
    switch (code) {
    case elementLine: {
        const std::int16_t style = int16At(body, lineBody::lineStyle);
        // A negative style leaves the line out altogether. This returns false even for a dimension
        // line, so the text after it is still drawn.
        if (style < 0)
            return false;
        const std::int16_t mode = int16At(body, lineBody::mode);
        const double x1 = doubleAt(body, lineBody::x1) - state.offsetX;
        const double y1 = doubleAt(body, lineBody::y1) - state.offsetY;
        const double x2 = doubleAt(body, lineBody::x2) - state.offsetX;
        const double y2 = doubleAt(body, lineBody::y2) - state.offsetY;
        const std::int16_t colour = int16At(body, lineBody::colourClass);
        // Mode 8 marks a dimension line, the one case that can return true and so suppress the
        // following text.
        if (mode == 8) {
            if (graphicsRecordFields.ShowDimensions == 0)
                return true;
            drawDimensionLine(x1, y1, x2, y2, colour, style, 8);
        } else {
            drawLine(x1, y1, x2, y2, colour, style, mode);
        }
        return false;
    }
    case elementRectangle: {
        const std::int16_t style = int16At(body, lineBody::lineStyle);
        if (style >= 0)
            drawRectangle(doubleAt(body, lineBody::x1) - state.offsetX, doubleAt(body, lineBody::y1) - state.offsetY,
                          doubleAt(body, lineBody::x2) - state.offsetX, doubleAt(body, lineBody::y2) - state.offsetY,
                          int16At(body, lineBody::colourClass), style, int16At(body, lineBody::mode));
        return false;
    }
    case elementEllipseArc: {
        const std::int16_t style = int16At(body, ellipseArcBody::lineStyle);
        if (style >= 0)
            drawEllipseArc(doubleAt(body, ellipseArcBody::centreX) - state.offsetX,
                           doubleAt(body, ellipseArcBody::centreY) - state.offsetY,
                           doubleAt(body, ellipseArcBody::startAngle), doubleAt(body, ellipseArcBody::endAngle),
                           doubleAt(body, ellipseArcBody::radiusX), doubleAt(body, ellipseArcBody::radiusY),
                           int16At(body, ellipseArcBody::colourClass), style,
                           int16At(body, ellipseArcBody::mirror) == 1 ? 5 : 0);
        return false;
    }
    case elementCircle: {
        const std::int16_t style = int16At(body, circleBody::lineStyle);
        if (style >= 0)
            drawCircle(doubleAt(body, circleBody::centreX) - state.offsetX,
                       doubleAt(body, circleBody::centreY) - state.offsetY, doubleAt(body, circleBody::radius),
                       int16At(body, circleBody::colourClass), style, int16At(body, circleBody::mode));
        return false;
    }
    case elementCircularArc: {
        const std::int16_t style = int16At(body, circularArcBody::lineStyle);
        if (style >= 0) {
            const double radius = doubleAt(body, circularArcBody::radius);
            // A circular arc is drawn as an ellipse arc with two equal radii.
            drawEllipseArc(doubleAt(body, circularArcBody::centreX) - state.offsetX,
                           doubleAt(body, circularArcBody::centreY) - state.offsetY,
                           doubleAt(body, circularArcBody::startAngle), doubleAt(body, circularArcBody::endAngle),
                           radius, radius, int16At(body, circularArcBody::colourClass), style,
                           int16At(body, circularArcBody::mode));
        }
        return false;
    }
    case elementText: {
        // Only the element directly after the hidden dimension line is affected, because the flag
        // is overwritten after every element: with a circle in between, the text is drawn.
        if (state.skipNextText)
            return false;
        const std::u16string text = ansiToWide(reinterpret_cast<const char *>(body + textBody::text), textBody::textSize);
        std::int16_t selector = int16At(body, textBody::unitSelector);
        // Only values above 2 are folded into 0; a negative selector is passed on unchanged.
        if (selector > unitsImperial)
            selector = unitsBoth;
        const double x = doubleAt(body, textBody::x) - state.offsetX;
        const double y = doubleAt(body, textBody::y) - state.offsetY;
        const double centring = doubleAt(body, textBody::centring);
        if (imperialDrawing())
            drawTextImperial(x, y, selector, centring, text);
        else
            drawTextMetric(x, y, selector, centring, text);
        return false;
    }
    case elementFillFigure:
        fillFigure(int16At(body, fillFigureBody::fillClass), int16At(body, fillFigureBody::outlineClass),
                   int16At(body, fillFigureBody::operation));
        return false;
    case elementOriginShift:
        // A shift replaces the one before it and does not add to it. With a reference point of
        // (5,3), kind 2 sets (5,-3), so a point stored as (20,10) is drawn at (15,13). Any other
        // kind returns to no shift.
        switch (int16At(body, originShiftBody::kind)) {
        case 1:
            state.offsetX = referencePoint.x;
            state.offsetY = referencePoint.y;
            break;
        case 2:
            state.offsetX = referencePoint.x;
            state.offsetY = -referencePoint.y;
            break;
        default:
            state.offsetX = 0.0;
            state.offsetY = 0.0;
            break;
        }
        return false;
    case elementReferenceLine: {
        const std::int16_t style = int16At(body, lineBody::lineStyle);
        if (style < 0)
            return false;
        // A zero shift falls back to the reference point itself.
        const double shiftX = state.offsetX == 0.0 ? referencePoint.x : state.offsetX;
        const double shiftY = state.offsetY == 0.0 ? referencePoint.y : state.offsetY;
        const std::int16_t mode = int16At(body, lineBody::mode);
        const double x1 = doubleAt(body, lineBody::x1);
        const double y1 = doubleAt(body, lineBody::y1);
        const double x2 = doubleAt(body, lineBody::x2);
        const double y2 = doubleAt(body, lineBody::y2) - shiftY;
        const std::int16_t colour = int16At(body, lineBody::colourClass);
        // The first point is never shifted. The second is always shifted in y, and in x except in
        // mode 3. With a reference point of (5,3) and no shift set, (0,0)-(20,10) becomes
        // (0,0)-(20,7) in mode 3 and (0,0)-(15,7) otherwise.
        if (mode == 3)
            drawLine(x1, y1, x2, y2, colour, style, 3);
        else
            drawLine(x1, y1, x2 - shiftX, y2, colour, style, mode);
        return false;
    }
    // Unknown codes draw nothing, and as their body size is 0 the walk goes on right after their
    // header.
    default:
        return false;
    }
}

} // namespace

bool openGraphicData(const std::u16string &path)
{
    // The graphic database is opened once and kept open: the copy it was
    // read into serves every call while the path's status says the file is
    // the one read (a stat, instead of an open, a status and a close each call).
    static std::FILE *kept = nullptr;
    static std::u16string keptPath;
    static std::string keptNarrowPath;
    if (kept && graphicDataKept && path == keptPath) {
        struct stat status{};
        // The path is compared with the identity of the copy in memory. If useGraphicDataFile has
        // loaded a different file since, the two differ and the path is opened again.
        if (::stat(keptNarrowPath.c_str(), &status) == 0
            && identityOf(status) == graphicDataIdentity) {
            graphicDataFile = kept;
            return true;
        }
    }
    std::string narrow;
    // If the path can't be converted or opened, the function returns before anything is replaced,
    // so the earlier stream and copy stay usable.
    if (!toUtf8(path, narrow))
        return false;
    std::FILE *stream = std::fopen(narrow.c_str(), "rb");
    if (!stream)
        return false;
    // The old stream is closed only once the new one is open. graphicDataFile may still point to
    // it until useGraphicDataFile sets the new one below.
    if (kept)
        std::fclose(kept);
    kept = stream;
    keptPath = path;
    keptNarrowPath = std::move(narrow);
    useGraphicDataFile(stream);
    return true;
}

// Does not close the stream it is given or the one it replaces. A null stream only clears the
// pointer: the copy stays, but drawGraphicElements refuses to draw.
void useGraphicDataFile(std::FILE *stream)
{
    graphicDataFile = stream;
    if (!stream)
        return;
    KeptFileIdentity identity;
    const bool settled = settledIdentityOf(stream, identity);
    // Skips the read only for a settled file with the same identity; an unsettled one is read
    // afresh each time.
    if (settled && graphicDataKept && identity == graphicDataIdentity)
        return;
    graphicData = readWhole(stream);
    graphicDataIdentity = identity;
    graphicDataKept = settled;
}

void drawGraphicElements(std::int32_t offset)
{
    if (!graphicDataFile)
        throw std::logic_error("graphic data not open");
    if (offset < 0)
        throw graphic_data_error("graphic data offset " + std::to_string(offset) + " lies outside the file");

    StreamState state;
    const std::size_t end = graphicData.size();
    std::size_t at = static_cast<std::size_t>(offset);
    for (;;) {
        // A stream that runs out before its end code is damaged; reading on
        // would find nothing more, so it ends here with an error.
        if (at > end || end - at < graphicElementHeaderSize)
            throwUnfinished(offset);
        const std::int16_t code = int16At(graphicData.data() + at, 0);
        at += graphicElementHeaderSize;
        if (code == elementEnd)
            return;
        const std::size_t size = graphicElementBodySize(code);
        // Once this holds, interpretElement may read at the fixed body offsets without checks of
        // its own. A line, for instance, needs 38 bytes after its header.
        if (end - at < size)
            throwUnfinished(offset);
        state.skipNextText = interpretElement(code, graphicData.data() + at, state);
        at += size;
    }
}

void drawDrawListItem(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= drawListCapacity)
        throw std::out_of_range("draw list index " + std::to_string(index));
    const DrawListItem &item = drawList[static_cast<std::size_t>(index)];
    // Turns the entry's position into device units: x = 100 at a scale of 2.5 gives 250. It must
    // be set before the elements are drawn, since their coordinates are relative to it.
    drawOriginX = item.x * drawScale;
    drawOriginY = item.y * drawScale;
    // Remembers the depth so that a failure closes only figures opened by this picture. After a
    // success nothing is closed here.
    const std::size_t openFigures = regionStack.size();
    const auto failed = [&](const std::exception &error) {
        // Figures the damaged picture opened are closed with what they hold,
        // so that they do not swallow the drawing of the entries after it.
        closeFiguresAbove(openFigures);
        // The name ends at its first zero byte or at the full field size, so it needs no
        // terminator.
        const char *end = std::find(item.name, item.name + graphicNameSize, '\0');
        return graphic_data_error(std::string(item.name, end) + ": " + error.what());
    };
    try {
        drawGraphicElements(item.dataOffset);
    } catch (const graphic_data_error &error) {
        // Only damaged data gets the entry's name. Other errors, such as the logic_error for data
        // that is not open, pass through unchanged.
        throw failed(error);
    } catch (const std::domain_error &error) {
        // A coordinate that is not a number: the picture's data is damaged.
        throw failed(error);
    }
}

} // namespace zapra::draw
