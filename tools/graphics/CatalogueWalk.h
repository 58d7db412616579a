#pragma once

// Every catalogue row a calculation can select, drawn as the drawing
// library draws it. The rows come from the catalogue's CSV files (PGSTAT,
// PGRSRSL, PGDYNA, PGCLDSTA); each is put into a support the calculation
// designed over the demo catalogue (a host: a design of the demo grid, or
// one of the designs that reach constant hangers and brackets), in the
// slot of a part of the same kind (the first three digits of the number),
// in each variant of host that holds the kind (configuration, rods, a top
// connection in the top slot or elsewhere),
// and the dimension chain writes the drawing records from it as it does
// after a calculation. So a row's picture names come from the same rules
// the calculation and the layouts use, whatever rows the catalogue gains.
//
// Runs over databases made from the demo catalogue with the data modules
// open (the hosts are calculated as the import does).

#include "DesignGrid.h"
#include "SupportRecordSet.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zapra::tools {

/// One row of a catalogue table.
struct CatalogueRow
{
    std::string table;  ///< PGSTAT, PGRSRSL, PGDYNA or PGCLDSTA
    std::string number; ///< its key, eight digits
};

/// The rows of the catalogue tables the calculation selects parts from,
/// read from the CSV files of `folder` in file order. Throws
/// std::runtime_error when a file cannot be read or lacks its key column.
std::vector<CatalogueRow> selectableCatalogueRows(const std::filesystem::path &folder);

/// The designs the walk puts the rows into: the demo grid's configurations
/// over a spread of its pipes, loads, movements and headrooms, the same
/// with each choice of the input form that selects other parts (top
/// connections with every beam of the profile table, clamp type 42,
/// product supplements), and designs whose movements call for constant
/// hangers and brackets.
std::vector<GridDesign> catalogueHostDesigns();

/// One row in one host's slot, with the drawing records the dimension
/// chain wrote (main view; the side view is the caller's).
struct CataloguePlacement
{
    CatalogueRow row;
    std::string host; ///< the host design's label and its slot
    SupportRecordSet records;
};

struct CatalogueWalkCounts
{
    int hosts = 0;       ///< host designs calculated
    int placed = 0;      ///< rows put into at least one host and handed on
    int placements = 0;  ///< rows handed on, once for each host variant
    int chainFailed = 0; ///< rows the dimension chain refused in every host
    /// Rows of kinds no host's parts list holds (no calculation of the
    /// demo configurations places them).
    std::vector<CatalogueRow> unplaced;
};

/// Calculates the hosts, then hands every row that a host's slot takes to
/// `visit`, once for each variant of host holding a part of the row's kind
/// (its first host of each configuration and rod rest lengths: none, up to
/// 50 mm, longer; the layouts name some pictures by these; a kind of top
/// connection also in the top slot, where a hexagon nut is drawn by a
/// picture of its own). Rows whose chain
/// the dimension chain refuses in every such host are counted, not handed
/// on.
CatalogueWalkCounts walkCatalogue(const std::vector<CatalogueRow> &rows,
                                  const std::function<void(const CataloguePlacement &)> &visit);

} // namespace zapra::tools
