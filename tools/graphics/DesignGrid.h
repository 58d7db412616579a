#pragma once

// A grid of supports designed from the demo catalogue: every demo
// configuration the calculation offers over the catalogue's standard pipe
// sizes from 21.3 to 610 mm, four loads a pipe of that size carries, and
// movements, temperatures and headrooms spread over the ranges users
// ask for, each in both height modes (distances from the top, elevations).
// The grid test, the picture-name tool and the drawing benchmark calculate
// it the same way, as the import does (no windows, no questions), over
// databases made from the demo catalogue.

#include <string>
#include <vector>

namespace zapra::tools {

/// How the heights of a support are typed in.
enum class GridHeights {
    Distances,  ///< distances from the top (K_HM_D_n)
    Elevations, ///< elevations of the levels (K_HM_Q_n)
};

/// One design of the grid.
struct GridDesign
{
    int configuration = 0;
    double diameter = 0.0;    ///< pipe outside diameter, mm
    double load = 0.0;        ///< kN
    double movement = 0.0;    ///< vertical movement, mm (horizontal for the rigid and dynamic ones)
    double headroom = 0.0;    ///< mm under the steel, or the height of a standing support
    double temperature = 0.0; ///< degC
    GridHeights heights = GridHeights::Distances;
    /// Designed again on the height the calculation proposed (an
    /// additional base, a reachable headroom).
    bool heightCorrected = false;
    /// Choices of the input form beyond what a new support starts with;
    /// 0 or false: the configuration's own.
    struct FormChoices
    {
        int topConnection = 0; ///< K_AN_GEB
        int beamSeries = 0;    ///< the beam of a beam clamp 76/78 (K_KLM_NR)
        int beamHeight = 0;    ///< and its height (K_KLM_HH)
        bool clampType42 = false;
        int productSupplement = 0; ///< of pipe clamps and clamp bases (K_INLAYTAMBERIN)
        bool lowProfile = false;   ///< "Low profile design" (K_CONSTANT_DESIGN_KZ)
    };
    FormChoices choices{};

    /// "101 D114.3 10kN m-20 H2600 T200 dist": the design in a line (its
    /// form choices after it: "top 78 beam 2/200", "clamp 42", "supplement 1", "low profile").
    std::string label() const;
};

/// The configurations of the grid and what each is crossed with.
struct GridConfiguration
{
    int configuration = 0;
    const char *family = ""; ///< the configuration in words
    double loadFactor = 1.0; ///< struts, absorbers and braces carry twice the pipe's load
    std::vector<double> movements;
    std::vector<double> temperatures;
    std::vector<double> headrooms;
};

/// The demo configurations of the grid (every row of the demo ABHGNR).
const std::vector<GridConfiguration> &demoGridConfigurations();

/// The standard pipe diameters of the demo catalogue from 21.3 to 610 mm
/// (its DURDAT rows not marked as a second series), mm.
const std::vector<double> &demoGridDiameters();

/// The four loads of the grid for a pipe of `diameter` mm (kN, before the
/// configuration's factor): up to 60.3 mm 0.5-5, up to 168.3 mm 1-20, up to
/// 323.9 mm 5-50, above 10-100.
std::vector<double> demoGridLoads(double diameter);

/// Every design of the grid in one height mode, configuration by
/// configuration: per pipe size and load two designs, whose movement,
/// temperature and headroom step through the configuration's lists.
std::vector<GridDesign> demoGrid(GridHeights heights = GridHeights::Distances);

/// Whether the configuration's option frame offers "Low profile design"
/// (the constant hanger type: 102, 103, 110, 111, 118 and 120 of the demo
/// catalogue).
bool offersLowProfileDesign(int configuration);

/// The designs of `demoGrid(heights)` of every configuration that offers
/// "Low profile design", with it ticked: where a spring follows the pipe
/// the spring is still designed, beyond it the low-profile constant hanger
/// (type 180 hung, 190 standing).
std::vector<GridDesign> demoLowProfileGrid(GridHeights heights = GridHeights::Distances);

/// Puts the design into the support record as a new support of the user's
/// defaults would hold it: a horizontal pipe at the design's temperature,
/// the heights as the input form takes them in the design's mode (the
/// configuration's number of distance or elevation fields) and what the
/// configuration needs besides (building connection, width, insulation
/// class, ...).
void designGridSupport(const GridDesign &design);

/// Calculates the designed support as the import does. A base-mounted
/// support refused only for the additional base it needs below it, and a
/// support refused for a height its parts cannot reach while the
/// calculation names one they can (the correction the input form offers),
/// is designed again on that height and calculated once more, as a user
/// would do (`heightCorrected`). Returns the calculation's result (0:
/// calculated).
int calculateGridSupport(GridDesign &design);

} // namespace zapra::tools

namespace zapra::gdi {
struct RecordedCall;
}

namespace zapra::tools {

/// The box (device units) in which a drawing was to appear.
struct GridWindow
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

/// Whether the painting calls of a drawing made without dimensions and
/// position balloons show a support in its window: lines, shapes or fills
/// inside the window whose extent reaches a quarter of the window's width or
/// height (the fit fills the window in one direction). An answer code of 0
/// says only that the layout found its pictures; a blank page, a page of
/// texts only or a support drawn off the page or shrunk to a dot is no
/// drawing.
bool drawingShowsTheSupport(const std::vector<gdi::RecordedCall> &calls, const GridWindow &window);

} // namespace zapra::tools
