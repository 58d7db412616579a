#pragma once

// A support as the four drawing records the main program hands the drawing
// library, kept as readable text (tests/fixtures/supports/README.md gives
// the form). Tests, the benchmark and the support gallery read them.

#include "draw/DrawRecords.h"

#include <string>
#include <vector>

namespace zapra::tools {

struct SupportRecordSet
{
    std::string name;
    TUebergabe1 parts{};
    TUebergabe2 view{};
    TUebergabe3 dimensions{};
    TUebergabe4 rods{};
};

/// Reads a record set from its text. The parts list starts cleared
/// ("00000000", "0000", "00"), the view with the defaults of a demo drawing
/// (metric, zoom 1, positions and dimensions shown, white background).
/// Throws std::runtime_error "<line>: <reason>" on a line it cannot read.
SupportRecordSet parseSupportRecordSet(const std::string &text);
/// Reads the file; the name defaults to the file's base name.
SupportRecordSet readSupportRecordSet(const std::string &path);
/// Every "*.support" file of a folder, sorted by file name.
std::vector<SupportRecordSet> readSupportRecordSets(const std::string &folder);

/// The text of a record set: the parts list up to its first free entry, the
/// rods, and every text, flag and number of the view and dimensions records
/// that `set` lines name (not the viewer's own: folder, window, pan, zoom,
/// angle, split, background). Texts are written without their padding;
/// parseSupportRecordSet reads the text back. Throws std::runtime_error for
/// a text the form cannot hold ('#', a line break, a character beyond
/// Latin-1).
std::string formatSupportRecordSet(const SupportRecordSet &set, const std::string &comment = {});

/// Puts the graphic folder into the view record.
void setGraphicFolder(SupportRecordSet &set, const std::u16string &folder);

} // namespace zapra::tools
