// Every demo support of tests/fixtures/supports drawn as the support gallery
// draws it (`make supports`): its picture has ink at a point its parts fix
// (the pipe's centre, a bend's centre, ...) at each quarter angle, and a PDF
// reader finds its dimension, elevation and balloon texts on its PDF page.
//
// One row per record set: a new support adds its row here (the probe point
// in millimetres of the drawing, y downward from the support's origin: the
// steel it hangs from or stands on; the texts as pdftotext prints them).

#include "DrawEntryFixture.h"

#include "SupportRecordSet.h"
#include "SupportRendering.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace zapra;

namespace {

// Checks demo supports against a table with one row per support name, holding a probe point and a
// list of words. The first test keeps the table and the record sets on disk in step, and the two
// drawing tests lean on it: they skip a set without a row, because that gap is reported there. One
// of them draws each set into a fresh image per quarter angle, maps the row's point to the device
// and looks for dark pixels around it. The other draws each set to a PDF, has pdftotext read it
// back and looks the row's words up in the result.
struct SupportProbe
{
    // The key: it must equal the name of a record set exactly, as probeOf compares whole strings.
    std::string support;
    // Where ink is expected, in millimetres of the unturned drawing, so one point serves the four
    // angles. For beam-clamp-hanger, {0, 600} lies 600 below the steel at +12.500, which is 12.500
    // - 0.600 = +11.900, a text of the same row. For clamp-base-welded, {0, -250} lies 250 above
    // +10.000, at +10.250. The point need not lie at a written elevation: spring-base probes the
    // top of its spring support at 390, while its row lists +10.420.
    struct
    {
        double x = 0.0;
        double y = 0.0;
    } point;
    // Names the probed part in the failure trace only; no check depends on it.
    std::string what;
    // Words the PDF must contain, in no particular order. An entry must be a single word without
    // blanks, because the page's text is split at white space before the lookup, and it must match
    // to the last character, sign and decimals included. A number that stands several times in the
    // drawing needs one entry only.
    std::vector<std::string> texts;
};

// Hands out the table by reference, so that the pointers probeOf takes into it stay good after the
// call.
const std::vector<SupportProbe> &supportProbes()
{
    // Built once, on the first call, and kept until the program ends; being const, it never
    // reallocates under a pointer to one of its rows.
    static const std::vector<SupportProbe> probes = {
        {"absorber-extended-dynamic", {0, 1010}, "pipe centre", {"+12.500", "21", "100", "1", "700", "2", "4", "170", "1010", "3", "+11.490"}},
        {"beam-clamp-hanger", {0, 600}, "pipe centre", {"+12.500", "55", "2", "3", "600", "26", "400", "1", "4", "85", "170", "+11.900", "5"}},
        {"bracket-constant-hanger", {0, 425}, "pipe centre (the clamp under the bracket)", {"400", "260", "+12.500", "1", "2", "600", "85", "3", "170", "+11.900", "4"}},
        {"bracket-two-rods", {0, 600}, "pipe centre", {"400", "260", "+12.500", "1", "600", "2", "3", "85", "4", "5", "+11.900"}},
        {"clamp-base-welded-turned", {0, -250}, "pipe centre", {"250", "+10.250", "1", "+10.000"}},
        {"clamp-base-welded", {0, -250}, "pipe centre", {"250", "+10.250", "1", "+10.000"}},
        {"cold-elbow-support", {0, -465}, "bend centre", {"+10.465", "465", "1", "+10.000"}},
        {"cold-pipe-block", {0, -200}, "pipe centre", {"+10.200", "200", "1", "+10.000"}},
        {"cold-pipe-shoe-turned", {0, -300}, "pipe centre", {"300", "+10.300", "1", "+10.000"}},
        {"cold-pipe-shoe", {0, -300}, "pipe centre", {"300", "+10.300", "1", "+10.000"}},
        {"constant-hanger-turned", {0, 965}, "pipe centre", {"+12.500", "100", "21", "1", "26", "2", "400", "965", "410", "3", "4", "85", "5", "170", "+11.535", "6"}},
        {"constant-hanger", {0, 965}, "pipe centre", {"+12.500", "100", "21", "1", "26", "2", "260", "3", "400", "965", "4", "85", "5", "170", "+11.535", "6"}},
        {"constant-support-162", {0, 750}, "pipe centre", {"+12.500", "1", "870", "700", "170", "+11.630", "2"}},
        {"constant-support-29", {0, -376}, "pipe centre", {"+10.376", "376", "1", "+10.000"}},
        {"constant-support-291", {0, -500}, "pipe centre", {"500", "1", "+10.500", "+10.000"}},
        {"constant-support-clamp-base-turned", {0, -740}, "pipe axis", {"+10.760", "200", "2", "560", "760", "1", "+10.000"}},
        {"constant-support-clamp-base", {0, -760}, "pipe centre", {"+10.760", "200", "2", "560", "760", "1", "+10.000"}},
        {"constant-support-slide-plates-turned", {0, -740}, "pipe axis", {"+10.760", "20", "200", "2", "3", "560", "780", "1", "+10.000"}},
        {"constant-support-slide-plates", {0, -760}, "pipe centre", {"+10.760", "20", "200", "2", "3", "560", "780", "1", "+10.000"}},
        {"constant-support-turned", {0, -640}, "pipe centre", {"580", "+10.640", "1", "+10.000"}},
        {"constant-support", {0, -642}, "load plate under the pipe", {"+10.560", "560", "1", "+10.000"}},
        {"elbow-support", {0, -465}, "bend centre", {"+10.465", "465", "1", "+10.000"}},
        {"energy-absorber", {0, 630}, "pipe centre", {"+12.500", "400", "630", "1", "170", "+11.870", "2"}},
        {"group-20", {0, 960}, "pipe centre", {"+12.500", "100", "21", "1", "960", "560", "3", "2", "170", "+11.540", "4"}},
        {"group-27-dynamic", {0, 530}, "pipe centre", {"+12.500", "260", "530", "1", "170", "2", "+11.970"}},
        {"group-27", {0, 490}, "pipe centre", {"+12.500", "60", "260", "3", "490", "2", "170", "+12.010", "4"}},
        {"low-support-18", {0, -300}, "foot of the saddle", {"300", "+10.300", "1", "+10.000"}},
        {"low-support-19", {0, -420}, "foot of the saddle", {"420", "+10.420", "1", "+10.000"}},
        {"pipe-saddle-turned", {0, -300}, "pipe centre", {"300", "+10.300", "1", "+10.000"}},
        {"pipe-saddle", {0, -300}, "pipe centre", {"300", "+10.300", "1", "+10.000"}},
        {"pipe-shoe-guided-turned", {0, -200}, "pipe centre", {"200", "1", "+10.000", "+10.200"}},
        {"pipe-shoe-guided", {0, -200}, "pipe centre", {"200", "1", "+10.000", "+10.200"}},
        {"rigid-strut", {0, 660}, "pipe centre", {"+12.500", "750", "660", "1", "170", "+11.840", "2"}},
        {"rod-hanger", {0, 505}, "pipe centre", {"100", "+12.500", "21", "400", "1", "505", "2", "3", "85", "170", "+11.995", "4"}},
        {"rod-hung-rigid-side", {0, 595}, "pipe centre", {"+12.500", "21", "1", "26", "2", "400", "4", "595", "3", "5", "85", "170", "6", "+11.905"}},
        {"rod-hung-rigid-top-mark", {0, 595}, "pipe centre", {"7", "100", "+12.500", "21", "1", "2", "26", "400", "4", "595", "3", "5", "85", "170", "6", "+11.905"}},
        {"rod-hung-rigid", {0, 595}, "pipe centre", {"100", "+12.500", "21", "1", "2", "26", "400", "4", "595", "3", "5", "85", "170", "+11.905", "6"}},
        {"shock-absorber-extended", {0, 1010}, "pipe centre", {"+12.500", "100", "21", "1", "1010", "700", "3", "2", "170", "+11.490", "4"}},
        {"shock-absorber", {0, 760}, "pipe centre", {"+12.500", "300", "760", "1", "170", "+11.740", "2"}},
        {"spring-base", {0, -390}, "top of the spring support", {"390", "1", "+10.420", "+10.000"}},
        {"spring-hanger-blocked", {0, 1055}, "pipe centre", {"+12.500", "100", "21", "1", "2", "26", "400", "3", "1055", "4", "5", "85", "170", "+11.445", "6"}},
        {"spring-hanger", {0, 955}, "pipe centre", {"+12.500", "100", "21", "1", "2", "26", "300", "3", "400", "955", "4", "5", "85", "170", "+11.545", "6"}},
        {"strut-dynamic-clamp", {0, 660}, "pipe centre", {"+12.500", "750", "660", "1", "170", "2", "+11.840"}},
        {"two-rod-riser", {0, 925}, "pipe centre", {"100", "+12.500", "21", "26", "+12.300", "1", "925", "700", "2", "3", "4", "5", "6", "85", "20", "+11.575", "600"}},
        {"weld-on-eye-plate", {0, 620}, "pipe centre", {"+12.500", "75", "1", "2", "3", "620", "26", "400", "4", "85", "170", "+11.880", "5"}},
        {"beam-adapter-turned", {0, 595}, "pipe centre", {"+12.500", "1", "2", "3", "700", "26", "400", "50", "4", "85", "170", "5", "+11.800"}},
        {"beam-adapter", {0, 595}, "pipe centre", {"+12.500", "1", "2", "3", "700", "26", "400", "50", "4", "85", "170", "+11.800", "5"}},
        {"group-72-80-91", {0, 615}, "pipe centre in the clamp", {"+12.500", "100", "1", "21", "26", "3", "400", "2", "4", "5", "800", "85", "6", "300", "170", "7", "+11.700"}},
        {"group-77-turned", {0, 477}, "pipe centre", {"100", "+12.500", "21", "1", "2", "400", "26", "700", "3", "0", "4", "5", "+11.800"}},
        {"group-77", {0, 541}, "pipe centre", {"100", "+12.500", "21", "1", "2", "400", "26", "700", "3", "0", "4", "5", "+11.800"}},
        {"profile-790", {365, 50}, "beam end", {"250", "+10.885", "2", "535", "885", "100", "1", "+10.000"}},
        {"profile-792", {365, 756}, "beam end", {"100", "+12.500", "21", "1", "26", "2", "800", "500", "3", "118", "4", "+11.700", "600"}},
        {"profile-793", {365, 756}, "beam end", {"800", "+11.700", "100", "+12.500", "1", "26", "2", "300", "21", "3", "250", "5", "4", "600"}},
        {"profile-794", {465, 356}, "beam end", {"100", "21", "1", "26", "2", "400", "+12.500", "3", "4", "1200", "30", "5", "85", "6", "170", "+11.300", "7"}},
        {"profile-795", {365, 991}, "beam end", {"1100", "+11.400", "1", "26", "2", "21", "500", "3", "250", "5", "4", "265", "600"}},
        {"profile-797", {360, 918}, "beam end", {"1100", "+11.400", "1", "26", "2", "21", "500", "3", "180", "250", "100", "5", "4", "600"}},
        {"profile-798", {365, 50}, "beam end", {"250", "+10.815", "2", "100", "465", "815", "1", "+10.000"}},
        {"profile-799", {350, 736}, "beam end", {"1100", "+11.400", "100", "+12.500", "21", "1", "2", "500", "26", "3", "250", "5", "4", "10", "600"}},
        {"trapeze-turned", {350, 756}, "beam end", {"1000", "+11.500", "100", "+12.500", "1", "26", "2", "21", "250", "500", "3", "5", "4", "30", "600"}},
        {"trapeze", {350, 756}, "beam end", {"1000", "+11.500", "100", "+12.500", "1", "26", "2", "21", "500", "3", "250", "5", "4", "30", "600"}},
        {"weld-on-clevis", {0, 519}, "pipe centre", {"+12.500", "90", "400", "1", "600", "2", "85", "144", "3", "4", "+11.900", "5"}},
        {"weld-on-clevis-turned", {0, 519}, "pipe centre (its centre line, the pipe seen from the side)", {"+12.500", "a5", "90", "1", "400", "2", "600", "85", "3", "144", "4", "+11.900", "5"}},
        {"weld-on-plate-741", {0, 469}, "plate on the pipe", {"100", "+12.500", "21", "1", "2", "600", "26", "400", "3", "+11.900", "4", "129"}},
        {"weld-on-plate", {0, 470}, "pipe centre", {"0", "+12.500", "1", "600", "400", "2", "3", "170", "85", "+11.900", "4"}},
        {"bracket-two-rods-turned", {0, 600}, "pipe centre", {"400", "350", "20", "1", "+12.500", "600", "3", "85", "4", "5", "+11.900"}},
        {"calc-301", {0, 967}, "pipe centre", {"120", "953", "1200", "127", "1", "2", "3", "M16"}},
        {"calc-302", {0, 994}, "pipe centre", {"120", "1226", "1500", "154", "1", "2", "3", "M16"}},
        {"calc-303", {0, 1064}, "pipe centre", {"120", "1226", "1500", "154", "1", "3", "2", "4", "M16"}},
        {"heavy-clamp-41", {0, 505}, "pipe centre", {"+12.500", "21", "400", "85", "170", "505", "1", "2", "3", "4", "M20", "+11.995"}},
        {"riser-clamp-48", {0, 925}, "pipe centre", {"+12.500", "+12.300", "21", "26", "700", "85", "20", "925", "1", "2", "3", "4", "5", "6", "600", "+11.575"}},
        {"strut-dynamic-clamp-37", {0, 660}, "pipe centre", {"+12.500", "660", "1", "2", "+11.840"}},
        {"u-bolt-40", {0, -57}, "pipe centre", {"57", "1", "M12", "+10.057", "+10.000"}},
        {"hanger-body-12", {0, 831}, "pipe centre", {"+12.500", "21", "300", "26", "400", "85", "170", "831", "1", "2", "3", "4", "5", "+11.669"}},
        {"hanger-body-13", {0, 931}, "pipe centre", {"+12.500", "21", "400", "26", "85", "170", "931", "1", "2", "3", "4", "5", "+11.569"}},
        {"hanger-body-14", {0, 1031}, "pipe centre", {"+12.500", "21", "500", "26", "400", "85", "170", "1031", "1", "2", "3", "4", "5", "+11.469"}},
        {"energy-absorber-lug-35", {0, 592}, "pipe centre", {"+12.500", "400", "48", "508", "1", "2", "a4", "+11.992"}},
        {"clamp-by-width-38", {0, 994}, "pipe centre", {"120", "1226", "154", "1500", "1", "2", "3", "M16"}},
        {"riser-clamp-on-tube-45", {-250, 650}, "clamp bar under the riser pipe", {"+12.500", "21", "560", "610", "1", "2", "3", "M20", "+11.890"}},
        {"rod-end-piece-65", {0, 465}, "pipe centre", {"+12.500", "21", "26", "400", "60", "129", "536", "1", "2", "3", "4", "5", "+11.964"}},
        {"calc-304", {0, 734}, "pipe centre", {"120", "460", "734", "154", "1", "2", "3", "M16"}},
        {"calc-305", {0, 754}, "pipe centre", {"120", "480", "754", "154", "1", "2", "3", "M20"}},
        {"calc-306", {0, 1262}, "pipe centre", {"120", "1226", "1500", "154", "1", "3", "2", "4", "M20"}},
        {"calc-111", {0, -524}, "pipe centre in the clamp base on the spring support", {"340", "184", "524", "1", "2", "M20"}},
        {"calc-201", {0, -600}, "pipe centre in the insulated clamp on its bearing", {"600", "0", "1", "2", "M16"}},
        {"calc-203", {0, -600}, "pipe centre in the insulated clamp", {"600", "0", "1", "2", "M16"}},
        {"calc-204", {0, -1000}, "pipe centre on the stanchion", {"1000", "1"}},
        {"calc-101", {0, 517}, "pipe centre", {"2600", "363", "2888", "117", "M20", "H", "C", "1", "2", "5", "3"}},
        // The spring hung from its weld-on clevis plate under the steel.
        {"calc-102", {0, 800}, "pipe centre", {"2600", "80", "28", "412", "1963", "117", "M20", "H", "C", "1", "2", "3", "4", "6"}},
        // Without a pad plate: the rod from its nuts on the spring's flange.
        {"calc-101-flange", {0, 517}, "pipe centre", {"2600", "363", "2846", "117", "M20", "H", "C", "1", "2", "4"}},
        // The low spring hanger of load group 12: its rod drawn on from the
        // short picture down to the clamp, below the steel.
        {"calc-101-low", {0, 504}, "pipe centre", {"2200", "306", "2441", "104", "M16", "H", "C", "1", "2", "5", "3"}},
        {"calc-103", {265, 958}, "beam end", {"2200", "338", "2453", "124", "400", "H", "C", "1", "2", "6", "7", "3"}},
        {"calc-118", {0, 1350}, "pipe centre", {"4100", "72", "26", "611", "3000", "241", "150", "M16", "H", "C", "1", "2", "3", "4", "5", "8", "6"}},
        {"calc-120", {0, 854}, "pipe centre", {"3500", "80", "30", "3000", "246", "144", "M24", "1", "2", "3", "4", "7", "5"}},
        {"calc-112", {0, -1000}, "pipe centre on the stanchion on the spring support", {"340", "660", "1000", "H", "C", "1", "2"}},
        {"calc-202", {40, -75}, "roller under the insulated clamp", {"600", "0", "1", "2", "M16"}},
    };
    return probes;
}

// Built from the source directory, so the tests find the record sets whatever directory they are
// started from.
std::string probeFixturesDir() { return (test::sourceDir() + QStringLiteral("/tests/fixtures/supports")).toStdString(); }

// Finds a support's row by a linear search and returns null when there is none, which callers must
// check before using the row. With two rows of one name the first wins and the second would never
// be probed, so the first test rejects duplicates.
const SupportProbe *probeOf(const std::string &support)
{
    // The loop variable has to be a reference: the address returned below must be that of the
    // table's row, not of a copy that ends with the loop.
    for (const SupportProbe &probe : supportProbes())
        if (probe.support == support)
            return &probe;
    return nullptr;
}

/// Dark pixels (not the white ground, not the grey frame) within `radius`
/// of a device point.
bool inkNear(const QImage &image, const gdi::PointF &at, int radius)
{
    // The cast drops the fraction, so the searched square is centred on the pixel that holds the
    // point. With radius 3, a point at 200.7,150.2 searches columns 197 to 203 and rows 147 to
    // 153, 49 pixels in all.
    const int cx = static_cast<int>(at.x);
    const int cy = static_cast<int>(at.y);
    // The area is a square, corners included, and the search ends at the first dark pixel. Pixels
    // beyond the image's border are skipped by the valid() test before they are read, so a point
    // at or past the border yields false rather than a bad read.
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

class SupportProbes : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so each has its own library object. Its
    // entry can be null, which the drawing tests check before they call it; the table test does
    // not need the entry and still reports when the library is not there.
    test::DrawLibrary library;
};

// Compares both ways: sets without a row, then rows without a set. The checks are EXPECTs, so one
// run lists all the mismatches. It also covers the case of no record sets being read at all: the
// loops of the drawing tests would then pass without drawing anything, but here each row would
// fail for want of its set.
TEST_F(SupportProbes, EverySupportHasOneRowAndEveryRowItsSupport)
{
    std::set<std::string> names;
    for (const tools::SupportRecordSet &set : tools::readSupportRecordSets(probeFixturesDir())) {
        names.insert(set.name);
        EXPECT_NE(probeOf(set.name), nullptr) << set.name << ": add its row to supportProbes()";
    }
    // insert() answers false in its second member when the name is already there, which is how a
    // repeated row shows up.
    std::set<std::string> rows;
    for (const SupportProbe &probe : supportProbes()) {
        EXPECT_TRUE(rows.insert(probe.support).second) << probe.support << " twice";
        EXPECT_TRUE(names.contains(probe.support)) << probe.support << ": no such record set";
        // A row without texts would let the PDF test pass for this support with nothing looked up.
        EXPECT_FALSE(probe.texts.empty()) << probe.support;
    }
}

// Each set is taken by value because its graphic folder is filled in before drawing. The bounds
// and ink checks are EXPECTs and let the run go on to the next angle, while a failed ASSERT leaves
// the whole test, so the supports after it are not drawn.
TEST_F(SupportProbes, ThePictureHasInkAtItsProbePointAtEachQuarterAngle)
{
    ASSERT_NE(library.entry, nullptr);
    for (tools::SupportRecordSet set : tools::readSupportRecordSets(probeFixturesDir())) {
        const SupportProbe *probe = probeOf(set.name);
        // No failure here: the table test already names the set that lacks a row.
        if (!probe)
            continue;
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        for (std::int32_t angle : {0, 90, 180, 270}) {
            SCOPED_TRACE(set.name + " " + probe->what + " at " + std::to_string(angle));
            // A new image for each angle, so ink left by the previous angle cannot satisfy this
            // one.
            gdi::ImageDeviceContext image(tools::supportImageWidth, tools::supportImageHeight);
            const tools::SupportDrawing drawing = tools::drawSupportImage(library.entry, image, set, u'M', angle);
            // The result and scale come first, since a point can only be placed in a picture that
            // was drawn and has a positive scale.
            ASSERT_EQ(drawing.result, 0) << drawing.message;
            ASSERT_GT(drawing.scale, 0.0);
            // The row's point is passed unturned; the drawing was made with the angle and gives
            // the place the point has on the device at that angle.
            const gdi::PointF at = drawing.devicePointOf(probe->point.x, probe->point.y);
            // Inside the window the gallery frames (its edge is the frame).
            constexpr double edge = tools::supportImageMargin - 1;
            // Checked apart from the ink so that a point mapped out of the picture is told from a
            // part that was not drawn. The limits are inclusive, and the ink check below runs even
            // when one of these fails.
            EXPECT_GE(at.x, edge);
            EXPECT_LE(at.x, tools::supportImageWidth - edge);
            EXPECT_GE(at.y, edge);
            EXPECT_LE(at.y, tools::supportImageHeight - edge);
            // The 3 pixels of tolerance take up rounding and thin lines that pass just beside the
            // exact point.
            EXPECT_TRUE(inkNear(image.image(), at, 3)) << "no ink near " << at.x << "," << at.y;
        }
    }
}

// Reads the texts back through an outside program, so pdftotext must be installed where the tests
// run. Each support is drawn once, with no angle given, unlike the image test with its four.
TEST_F(SupportProbes, APdfReaderFindsTheDimensionElevationAndBalloonTexts)
{
    ASSERT_NE(library.entry, nullptr);
    // The folder and the PDFs in it are removed when this object goes out of scope, also when an
    // ASSERT leaves the test early.
    QTemporaryDir folder;
    for (tools::SupportRecordSet set : tools::readSupportRecordSets(probeFixturesDir())) {
        const SupportProbe *probe = probeOf(set.name);
        if (!probe)
            continue;
        SCOPED_TRACE(set.name);
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        const QString path = folder.filePath(QString::fromStdString(set.name) + QStringLiteral(".pdf"));
        const tools::SupportDrawing drawing = tools::drawSupportPdf(library.entry, path, set, u'M');
        ASSERT_EQ(drawing.result, 0) << drawing.message;
        // The dash as output file makes pdftotext write to standard output, where the text is
        // picked up without a second file.
        const test::ProcessResult text = test::runProcess(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // Without this check a failed run of the reader would show up as a list of missing texts;
        // here its own error output is printed instead.
        ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
        // A set, because the lookup asks only whether a word occurs on the page, not where or how
        // often.
        std::set<std::string> words;
        // Splits at runs of white space, line ends and the form feed after a page included, and
        // drops the empty pieces at the ends. Output such as "400 260", a line end, "+12.500" and
        // a form feed gives the three words 400, 260 and +12.500.
        for (const QString &word : text.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            words.insert(word.toStdString());
        // Whole words are compared, so the balloon text "1" is not found in "1010" or "+11.490".
        // Each missing text is reported on its own, together with all the text the reader found.
        for (const std::string &expected : probe->texts)
            EXPECT_TRUE(words.contains(expected)) << expected << " not among: " << text.out.simplified().toStdString();
    }
}

} // namespace
