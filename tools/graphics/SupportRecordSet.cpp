/*
 * Converts the records that describe one support to and from a line-based text with the keywords
 * support, part, rod and set. Reading starts from a record set of defaults and overwrites what the
 * lines name, so a file need only hold what differs. Errors gain their place on the way up: the
 * parser puts the line number in front and the file reader the path. Writing uses the same field
 * names as reading, so a field added to one side has to be added to the other. The graphic folder
 * is not part of the text and is set separately before drawing.
 */
#include "SupportRecordSet.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace zapra::tools {

namespace {

/// A parts-list text keeps its terminator; a view text (`padded`) may fill
/// its field as the calculation writes some of them (two letters in the
/// two-character suspension code).
template <std::size_t N>
void setRecordText(char16_t (&field)[N], std::string_view text, bool padded)
{
    // A padded text may use all N characters and then has no terminator; an unpadded one must
    // leave room for it. In a two-character field, two letters fit only when padded.
    const std::size_t most = padded ? N : N - 1;
    if (text.size() > most)
        throw std::runtime_error("text longer than " + std::to_string(most) + " characters");
    // The whole field is rewritten, so nothing of an earlier, longer text remains. With N = 4,
    // "a4" becomes 'a', '4', blank, terminator when padded, and 'a', '4' and two terminators when
    // not. The cast through unsigned char keeps bytes from 0x80 up at 0x80 to 0xFF instead of
    // sign-extending them.
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < text.size() ? static_cast<char16_t>(static_cast<unsigned char>(text[i]))
                                   : (padded && i + 1 < N ? u' ' : u'\0');
}

// Accepts a text only if all of it is one decimal number within low and high. "12mm" fails because
// the conversion stops before the end, an empty text because there are no digits, and a number too
// large for 64 bits because from_chars reports an error. A leading blank or plus sign is refused
// as well.
std::int64_t recordNumber(std::string_view text, std::int64_t low, std::int64_t high)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw std::runtime_error("not a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                                 ": " + std::string(text));
    return value;
}

/// Sets one named field of the view or dimensions record.
void setRecordField(SupportRecordSet &set, const std::string &field, const std::string &value)
{
    TUebergabe2 &v = set.view;
    TUebergabe3 &d = set.dimensions;
    const auto text = [&](auto &member) { setRecordText(member, value, true); };
    // Flags take any byte value, not just 0 and 1, and keep it unchanged.
    const auto flag = [&](std::uint8_t &member) { member = static_cast<std::uint8_t>(recordNumber(value, 0, 255)); };
    const auto number = [&](std::int32_t &member) {
        member = static_cast<std::int32_t>(recordNumber(value, INT32_MIN, INT32_MAX));
    };
    // Names are matched exactly, including case. The member's kind selects the helper, and with it
    // the length or range check; a name that matches nothing is an error, so a misspelt field
    // cannot pass unnoticed.
    if (field == "SuspensionCode") text(v.SuspensionCode);
    else if (field == "BearingCode") text(v.BearingCode);
    else if (field == "MountedHeightText") text(v.MountedHeightText);
    else if (field == "TotalHeightText") text(v.TotalHeightText);
    else if (field == "TotalHeightTextImperial") text(v.TotalHeightTextImperial);
    else if (field == "PipeCorrectionText") text(v.PipeCorrectionText);
    else if (field == "UnitCode") text(v.UnitCode);
    else if (field == "CatalogueCode") text(v.CatalogueCode);
    else if (field == "LevelTopLeftText") text(v.LevelTopLeftText);
    else if (field == "LevelTopRightText") text(v.LevelTopRightText);
    else if (field == "LevelBottomText") text(v.LevelBottomText);
    else if (field == "LevelTopLeftTextImperial") text(v.LevelTopLeftTextImperial);
    else if (field == "LevelTopRightTextImperial") text(v.LevelTopRightTextImperial);
    else if (field == "LevelBottomTextImperial") text(v.LevelBottomTextImperial);
    else if (field == "WeldSizeText") text(v.WeldSizeText);
    else if (field == "Type49Code") text(v.Type49Code);
    else if (field == "RotateSteelConnection") flag(v.RotateSteelConnection);
    else if (field == "ShowProfiles") flag(v.ShowProfiles);
    else if (field == "RotateHanger") flag(v.RotateHanger);
    else if (field == "RotateClamp") flag(v.RotateClamp);
    else if (field == "SideView") flag(v.SideView);
    else if (field == "Printing") flag(v.Printing);
    else if (field == "Preview") flag(v.Preview);
    else if (field == "ShowPositions") flag(v.ShowPositions);
    else if (field == "ShowNutPositions") flag(v.ShowNutPositions);
    else if (field == "ShowDimensions") flag(v.ShowDimensions);
    else if (field == "ViewSplit") number(v.ViewSplit);
    else if (field == "Angle") number(v.Angle);
    else if (field == "BackgroundColor") number(v.BackgroundColor);
    else if (field == "Insulation") number(d.Insulation);
    else if (field == "Span") number(d.Span);
    else if (field == "Width2") number(d.Width2);
    else if (field == "ProfileHeight791") number(d.ProfileHeight791);
    else if (field == "ProfileHeight792") number(d.ProfileHeight792);
    else if (field == "ProfileHeight793") number(d.ProfileHeight793);
    else if (field == "ProfileHeight794") number(d.ProfileHeight794);
    else if (field == "ProfileHeight795") number(d.ProfileHeight795);
    else if (field == "ProfileHeight798") number(d.ProfileHeight798);
    else if (field == "ProfileHeight799") number(d.ProfileHeight799);
    else if (field == "PipeDiameter") number(d.PipeDiameter);
    else if (field == "Blocking") number(d.Blocking);
    else if (field == "RodLimitA") number(d.RodLimitA);
    else if (field == "RodLimitB") number(d.RodLimitB);
    else if (field == "ProfileTextWidth") number(d.ProfileTextWidth);
    else throw std::runtime_error("unknown field: " + field);
}

// Builds the defaults that parsing starts from. Part slots get a type code beginning with '0',
// which formatSupportRecordSet takes as the end of the list, so slots no part line fills count as
// unused. No set name reaches Zoom or PageScale, so a parsed set keeps 1.0 for both.
SupportRecordSet emptyRecordSet()
{
    SupportRecordSet set;
    for (TUebergabe1Item &item : set.parts.Items) {
        setRecordText(item.TypeCode, "00000000", false);
        setRecordText(item.LengthText, "0000", false);
        setRecordText(item.PositionText, "00", false);
    }
    TUebergabe2 &v = set.view;
    v.Zoom = 1.0F;
    setRecordText(v.SuspensionCode, "E", true);
    setRecordText(v.BearingCode, " ", true);
    setRecordText(v.MountedHeightText, "0", true);
    setRecordText(v.TotalHeightText, "0", true);
    setRecordText(v.TotalHeightTextImperial, "0", true);
    setRecordText(v.PipeCorrectionText, "0", true);
    setRecordText(v.UnitCode, "M", true);
    setRecordText(v.CatalogueCode, "M", true);
    setRecordText(v.WeldSizeText, "a4", true);
    setRecordText(v.Type49Code, "0", true);
    v.ShowPositions = 1;
    v.ShowDimensions = 1;
    v.BackgroundColor = -1;
    set.dimensions.PageScale = 1.0F;
    return set;
}

} // namespace

SupportRecordSet parseSupportRecordSet(const std::string &text)
{
    SupportRecordSet set = emptyRecordSet();
    std::istringstream lines(text);
    std::string line;
    std::size_t partCount = 0;
    // Blank and comment lines are skipped but still counted, so the number in an error is the
    // line's place in the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        // A '#' starts a comment anywhere in a line, even inside a value; recordText therefore
        // refuses to write one.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        std::vector<std::string> args;
        for (std::string word; words >> word;)
            args.push_back(word);
        try {
            if (keyword == "support" && args.size() == 1) {
                set.name = args[0];
            } else if (keyword == "part" && !args.empty() && args.size() <= 3) {
                // Part lines fill the slots in the order they appear; a thirty-first is refused
                // before it can touch the array.
                if (partCount == 30)
                    throw std::runtime_error("more than 30 parts");
                TUebergabe1Item &item = set.parts.Items[partCount++];
                setRecordText(item.TypeCode, args[0], false);
                // Length and position may be left out and then keep the defaults "0000" and "00".
                if (args.size() > 1)
                    setRecordText(item.LengthText, args[1], false);
                if (args.size() > 2)
                    setRecordText(item.PositionText, args[2], false);
            } else if (keyword == "rod" && args.size() == 3) {
                // The index is checked before it is used, so only rods 0 to 4 can be addressed. A
                // repeated line for the same rod overwrites the earlier one.
                const auto index = static_cast<std::size_t>(recordNumber(args[0], 0, 4));
                set.rods.Rods[index].RestLength = static_cast<std::int32_t>(recordNumber(args[1], INT32_MIN, INT32_MAX));
                set.rods.Rods[index].FullPieces = static_cast<std::int32_t>(recordNumber(args[2], INT32_MIN, INT32_MAX));
            } else if (keyword == "set" && !args.empty()) {
                // The value is the rest of the line: texts may hold blanks;
                // none at all is the empty (blank) text.
                const std::size_t at = line.find(args[0]) + args[0].size();
                const std::size_t from = line.find_first_not_of(" \t", at);
                std::string value = from == std::string::npos ? std::string() : line.substr(from);
                // Trailing blanks go, and so does the '\r' of files with Windows line ends, which
                // getline leaves on the line. For an empty value find_last_not_of gives npos, and
                // npos + 1 is 0, so the erase is harmless. Blanks inside a text stay.
                value.erase(value.find_last_not_of(" \t\r") + 1);
                setRecordField(set, args[0], value);
            } else {
                // Also reached by a known keyword with the wrong number of arguments, such as a
                // rod line with two.
                throw std::runtime_error("cannot read: " + keyword);
            }
        } catch (const std::runtime_error &e) {
            throw std::runtime_error(std::to_string(number) + ": " + e.what());
        }
    }
    return set;
}

SupportRecordSet readSupportRecordSet(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(path + ": cannot open");
    std::ostringstream text;
    text << file.rdbuf();
    try {
        SupportRecordSet set = parseSupportRecordSet(text.str());
        // Without a support line the file name serves: hanger.support gives "hanger".
        if (set.name.empty())
            set.name = std::filesystem::path(path).stem().string();
        return set;
    } catch (const std::runtime_error &e) {
        // The message already begins with the line number, so the result reads like
        // "hanger.support:3: unknown field: Foo".
        throw std::runtime_error(path + ":" + e.what());
    }
}

std::vector<SupportRecordSet> readSupportRecordSets(const std::string &folder)
{
    std::vector<std::string> paths;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".support")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    std::vector<SupportRecordSet> sets;
    // The first file that cannot be read or parsed ends the whole call with its error; no partial
    // list is returned.
    for (const std::string &path : paths)
        sets.push_back(readSupportRecordSet(path));
    return sets;
}

namespace {

/// A record text up to its terminator, without its padding blanks.
template <std::size_t N>
std::string recordText(const char16_t (&field)[N])
{
    std::string text;
    for (std::size_t i = 0; i < N && field[i] != u'\0'; ++i) {
        const char16_t c = field[i];
        // Characters above 0xFF do not fit the one byte per character of the text form. A '#'
        // would cut the line on reading, and a line break would split it in two.
        if (c > 0xFF || c == u'#' || c == u'\n' || c == u'\r')
            throw std::runtime_error("a text the record set cannot hold");
        text += static_cast<char>(c);
    }
    // A text of blanks only becomes empty here, since npos + 1 is 0.
    text.erase(text.find_last_not_of(' ') + 1);
    // Leading blanks are dropped because the parser skips them before a value anyway. For an empty
    // text the minimum turns npos into 0.
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    return text;
}

} // namespace

std::string formatSupportRecordSet(const SupportRecordSet &set, const std::string &comment)
{
    std::ostringstream out;
    std::istringstream commentLines(comment);
    // A comment of several lines is split so that each one gets its own '#'; otherwise the second
    // would be read as a keyword.
    for (std::string line; std::getline(commentLines, line);)
        out << "# " << line << '\n';
    if (!set.name.empty())
        out << "support " << set.name << '\n';
    for (const TUebergabe1Item &item : set.parts.Items) {
        // The first unused slot ends the list. The comparison catches '0' as well as the
        // terminator of an empty code, which sorts below it.
        if (item.TypeCode[0] <= u'0')
            break;
        out << "part " << recordText(item.TypeCode) << ' ' << recordText(item.LengthText) << ' '
            << recordText(item.PositionText) << '\n';
    }
    for (std::size_t i = 0; i < std::size(set.rods.Rods); ++i) {
        const TUebergabe4Rod &rod = set.rods.Rods[i];
        if (rod.RestLength != 0 || rod.FullPieces != 0)
            out << "rod " << i << ' ' << rod.RestLength << ' ' << rod.FullPieces << '\n';
    }
    const TUebergabe2 &v = set.view;
    const TUebergabe3 &d = set.dimensions;
    const auto text = [&](const char *name, const auto &field) {
        const std::string value = recordText(field);
        // An empty text is still written, as a bare name. Leaving the line out would bring back
        // the default on reading: a blank WeldSizeText would return as "a4".
        out << "set " << name << (value.empty() ? "" : " ") << value << '\n';
    };
    // The 64-bit parameter widens the one-byte flags, which the stream would otherwise print as
    // characters instead of digits.
    const auto number = [&](const char *name, std::int64_t value) { out << "set " << name << ' ' << value << '\n'; };
    text("SuspensionCode", v.SuspensionCode);
    text("BearingCode", v.BearingCode);
    text("MountedHeightText", v.MountedHeightText);
    text("TotalHeightText", v.TotalHeightText);
    text("TotalHeightTextImperial", v.TotalHeightTextImperial);
    text("PipeCorrectionText", v.PipeCorrectionText);
    text("UnitCode", v.UnitCode);
    text("CatalogueCode", v.CatalogueCode);
    text("LevelTopLeftText", v.LevelTopLeftText);
    text("LevelTopRightText", v.LevelTopRightText);
    text("LevelBottomText", v.LevelBottomText);
    text("LevelTopLeftTextImperial", v.LevelTopLeftTextImperial);
    text("LevelTopRightTextImperial", v.LevelTopRightTextImperial);
    text("LevelBottomTextImperial", v.LevelBottomTextImperial);
    text("WeldSizeText", v.WeldSizeText);
    text("Type49Code", v.Type49Code);
    number("RotateSteelConnection", v.RotateSteelConnection);
    number("ShowProfiles", v.ShowProfiles);
    number("RotateHanger", v.RotateHanger);
    number("RotateClamp", v.RotateClamp);
    number("SideView", v.SideView);
    number("Printing", v.Printing);
    number("Preview", v.Preview);
    number("ShowPositions", v.ShowPositions);
    number("ShowNutPositions", v.ShowNutPositions);
    number("ShowDimensions", v.ShowDimensions);
    number("Insulation", d.Insulation);
    number("Span", d.Span);
    number("Width2", d.Width2);
    number("ProfileHeight791", d.ProfileHeight791);
    number("ProfileHeight792", d.ProfileHeight792);
    number("ProfileHeight793", d.ProfileHeight793);
    number("ProfileHeight794", d.ProfileHeight794);
    number("ProfileHeight795", d.ProfileHeight795);
    number("ProfileHeight798", d.ProfileHeight798);
    number("ProfileHeight799", d.ProfileHeight799);
    number("PipeDiameter", d.PipeDiameter);
    number("Blocking", d.Blocking);
    number("RodLimitA", d.RodLimitA);
    number("RodLimitB", d.RodLimitB);
    number("ProfileTextWidth", d.ProfileTextWidth);
    return out.str();
}

void setGraphicFolder(SupportRecordSet &set, const std::u16string &folder)
{
    // Clearing the field first keeps the tail of a longer earlier path from surviving when the
    // folder of the same set is changed.
    std::fill(std::begin(set.view.GraphicFolder), std::end(set.view.GraphicFolder), u'\0');
    // At most 259 characters are copied; a longer path is cut without an error.
    std::copy_n(folder.begin(), std::min<std::size_t>(folder.size(), 259), set.view.GraphicFolder);
}

} // namespace zapra::tools
