#pragma once

// Drawing a picture from its element stream in graphic.dat: each element
// becomes one call of the world, text or filled-figure primitives, at the
// drawing origin of the picture's draw-list entry.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace zapra::draw {

/// graphic.dat, open for every drawing call; null otherwise. Set it with
/// `useGraphicDataFile`.
extern std::FILE *graphicDataFile;

/// Makes `stream` graphic.dat for the pictures drawn next (null: none).
/// The element streams are read from a copy of the whole file in memory,
/// kept from one call to the next while the open file is the same one,
/// unchanged (device, inode, size, modification and change times) and
/// last written more than two seconds before, and read anew otherwise
/// (always for a stream without a file descriptor).
void useGraphicDataFile(std::FILE *stream);

/// Makes the graphic.dat at `path` graphic.dat for the pictures drawn next,
/// as `useGraphicDataFile` does, but keeps the file open from one call to
/// the next: while the path names the same file, unchanged and settled, a
/// call only looks at the path's status. False (and no file) when it cannot
/// be opened.
bool openGraphicData(const std::u16string &path);

/// A picture's element stream cannot be read: it ends before its end code
/// (the file is truncated or the offset wrong) or starts outside the file.
class graphic_data_error : public std::runtime_error
{
public:
    explicit graphic_data_error(const std::string &what);
};

/// Moves the drawing origin to the insertion point of draw-list entry
/// `index` and draws its picture. Throws std::out_of_range for an index
/// outside the list and `graphic_data_error` (naming the picture) for a
/// damaged stream.
void drawDrawListItem(std::int32_t index);

/// Interprets the element stream at `offset` of graphic.dat up to its end
/// code, at the current drawing origin. Throws std::logic_error when
/// graphic.dat is not open and `graphic_data_error` when the stream cannot
/// be read to its end code; what was drawn before stays drawn.
void drawGraphicElements(std::int32_t offset);

} // namespace zapra::draw
