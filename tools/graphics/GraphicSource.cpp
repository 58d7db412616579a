/*
 * Reads the text of one picture source and turns each graphic block into a GraphicPicture. The
 * text is cut into lines and each line into words; the first word decides whether the line opens
 * or closes a block, sets a field of the index record, or describes a drawing element. Elements
 * are encoded at once as a header and a fixed-size binary body and appended to the open picture,
 * so their order in the source is their order in the stream. The first error ends the parse with
 * an exception that carries file and line.
 */
#include "GraphicSource.h"

#include "draw/AnsiText.h"
#include "draw/FilledFigures.h"
#include "draw/GraphicElementFormat.h"
#include "draw/PseudoSymbols.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace zapra::tools {

using namespace zapra::draw;

GraphicSourceError::GraphicSourceError(const std::string &file, int line, const std::string &message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message)
{
}

std::string GraphicPicture::name() const
{
    // A name that fills the whole field has no closing zero, so the search is bounded by the field
    // size.
    return std::string(record.name, std::find(record.name, record.name + graphicNameSize, '\0'));
}

namespace {

struct Token
{
    std::string text;
    // The quotes are not kept in the text, so this flag is what tells the text "12" from the
    // number 12.
    bool quoted = false;
};

/// One source line cut into words; a quoted word may hold blanks, \" and \\.
struct Line
{
    int number = 0;
    std::vector<Token> words;
};

// Holds nothing but the file name for messages and pictures. The state of a run lives in the local
// variables of parse(), and the helpers are const or static.
class Parser
{
public:
    Parser(const std::string &file) : m_file(file) {}

    // Does not return, so the checks in the other methods go on without an else branch: after them
    // the tested condition holds.
    [[noreturn]] void fail(int line, const std::string &message) const { throw GraphicSourceError(m_file, line, message); }

    // Cuts one line at blanks and drops the comment. For example, text 10 20 "M 12" centred # note
    // gives five words, the fourth of them quoted and holding a blank.
    std::vector<Token> split(const std::string &text, int line) const
    {
        std::vector<Token> words;
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            // The carriage return counts as a blank because parse() cuts lines only at the line
            // feed, and files with CRLF endings leave it at the end of each line.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                // A comment needs no blank before it, since an unquoted word ends at this
                // character too. Inside quotes it is ordinary text.
                break;
            } else if (c == '"') {
                Token word{{}, true};
                ++i;
                for (;;) {
                    if (i >= text.size())
                        fail(line, "text without its closing quote");
                    if (text[i] == '"')
                        break;
                    // The backslash is dropped only before a quote or another backslash. Before
                    // anything else it stays in the text, so C:\temp keeps its backslash.
                    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                        ++i;
                    word.text += text[i++];
                }
                ++i;
                words.push_back(std::move(word));
            } else {
                Token word;
                // A quote in the middle does not end the word: ab"cd" is one unquoted word that
                // contains the quote characters.
                while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '#')
                    word.text += text[i++];
                words.push_back(std::move(word));
            }
        }
        return words;
    }

    // Accepts the word only if all of it is a number. The conversion does not depend on the
    // locale, so the decimal sign is a point on every system.
    double number(const Token &word, int line) const
    {
        double value = 0;
        const char *first = word.text.data();
        const char *last = first + word.text.size();
        // from_chars takes a leading minus but no plus, so the plus is skipped here to let +5
        // through.
        if (!word.quoted && first != last && *first == '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, value);
        // The end test refuses trailing characters as in 12mm. The finite test is needed because
        // from_chars also reads inf and nan.
        if (word.quoted || error != std::errc() || end != last || !std::isfinite(value))
            fail(line, "not a number: '" + word.text + "'");
        return value;
    }

    // Reads through number(), so 12.0 and 1e3 are accepted as 12 and 1000, while 2.5 and 40000 are
    // refused. The range must be tested before the cast, because converting a double that does not
    // fit is undefined.
    std::int16_t int16(const Token &word, int line) const
    {
        const double value = number(word, line);
        if (value != std::trunc(value) || value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            fail(line, "not a whole number from -32768 to 32767: '" + word.text + "'");
        return static_cast<std::int16_t>(value);
    }

    /// UTF-8 source text as Windows-1252 bytes.
    std::string ansi(const std::string &text, int line) const
    {
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            char32_t c = 0;
            std::size_t length = 0;
            // The lead byte gives the length of the sequence and the first bits of the character.
            // Four-byte sequences are refused below, since their characters lie above 0xFFFF and
            // Windows-1252 has none there; a stray continuation byte ends there as well.
            if (lead < 0x80) {
                c = lead;
                length = 1;
            } else if ((lead & 0xE0) == 0xC0) {
                c = lead & 0x1Fu;
                length = 2;
            } else if ((lead & 0xF0) == 0xE0) {
                c = lead & 0x0Fu;
                length = 3;
            } else {
                fail(line, "text is not UTF-8 or has a character outside Windows-1252");
            }
            // A sequence cut off by the end of the text must fail here, before the loop reads its
            // missing bytes.
            if (i + length > text.size())
                fail(line, "text is not UTF-8");
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                    fail(line, "text is not UTF-8");
                // Each continuation byte adds six bits. For the letter ä, bytes C3 A4, the lead
                // leaves 3, and 3 * 64 + 0x24 gives 0xE4.
                c = (c << 6) | (next & 0x3Fu);
            }
            char byte = 0;
            // Zero is refused because it would end a name early: GraphicPicture::name() stops at
            // the first zero byte.
            if (c == 0 || c > 0xFFFF || !wideToAnsi(static_cast<char16_t>(c), byte))
                fail(line, "character outside Windows-1252 in '" + text + "'");
            out += byte;
            i += length;
        }
        return out;
    }

    // At most one block is open at a time, held in `open`; it joins the result only at its end
    // line. A line other than graphic needs an open block, and blank or comment lines are skipped
    // but still counted.
    std::vector<GraphicPicture> parse(const std::string &text)
    {
        std::vector<GraphicPicture> pictures;
        std::optional<GraphicPicture> open;
        std::set<std::string> fieldsSet;
        int lineNumber = 0;
        std::size_t start = 0;
        // With <= a last line without a line feed is read like the others, and a text that ends in
        // a line feed gets one more, empty pass. After the last line `start` is one past the size,
        // which ends the loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            ++lineNumber;
            const std::vector<Token> words = split(text.substr(start, end - start), lineNumber);
            start = end + 1;
            if (words.empty())
                continue;
            const std::string &keyword = words[0].text;
            if (words[0].quoted)
                fail(lineNumber, "a line begins with a keyword, not a text");
            if (keyword == "graphic") {
                if (open)
                    fail(lineNumber, "graphic '" + open->name() + "' (line " + std::to_string(open->line) +
                                         ") has no end");
                if (words.size() != 2)
                    fail(lineNumber, "graphic needs one name");
                // Fields that the block does not name keep the values of a new GraphicPicture.
                // File and line are stored with the picture so that later errors, such as a name
                // used twice across sources, can point here.
                open.emplace();
                open->file = m_file;
                open->line = lineNumber;
                setName(*open, words[1], lineNumber);
                // The check for repeated fields covers one block, so the next picture may set the
                // same fields again.
                fieldsSet.clear();
                continue;
            }
            if (!open)
                fail(lineNumber, "'" + keyword + "' outside a graphic block");
            if (keyword == "end") {
                if (words.size() != 1)
                    fail(lineNumber, "end takes nothing");
                pictures.push_back(std::move(*open));
                // Moving the picture out does not empty the optional. Without the reset the next
                // graphic line would be refused as if this block had no end.
                open.reset();
                continue;
            }
            // Fields and elements may be mixed in any order within a block. The field table is
            // searched first, so a field named like an element keyword would hide that element.
            if (const auto *field = findField(keyword)) {
                if (words.size() != 2)
                    fail(lineNumber, keyword + " needs one value");
                if (!fieldsSet.insert(keyword).second)
                    fail(lineNumber, keyword + " is given twice");
                // The table entry holds a pointer to a member of the record, so a further 16-bit
                // field needs an entry in the table and no new code here.
                open->record.*(field->member) = int16(words[1], lineNumber);
                continue;
            }
            element(*open, words, lineNumber);
        }
        // Reports the line where the block began, as the end of the file would not show which
        // block is unclosed.
        if (open)
            fail(open->line, "graphic '" + open->name() + "' (line " + std::to_string(open->line) + ") has no end");
        return pictures;
    }

private:
    // Null means the keyword is not an index field; parse() then tries it as an element.
    static const GraphicIndexField *findField(const std::string &name)
    {
        for (const GraphicIndexField &field : graphicIndexFields)
            if (name == field.name)
                return &field;
        return nullptr;
    }

    void setName(GraphicPicture &picture, const Token &word, int line) const
    {
        // Converted first, so the length limit below counts Windows-1252 bytes: a letter such as ä
        // takes two bytes in the source but one in the name.
        const std::string name = ansi(word.text, line);
        if (name.empty())
            fail(line, "a graphic needs a name");
        if (name.size() > graphicNameSize)
            fail(line, "graphic name '" + word.text + "' is longer than 32 characters");
        // The drawing takes a name that begins with one of these numbers for
        // a fixed symbol and would never draw the picture.
        const long key = leadingNumber(name.data(), name.size());
        if (isPseudoNumber(key))
            fail(line, "graphic name '" + word.text + "' begins with " + std::to_string(key) +
                           ", the number of a fixed symbol");
        // Copies no closing zero. The rest of the field must already be zero, or name() would
        // return stray characters after a shorter name.
        std::memcpy(picture.record.name, name.data(), name.size());
    }

    /// The options of an element after its numbers: key=value pairs and
    /// bare flags.
    struct Options
    {
        // Values stay text here and are checked when they are used. For class=3 mirror this holds
        // class with "3", and `flags` holds mirror.
        std::map<std::string, std::string> values;
        std::set<std::string> flags;
    };

    Options options(const std::vector<Token> &words, std::size_t first, int line,
                    const std::set<std::string> &allowedValues, const std::set<std::string> &allowedFlags) const
    {
        Options out;
        for (std::size_t i = first; i < words.size(); ++i) {
            const std::string &word = words[i].text;
            const std::size_t eq = word.find('=');
            if (words[i].quoted)
                fail(line, "unexpected text \"" + word + "\"");
            if (eq == std::string::npos) {
                if (!allowedFlags.contains(word))
                    fail(line, "unknown option '" + word + "' of " + words[0].text);
                out.flags.insert(word);
            } else {
                const std::string key = word.substr(0, eq);
                if (!allowedValues.contains(key))
                    fail(line, "unknown option '" + key + "' of " + words[0].text);
                // Split at the first equals sign. An empty value as in class= passes here and is
                // refused by int16() when option() reads it.
                if (!out.values.emplace(key, word.substr(eq + 1)).second)
                    fail(line, "option '" + key + "' given twice");
            }
        }
        return out;
    }

    // The fallback applies only when the key is absent; a value that is present but malformed is
    // an error. The token is marked unquoted because number() refuses quoted words.
    std::int16_t option(const Options &opts, const std::string &key, std::int16_t fallback, int line) const
    {
        const auto found = opts.values.find(key);
        return found == opts.values.end() ? fallback : int16(Token{found->second, false}, line);
    }

    // Writes the low byte first whatever the byte order of the host; -2 becomes FE FF. The offset
    // is not checked, so the body must already have its full size.
    static void put16(std::vector<unsigned char> &body, std::size_t offset, std::int16_t value)
    {
        const auto bits = static_cast<std::uint16_t>(value);
        body[offset] = static_cast<unsigned char>(bits & 0xFF);
        body[offset + 1] = static_cast<unsigned char>(bits >> 8);
    }

    // Stores the bit pattern of the double, low byte first: 1.0 becomes six zero bytes, then F0
    // 3F. The body must have eight bytes from the offset on.
    static void putDouble(std::vector<unsigned char> &body, std::size_t offset, double value)
    {
        auto bits = std::bit_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < 8; ++i, bits >>= 8)
            body[offset + i] = static_cast<unsigned char>(bits & 0xFF);
    }

    // The header carries the code in its first two bytes and zeros after it. No length is stored,
    // so the body size has to follow from the code.
    static void append(GraphicPicture &picture, GraphicElementCode code, const std::vector<unsigned char> &body)
    {
        std::vector<unsigned char> header(graphicElementHeaderSize, 0);
        put16(header, 0, code);
        picture.elements.insert(picture.elements.end(), header.begin(), header.end());
        picture.elements.insert(picture.elements.end(), body.begin(), body.end());
    }

    /// The positional numbers of an element: exactly `count` of them.
    std::vector<double> numbers(const std::vector<Token> &words, std::size_t count, int line,
                                const std::string &usage) const
    {
        // Tests only for too few words, the keyword being the extra one. Surplus words are left
        // for options() to judge, which the caller must start at count + 1.
        if (words.size() < count + 1)
            fail(line, words[0].text + " needs " + usage);
        std::vector<double> values;
        for (std::size_t i = 1; i <= count; ++i)
            values.push_back(number(words[i], line));
        return values;
    }

    // The branches follow one pattern: check the words, fill a body of the size fixed for the
    // element, append it. Bodies start as zeros, so bytes that no put call covers are zero in the
    // file. Nothing is appended when a check fails, because append() comes last.
    void element(GraphicPicture &picture, const std::vector<Token> &words, int line) const
    {
        const std::string &keyword = words[0].text;
        const std::set<std::string> penOptions = {"class", "style", "mode"};
        if (keyword == "line" || keyword == "rectangle" || keyword == "refline") {
            const auto v = numbers(words, 4, line, "x1 y1 x2 y2");
            const Options opts = options(words, 5, line, penOptions, {});
            std::vector<unsigned char> body(graphicElementBodySize(elementLine), 0);
            putDouble(body, lineBody::x1, v[0]);
            putDouble(body, lineBody::y1, v[1]);
            putDouble(body, lineBody::x2, v[2]);
            putDouble(body, lineBody::y2, v[3]);
            put16(body, lineBody::colourClass, option(opts, "class", 15, line));
            put16(body, lineBody::lineStyle, option(opts, "style", 0, line));
            put16(body, lineBody::mode, option(opts, "mode", 0, line));
            const GraphicElementCode code = keyword == "line"        ? elementLine
                                            : keyword == "rectangle" ? elementRectangle
                                                                     : elementReferenceLine;
            append(picture, code, body);
        } else if (keyword == "ellipse") {
            // The angles come before the radii in the source, as the usage text shows. In place of
            // a mode this element has the bare flag mirror, stored as 1 or 0.
            const auto v = numbers(words, 6, line, "cx cy start end rx ry");
            const Options opts = options(words, 7, line, {"class", "style"}, {"mirror"});
            std::vector<unsigned char> body(graphicElementBodySize(elementEllipseArc), 0);
            putDouble(body, ellipseArcBody::centreX, v[0]);
            putDouble(body, ellipseArcBody::centreY, v[1]);
            putDouble(body, ellipseArcBody::startAngle, v[2]);
            putDouble(body, ellipseArcBody::endAngle, v[3]);
            putDouble(body, ellipseArcBody::radiusX, v[4]);
            putDouble(body, ellipseArcBody::radiusY, v[5]);
            put16(body, ellipseArcBody::colourClass, option(opts, "class", 15, line));
            put16(body, ellipseArcBody::lineStyle, option(opts, "style", 0, line));
            put16(body, ellipseArcBody::mirror, opts.flags.contains("mirror") ? 1 : 0);
            append(picture, elementEllipseArc, body);
        } else if (keyword == "circle") {
            const auto v = numbers(words, 3, line, "cx cy r");
            const Options opts = options(words, 4, line, penOptions, {});
            std::vector<unsigned char> body(graphicElementBodySize(elementCircle), 0);
            putDouble(body, circleBody::centreX, v[0]);
            putDouble(body, circleBody::centreY, v[1]);
            putDouble(body, circleBody::radius, v[2]);
            put16(body, circleBody::colourClass, option(opts, "class", 15, line));
            put16(body, circleBody::lineStyle, option(opts, "style", 0, line));
            put16(body, circleBody::mode, option(opts, "mode", 0, line));
            append(picture, elementCircle, body);
        } else if (keyword == "arc") {
            // The radius is the last number, after both angles: arc 0 0 10 90 25 has radius 25.
            const auto v = numbers(words, 5, line, "cx cy start end r");
            const Options opts = options(words, 6, line, penOptions, {});
            std::vector<unsigned char> body(graphicElementBodySize(elementCircularArc), 0);
            putDouble(body, circularArcBody::centreX, v[0]);
            putDouble(body, circularArcBody::centreY, v[1]);
            putDouble(body, circularArcBody::startAngle, v[2]);
            putDouble(body, circularArcBody::endAngle, v[3]);
            putDouble(body, circularArcBody::radius, v[4]);
            put16(body, circularArcBody::colourClass, option(opts, "class", 15, line));
            put16(body, circularArcBody::lineStyle, option(opts, "style", 0, line));
            put16(body, circularArcBody::mode, option(opts, "mode", 0, line));
            append(picture, elementCircularArc, body);
        } else if (keyword == "text") {
            // Tested before anything reads the fourth word. The quotes are required even for a
            // plain word or number, so text 0 0 12 is refused.
            if (words.size() < 4 || !words[3].quoted)
                fail(line, "text needs x y \"text\"");
            const auto v = numbers(words, 2, line, "x y \"text\"");
            const Options opts = options(words, 4, line, {"units"}, {"centred"});
            const std::string bytes = ansi(words[3].text, line);
            // Counts the converted bytes. A text that fills the field exactly has no closing zero;
            // a shorter one is followed by the zeros of the body.
            if (bytes.size() > textBody::textSize)
                fail(line, "text \"" + words[3].text + "\" is longer than 32 characters");
            std::int16_t units = unitsBoth;
            if (const auto found = opts.values.find("units"); found != opts.values.end()) {
                if (found->second == "metric")
                    units = unitsMetric;
                else if (found->second == "imperial")
                    units = unitsImperial;
                else if (found->second != "both")
                    fail(line, "units are both, metric or imperial, not '" + found->second + "'");
            }
            std::vector<unsigned char> body(graphicElementBodySize(elementText), 0);
            std::memcpy(body.data() + textBody::text, bytes.data(), bytes.size());
            putDouble(body, textBody::x, v[0]);
            putDouble(body, textBody::y, v[1]);
            put16(body, textBody::unitSelector, units);
            // The flag is stored as a double, 1.0 or 0.0, unlike the 16-bit mirror flag of the
            // ellipse.
            putDouble(body, textBody::centring, opts.flags.contains("centred") ? 1.0 : 0.0);
            append(picture, elementText, body);
        } else if (keyword == "fill") {
            static const std::map<std::string, std::int16_t> operations = {
                {"open", static_cast<std::int16_t>(fillFigureOpen)},
                {"switch", static_cast<std::int16_t>(fillFigureSwitch)},
                {"close", static_cast<std::int16_t>(fillFigureClose)}};
            // Because the operation is looked up here, the at() call below cannot throw.
            if (words.size() < 2 || !operations.contains(words[1].text))
                fail(line, "fill needs open, switch or close");
            const Options opts = options(words, 2, line, {"fill", "outline"}, {});
            std::vector<unsigned char> body(graphicElementBodySize(elementFillFigure), 0);
            // The two classes are independent: fill open fill=3 leaves the outline at 15.
            put16(body, fillFigureBody::fillClass, option(opts, "fill", 15, line));
            put16(body, fillFigureBody::outlineClass, option(opts, "outline", 15, line));
            put16(body, fillFigureBody::operation, operations.at(words[1].text));
            append(picture, elementFillFigure, body);
        } else if (keyword == "shift") {
            if (words.size() != 2)
                fail(line, "shift needs its kind: 1, 2 or 0");
            std::vector<unsigned char> body(graphicElementBodySize(elementOriginShift), 0);
            put16(body, originShiftBody::kind, int16(words[1], line));
            append(picture, elementOriginShift, body);
        } else {
            // Misspelled index fields arrive here as well, since parse() hands over whatever it
            // does not know itself.
            fail(line, "unknown keyword '" + keyword + "'");
        }
    }

    std::string m_file;
};

} // namespace

std::vector<GraphicPicture> parseGraphicSource(const std::string &text, const std::string &file)
{
    // Editors on some systems start UTF-8 files with a byte order mark.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // split() does not treat the mark as a blank, so it would stick to the first word and the
    // keyword would not be recognised. Removing it leaves the line numbers unchanged.
    if (text.starts_with(byteOrderMark))
        return Parser(file).parse(text.substr(byteOrderMark.size()));
    return Parser(file).parse(text);
}

} // namespace zapra::tools
