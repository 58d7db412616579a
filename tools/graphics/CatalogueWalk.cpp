#include "CatalogueWalk.h"

#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "calc/uDimensionChain.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace zapra::tools {

namespace {

/// The tables the calculation selects parts from, with their key column.
const std::pair<const char *, const char *> selectableTables[] = {
    {"PGSTAT", "STA_NRN"}, {"PGRSRSL", "RSL_NRN"}, {"PGDYNA", "DYN_NRN"}, {"PGCLDSTA", "CLD_NRN"}};

/// The fields of one CSV line (quoted fields unquoted; the catalogue's
/// texts hold no line breaks in the key columns read here).
std::vector<std::string> walkCsvFields(const std::string &line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

std::string eightDigits(const std::string &text)
{
    const double value = std::stod(text);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%08.0f", std::trunc(value));
    return digits;
}

/// The top connections the hangers' option frames offer (`K_AN_GEB`; the
/// seat 7271 and the spring's top 2511 besides).
const int topConnections[] = {75, 73, 78, 76, 74, 61, 60, 63, 7271, 2511};

/// Whether parts of `kind` (first three digits) are a top connection the
/// form offers.
bool isTopConnectionKind(const std::string &kind)
{
    for (int top : topConnections)
        if (top < 100 && kind == std::to_string(top * 10))
            return true;
    return false;
}

/// What a calculated host support leaves for the dimension chain.
struct HostState
{
    std::string label;
    /// What besides a part's own number names its pictures: the
    /// configuration (the letters and neighbours its layout reads) and the
    /// rods' rest lengths (an angulation spring hung from its pin without a
    /// rod takes another fork than one on a rod, 205 against 201).
    std::string variant;
    TKFields kfields;
    TCalcState calc;
    TCalcInputs inputs;
    TChainInputs chainInputs;
    /// The slots and the kind (first three digits) of their parts.
    std::vector<std::pair<int, std::string>> partSlots;
    /// The beam a beam clamp grips (series and height): the cantilever's
    /// picture is named by its flange's width.
    std::string beam;

    /// The slot of the support's top part (its first): the layouts draw a
    /// top connection there by rules of its own (a hexagon nut on the steel
    /// by a picture of its own, a nut under a part only by its numbers).
    int topSlot = 0;

    /// The variant of host a part of `kind` in `slot` is drawn in.
    std::string variantOf(const std::string &kind, int slot) const
    {
        std::string of = kind.starts_with("76") || kind.starts_with("78") ? variant + beam : variant;
        if (slot == topSlot && isTopConnectionKind(kind))
            of += " top";
        return of;
    }
};

HostState captureHost(const GridDesign &design)
{
    HostState host;
    host.label = design.label();
    const auto rest = [](std::int32_t length) { return length == 0 ? '0' : length <= 50 ? 's' : 'l'; };
    host.variant = std::to_string(design.configuration) + ' ' + rest(KFields.K_RESTLAENGE_1) +
                   rest(KFields.K_RESTLAENGE_2);
    if (design.choices.lowProfile) // the low-profile constant hangers take pictures of their own
        host.variant += " low";
    if (KFields.K_AN_GEB == 76 || KFields.K_AN_GEB == 78)
        host.beam = " beam " + std::to_string(KFields.K_KLM_NR) + '/' + std::to_string(KFields.K_KLM_HH);
    host.kfields = KFields;
    host.calc = Calc;
    host.inputs = CalcInputs;
    host.chainInputs = ChainInputs;
    for (int slot = 1; slot <= TSlots<double>::Count; ++slot) {
        const double key = KFields.K_BTL_8[slot];
        if (key > 0)
            host.partSlots.emplace_back(slot, eightDigits(std::to_string(key)).substr(0, 3));
    }
    if (!host.partSlots.empty())
        host.topSlot = host.partSlots.front().first;
    return host;
}

/// A dynamic clamp (group 36) carries only the element sizes of its row
/// (DYN_LG_MIN..DYN_LG_MAX: the calculation passes over it for any other),
/// and the chain writes that size into its picture's name: a host whose
/// element is of another size takes the nearest one the row allows.
void keepDynamicClampSize(double key)
{
    if (eightDigits(std::to_string(key)).compare(0, 2, "36") != 0)
        return;
    T_DYN_Rec.DYN_NRN = key;
    PGDYNA_ReadDirect();
    if (ReadStatus != 0 || T_DYN_Rec.DYN_LG_MIN > T_DYN_Rec.DYN_LG_MAX)
        return;
    Calc.SizeCode4 = std::clamp(Calc.SizeCode4, T_DYN_Rec.DYN_LG_MIN, T_DYN_Rec.DYN_LG_MAX);
}

/// Builds the drawing records of the host with `key` in `slot`; false
/// when the chain refuses the parts.
bool chainWith(const HostState &host, int slot, double key)
{
    KFields = host.kfields;
    Calc = host.calc;
    CalcInputs = host.inputs;
    ChainInputs = host.chainInputs;
    ABHGLesen(KFields.K_A_NR);
    KFields.K_BTL_8[slot] = key;
    keepDynamicClampSize(key);
    ClearTxtFmt(CalcMessage);
    ReadStatus = 0;
    try {
        BuildDrawingRecordEntries();
    } catch (const std::exception &) {
        return false;
    }
    return ReadStatus == 0 && CalcMessage.NR == 0;
}

} // namespace

std::vector<CatalogueRow> selectableCatalogueRows(const std::filesystem::path &folder)
{
    std::vector<CatalogueRow> rows;
    for (const auto &[table, keyColumn] : selectableTables) {
        const std::filesystem::path path = folder / (std::string(table) + ".csv");
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error(path.string() + ": cannot be read");
        std::string line;
        std::getline(in, line);
        const std::vector<std::string> header = walkCsvFields(line);
        std::size_t keyAt = header.size();
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == keyColumn)
                keyAt = i;
        if (keyAt == header.size())
            throw std::runtime_error(path.string() + ": no column " + keyColumn);
        while (std::getline(in, line)) {
            const std::vector<std::string> fields = walkCsvFields(line);
            if (fields.size() > keyAt && !fields[keyAt].empty())
                rows.push_back({table, eightDigits(fields[keyAt])});
        }
    }
    return rows;
}

std::vector<GridDesign> catalogueHostDesigns()
{
    // A spread of the grid: small, middle and large pipes with every load,
    // movement and headroom of the configuration.
    const std::set<double> diameters = {33.7, 114.3, 219.1, 406.4, 610.0};
    std::vector<GridDesign> designs;
    for (const GridDesign &design : demoGrid())
        if (diameters.count(design.diameter) != 0)
            designs.push_back(design);
    // Every configuration at its least height: the headroom the grid starts
    // from is too small, the calculation proposes the least one, and the
    // parts hang straight from each other without rods (an angulation
    // spring from its element's pin), which the grid's headrooms may miss.
    for (const GridConfiguration &c : demoGridConfigurations())
        for (double diameter : diameters)
            for (double load : demoGridLoads(diameter))
                designs.push_back({c.configuration, diameter, load * c.loadFactor, c.movements.front(), 300.0,
                                   c.temperatures.front()});
    // What the input form lets the user choose besides (the import reaches
    // the same): each top connection of the hangers' option frames, a beam
    // clamp or cantilever on every beam of the profile table, the clamp
    // type 42 in the selection, the product supplements of the clamps.
    static const int beamSeries[] = {1, 2, 3, 4, 5};
    static const int beamHeights[] = {100, 200, 300};
    for (const GridConfiguration &c : demoGridConfigurations()) {
        if (c.configuration >= 200) // the cold and dynamic families offer none of these
            continue;
        for (double diameter : diameters) {
            const std::vector<double> loads = demoGridLoads(diameter);
            GridDesign base{c.configuration, diameter, loads[1] * c.loadFactor, c.movements.front(), 2600.0,
                            c.temperatures.front()};
            for (int top : topConnections) {
                GridDesign design = base;
                design.choices.topConnection = top;
                if (top != 76 && top != 78) {
                    designs.push_back(design);
                    continue;
                }
                for (int series : beamSeries)
                    for (int height : beamHeights) {
                        design.choices.beamSeries = series;
                        design.choices.beamHeight = height;
                        designs.push_back(design);
                    }
            }
            GridDesign design = base;
            design.choices.clampType42 = true;
            designs.push_back(design);
            for (int supplement : {1, 2}) {
                design = base;
                design.choices.productSupplement = supplement;
                designs.push_back(design);
            }
        }
    }
    // "Low profile design" ticked in every configuration whose option frame
    // offers it, over the walk's pipes, loads and movements: a spring still
    // wins where one fits, the low-profile constant comes with the
    // movements beyond a spring.
    for (const GridConfiguration &c : demoGridConfigurations()) {
        if (!offersLowProfileDesign(c.configuration))
            continue;
        const double headroom = c.headrooms[c.headrooms.size() / 2];
        for (double diameter : diameters)
            for (double load : demoGridLoads(diameter))
                for (double movement : c.movements) {
                    GridDesign design{c.configuration, diameter, load * c.loadFactor, movement, headroom,
                                      c.temperatures.front()};
                    design.choices.lowProfile = true;
                    designs.push_back(design);
                }
    }
    // Movements a spring cannot take: constant hangers, hung and seated on
    // a bracket.
    for (int configuration : {101, 102, 118})
        for (double movement : {-120.0, -100.0, 100.0})
            for (double load : {5.0, 10.0, 40.0})
                designs.push_back({configuration, 114.3, load, movement, 2600.0, 20.0});
    // Loads beyond the grid's on a hot pipe call for the coupled clamp,
    // hung by its connection plate and yoke, under a constant hanger and a
    // spring, from each kind of top connection the form offers first.
    for (int configuration : {101, 102, 118})
        for (double movement : {-100.0, -10.0})
            for (int top : {0, 75}) {
                if (configuration == 101 && top != 0)
                    continue;
                GridDesign design{configuration, 406.4, 200.0, movement, 2600.0, 200.0};
                design.choices.topConnection = top;
                designs.push_back(design);
            }
    return designs;
}

CatalogueWalkCounts walkCatalogue(const std::vector<CatalogueRow> &rows,
                                  const std::function<void(const CataloguePlacement &)> &visit)
{
    CatalogueWalkCounts counts;
    // The first calculated host of each kind of part in each variant of
    // host: a row is drawn in every variant that holds its kind, since the
    // names of its pictures may differ between them.
    std::vector<HostState> hosts;
    using Places = std::vector<std::pair<std::size_t, int>>; // host, slot
    std::map<std::string, Places> hostOfKind;                // kind -> one place per variant
    std::set<std::pair<std::string, std::string>> variantsOfKind;
    for (GridDesign design : catalogueHostDesigns()) {
        const int result = calculateGridSupport(design);
        if (result != 0 && result != 2)
            continue;
        HostState host = captureHost(design);
        bool adds = false;
        for (const auto &[slot, kind] : host.partSlots)
            adds = adds || variantsOfKind.count({kind, host.variantOf(kind, slot)}) == 0;
        if (!adds)
            continue;
        ++counts.hosts;
        for (const auto &[slot, kind] : host.partSlots)
            if (variantsOfKind.insert({kind, host.variantOf(kind, slot)}).second)
                hostOfKind[kind].emplace_back(hosts.size(), slot);
        hosts.push_back(std::move(host));
    }

    // A kind no host holds goes where the calculation puts it instead: the
    // constant hangers (110, 114) are also selected as the hanger of a
    // bracket (715, the same rows by digits 1, 3 and 7); clamps, clamp
    // bases, insulated clamps and dynamic clamps of another size or variant
    // (the third digit) stand where one of their product group stands.
    static const std::map<std::string, std::string> alias = {{"110", "715"}, {"114", "715"}, {"715", "110"}};
    static const std::set<std::string> sizedGroups = {"36", "37", "38", "42", "43", "45", "48", "49", "56"};
    const auto hostFor = [&](const std::string &number) {
        const std::string kind = number.substr(0, 3);
        auto found = hostOfKind.find(kind);
        if (found != hostOfKind.end())
            return found;
        if (const auto other = alias.find(kind); other != alias.end())
            if ((found = hostOfKind.find(other->second)) != hostOfKind.end())
                return found;
        if (sizedGroups.count(number.substr(0, 2)) != 0)
            for (found = hostOfKind.begin(); found != hostOfKind.end(); ++found)
                if (found->first.compare(0, 2, number, 0, 2) == 0)
                    return found;
        return hostOfKind.end();
    };
    for (const CatalogueRow &row : rows) {
        const auto found = hostFor(row.number);
        if (found == hostOfKind.end()) {
            counts.unplaced.push_back(row);
            continue;
        }
        bool placed = false, refused = false;
        for (const auto &[hostIndex, slot] : found->second) {
            const HostState &host = hosts[hostIndex];
            if (!chainWith(host, slot, std::stod(row.number))) {
                refused = true;
                continue;
            }
            CataloguePlacement placement;
            placement.row = row;
            placement.host = host.label + " slot " + std::to_string(slot);
            placement.records.name = row.table + " " + row.number;
            placement.records.parts = Uebergabe1;
            placement.records.view = Uebergabe2;
            placement.records.dimensions = Uebergabe3;
            placement.records.rods = Uebergabe4;
            ++counts.placements;
            placed = true;
            visit(placement);
        }
        if (placed)
            ++counts.placed;
        else if (refused)
            ++counts.chainFailed;
    }
    return counts;
}

} // namespace zapra::tools
