/*
 * Checks the include lines of a source tree against a table that says which folder may include
 * what. Parsing turns the text into rows and an index by folder. CheckTree then finds the row that
 * owns each file, resolves each include to a path below the source root and asks the table whether
 * that row may include it. Permissions pass on through the rows a row names; the resulting sets
 * are worked out on first use and kept, so rows must not change after the first question. Paths
 * are compared as text with forward slashes, relative to the source root.
 */
#include "layers/LayerTable.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zapra::test::layers {

namespace {

// The slash after the prefix is required, so "data" matches "data/x.h" but not "database/x.h". The
// size check comes first and keeps the index within the string; the folder's own name does not
// match.
bool startsWithFolder(const std::string &path, const std::string &folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// "a/./b/../c" -> "a/c"; a path that climbs above its start keeps its "..".
std::string normalized(const fs::path &path)
{
    // Works on the text alone, so the path need not exist and links are not followed.
    return path.lexically_normal().generic_string();
}

bool isSourceFile(const fs::path &file)
{
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc", ".in"};
    return extensions.count(file.extension().string()) != 0;
}

} // namespace

// Each line gives a folder and then the entries it may include, parted by blanks. Comments and
// empty lines are skipped, and a malformed row throws with its line number, so no partly read
// table is returned.
TLayerTable TLayerTable::Parse(std::istream &in)
{
    TLayerTable table;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        // Counted before anything is skipped, so messages give the line as an editor shows it.
        ++lineNumber;
        if (const auto hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        TLayerRow row;
        if (!(words >> row.folder))
            continue;
        row.line = lineNumber;
        for (std::string entry; words >> entry;)
            row.allowed.push_back(entry);
        // A row with no entries is refused, so a forgotten list cannot pass for "nothing allowed";
        // that has to be written as a single "-". Mixing "-" with other entries is refused as
        // well.
        const bool nothing = row.allowed.size() == 1 && row.allowed.front() == "-";
        if (row.allowed.empty() || (!nothing && std::count(row.allowed.begin(), row.allowed.end(), "-") != 0))
            throw std::runtime_error("layer table line " + std::to_string(lineNumber) +
                                     ": list what the folder may include, or \"-\" alone for nothing");
        if (nothing)
            row.allowed.clear();
        if (table.byFolder_.count(row.folder) != 0)
            throw std::runtime_error("layer table line " + std::to_string(lineNumber) + ": folder " + row.folder +
                                     " has a row already");
        // The size before the push is the index of the new row. Indexes stay valid when the vector
        // grows, which pointers would not.
        table.byFolder_[row.folder] = table.rows_.size();
        table.rows_.push_back(std::move(row));
    }
    return table;
}

TLayerTable TLayerTable::Read(const fs::path &file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read the layer table " + file.string());
    return Parse(in);
}

// The longest matching folder wins: with rows for "input" and "input/gui", the file
// "input/gui/a.h" belongs to the second. The result is null when no row covers the path, and
// otherwise points into this table.
const TLayerRow *TLayerTable::Owner(const std::string &path) const
{
    const TLayerRow *owner = nullptr;
    for (const TLayerRow &row : rows_) {
        if (startsWithFolder(path, row.folder) && (!owner || row.folder.size() > owner->folder.size()))
            owner = &row;
    }
    return owner;
}

// What a row may include, with what the rows it names may include.
const std::set<std::string> &TLayerTable::Closure(const TLayerRow &row) const
{
    if (const auto found = closures_.find(row.folder); found != closures_.end())
        return found->second;
    std::set<std::string> closure;
    // Entries still to be followed. If A names B and B names C, A gets both. An entry seen before
    // is not followed again, so rows that name each other do not loop for ever.
    std::vector<std::string> queue(row.allowed.begin(), row.allowed.end());
    while (!queue.empty()) {
        const std::string entry = queue.back();
        queue.pop_back();
        if (!closure.insert(entry).second)
            continue;
        // Only entries with a row of their own lead further. A "*" in a named row is passed on
        // like any other entry and so opens everything to the row that names it.
        if (const auto named = byFolder_.find(entry); named != byFolder_.end())
            for (const std::string &more : rows_[named->second].allowed)
                queue.push_back(more);
    }
    return closures_[row.folder] = std::move(closure);
}

bool TLayerTable::MayInclude(const TLayerRow &row, const std::string &path) const
{
    const TLayerRow *owner = Owner(path);
    // A folder may include its own files. Rows are compared by address, so the row passed in must
    // be one of this table's own, as Owner returns it, and not a copy.
    if (owner == &row)
        return true;
    for (const std::string &entry : Closure(row)) {
        if (entry == "*" || entry == path)
            return true;
        // The owner must match exactly: allowing "input" does not open "input/gui" when that
        // folder has its own row.
        if (owner && owner->folder == entry)
            return true;
        // A folder without a row of its own (platform) stands for all below it.
        if (byFolder_.count(entry) == 0 && startsWithFolder(path, entry))
            return true;
    }
    return false;
}

// Lists row folders that are no directories and entries that exist neither as file nor as folder,
// so misspelt or outdated names come to light. "*" names nothing on disk and is left out.
std::vector<std::string> TLayerTable::DanglingEntries(const fs::path &srcRoot) const
{
    std::vector<std::string> dangling;
    for (const TLayerRow &row : rows_) {
        if (!fs::is_directory(srcRoot / row.folder))
            dangling.push_back(row.folder + ": no such folder");
        for (const std::string &entry : row.allowed)
            if (entry != "*" && !fs::exists(srcRoot / entry))
                dangling.push_back(row.folder + ": " + entry);
    }
    return dangling;
}

std::vector<TLayerViolation> CheckTree(const TLayerTable &table, const fs::path &srcRoot)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<TLayerViolation> violations;
    // A folder without a row is reported once, with its first file, and not for each file in it.
    std::set<std::string> uncoveredFolders;
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(srcRoot))
        if (entry.is_regular_file() && isSourceFile(entry.path()))
            files.push_back(entry.path());
    // The directory iterator gives files in no fixed order; sorting keeps the report the same from
    // run to run.
    std::sort(files.begin(), files.end());

    for (const fs::path &file : files) {
        const std::string relative = normalized(file.lexically_relative(srcRoot));
        const std::string folder = normalized(fs::path(relative).parent_path());
        const TLayerRow *row = table.Owner(relative);
        if (!row) {
            if (uncoveredFolders.insert(folder).second)
                violations.push_back({relative, 0, {}, "src/" + folder + " has no row in the layer table"});
            continue;
        }
        std::ifstream in(file);
        std::string text;
        for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
            std::smatch match;
            if (!std::regex_search(text, match, includeLine))
                continue;
            const bool quoted = match[1] == "\"";
            const std::string written = match[2];
            // The path relative to the source root. From "input/gui", a quoted "../a.h" becomes
            // "input/a.h" if that file exists. A quoted path with a slash is checked even when no
            // such file is found, so an include of a missing file still has to keep to the table.
            std::string path;
            // A quoted include is looked for beside the file first.
            if (const std::string beside = normalized(fs::path(folder) / written);
                quoted && beside.rfind("../", 0) != 0 && fs::exists(srcRoot / beside))
                path = beside;
            else if (fs::exists(srcRoot / written) || (quoted && written.find('/') != std::string::npos))
                path = normalized(written);
            else
                continue; // a system or library header, or one the build makes beside the file (moc)
            // After normalizing, a leading ".." can only mean that the path climbs above the
            // source root, where no row applies.
            if (path.rfind("../", 0) == 0) {
                violations.push_back({relative, lineNumber, written, "reaches outside src/"});
                continue;
            }
            if (!table.MayInclude(*row, path)) {
                const TLayerRow *owner = table.Owner(path);
                violations.push_back({relative, lineNumber, written,
                                      row->folder + " may not include " + (owner ? owner->folder : path)});
            }
        }
    }
    return violations;
}

// Writes one line for each finding: file, line number, include and reason, without the parts that
// are not set. No findings give an empty string.
std::string Describe(const std::vector<TLayerViolation> &violations)
{
    std::string text;
    for (const TLayerViolation &v : violations) {
        text += "src/" + v.file;
        if (v.line > 0)
            text += ":" + std::to_string(v.line);
        if (!v.include.empty())
            text += ": #include \"" + v.include + "\"";
        text += ": " + v.reason + "\n";
    }
    return text;
}

} // namespace zapra::test::layers
