#pragma once

// Looking a picture up by name in graphic.idx, with a cache of record
// positions, and the holder through which the graphic files are opened.

#include "draw/GraphicIndexRecord.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <time.h>

namespace zapra::draw {

/// A picture name that graphic.idx does not hold; the text is the name.
class part_not_found : public std::runtime_error
{
public:
    explicit part_not_found(const std::string &name);
};

namespace utils {

/// Owns one buffered stream, opened by the constructor and closed by the
/// destructor. The caller tests `stream` for null.
class File
{
public:
    File(const std::u16string &path, const std::u16string &mode);
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    std::FILE *stream = nullptr;
};

} // namespace utils

/// UTF-8 bytes of a UTF-16 text; false for an unpaired surrogate or a NUL,
/// which no file name can hold.
bool toUtf8(const std::u16string &text, std::string &out);

/// Opens a file named by a UTF-16 path with a mode such as u"rb" and stores
/// the stream, or null when it cannot be opened, in the holder (closing the
/// one it held).
void openWideFile(utils::File &holder, const std::u16string &path, const std::u16string &mode);

/// The file a kept copy of graphic.idx or graphic.dat was read from: a
/// drawing call names the file anew, and the copy serves it as long as these
/// are unchanged.
struct KeptFileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const KeptFileIdentity &other) const;
};

/// The identity of a file from its status.
KeptFileIdentity identityOf(const struct stat &status);

/// Whether a file of this status can serve a later call from a copy: a file
/// written in the last two seconds might be written again within the
/// granularity of its time stamps without changing them, so it is read anew
/// at every call until it has settled.
bool settledFile(const struct stat &status);

/// Opens graphic.idx at `path` for a layout and answers its stream (kept
/// open by the library; null when it cannot be opened). While the file stays
/// the one read, `findGraphic` on that stream looks names up in a copy of
/// its records held in memory instead of reading the file: the status of
/// the path is all a layout asks of the disk.
std::FILE *openGraphicIndex(const std::u16string &path);

/// The record the last successful `findGraphic` found; the layout reads its
/// placement values. After a failed lookup it holds the last whole record
/// read.
extern GraphicIndexRecord indexRecord;
/// graphic.idx, open while a layout is made; null otherwise.
extern std::FILE *graphicIndexFile;
/// Picture name (as asked for, not cut) to the byte offset of its record.
/// Lives as long as the library and is emptied only when a cached offset
/// leads to a record of another name.
extern std::map<std::string, long> graphicCache;

/// Finds the first record whose name equals `name` over at most 32 bytes
/// and copies it into `indexRecord`. Throws `part_not_found` with the name
/// when there is none, and std::logic_error when graphic.idx is not open.
void findGraphic(const std::string &name);

} // namespace zapra::draw
