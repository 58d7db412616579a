// The graphic database the build compiles from assets/graphics: the part
// families it holds, the index values the layout relies on, a whole hanger
// stacked from its pictures, and the gallery that renders them for review.

#include "GraphicDatabaseFixture.h"
#include "platform/gdi/ImageProbes.h"

#include "draw/DrawState.h"
#include "draw/FilledFigures.h"
#include "draw/GraphicElementFormat.h"
#include "draw/PseudoSymbols.h"
#include "draw/SteelProfiles.h"
#include "platform/gdi/QPainterDeviceContext.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace zapra::draw;

namespace {

std::vector<GraphicIndexRecord> shippedRecords()
{
    const QByteArray index = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.idx"));
    std::vector<GraphicIndexRecord> records(static_cast<std::size_t>(index.size()) / graphicIndexRecordSize);
    std::memcpy(records.data(), index.constData(), records.size() * graphicIndexRecordSize);
    return records;
}

std::string nameOf(const GraphicIndexRecord &record)
{
    return std::string(record.name, std::find(record.name, record.name + graphicNameSize, '\0'));
}

/// The shipped pictures by name.
std::map<std::string, GraphicIndexRecord> shippedRecordsByName()
{
    std::map<std::string, GraphicIndexRecord> out;
    for (const GraphicIndexRecord &record : shippedRecords())
        out[nameOf(record)] = record;
    return out;
}

/// Generated picture -> the hand-drawn picture it was stretched from (the
/// "# from" line the generator writes under each name).
std::map<std::string, std::string> generatedPictureTemplates()
{
    std::map<std::string, std::string> out;
    const QDir folder(zapra::test::sourceDir() + QStringLiteral("/assets/graphics"));
    for (const QString &file : folder.entryList({QStringLiteral("generated-*.graphic")}, QDir::Files)) {
        const QList<QByteArray> lines = zapra::test::readAll(folder.filePath(file)).split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> head = lines[i].simplified().split(' ');
            const QList<QByteArray> from = lines[i + 1].simplified().split(' ');
            if (head.size() == 2 && head[0] == "graphic" && from.size() >= 3 && from[0] == "#" && from[1] == "from")
                out[head[1].toStdString()] = from[2].chopped(from[2].endsWith(',') ? 1 : 0).toStdString();
        }
    }
    return out;
}

class DemoGraphics : public zapra::test::GraphicDatabaseFixture
{
protected:
    void SetUp() override
    {
        GraphicDatabaseFixture::SetUp();
        openFiles(zapra::test::binDir() + QStringLiteral("/graphic.idx"),
                  zapra::test::binDir() + QStringLiteral("/graphic.dat"));
    }
};

TEST_F(DemoGraphics, HoldsAPictureOfEachPartFamilyWithStackingValues)
{
    // Parts that hang one under the other.
    const std::set<std::string> hanging = {
        "600020", "606020",           // beam attachment, and turned
        "602020",                     // its side under a weld-on clevis
        "610020", "612020",           // clevis, and turned under a top connection
        "620020", "620020S",          // eye nut, and in a side view
        "660420", "660220", "660620", // threaded rods
        "680420", "680220",           // threaded rods ending in a nut
        "660020",                     // threaded rod under a turned frame bracket
        "666020",                     // first of two rods under frame brackets, side view
        "210400", "214001",           // spring can and its load column
        "110022", "111022", "112020", // constant hanger
        "113022", "114022",           // its housing and load bolt turned
        "391110", "391120", "391130", // rigid strut
        "301001", "301120", "301110", "301003", // shock absorber
        "421020", "421020S",          // pipe clamp, and turned
        "461020-600", "461020-600S",  // riser clamp on two rods, and turned
        "481020-600", "481020-600S",  // riser clamp with shear lugs, and turned
        "411020", "411020S", "370201", "370201S", // heavy three-bolt clamp; dynamic clamp of group 37
        "121920", "121420", "131920", "131420", "141920", "141420", // hanger bodies, and turned
        "651020", "650020",           // rod end piece over a weld-on part, and ending the chain
        "352000", "381520",           // lug welded on the pipe; clamp by width
        "350000", "01-05-3-A35",      // the lug and the energy absorber's rod end over it, from the side
        "603020", "601020", "451011S", // tube carrying a riser clamp, and turned; the clamp turned
        "162102", "162202", "162302", // constant support hung from the steel
        "201020", "209029", "202021", "203020", // type-20 hanger
        "271200", "271900",           // type-27 column
        "325100", "01-05-1-0",        // energy absorber and its clamp connection
        "301002", "331000", "300500", // shock absorber with an extension piece
        "791020", "780021", "780021S", "750020", "752020", // rod end on a trapeze beam, beam clamp, welded eye plate
        "613020",                     // clevis under a beam clamp, side view
        "680620",                     // threaded rod ending in a nut
        "720020", "730020", "732020", // pad plate; weld-on clevis, and turned
        "731020", "733020", "741020", // weld-on clevis and plate on the pipe
        "76202000", "76202000S",      // beam adapter, and turned
        "77002002", "77001002S", "441020", "441020DS", // group-77 channel, and turned; U-bolt
        "792040N", "794140", "799120", "799220", // rod ends on trapeze beams, a spreader's ends
        "798320", "798120", "798120S", // spring cans on a trapeze beam
        "780041", "612040", "660440", "660240", "431512", // load group 14: beam clamp, clevis, rods, clamp
        "210023", "431202",           // spring can hung by its stud; clamp with a threaded boss
        "780041S", "613040", "210023S", "431512S", "431202S", // the same in the side view
        "660030", "431212", "431212S", // rod of a seated spring through the steel; its clamp
        "669020",                     // first rod piece under a seated spring of a two-rod support
        "34015300", "34015400",       // brackets by width at the steel end of a dynamic element
        "390310", "390320", "390330", // strut under a bracket by width
        "300002", "330000", "300300", // shock absorber with its extension under a bracket by width
        "320030", "272313",           // energy absorber, sway brace
        "209039", "202032",           // angulation spring: extension rod, spring body
        "3615223", "3615224",         // dynamic clamps of variant 20
        "34015300S", "34015400S", "390340", "390350", "300004", // the same seen from the side
        "320030S", "272313S", "202032S", "3615223S", "3615224S",
    };
    // Parts standing on the steel: drawn upward, the next part (or the
    // pipe) at the connection point above.
    const std::set<std::string> standing = {
        "401020", "401020S",          // U-bolt holding the pipe on the steel
        "169339BS",                   // turned: housing with three spring columns
        "290022", "291101", "292101", // further constant support; column base and head
        "180031B", "180-1-0",         // low support: housing, saddle
        "190042BS", "190-3-0",        // type 19 turned: housing, saddle
        "250021",                     // spring support
        "571010", "571010S",          // clamp base welded to the steel, and turned
        "491100G3", "491100G3S",      // guided clamp base, and turned
        "581030", "581030S",          // adjustable pipe saddle, and turned
        "6T0000", "614000", "617000", "792000", "793000-100S", // T, plate and HEB 100 on a low support
        "792030",                     // UPN 100 on a spring support
        "210020", "210020S", "211020", "6T0020", "614020", "617020", "793030-100S", // on a spring support
        "792120",                     // pipe saddle on a trapeze beam
        "511010", "5450100300",       // cold pipe block, cold pipe shoe 300 high
        "491512", "491511", "290041", // clamp bases of a DN 150 pipe, spring support of type 290
        "491512S", "290041S",         // the clamp base and the spring support from the side
        "580150",                     // cold stanchion
        "250032", "250032S", "720030", // spring seated on the steel as a hanger, the rod's nuts on it
        "250023", "250023S", "792130", // the same of load group 12; pipe saddle of load group 13 on a trapeze beam
    };
    // Pictures the layout places at a level of its own (the load parts of
    // constant and low supports) or whose height it counts itself.
    // A constant support's spring unit under the steel: the layout hangs
    // the constant hanger of its load digit and travel (110082, 111082)
    // from its connection point, under the steel, where the frame holds it.
    const std::set<std::string> carryingTheHanger = {"161082", "161012", "1610D2"};
    const std::set<std::string> placedByTheLayout = {"110082", "111082", "160082", "169339HS", "180031H", "190042HS",
                                                     "300003",
                                                     // pipe shoes with their inserts at the pipe, the stub
                                                     // under an elbow: their heights are their lengths
                                                     "561100G2A", "561100I", "561100G3S", "561100IS", "521010",
                                                     // slide plates around a clamp base, the frame bracket
                                                     "701020", "701020L", "701020R", "701020Q", "701020B", "711200", "716400",
                                                     // the constant hanger in the frame bracket
                                                     "110090", "111090", "112090",
                                                     // cold stub under an elbow, cold shoe turned
                                                     "531010", "545010S",
                                                     // trapeze beams seen end-on, a weld-on plate on the steel
                                                     "791020-100S", "792020-100S", "793020-100S", "794040-100S",
                                                     "740020",
                                                     // the twin beam's saddle from the side, the pipe laid
                                                     // along it by the layout
                                                     "792130S",
                                                     // drawn round the pin they sit on, adding no height: the
                                                     // energy absorber's and the sway brace's rod ends, the
                                                     // angulation spring's forks (with a rod, and
                                                     // straight from the pin) and eye
                                                     "01-00-1-0", "272213", "201030", "203030", "205030",
                                                     "01-00-3-A36", "272213S", "192-3-A36", "201030S", "203030S",
                                                     "205030S",
                                                     // the bolt through a lug under a weld-on clevis, side view
                                                     "602020A73",
                                                     // cold bearing and roller bearing of a DN 150 pipe, the
                                                     // insulated clamp on the bearing and its insert
                                                     "520130", "530130", "561521", "561521I",
                                                     // coupling nuts around the joint of two rod pieces
                                                     "640040", "640020", "640040S", "640020S",
                                                     // spring cans on a 795 beam: the layout ends the can's
                                                     // entry at the beam top (can and plate) and gives the
                                                     // plates' entry the beam below
                                                     "795320", "795220", "795120",
                                                     // riser clamp beside the tube that carries it: the
                                                     // layout pulls it up by its height
                                                     "4510200"};
    const std::set<std::string> withNuts = {"610020", "612020", "660420", "660220", "660620",
                                            "680420", "680220", "214001", "112020", "613020",
                                            "112090", "660020", "680620", "730020", "732020", "666020",
                                            "612040", "613040", "660440", "660240", "660030", "669020",
                                            // the seat of a seated spring: its nut pair under the rod's end
                                            "720030"};
    // A generated picture (assets/graphics/generated-*.graphic) is its
    // template stretched to another size: it keeps the template's kind.
    const std::map<std::string, std::string> templateOf = generatedPictureTemplates();
    EXPECT_FALSE(templateOf.empty());
    std::set<std::string> names;
    for (const GraphicIndexRecord &record : shippedRecords()) {
        const std::string name = nameOf(record);
        SCOPED_TRACE(name);
        names.insert(name);
        const auto generated = templateOf.find(name);
        const std::string kind = generated != templateOf.end() ? generated->second : name;
        EXPECT_FALSE(isPseudoNumber(leadingNumber(record.name, graphicNameSize)));
        EXPECT_EQ(record.insertX, 0);
        EXPECT_EQ(record.nutY1 != 0 || record.nutY2 != 0, withNuts.contains(kind));
        if (hanging.contains(kind)) {
            // The next part hangs straight under this one, as far down as
            // the dimension chain grows.
            EXPECT_GT(record.heightStep, 0);
            EXPECT_EQ(record.insertY, record.heightStep);
            EXPECT_GT(record.markYExtra, 0);
            EXPECT_GT(record.dimensionX, record.markX);
        } else if (standing.contains(kind)) {
            EXPECT_LT(record.insertY, 0);
            EXPECT_GE(record.heightStep, 0);
            EXPECT_GT(record.dimensionX, record.markX);
        } else if (carryingTheHanger.contains(kind)) {
            EXPECT_GT(record.insertY, 0);
            EXPECT_GT(record.heightStep, 0);
            EXPECT_GT(record.dimensionX, record.markX);
        }
    }
    for (const std::set<std::string> *family : {&hanging, &standing, &carryingTheHanger, &placedByTheLayout})
        for (const std::string &name : *family)
            EXPECT_TRUE(names.contains(name)) << name;
}

TEST_F(DemoGraphics, EachPictureCoversItsConnectionPointAndNuts)
{
    for (const GraphicIndexRecord &record : shippedRecords()) {
        SCOPED_TRACE(nameOf(record));
        runningExtents = {1e9, -1e9, 1e9, -1e9};
        dc.clear();
        ASSERT_NO_THROW(drawGraphicElements(record.dataOffset));
        EXPECT_EQ(regionStack.size(), 0u) << "a filled figure left open";
        EXPECT_FALSE(dc.calls().empty());
        const Extents_t e = runningExtents;
        // It reaches its connection point (the load parts of standing
        // supports start above their insertion point, inside the housing).
        EXPECT_LE(e.minY, std::min(0.0, record.insertY + 1.0));
        if (record.insertY >= 0) {
            EXPECT_GE(e.maxY, record.insertY - 1.0);
        }
        for (std::int16_t nutY : {record.nutY1, record.nutY2}) {
            if (nutY == 0)
                continue;
            EXPECT_LE(e.minX, 5.0);
            EXPECT_GE(e.maxX, 5.0);
            EXPECT_LE(e.minY, nutY);
            EXPECT_GE(e.maxY, nutY);
        }
    }
}

TEST_F(DemoGraphics, EachLowProfileConstantHangersBalloonLeaderEndsOnItsHousing)
{
    // A balloon's leader runs from the balloon to the picture's anchor
    // (markX, markY plus half of markYExtra). A low-profile constant hanger
    // (its housing picture 18xxxxB or 19xxxxB, turned ...BS) is a body of its
    // own between rods: the anchor lies on the lines its housing draws or
    // inside them, so the leader points into the hanger and not at empty
    // paper beside it.
    int anchored = 0;
    for (const GraphicIndexRecord &record : shippedRecords()) {
        const std::string name = nameOf(record);
        const bool housing = (name.starts_with("18") || name.starts_with("19")) && name.size() >= 7 &&
                             std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }) &&
                             (name.substr(6) == "B" || name.substr(6) == "BS");
        if (!housing)
            continue;
        SCOPED_TRACE(name);
        runningExtents = {1e9, -1e9, 1e9, -1e9};
        dc.clear();
        ASSERT_NO_THROW(drawGraphicElements(record.dataOffset));
        const Extents_t e = runningExtents;
        const double x = record.markX, y = record.markY + record.markYExtra / 2;
        EXPECT_TRUE(x >= e.minX - 1.0 && x <= e.maxX + 1.0 && y >= e.minY - 1.0 && y <= e.maxY + 1.0)
            << "anchor " << x << "," << y << " off the drawing " << e.minX << ".." << e.maxX << " x " << e.minY
            << ".." << e.maxY;
        ++anchored;
    }
    // 180, 190 and 191 of 14 load groups with three travel ranges each,
    // straight and turned.
    EXPECT_GE(anchored, 240);
}

TEST_F(DemoGraphics, AHangerStackedFromItsPicturesDrawsAsOne)
{
    // Beam attachment, clevis, rod, spring can with its load column, rod,
    // pipe clamp: each part at the connection point of the one above.
    const std::vector<std::string> chain = {"600020", "610020", "660420", "210400", "214001", "660220", "421020"};
    double y = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        putPicture(i, chain[i], 0, y);
        y = drawList[i].nextY;
    }
    drawListCount = static_cast<std::int32_t>(chain.size());
    EXPECT_EQ(y, 21 + 26 + 400 + 300 + 60 + 200 + 170);

    constexpr double scale = 0.4;
    constexpr int width = 300;
    constexpr int height = 600;
    constexpr int top = 30;
    zapra::test::tearDownDrawState();
    auto image = std::make_unique<zapra::gdi::ImageDeviceContext>(width, height);
    zapra::test::setUpDrawState(*image);
    image->setViewportOrg(width / 2, top);
    drawScale = scale;
    runningExtents = {1e9, -1e9, 1e9, -1e9};
    ASSERT_NO_THROW(drawDrawList());
    EXPECT_DOUBLE_EQ(runningExtents.maxY, y + 110) << "the clamp's centre line under the pipe";
    // The flange's dimension text stands above its baseline at -34.
    EXPECT_LT(runningExtents.minY, -34);
    EXPECT_GT(runningExtents.minY, -34 - 40);

    QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("hanger.png"));
    ASSERT_TRUE(image->savePng(path));
    zapra::test::tearDownDrawState();
    const QImage png(path);
    ASSERT_FALSE(png.isNull());
    const auto at = [&](double wx, double wy) { return QPointF(width / 2 + wx * scale, top + wy * scale); };
    // The rods' outlines, the can's side, the clamp's band below the pipe
    // and the pipe's horizontal centre line.
    for (const QPointF &p : {at(10, 300), at(-10, 300), at(80, 700), at(-80, 700), at(40, y + 90), at(96, y),
                             at(-96, y)})
        EXPECT_TRUE(zapra::test::darkNear(png, p.x(), p.y(), 2)) << p.x() << "," << p.y();
    // Nothing between the rod and the can's side.
    EXPECT_EQ(zapra::test::darkPixelsIn(png, QRect(at(25, 150).toPoint(), at(60, 440).toPoint())), 0);
    if (HasFailure()) {
        pictures.setAutoRemove(false);
        std::cout << "picture kept in " << path.toStdString() << std::endl;
    }
}

TEST_F(DemoGraphics, TheGalleryRendersEveryPicture)
{
    QTemporaryDir output;
    // Thousands of pictures: on a loaded machine the gallery takes minutes,
    // so the guard against a hang is generous.
    constexpr int HangGuardMs = 15 * 60 * 1000;
    const auto result = zapra::test::runProcess(zapra::test::binDir() + QStringLiteral("/GraphicGallery"),
                                                {zapra::test::binDir(), output.path()}, {}, {}, HangGuardMs);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const GraphicIndexRecord &record : shippedRecords()) {
        SCOPED_TRACE(nameOf(record));
        const QImage png(output.filePath(QString::fromStdString(nameOf(record)) + QStringLiteral(".png")));
        ASSERT_FALSE(png.isNull());
        int dark = 0;
        int red = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb pixel = png.pixel(x, y);
                dark += zapra::test::isDark(pixel) ? 1 : 0;
                red += qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80 ? 1 : 0;
            }
        EXPECT_GT(dark, 300) << "the outline and the title";
        EXPECT_GT(red, 20) << "the marks of the index values";
    }
}

TEST_F(DemoGraphics, AShiftMovesOnlyTheLengtheningLinesAfterIt)
{
    // A picture drawn at a length of the layout's (its lower end or its
    // claws moved by the reference point) keeps to lines after its shift
    // element: lines and reference lines are what every reader of the
    // element stream moves, so the picture looks the same to all of them.
    const QByteArray data = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.dat"));
    const auto int16At = [&](qsizetype at) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(data[at]) |
                                         (static_cast<unsigned char>(data[at + 1]) << 8));
    };
    int shifted = 0;
    for (const GraphicIndexRecord &record : shippedRecords()) {
        SCOPED_TRACE(nameOf(record));
        qsizetype at = record.dataOffset;
        bool moving = false;
        bool anyShift = false;
        for (;;) {
            ASSERT_LE(at + static_cast<qsizetype>(graphicElementHeaderSize), data.size()) << "stream without its end";
            const std::int16_t code = int16At(at);
            at += static_cast<qsizetype>(graphicElementHeaderSize);
            if (code == elementEnd)
                break;
            if (code == elementOriginShift) {
                const std::int16_t kind = int16At(at + static_cast<qsizetype>(originShiftBody::kind));
                moving = kind == 1 || kind == 2;
                anyShift = anyShift || moving;
            } else if (moving) {
                EXPECT_TRUE(code == elementLine || code == elementReferenceLine)
                    << "element " << code << " after a shift at offset " << at - record.dataOffset;
            }
            at += static_cast<qsizetype>(graphicElementBodySize(code));
        }
        shifted += anyShift ? 1 : 0;
    }
    EXPECT_GE(shifted, 4) << "the length-corrected demo pictures use the shift";
}

/// The drawing's code of a load group (characters 4 and 5 of a part
/// number) where it is recoded: groups 9 and 10 by a letter, 11 to 19 by
/// the group less 10, the heavy groups 20 to 24 as "k0".
const std::map<std::string, std::string> &recodedLoadGroups()
{
    static const std::map<std::string, std::string> recoded = {
        {"09", "0C"}, {"10", "0D"}, {"11", "01"}, {"12", "02"}, {"13", "03"}, {"14", "04"},
        {"15", "05"}, {"16", "06"}, {"17", "07"}, {"18", "08"}, {"19", "09"}, {"20", "10"},
        {"21", "20"}, {"22", "30"}, {"23", "40"}, {"24", "50"}};
    return recoded;
}

/// The demo catalogue's static parts (PGSTAT) whose number starts with
/// `type` and ends with `variant`: number and E.
std::vector<std::pair<std::string, int>> staticRowsOf(const char *type, const char *variant)
{
    std::vector<std::pair<std::string, int>> rows;
    const QList<QByteArray> lines =
        zapra::test::readAll(zapra::test::sourceDir() + QStringLiteral("/assets/catalogue/PGSTAT.csv")).split('\n');
    if (lines.isEmpty())
        return rows;
    const QList<QByteArray> columns = lines.front().trimmed().split(',');
    const auto numberAt = columns.indexOf("STA_NRN");
    const auto heightAt = columns.indexOf("STA_E");
    if (numberAt < 0 || heightAt < 0)
        return rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(',');
        if (fields.size() <= std::max(numberAt, heightAt))
            continue;
        const std::string number = fields[numberAt].toStdString();
        if (number.size() == 8 && number.starts_with(type) && number.ends_with(variant))
            rows.emplace_back(number, fields[heightAt].toInt());
    }
    return rows;
}

} // namespace

TEST_F(DemoGraphics, EachConstantHangerHousingIsDrawnAtItsRowsHeight)
{
    // The drawing names a housing by the recoded load group of its part
    // number (characters 4 and 5) and prints its picture's heightStep as the
    // hanger's length, where the calculation counted the row's E: the two
    // must agree for every housing row, and two rows that end in one
    // picture name would print the same length for different hangers.
    std::map<std::string, GraphicIndexRecord> pictures = shippedRecordsByName();
    std::map<std::string, std::string> rowOfPicture;
    int housings = 0;
    for (const auto &[number, e] : staticRowsOf("110", "15")) {
        ++housings;
        const std::string group = number.substr(3, 2);
        const auto code = recodedLoadGroups().find(group);
        const std::string drawn = code == recodedLoadGroups().end() ? group : code->second;
        // The heavy groups (codes 10 to 50) are drawn from pictures named by
        // their frame size, not by their code.
        if (drawn[1] == '0')
            continue;
        const std::string name = "110" + drawn + number.substr(5, 1);
        SCOPED_TRACE(number + " drawn as " + name);
        const auto [other, fresh] = rowOfPicture.emplace(name, number);
        EXPECT_TRUE(fresh) << "the picture of " << other->second << " too";
        const auto picture = pictures.find(name);
        ASSERT_NE(picture, pictures.end());
        EXPECT_EQ(picture->second.heightStep, e);
    }
    EXPECT_GT(housings, 50);
}

TEST_F(DemoGraphics, EachTopConnectionOnTheSteelStandsItsRowsHeightAboveIt)
{
    // A top connection on top of the steel: the bolted beam attachment 740
    // and the hexagon nut 630. The drawing dimensions the attachment from
    // its picture's markY up to the steel's top (y 0) with the row's E, the
    // length the calculation counted; a picture lower than that prints the
    // number over a span it does not fit, onto the total height's line.
    // The nut hands the rod on where the chain counted its E (nothing: at
    // the steel's top). Every row of a load group has its picture.
    std::map<std::string, GraphicIndexRecord> pictures = shippedRecordsByName();
    int rows = 0;
    for (const char *type : {"740", "630"})
        for (const auto &[number, e] : staticRowsOf(type, "000")) {
            const auto code = recodedLoadGroups().find(number.substr(3, 2));
            if (code == recodedLoadGroups().end())
                continue;
            ++rows;
            const std::string name = std::string(type) + code->second + "0";
            SCOPED_TRACE(number + " drawn as " + name);
            const auto picture = pictures.find(name);
            ASSERT_NE(picture, pictures.end());
            if (std::string(type) == "740") {
                EXPECT_EQ(picture->second.markY, -e);
            } else {
                EXPECT_EQ(picture->second.heightStep, e);
                EXPECT_EQ(picture->second.insertY, e);
            }
        }
    EXPECT_GT(rows, 25);
}

/// The demo catalogue's static parts (PGSTAT) whose number starts with
/// `type` and ends with `variant`: number and width (STA_B).
std::vector<std::pair<std::string, double>> staticWidthsOf(const char *type, const char *variant)
{
    std::vector<std::pair<std::string, double>> rows;
    const QList<QByteArray> lines =
        zapra::test::readAll(zapra::test::sourceDir() + QStringLiteral("/assets/catalogue/PGSTAT.csv")).split('\n');
    const QList<QByteArray> columns = lines.front().trimmed().split(',');
    const auto numberAt = columns.indexOf("STA_NRN"), widthAt = columns.indexOf("STA_B");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(',');
        if (fields.size() <= std::max(numberAt, widthAt))
            continue;
        const std::string number = fields[numberAt].toStdString();
        if (number.size() == 8 && number.rfind(type, 0) == 0 && number.ends_with(variant))
            rows.emplace_back(number, fields[widthAt].toDouble());
    }
    return rows;
}

TEST_F(DemoGraphics, EachSeatedHangerBodyIsDrawnAtItsRowsWidth)
{
    // The twin hangers over a beam stand their bodies side by side, kept
    // apart by the catalogue widths (STA_B): each body's picture in the
    // front view is that wide, and its balloon anchor lies inside it, so a
    // drawing at a width the calculation accepts does not see them overlap.
    // Seated springs 254 GG T 18 (drawn as 250 c T), constant hangers'
    // housings 110 GG T 15 (1100 c T; 114 rows are drawn with them), the
    // brackets 715 GG T 65 (7150 c T) they stand on, and the springs' pad
    // plates 720 GG 000 (720 c 0).
    std::map<std::string, GraphicIndexRecord> pictures = shippedRecordsByName();
    const auto widthOf = [&](const std::string &name, const GraphicIndexRecord &record) {
        runningExtents = {1e9, -1e9, 1e9, -1e9};
        dc.clear();
        drawGraphicElements(record.dataOffset);
        SCOPED_TRACE(name);
        EXPECT_LE(2 * record.markX, runningExtents.maxX - runningExtents.minX) << "balloon anchor inside";
        return runningExtents;
    };
    const struct
    {
        const char *type, *variant, *drawnAs;
    } families[] = {{"254", "18", "250"}, {"720", "000", "720"}, {"110", "15", "110"}, {"715", "65", "715"}};
    for (const auto &family : families) {
        int drawn = 0;
        for (const auto &[number, width] : staticWidthsOf(family.type, family.variant)) {
            const auto code = recodedLoadGroups().find(number.substr(3, 2));
            if (code == recodedLoadGroups().end() || code->second[1] == '0')
                continue; // the heavy groups are drawn by their frame size
            const std::string name = std::string(family.drawnAs).substr(0, 3) + code->second + number.substr(5, 1);
            SCOPED_TRACE(number + " drawn as " + name);
            const auto picture = pictures.find(name);
            ASSERT_NE(picture, pictures.end());
            const Extents_t e = widthOf(name, picture->second);
            // Wider only by the scale's ticks and words beside a body.
            const double body = family.type[0] == '7' ? e.maxX - e.minX : 2.0 * std::min(-e.minX, e.maxX);
            EXPECT_NEAR(body, width, 2.0);
            ++drawn;
        }
        EXPECT_GE(drawn, 10) << family.type;
    }
}

TEST_F(DemoGraphics, EachSeatedConstantHangerStandsOnTheSteel)
{
    // A constant hanger seated on the steel (PGSTAT 114 GG T 15, its
    // housing drawn as 119 c T, seen from the side 11s c T): the layout puts
    // the picture's insertion point on the steel, prints its auxLength as
    // the hanger's mounted height and its heightStep as its length in the
    // chain, from the steel down to the load bolt, where the calculation
    // counted the row's E. So the housing stands on the steel, as wide as
    // the row (STA_B) and as high as the auxLength, and under the steel only
    // its load tube reaches down to the connection point.
    std::map<std::string, GraphicIndexRecord> pictures = shippedRecordsByName();
    std::map<std::string, double> widths;
    for (const auto &[number, width] : staticWidthsOf("114", "15"))
        widths[number] = width;
    int drawn = 0;
    for (const auto &[number, e] : staticRowsOf("114", "15")) {
        const auto code = recodedLoadGroups().find(number.substr(3, 2));
        if (code == recodedLoadGroups().end() || code->second[1] == '0')
            continue; // the heavy groups are drawn by their frame size
        for (const char *view : {"119", "11s"}) {
            const std::string name = view + code->second + number.substr(5, 1);
            SCOPED_TRACE(number + " drawn as " + name);
            const auto picture = pictures.find(name);
            ASSERT_NE(picture, pictures.end());
            const GraphicIndexRecord &r = picture->second;
            EXPECT_EQ(r.heightStep, e);
            EXPECT_EQ(r.insertY, e);
            ASSERT_GT(r.auxLength, 0);
            // The solid ink over the steel and under it, drawn alone.
            Extents_t above{1e9, -1e9, 1e9, -1e9}, below{1e9, -1e9, 1e9, -1e9};
            dc.clear();
            runningExtents = {1e9, -1e9, 1e9, -1e9};
            drawGraphicElements(r.dataOffset);
            for (const zapra::gdi::RecordedCall &call : dc.calls()) {
                if (call.pen.style != zapra::gdi::PenStyle::psSolid ||
                    call.kind == zapra::gdi::RecordedCall::Kind::TextOut)
                    continue;
                for (const zapra::gdi::Point &p : call.points) {
                    Extents_t &side = p.y <= 0 ? above : below;
                    side.minX = std::min<double>(side.minX, p.x);
                    side.maxX = std::max<double>(side.maxX, p.x);
                    side.minY = std::min<double>(side.minY, p.y);
                    side.maxY = std::max<double>(side.maxY, p.y);
                }
            }
            EXPECT_NEAR(2.0 * std::min(-above.minX, above.maxX), widths[number], 2.0) << "the housing's width";
            EXPECT_NEAR(-above.minY, r.auxLength, 1.0) << "the housing's top";
            EXPECT_NEAR(above.maxY, 0.0, 1.0) << "on the steel";
            EXPECT_LT(below.maxX - below.minX, 0.25 * widths[number]) << "only the load tube under the steel";
            EXPECT_LE(below.maxY, e) << "down to the load bolt";
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 60);
}

TEST_F(DemoGraphics, EachSpringSupportIsDrawnAtItsRowsHeightInBothViews)
{
    // A spring support of type 290 stands on the steel in one picture, its
    // part's length printed beside it: the picture seen from the front and
    // the one seen from the side ("S") are as high as the row's E, so both
    // views put the pipe where that length says.
    std::map<std::string, GraphicIndexRecord> pictures = shippedRecordsByName();
    int supports = 0;
    for (const auto &[number, e] : staticRowsOf("290", "18")) {
        const auto code = recodedLoadGroups().find(number.substr(3, 2));
        if (code == recodedLoadGroups().end())
            continue;
        ++supports;
        for (const char *view : {"", "S"}) {
            const std::string name = "290" + code->second + number.substr(5, 1) + view;
            SCOPED_TRACE(number + " drawn as " + name);
            const auto picture = pictures.find(name);
            ASSERT_NE(picture, pictures.end());
            EXPECT_EQ(picture->second.heightStep, e);
        }
    }
    EXPECT_GT(supports, 20);
}

TEST_F(DemoGraphics, EachTwinSpringBeamsPicturesStandAtItsRowsHeights)
{
    // The beam under the twin springs hangs on nuts on its top flange at
    // the rods' ends (7920 c 0 N, its connection point on the beam's top, E -
    // X under the rods' ends), carries the pipe's saddle (7921 c 0, whose
    // heightStep is what the chain prints for the beam: the row's E, from
    // the rods' ends to the beam's underside) and is seen end-on from the
    // side under its nuts (7920 c 0-<X>S, E high); c is the load group's
    // drawing character, X the beam's height (STA_X).
    std::map<std::string, GraphicIndexRecord> byName = shippedRecordsByName();
    const struct
    {
        char c;
        int e, x; ///< PGSTAT 792 GG 000
    } cases[] = {{'C', 100, 80}, {'D', 106, 84}, {'1', 112, 88}, {'2', 118, 92},
                 {'3', 124, 96}, {'4', 130, 100}, {'5', 136, 104}, {'9', 160, 120}};
    for (const auto &c : cases) {
        const std::string ends = std::string("7920") + c.c + "0N";
        const std::string saddle = std::string("7921") + c.c + "0";
        const std::string side = std::string("7920") + c.c + "0-" + std::to_string(c.x) + "S";
        SCOPED_TRACE(ends);
        ASSERT_TRUE(byName.contains(ends) && byName.contains(saddle) && byName.contains(side) &&
                    byName.contains(saddle + "S"));
        EXPECT_EQ(byName[ends].insertY, c.e - c.x) << "the beam's top under the nuts";
        EXPECT_EQ(byName[ends].heightStep, c.e - c.x);
        EXPECT_EQ(byName[saddle].heightStep, c.e);
        EXPECT_EQ(byName[side].heightStep, c.e);
        EXPECT_EQ(byName[saddle + "S"].auxWidth, byName[saddle].auxWidth) << "the same seat from the side";
    }
}

TEST_F(DemoGraphics, TheSupportsOnABeamStandOnSectionsAndTheBeamsHangTheirRodsOnNuts)
{
    // A spring support (798) or low constant support (790) standing on a
    // beam carries its pipe on a steel section named 7920 s 0 by its size
    // character, the same names a trapeze or spreader beam of load group s
    // asks for at its rods' ends. The sections are upright UPNs drawn up
    // from their bed (insertY -heightStep, as high as a beam); the beams'
    // nuts are pictures of their own (7920 c 0 N, E - X high over the beam's
    // top), and the spreader's ends (7941 c 0) are such nuts for every load
    // group the catalogue has a spreader of, which is also drawn from the
    // side.
    std::map<std::string, GraphicIndexRecord> byName = shippedRecordsByName();
    int sections = 0;
    for (const auto &[type, base] : {std::pair{"790", "792000"}, std::pair{"798", "7920_0"}}) {
        for (const auto &[number, e] : staticRowsOf(type, "")) {
            const auto group = recodedLoadGroups().find(number.substr(3, 2));
            const char size = group == recodedLoadGroups().end() ? number[4] : group->second[1];
            const std::string name = profileSectionName(base, size);
            SCOPED_TRACE(number + " stands on " + name);
            ASSERT_TRUE(byName.contains(name));
            EXPECT_GE(byName[name].heightStep, 80) << "a section, not nuts";
            EXPECT_EQ(byName[name].insertY, -byName[name].heightStep) << "drawn up from its bed";
            ++sections;
        }
    }
    EXPECT_GT(sections, 100);
    int spreaders = 0;
    for (const auto &[number, height] : staticRowsOf("794", "000")) {
        const auto e = height; // captured below: Clang 14 cannot capture a structured binding
        const auto group = recodedLoadGroups().find(number.substr(3, 2));
        ASSERT_NE(group, recodedLoadGroups().end()) << number;
        const std::string c(1, group->second[1]);
        const std::string ends = "7941" + c + "0", nuts = "7920" + c + "0N";
        SCOPED_TRACE(number + " hangs its rods from " + ends);
        ASSERT_TRUE(byName.contains(ends) && byName.contains(nuts));
        EXPECT_EQ(byName[ends].heightStep, byName[nuts].heightStep) << "nuts as high as the twin beam's";
        EXPECT_EQ(byName[ends].insertY, byName[ends].heightStep) << "from the rod's end down to the beam's top";
        EXPECT_LE(byName[ends].heightStep, 40);
        // Seen from the side: the nuts and the beam end-on, E high, named
        // by the beam's height (794 s 0-<X>S, C and D read as 2).
        const std::string side = std::string("7940") + (c == "C" || c == "D" ? "2" : c) + "0-";
        EXPECT_TRUE(std::any_of(byName.begin(), byName.end(), [&](const auto &p) {
            return p.first.starts_with(side) && p.first.ends_with("S") && p.second.heightStep == e;
        })) << side << "<X>S, " << e << " high";
        ++spreaders;
    }
    EXPECT_GE(spreaders, 11);
}

TEST_F(DemoGraphics, EachTwinBeamCarriesThePipeOnItsTopAndDrawsNoSaddleTheListLacks)
{
    // The twin beam of the seated hangers (configuration 103) carries the
    // pipe on its top flange: the layout lays the pipe there at the design's
    // own diameter (the picture's auxWidth, the height above the beam's top,
    // is 0). The parts list holds no saddle, so the picture on the beam's
    // middle (7921 c 0, and 7921 c 0 S from the side) draws none, nor a
    // U-bolt: nothing but the support's axis, no outline of one pipe's size.
    // Load group 14's is one too: the spreader beam 794 of that group hangs
    // its rods from pieces of its own (794140).
    const QByteArray data = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.dat"));
    const auto int16At = [&](qsizetype at) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(data[at]) |
                                         (static_cast<unsigned char>(data[at + 1]) << 8));
    };
    std::map<std::string, GraphicIndexRecord> pictures = shippedRecordsByName();
    for (const char *middle : {"7921C0", "7921D0", "792110", "792120", "792130", "792140", "792150", "792160",
                               "792170", "792180", "792190"}) {
        for (const std::string &name : {std::string(middle), std::string(middle) + "S"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(pictures.contains(name));
            EXPECT_EQ(pictures[name].auxWidth, 0) << "the pipe lies on the beam's top";
            qsizetype at = pictures[name].dataOffset;
            int outlines = 0;
            for (;;) {
                ASSERT_LE(at + static_cast<qsizetype>(graphicElementHeaderSize), data.size()) << "stream without its end";
                const std::int16_t code = int16At(at);
                at += static_cast<qsizetype>(graphicElementHeaderSize);
                if (code == elementEnd)
                    break;
                outlines += code != elementLine && code != elementReferenceLine ? 1 : 0;
                at += static_cast<qsizetype>(graphicElementBodySize(code));
            }
            EXPECT_EQ(outlines, 0) << "a saddle or U-bolt the parts list lacks";
        }
    }
}
