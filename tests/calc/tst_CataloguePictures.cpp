// A picture for every catalogue row a calculation can select: every row of
// the catalogue's CSV files (PGSTAT, PGRSRSL, PGDYNA, PGCLDSTA) is put into
// a support the calculation designed over the demo catalogue, in the slot of
// a part of its kind (in each variant of host that holds the kind: its
// configuration and the rods' rest lengths name some pictures), the
// dimension chain writes the drawing records, and
// the support is drawn with the built graphic database in the main and the
// side view (tools/graphics/CatalogueWalk). A picture name the database
// lacks fails the test with the rows that ask for it; the pictures come from
// tools/graphics/generate_pictures.py (PictureNames --catalogue lists every
// missing name at once).

#include "EndToEndSupport.h"

#include "CatalogueWalk.h"
#include "SupportRecordSet.h"
#include "draw/Draw.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QDir>
#include <QFile>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zapra::test;

namespace {

struct CatalogueDrawing
{
    std::int32_t result = -1;
    std::string message;
};

CatalogueDrawing drawCatalogueSupport(zapra::tools::SupportRecordSet set)
{
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(2048, u'\0');
    CatalogueDrawing out;
    out.result = DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                              static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    out.message = QString::fromStdU16String(message.data()).toStdString();
    return out;
}

/// The result of a drawing that stopped at a picture the database lacks:
/// the number its name starts with (the other results are 0, 1 and the
/// warnings 100001 to 100003 of a complete drawing).
bool missingPicture(const CatalogueDrawing &d)
{
    return d.result > 1 && !(d.result >= 100001 && d.result <= 100003);
}

class CataloguePictures : public EndToEndCalcTest
{
};

TEST_F(CataloguePictures, EveryRowACalculationCanSelectHasItsPictures)
{
    const auto rows = zapra::tools::selectableCatalogueRows(sourceDir().toStdString() + "/assets/catalogue");
    ASSERT_GT(rows.size(), 5000u);

    std::map<std::string, std::vector<std::string>> missing; // name -> the rows asking for it
    int drawn = 0;
    int lowProfileConstants = 0; // rows 180/190 drawn in a host with "Low profile design" ticked
    int coupledClampParts = 0;   // yokes 772, which only a coupled clamp brings, drawn whole
    std::set<std::string> kept;
    const auto counts = zapra::tools::walkCatalogue(rows, [&](const zapra::tools::CataloguePlacement &p) {
        zapra::tools::SupportRecordSet side = p.records;
        side.view.SideView = 1;
        bool whole = true;
        for (const auto &[view, set] : {std::pair{"", p.records}, std::pair{" side view", side}}) {
            const CatalogueDrawing d = drawCatalogueSupport(set);
            if (missingPicture(d)) {
                whole = false;
                auto &asking = missing[d.message];
                if (asking.size() < 3)
                    asking.push_back(p.row.table + " " + p.row.number + view + " in " + p.host);
            }
        }
        if (whole)
            ++drawn;
        if (whole && p.row.number.starts_with("772"))
            ++coupledClampParts;
        if (p.host.find("low profile") != std::string::npos
            && (p.row.number.starts_with("180") || p.row.number.starts_with("190")))
            ++lowProfileConstants;
        // ZAPRA_CATALOGUE_SETS=<folder>: the record set of each row's first
        // placement, for `SupportGallery build/bin <out> <folder>`.
        if (const QString sets = qEnvironmentVariable("ZAPRA_CATALOGUE_SETS");
            !sets.isEmpty() && kept.insert(p.row.number).second) {
            QDir().mkpath(sets);
            QFile out(sets + QLatin1Char('/') + QString::fromStdString(p.row.number) + QStringLiteral(".support"));
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(QByteArray::fromStdString(zapra::tools::formatSupportRecordSet(
                    p.records, p.row.table + " " + p.row.number + " in " + p.host)));
        }
    });
    std::printf("catalogue rows %zu: %d placed in %d hosts (%d placements, one per variant of host) and drawn "
                "whole %d; %d refused by the chain in their hosts, %zu of kinds no demo configuration places; %zu "
                "picture names missing\n",
                rows.size(), counts.placed, counts.hosts, counts.placements, drawn, counts.chainFailed,
                counts.unplaced.size(), missing.size());

    std::map<std::string, int> unplacedKinds;
    for (const zapra::tools::CatalogueRow &row : counts.unplaced)
        ++unplacedKinds[row.number.substr(0, 3)];
    std::string kinds;
    for (const auto &[kind, n] : unplacedKinds)
        kinds += " " + kind + ":" + std::to_string(n);
    std::printf("kinds no host holds (rows):%s\n", kinds.c_str());

    // The hosts cover the hangers, springs, constant hangers and their
    // brackets, clamps, rods and connections the demo configurations
    // design today; rows of kinds no calculated host holds are listed above.
    EXPECT_GE(counts.hosts, 10);
    EXPECT_GT(counts.placed, 1000);
    // The low-profile constant hangers come only with the form's box ticked.
    EXPECT_GT(lowProfileConstants, 0);
    // A heavy hot pipe's coupled clamp brings its plate and its yoke.
    EXPECT_GT(coupledClampParts, 0);
    std::string report;
    for (const auto &[name, asking] : missing) {
        report += "\n  " + name + ":";
        for (const std::string &row : asking)
            report += "\n    " + row;
    }
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " picture names the graphic database lacks (generate_pictures.py):" << report;
}

} // namespace
