// Which pictures the supports the demo catalogue can design ask for, and
// which of them the graphic database lacks:
//
//     PictureNames [--sources <folder>] [--side] [--list] [--catalogue]
//
// Makes the three databases afresh from the demo catalogue in a temporary
// folder, calculates every design of the demo grid (DesignGrid.h) as the
// import does and draws each calculated support with the pictures of the
// sources (assets/graphics by default), standing in for each missing
// picture until the support draws. Prints one line per missing name (how
// many supports asked for it, the first of them) and a summary; `--list`
// prints every name the supports asked for instead, `--side` draws the side
// view as well. `--catalogue` draws instead every row of the catalogue's
// CSV files a calculation can select, each in a calculated host support
// (CatalogueWalk.h), in the main and the side view. Exit code 0 when no
// picture is missing, 1 when one is (or a support does not draw for
// another reason), 2 for a wrong command line.

#include "BenchDatabases.h"
#include "CatalogueWalk.h"
#include "DesignGrid.h"
#include "PictureNameProbe.h"

#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/BRIDGE.h"
#include "draw/DrawList.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct NameUse
{
    int supports = 0;
    std::string first;
};

int usage()
{
    std::fprintf(stderr, "usage: PictureNames [--sources <folder>] [--side] [--list] [--catalogue]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string sources = ZAPRA_GRAPHIC_SOURCES_DIR;
    bool side = false, list = false, catalogue = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sources" && i + 1 < argc)
            sources = argv[++i];
        else if (arg == "--side")
            side = true;
        else if (arg == "--list")
            list = true;
        else if (arg == "--catalogue")
            catalogue = true;
        else
            return usage();
    }

    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    InteractiveMessages = false;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    zapra::data::FirstRunOptions options = zapra::bench::benchDatabaseOptions(dir.path());
    options.updatesDir = QCoreApplication::applicationDirPath() + QStringLiteral("/DBupdates");

    int tried = 0, accepted = 0, drawn = 0, failed = 0;
    std::map<std::string, NameUse> missing, asked;
    try {
        const zapra::db::ConnectionDefs defs = zapra::bench::createBenchDatabases(options);
        CreateDataModules(defs, options.loginName);
        zapra::tools::PictureNameProbe probe(zapra::tools::readGraphicSources(sources),
                                             dir.filePath(QStringLiteral("graphics")).toStdString());
        // Draws one support (main view, and the side view with --side or
        // --catalogue) with every missing picture stood in for.
        const auto probeSupport = [&](zapra::tools::SupportRecordSet set, bool sideToo) {
            // The parts as the drawing gets them, after the design's name.
            std::string parts;
            for (const TUebergabe1Item &item : set.parts.Items) {
                if (item.TypeCode[0] <= u'0')
                    break;
                parts += ' ';
                for (char16_t c : item.TypeCode)
                    if (c > u' ')
                        parts += static_cast<char>(c < 0x80 ? c : '?');
            }
            bool whole = true;
            for (int view = 0; view < (sideToo ? 2 : 1); ++view) {
                set.view.SideView = static_cast<std::uint8_t>(view);
                const auto outcome = probe.probe(set);
                for (const std::string &name : outcome.missing) {
                    NameUse &use = missing[name];
                    if (use.supports++ == 0)
                        use.first = set.name + (view ? " side view:" : ":") + parts;
                }
                if (list) {
                    for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i) {
                        const auto &item = zapra::draw::drawList[static_cast<std::size_t>(i)];
                        NameUse &use = asked[std::string(item.name, strnlen(item.name, sizeof item.name))];
                        if (use.supports++ == 0)
                            use.first = set.name + (view ? " side view" : "");
                    }
                }
                whole = whole && outcome.missing.empty();
                // 100001..100003 are warnings of a complete drawing.
                if (outcome.result != 0 && !(outcome.result >= 100001 && outcome.result <= 100003)) {
                    whole = false;
                    ++failed;
                    std::printf("not drawn: %s%s: %d %s\n", set.name.c_str(), view ? " side view" : "", outcome.result,
                                outcome.message.c_str());
                }
            }
            if (whole)
                ++drawn;
        };
        if (catalogue) {
            const auto rows = zapra::tools::selectableCatalogueRows(ZAPRA_BENCH_CATALOGUE_DIR);
            const auto counts = zapra::tools::walkCatalogue(rows, [&](const zapra::tools::CataloguePlacement &p) {
                ++tried;
                ++accepted;
                zapra::tools::SupportRecordSet set = p.records;
                set.name = p.row.table + " " + p.row.number + " in " + p.host;
                probeSupport(set, true);
            });
            std::printf("catalogue rows %zu: %d placed in %d hosts (%d placements), %d refused by the chain in "
                        "their hosts, %zu of kinds no host holds\n",
                        rows.size(), counts.placed, counts.hosts, counts.placements, counts.chainFailed,
                        counts.unplaced.size());
        } else {
            for (zapra::tools::GridDesign design : zapra::tools::demoGrid()) {
                ++tried;
                const int result = zapra::tools::calculateGridSupport(design);
                if (result != 0 && result != 2)
                    continue;
                ++accepted;
                zapra::tools::SupportRecordSet set;
                set.name = design.label();
                set.parts = Uebergabe1;
                set.view = Uebergabe2;
                set.dimensions = Uebergabe3;
                set.rods = Uebergabe4;
                probeSupport(set, side);
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        FreeDataModules();
        return 1;
    }
    FreeDataModules();

    const auto &names = list ? asked : missing;
    std::vector<std::pair<std::string, NameUse>> sorted(names.begin(), names.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.second.supports > b.second.supports; });
    for (const auto &[name, use] : sorted)
        std::printf("%s%-12s %5d  %s\n", list && missing.count(name) ? "missing " : (list ? "        " : ""), name.c_str(),
                    use.supports, use.first.c_str());
    std::printf("designs tried %d, calculated %d, drawn with the pictures there are %d; %zu picture names missing; "
                "%d drawings failed otherwise\n",
                tried, accepted, drawn, missing.size(), failed);
    return missing.empty() && failed == 0 ? 0 : 1;
}
