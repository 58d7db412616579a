#pragma once

// Which pictures a support asks for that the graphic database lacks. The
// drawing stops at the first missing picture with its name; the probe puts
// a placeholder of that name into a database of its own (the pictures of
// the sources and the placeholders so far, compiled into a work folder) and
// draws again, until the support draws or stops for another reason. The
// placeholders are kept for the next support, so a grid of supports is
// probed with one compile per missing name.

#include "GraphicSource.h"
#include "SupportRecordSet.h"
#include "draw/Draw.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zapra::tools {

/// Every picture of the `*.graphic` files of a folder, in file-name order.
/// Throws GraphicSourceError.
std::vector<GraphicPicture> readGraphicSources(const std::filesystem::path &folder);

/// The names of the pictures of a graphic database's index file.
std::set<std::string> graphicIndexNames(const std::filesystem::path &indexFile);

class PictureNameProbe
{
public:
    /// `pictures` are those of the database being checked; the probe's
    /// databases are written under `workFolder`.
    PictureNameProbe(std::vector<GraphicPicture> pictures, std::filesystem::path workFolder);

    struct Outcome
    {
        std::int32_t result = -1;  ///< the drawing's result with every missing picture stood in for
        std::string message;       ///< its message when not 0
        std::vector<std::string> missing; ///< the pictures the support asked for that the database lacks, in order
    };

    /// Draws `set` (its view as given: side view, turned parts) into a
    /// recording context through the drawing library linked in (it reads
    /// the library's draw list).
    Outcome probe(SupportRecordSet set);

    /// Every placeholder so far.
    const std::set<std::string> &placeholders() const { return m_placeholders; }

private:
    void writeDatabase();

    std::vector<GraphicPicture> m_pictures;
    std::filesystem::path m_work;
    std::set<std::string> m_placeholders;
    int m_generation = 0;
    std::u16string m_folder;
};

} // namespace zapra::tools
