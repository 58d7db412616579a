#include "draw/GraphicIndex.h"
#include "draw/Utf8Append.h"

#include <cstring>

namespace zapra::draw {

GraphicIndexRecord indexRecord;
std::FILE *graphicIndexFile = nullptr;
std::map<std::string, long> graphicCache;

part_not_found::part_not_found(const std::string &name) : std::runtime_error(name) {}

bool toUtf8(const std::u16string &text, std::string &out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c == 0)
            return false; // a NUL would cut the name short
        appendUtf8(out, c);
    }
    return true;
}

namespace {

bool nameMatches(const GraphicIndexRecord &record, const std::string &name)
{
    return std::strncmp(record.name, name.c_str(), graphicNameSize) == 0;
}

/// Reads the record at the stream's position; false when no whole record
/// is left. The buffer changes only for a whole record.
bool readRecord(std::FILE *stream, GraphicIndexRecord &record)
{
    GraphicIndexRecord read;
    if (std::fread(&read, graphicIndexRecordSize, 1, stream) != 1)
        return false;
    record = read;
    return true;
}

} // namespace

namespace utils {

File::File(const std::u16string &path, const std::u16string &mode) { openWideFile(*this, path, mode); }

File::~File()
{
    if (stream)
        std::fclose(stream);
}

} // namespace utils

void openWideFile(utils::File &holder, const std::u16string &path, const std::u16string &mode)
{
    if (holder.stream) {
        std::fclose(holder.stream);
        holder.stream = nullptr;
    }
    std::string narrowPath;
    std::string narrowMode;
    if (!toUtf8(path, narrowPath) || !toUtf8(mode, narrowMode))
        return;
    holder.stream = std::fopen(narrowPath.c_str(), narrowMode.c_str());
}

void findGraphic(const std::string &name)
{
    if (!graphicIndexFile)
        throw std::logic_error("graphic index not open");

    const auto cached = graphicCache.find(name);
    if (cached != graphicCache.end()) {
        if (std::fseek(graphicIndexFile, cached->second, SEEK_SET) == 0 &&
            readRecord(graphicIndexFile, indexRecord) && nameMatches(indexRecord, name))
            return;
        // The index has changed since the offset was cached.
        graphicCache.clear();
    }

    if (std::fseek(graphicIndexFile, 0, SEEK_SET) != 0)
        throw part_not_found(name);
    long offset = 0;
    while (readRecord(graphicIndexFile, indexRecord)) {
        if (nameMatches(indexRecord, name)) {
            graphicCache[name] = offset;
            return;
        }
        offset += static_cast<long>(graphicIndexRecordSize);
    }
    throw part_not_found(name);
}

} // namespace zapra::draw
