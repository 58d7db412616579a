// The entry of libZapraDxf.so: draws the support through the drawing
// library onto a collecting device context, once for the picture alone and
// once each with its dimensions and its position balloons, so that what
// each adds goes onto its own layer.

#include "dxflib/DxfPicture.h"
#include "dxflib/ZapraDxf.h"

#include "draw/Draw.h"
#include "draw/Utf8Append.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace zapra::dxf;

/// Logical units per millimetre the drawing library is asked to draw at:
/// a tenth of a millimetre is the finest step it places.
constexpr double unitsPerMm = 10.0;

std::u16string g_entityText;

struct Failure
{
    std::int32_t code;
    std::u16string text;
};

std::u16string widen(const char *text)
{
    std::u16string out;
    for (const char *p = text; *p; ++p)
        out += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return out;
}

std::string utf8(const std::u16string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        zapra::draw::appendUtf8(out, c);
    }
    return out;
}

bool readable(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

/// Results 1..99999: the graphic folder or its database cannot be opened.
void checkGraphicFolder(const TUebergabe2 &view)
{
    std::u16string folder(view.GraphicFolder, 260);
    folder.resize(std::char_traits<char16_t>::length(folder.c_str()));
    while (!folder.empty() && folder.back() <= u' ')
        folder.pop_back();
    if (folder.empty())
        throw Failure{1, u"Path not set!"};
    if (folder.back() == u'\\')
        folder.back() = u'/';
    else if (folder.back() != u'/')
        folder += u'/';
    const std::string path = utf8(folder);
    if (!readable(path + "graphic.idx") || !readable(path + "graphic.dat"))
        throw Failure{1, u"graphic database not found: " + folder};
}

/// The DXF library's own layout cache: its passes over one support lay it
/// out once, whatever the program's windows draw between them.
TLayoutCache &dxfLayoutCache()
{
    static TLayoutCache cache;
    return cache;
}

/// Draws one pass; returns the drawing library's warning (0 or 100001..3).
std::int32_t drawPass(DxfCollector &dc, const TUebergabe4 *rods, const TUebergabe3 &dimensions,
                      const TUebergabe2 &view, const TUebergabe1 *parts)
{
    std::u16string message(16384, u'\0');
    double scale = unitsPerMm;
    dc.setCallerState(&dxfLayoutCache());
    const std::int32_t result =
        DLLFunction2(&dc, rods, dimensions, view, parts, &scale, message.data(),
                     static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    message.resize(std::char_traits<char16_t>::length(message.c_str()));
    if (result == 0 || (result >= 100001 && result <= 100003))
        return result;
    if (result == 1)
        throw Failure{100000, message.empty() ? u"drawing failed" : message};
    throw Failure{200000, u"graphic not found: " + message};
}

bool sameFigure(const Entity &a, const Entity &b)
{
    return a.kind == b.kind && a.line == b.line && a.points == b.points && a.closed == b.closed &&
           a.radius == b.radius && a.startAngle == b.startAngle && a.endAngle == b.endAngle && a.text == b.text &&
           a.rotation == b.rotation && a.horizontal == b.horizontal && a.vertical == b.vertical;
}

/// Appends what a pass with dimensions or balloons drew beyond the picture
/// alone: the picture's figures come in the same order, the added ones
/// anywhere between them (dimension lines of the pictures among the rest).
void appendAdded(std::vector<Entity> &all, const std::vector<Entity> &picture, std::vector<Entity> pass,
                 Section section)
{
    std::size_t next = 0;
    for (Entity &e : pass) {
        if (next < picture.size() && sameFigure(e, picture[next])) {
            ++next;
            continue;
        }
        e.section = section;
        all.push_back(std::move(e));
    }
}

void copyMessage(char16_t *message, std::int32_t bytes, const std::u16string &text)
{
    if (!message || bytes < 2)
        return;
    const std::size_t room = static_cast<std::size_t>(bytes) / 2 - 1;
    const std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(message, text.data(), n * sizeof(char16_t));
    message[n] = u'\0';
}

} // namespace

extern "C" std::int32_t DxfLibraryEntry(const TUebergabe4 *rods, TUebergabe3 dimensions, TUebergabe2 view,
                                        const TUebergabe1 *parts, TDxfCfgRec cfg, const char16_t **entityText,
                                        char16_t *message, std::int32_t messageBytes, TDrwRect *bounds)
{
    try {
        if (entityText)
            *entityText = nullptr;
        if (!rods || !parts)
            throw Failure{100000, u"drawing records missing"};
        checkGraphicFolder(view);

        // The pan is applied here in millimetres; the drawing library would
        // take it as thousandths of its window.
        const double panX = view.PanX;
        const double panY = view.PanY;
        view.PanX = 0;
        view.PanY = 0;
        view.Window = TDrwRect{0.0F, 0.0F, 1000.0F, 1000.0F};
        view.BackgroundColor = -1;
        const std::int32_t showDimensions = view.ShowDimensions;
        const std::int32_t showPositions = view.ShowPositions;

        view.ShowDimensions = 0;
        view.ShowPositions = 0;
        DxfCollector picture(unitsPerMm);
        std::int32_t warning = drawPass(picture, rods, dimensions, view, parts);
        std::vector<Entity> all = picture.entities;
        if (showDimensions != 0) {
            view.ShowDimensions = showDimensions;
            DxfCollector pass(unitsPerMm, textHeightOf(cfg, Section::Dimensions));
            warning = drawPass(pass, rods, dimensions, view, parts);
            appendAdded(all, picture.entities, std::move(pass.entities), Section::Dimensions);
            view.ShowDimensions = 0;
        }
        if (showPositions != 0) {
            view.ShowPositions = showPositions;
            DxfCollector pass(unitsPerMm, textHeightOf(cfg, Section::Positions));
            drawPass(pass, rods, dimensions, view, parts);
            appendAdded(all, picture.entities, std::move(pass.entities), Section::Positions);
        }

        if (bounds) {
            *bounds = extentOf(all, cfg);
        } else {
            g_entityText = zapra::dxf::entityText(all, cfg, panX, panY);
            if (entityText)
                *entityText = g_entityText.c_str();
        }
        return -warning;
    } catch (const Failure &failure) {
        copyMessage(message, messageBytes, failure.text);
        return failure.code;
    } catch (const std::exception &error) {
        copyMessage(message, messageBytes, widen(error.what()));
        return 100000;
    } catch (...) {
        copyMessage(message, messageBytes, u"ZapraDxf: unknown error");
        return 100000;
    }
}
