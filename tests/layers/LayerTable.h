#pragma once

// The layer table of src/layers.txt and the check of a source tree against
// it: every include of a file under src/ must name its own folder or what
// the table lets the file's folder include.

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zapra::test::layers {

/// One row: a library folder (relative to src/, "/" separated) and what its
/// files may include besides their own folder, as written in the table.
struct TLayerRow
{
    std::string folder;
    std::vector<std::string> allowed;
    int line = 0;
};

/// One include that the table does not allow (or a file the table does not
/// cover: `include` empty).
struct TLayerViolation
{
    std::string file; ///< relative to src/
    int line = 0;
    std::string include;
    std::string reason;
};

class TLayerTable
{
public:
    /// Reads the table; a repeated row or an entry "-" beside others is an
    /// error (std::runtime_error naming the line).
    static TLayerTable Parse(std::istream &in);
    static TLayerTable Read(const std::filesystem::path &file);

    const std::vector<TLayerRow> &Rows() const { return rows_; }

    /// The row a path under src/ belongs to: the longest row folder it lies
    /// in; null when none.
    const TLayerRow *Owner(const std::string &path) const;

    /// Whether a file of `row` may include `path` (relative to src/).
    bool MayInclude(const TLayerRow &row, const std::string &path) const;

    /// Entries of the table that name nothing under `srcRoot` (a row folder
    /// or a header that does not exist), as "folder: entry".
    std::vector<std::string> DanglingEntries(const std::filesystem::path &srcRoot) const;

private:
    const std::set<std::string> &Closure(const TLayerRow &row) const;

    std::vector<TLayerRow> rows_;
    std::map<std::string, std::size_t> byFolder_;
    mutable std::map<std::string, std::set<std::string>> closures_;
};

/// Checks every source file under `srcRoot` (headers and sources, by their
/// quoted includes and the bracketed ones that name a file under src/).
std::vector<TLayerViolation> CheckTree(const TLayerTable &table, const std::filesystem::path &srcRoot);

/// One line per violation, for a failure message.
std::string Describe(const std::vector<TLayerViolation> &violations);

} // namespace zapra::test::layers
