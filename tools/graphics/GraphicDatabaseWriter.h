#pragma once

// Writes graphic.idx and graphic.dat from the pictures of the sources.

#include "GraphicSource.h"

#include <filesystem>
#include <vector>

namespace zapra::tools {

/// Checks the pictures as one set (no name twice) and writes graphic.idx
/// and graphic.dat into `folder`: each picture's stream with its end code,
/// the index records in source order. The files are written beside the
/// targets first and then renamed, so a failure leaves the old files as they
/// were. Throws GraphicSourceError for a name given twice and
/// std::runtime_error when a file cannot be written.
void writeGraphicDatabase(std::vector<GraphicPicture> pictures, const std::filesystem::path &folder);

} // namespace zapra::tools
