#pragma once

// Readable picture sources of the graphic database: each picture is a block
//
//     graphic <name>
//       <index field> <value>
//       <element> <numbers> [option=value ...] [flag ...]
//     end
//
// assets/graphics/README.md describes the elements and their options.

#include "draw/GraphicIndexRecord.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zapra::tools {

/// A source error with the file and line it was found at.
class GraphicSourceError : public std::runtime_error
{
public:
    GraphicSourceError(const std::string &file, int line, const std::string &message);
};

/// One picture: its index record (data offset not yet set) and its element
/// stream without the end code.
struct GraphicPicture
{
    std::string file;
    int line = 0;
    draw::GraphicIndexRecord record;
    std::vector<unsigned char> elements;

    std::string name() const;
};

/// Reads the pictures of one source text. Throws GraphicSourceError.
std::vector<GraphicPicture> parseGraphicSource(const std::string &text, const std::string &file);

} // namespace zapra::tools
