#pragma once

// Looking a picture up by name in graphic.idx, with a cache of record
// positions, and the holder through which the graphic files are opened.

#include "draw/GraphicIndexRecord.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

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
