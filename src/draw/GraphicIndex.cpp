#include "draw/GraphicIndex.h"
#include "draw/Utf8Append.h"

#include <cstring>
#include <unordered_map>
#include <vector>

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

/// graphic.idx as a layout reads it: the stream kept open, its whole
/// records and the first record of each name.
struct KeptIndex
{
    std::FILE *stream = nullptr;
    std::u16string path;
    KeptFileIdentity identity;
    /// False while the copy may not serve a later call (not read, or the
    /// file not settled when it was read).
    bool settled = false;
    std::vector<GraphicIndexRecord> records;
    std::unordered_map<std::string, std::size_t> firstOfName;

    void read()
    {
        records.clear();
        firstOfName.clear();
        if (std::fseek(stream, 0, SEEK_SET) != 0)
            return;
        GraphicIndexRecord record;
        while (readRecord(stream, record)) {
            records.push_back(record);
            // The name as a lookup compares it: up to its NUL, at most 32 bytes.
            firstOfName.try_emplace(std::string(record.name, strnlen(record.name, graphicNameSize)),
                                    records.size() - 1);
        }
    }
};

KeptIndex &keptIndex()
{
    static KeptIndex kept;
    return kept;
}

} // namespace

bool KeptFileIdentity::operator==(const KeptFileIdentity &other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

KeptFileIdentity identityOf(const struct stat &status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool settledFile(const struct stat &status)
{
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    return status.st_mtim.tv_sec < now.tv_sec - 2;
}

std::FILE *openGraphicIndex(const std::u16string &path)
{
    KeptIndex &kept = keptIndex();
    std::string narrow;
    if (!toUtf8(path, narrow))
        return nullptr;
    struct stat status{};
    if (kept.stream && kept.settled && path == kept.path && ::stat(narrow.c_str(), &status) == 0
        && identityOf(status) == kept.identity)
        return kept.stream;
    std::FILE *stream = std::fopen(narrow.c_str(), "rb");
    if (kept.stream)
        std::fclose(kept.stream);
    kept = KeptIndex{};
    if (!stream)
        return nullptr;
    kept.stream = stream;
    kept.path = path;
    if (fstat(fileno(stream), &status) == 0) {
        kept.identity = identityOf(status);
        kept.settled = settledFile(status);
    }
    kept.read();
    return stream;
}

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

    const KeptIndex &kept = keptIndex();
    if (graphicIndexFile == kept.stream) {
        // The copy read when the layout opened the file.
        const auto found = kept.firstOfName.find(std::string(name.c_str(), strnlen(name.c_str(), graphicNameSize)));
        if (found != kept.firstOfName.end()) {
            indexRecord = kept.records[found->second];
            return;
        }
        // As a search through the file leaves it: the last whole record read.
        if (!kept.records.empty())
            indexRecord = kept.records.back();
        throw part_not_found(name);
    }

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
