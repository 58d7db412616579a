/*
 * Builds both output files completely in memory before it touches the disk. Each picture adds its
 * element stream and an end code to the data buffer, and its record, completed with the offset of
 * that stream, to the index buffer. A duplicate name or an offset too large for the record
 * therefore stops the run before anything is written. The buffers then go to temporary files,
 * which are renamed to the final names once both are complete.
 */
#include "GraphicDatabaseWriter.h"

#include "draw/GraphicElementFormat.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

namespace zapra::tools {

using namespace zapra::draw;

namespace {

void writeFile(const std::filesystem::path &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test after it also sees an error that the
    // write call did not report.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void writeGraphicDatabase(std::vector<GraphicPicture> pictures, const std::filesystem::path &folder)
{
    // The reader finds the first of two records of one name; a second one
    // would never be drawn.
    std::map<std::string, const GraphicPicture *> byName;
    // The map keeps pointers into the vector, so the vector must not grow or shrink while the map
    // is in use.
    for (const GraphicPicture &picture : pictures) {
        const auto [found, inserted] = byName.emplace(picture.name(), &picture);
        if (!inserted)
            throw GraphicSourceError(picture.file, picture.line,
                                     "graphic '" + picture.name() + "' is already defined at " + found->second->file +
                                         ":" + std::to_string(found->second->line));
    }

    std::vector<unsigned char> data;
    std::vector<unsigned char> index;
    const unsigned char endCode[graphicElementHeaderSize] = {static_cast<unsigned char>(elementEnd & 0xFF),
                                                             static_cast<unsigned char>(elementEnd >> 8), 0, 0};
    for (GraphicPicture &picture : pictures) {
        if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error("graphic.dat would exceed 2 GB");
        // Taken before the stream is appended: the first picture gets 0, the second the length of
        // the first stream including its end code.
        picture.record.dataOffset = static_cast<std::int32_t>(data.size());
        data.insert(data.end(), picture.elements.begin(), picture.elements.end());
        data.insert(data.end(), std::begin(endCode), std::end(endCode));
        // The record goes out as it lies in memory, so the struct layout is the file layout. The
        // offset has to be set before this copy.
        const auto *raw = reinterpret_cast<const unsigned char *>(&picture.record);
        index.insert(index.end(), raw, raw + graphicIndexRecordSize);
    }

    std::filesystem::create_directories(folder);
    const std::filesystem::path indexPath = folder / "graphic.idx";
    const std::filesystem::path dataPath = folder / "graphic.dat";
    const std::filesystem::path indexTemp = folder / "graphic.idx.new";
    const std::filesystem::path dataTemp = folder / "graphic.dat.new";
    try {
        writeFile(dataTemp, data);
        writeFile(indexTemp, index);
        std::filesystem::rename(dataTemp, dataPath);
        std::filesystem::rename(indexTemp, indexPath);
    } catch (...) {
        // The overloads with an error code do not throw, so the exception that led here is the one
        // passed on. A temporary file that no longer exists is no error for them.
        std::error_code ignored;
        std::filesystem::remove(dataTemp, ignored);
        std::filesystem::remove(indexTemp, ignored);
        throw;
    }
}

} // namespace zapra::tools
