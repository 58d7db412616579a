#include "CatalogueWalk.h"

#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "calc/uDimensionChain.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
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

/// What a calculated host support leaves for the dimension chain.
struct HostState
{
    std::string label;
    TKFields kfields;
    TCalcState calc;
    TCalcInputs inputs;
    TChainInputs chainInputs;
    /// The slots and the kind (first three digits) of their parts.
    std::vector<std::pair<int, std::string>> partSlots;
};

HostState captureHost(const GridDesign &design)
{
    HostState host;
    host.label = design.label();
    host.kfields = KFields;
    host.calc = Calc;
    host.inputs = CalcInputs;
    host.chainInputs = ChainInputs;
    for (int slot = 1; slot <= TSlots<double>::Count; ++slot) {
        const double key = KFields.K_BTL_8[slot];
        if (key > 0)
            host.partSlots.emplace_back(slot, eightDigits(std::to_string(key)).substr(0, 3));
    }
    return host;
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
    // Movements a spring cannot take: constant hangers, hung and seated on
    // a bracket.
    for (int configuration : {101, 102, 104})
        for (double movement : {-120.0, -100.0, 100.0})
            for (double load : {5.0, 10.0, 40.0})
                designs.push_back({configuration, 114.3, load, movement, 2600.0, 20.0});
    return designs;
}

CatalogueWalkCounts walkCatalogue(const std::vector<CatalogueRow> &rows,
                                  const std::function<void(const CataloguePlacement &)> &visit)
{
    CatalogueWalkCounts counts;
    // The first calculated host of each kind of part.
    std::vector<HostState> hosts;
    std::map<std::string, std::pair<std::size_t, int>> hostOfKind; // kind -> host, slot
    for (GridDesign design : catalogueHostDesigns()) {
        const int result = calculateGridSupport(design);
        if (result != 0 && result != 2)
            continue;
        HostState host = captureHost(design);
        bool adds = false;
        for (const auto &[slot, kind] : host.partSlots)
            adds = adds || hostOfKind.count(kind) == 0;
        if (!adds)
            continue;
        ++counts.hosts;
        for (const auto &[slot, kind] : host.partSlots)
            hostOfKind.emplace(kind, std::make_pair(hosts.size(), slot));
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
        const HostState &host = hosts[found->second.first];
        const int slot = found->second.second;
        if (!chainWith(host, slot, std::stod(row.number))) {
            ++counts.chainFailed;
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
        ++counts.placed;
        visit(placement);
    }
    return counts;
}

} // namespace zapra::tools
