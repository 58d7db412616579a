/*
 * Splits a text into lines and gives each a position in a box, without drawing. Paragraphs are
 * separated first, then broken between words if DT_WORDBREAK is set, with widths coming from the
 * caller's measuring function. All breaking is finished before placing starts, because vertical
 * alignment depends on the number of lines.
 */
#include "platform/gdi/TextBox.h"

namespace zapra::gdi {

namespace {

/// The paragraphs of a text: CR LF, LF and a lone CR each end one.
std::vector<std::u16string> boxParagraphs(const std::u16string &text)
{
    // Starts with one paragraph, so an empty text still gives one empty line, and "a" followed by
    // LF gives two.
    std::vector<std::u16string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

/// Greedy breaking between words (blanks): a line takes words while it
/// still fits; the blanks at a break are dropped.
void breakParagraph(const std::u16string &paragraph, std::int32_t maxWidth,
                    const std::function<std::int32_t(const std::u16string &)> &width,
                    std::vector<std::u16string> &lines)
{
    // Two blanks in a row produce an empty word between them, so joining with single blanks
    // restores the original spacing.
    std::vector<std::u16string> words(1);
    for (char16_t c : paragraph) {
        if (c == u' ')
            words.emplace_back();
        else
            words.back() += c;
    }
    std::u16string line;
    // An empty line cannot serve as the sign, because a paragraph with a leading blank starts with
    // an empty word.
    bool lineStarted = false;
    for (const std::u16string &word : words) {
        if (!lineStarted) {
            line = word;
            lineStarted = true;
            continue;
        }
        std::u16string candidate = line + u' ' + word;
        if (width(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        // Trailing blanks of the broken line are not written.
        while (!line.empty() && line.back() == u' ')
            line.pop_back();
        lines.push_back(line);
        // Taken without measuring: a word wider than the box gets a line of its own and sticks
        // out.
        line = word;
    }
    lines.push_back(line);
}

} // namespace

std::vector<BoxedLine> layoutTextInBox(const Rect &box, const std::u16string &text, std::uint32_t format,
                                       const std::function<std::int32_t(const std::u16string &)> &width,
                                       std::int32_t lineHeight)
{
    std::vector<std::u16string> lines;
    for (const std::u16string &paragraph : boxParagraphs(text)) {
        if ((format & DT_WORDBREAK) != 0)
            breakParagraph(paragraph, box.width(), width, lines);
        else
            lines.push_back(paragraph);
    }
    // With three lines of 20 in a box 100 high, centring starts 20 below the top. A text taller
    // than the box starts above it when centred or set to the bottom.
    const std::int32_t total = static_cast<std::int32_t>(lines.size()) * lineHeight;
    std::int32_t y = box.top;
    if ((format & DT_VCENTER) != 0)
        y = box.top + (box.height() - total) / 2;
    else if ((format & DT_BOTTOM) != 0)
        y = box.bottom - total;

    std::vector<BoxedLine> out;
    for (std::u16string &line : lines) {
        // Measured before the line is moved into the result, and aligned line by line.
        const std::int32_t w = width(line);
        std::int32_t x = box.left;
        if ((format & DT_CENTER) != 0)
            x = box.left + (box.width() - w) / 2;
        else if ((format & DT_RIGHT) != 0)
            x = box.right - w;
        out.push_back({{x, y}, std::move(line)});
        y += lineHeight;
    }
    return out;
}

} // namespace zapra::gdi
