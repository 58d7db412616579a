/*
 * Compiles picture sources into a scratch graphic database, draws a support against it and reads
 * the missing picture's name out of the drawing's message. The constructor writes the first
 * database, so a folder is ready before any drawing. Each pass of the probe either returns or adds
 * one new placeholder and recompiles into the next numbered folder, which is what ends the loop.
 * Placeholders outlive a call, so later supports meet them in the draw list instead of as errors.
 */
#include "PictureNameProbe.h"

#include "GraphicDatabaseWriter.h"
#include "draw/DrawList.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zapra::tools {

std::vector<GraphicPicture> readGraphicSources(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".graphic")
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the picture order repeatable.
    std::sort(files.begin(), files.end());
    std::vector<GraphicPicture> pictures;
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error(file.string() + ": cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = parseGraphicSource(text.str(), file.string());
        pictures.insert(pictures.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    }
    return pictures;
}

std::set<std::string> graphicIndexNames(const std::filesystem::path &indexFile)
{
    std::ifstream in(indexFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(indexFile.string() + ": cannot be read");
    std::set<std::string> names;
    char record[draw::graphicIndexRecordSize];
    while (in.read(record, sizeof record)) {
        const char *name = record + offsetof(draw::GraphicIndexRecord, name);
        // The search is bounded by the field size, so a name that fills its field without a
        // terminator still ends correctly.
        names.emplace(name, std::find(name, name + draw::graphicNameSize, '\0'));
    }
    return names;
}

PictureNameProbe::PictureNameProbe(std::vector<GraphicPicture> pictures, std::filesystem::path workFolder)
    : m_pictures(std::move(pictures)), m_work(std::move(workFolder))
{
    writeDatabase();
}

void PictureNameProbe::writeDatabase()
{
    // A folder of its own for every database: the library keeps a layout
    // for the same records and folder, and rereads a changed file by its
    // time stamps, which may not tell two quick writes apart.
    const std::filesystem::path folder = m_work / ("db" + std::to_string(++m_generation));
    std::filesystem::create_directories(folder);
    // The writer is handed this copy, because the next compile needs m_pictures again.
    std::vector<GraphicPicture> pictures = m_pictures;
    for (const std::string &name : m_placeholders) {
        auto stand = parseGraphicSource("graphic " + name + "\n  line -5 0 5 0\nend\n", "<placeholder>");
        pictures.insert(pictures.end(), stand.begin(), stand.end());
    }
    writeGraphicDatabase(std::move(pictures), folder);
    // Set last: when parsing or writing throws, m_folder still names the last database that was
    // completed.
    m_folder = folder.u16string();
}

PictureNameProbe::Outcome PictureNameProbe::probe(SupportRecordSet set)
{
    Outcome out;
    for (;;) {
        // Repeated on every pass, since a recompile moves the database to another folder.
        setGraphicFolder(set, m_folder);
        set.view.Window = {0.0F, 0.0F, 600.0F, 800.0F};
        gdi::RecordingDeviceContext dc;
        char16_t message[1024] = {};
        out.result = DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message, sizeof message,
                             nullptr);
        out.message.clear();
        for (const char16_t *p = message; *p != u'\0'; ++p)
            out.message += *p < 0x80 ? static_cast<char>(*p) : '?';
        // Result 2 with a name as message counts as a missing picture; 0, 1 and the warnings
        // 100001 to 100003 do not.
        const bool missingPicture = out.result > 1 && !(out.result >= 100001 && out.result <= 100003);
        if (!missingPicture) {
            // Pictures stood in for while probing an earlier support.
            for (std::int32_t i = 0; i < draw::drawListCount; ++i) {
                const draw::DrawListItem &item = draw::drawList[static_cast<std::size_t>(i)];
                const std::string name(item.name, strnlen(item.name, sizeof item.name));
                if (m_placeholders.count(name) != 0 &&
                    std::find(out.missing.begin(), out.missing.end(), name) == out.missing.end())
                    out.missing.push_back(name);
            }
            return out;
        }
        const std::string name = out.message;
        // A name that already has a picture or placeholder would fail again in the same way, so
        // returning here prevents an endless loop.
        if (name.empty() || m_placeholders.count(name) != 0 ||
            std::any_of(m_pictures.begin(), m_pictures.end(), [&](const GraphicPicture &p) { return p.name() == name; }))
            return out; // not a name the probe can stand in for
        try {
            m_placeholders.insert(name);
            writeDatabase();
        } catch (const std::exception &e) {
            // Takes the refused name out again, otherwise every later compile would fail on it
            // too.
            m_placeholders.erase(name);
            out.message = name + ": " + e.what();
            return out;
        }
    }
}

} // namespace zapra::tools
