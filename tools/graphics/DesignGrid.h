#pragma once

// A grid of supports designed from the demo catalogue: every demo
// configuration the calculation offers, crossed with the pipe diameters of
// the catalogue, three loads spread over its load groups, two movements and
// two headrooms. The grid test, the picture-name tool and the drawing
// benchmark calculate it the same way, as the import does (no windows, no
// questions), over databases made from the demo catalogue.

#include <string>
#include <vector>

namespace zapra::tools {

/// One design of the grid.
struct GridDesign
{
    int configuration = 0;
    double diameter = 0.0; ///< pipe outside diameter, mm
    double load = 0.0;     ///< kN
    double movement = 0.0; ///< vertical movement, mm (horizontal for the dynamic ones)
    double headroom = 0.0; ///< mm under the steel, or the height of a standing support

    /// "101 D114.3 10kN z-20 H2600": the design in a line.
    std::string label() const;
};

/// The configurations of the grid and what each is crossed with.
struct GridConfiguration
{
    int configuration = 0;
    const char *family = ""; ///< the configuration in words
    std::vector<double> loads;
    std::vector<double> movements;
    std::vector<double> headrooms;
};

/// The demo configurations of the grid (every row of the demo ABHGNR).
const std::vector<GridConfiguration> &demoGridConfigurations();

/// The pipe diameters of the demo catalogue (its DURDAT rows that have
/// clamps), mm.
const std::vector<double> &demoGridDiameters();

/// Every design of the grid, configuration by configuration.
std::vector<GridDesign> demoGrid();

/// Puts the design into the support record as a new support of the user's
/// defaults would hold it: a horizontal pipe at 200 degC (-50 for the cold
/// configurations) and what the configuration needs besides (building
/// connection, width, insulation class, ...).
void designGridSupport(const GridDesign &design);

/// Calculates the designed support as the import does; a base-mounted
/// support refused only for the additional base it needs below it is
/// designed again on the height it names and calculated once more (as a
/// user would do). Returns the calculation's result (0: calculated).
int calculateGridSupport(GridDesign &design);

} // namespace zapra::tools
