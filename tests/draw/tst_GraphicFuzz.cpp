// Randomly damaged copies of the shipped graphic database: every lookup and
// every drawing either succeeds or ends with the library's own errors; no
// crash, no endless loop. The seed is fixed, so a failure repeats.

#include "GraphicDatabaseFixture.h"

#include "draw/DrawState.h"
#include "draw/FilledFigures.h"
#include "draw/PseudoSymbols.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace zapra::draw;

namespace {

class GraphicFuzz : public zapra::test::GraphicDatabaseFixture
{
protected:
    /// One random change of the kinds a damaged file shows.
    void mutate(QByteArray &bytes, std::mt19937 &random)
    {
        if (bytes.isEmpty())
            return;
        const auto position = [&](qsizetype room = 1) {
            return static_cast<qsizetype>(random() % static_cast<unsigned>(std::max<qsizetype>(bytes.size() - room + 1, 1)));
        };
        switch (random() % 7) {
        case 0: // a few flipped bits
            for (unsigned i = 0, n = 1 + random() % 8; i < n; ++i)
                bytes[position()] = static_cast<char>(bytes[position()] ^ (1 << (random() % 8)));
            break;
        case 1: // cut short
            bytes.truncate(position());
            break;
        case 2: { // an element code where none belongs
            static const std::int16_t codes[] = {202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, -1, 32767};
            if (bytes.size() < 2)
                break;
            const std::int16_t code = codes[random() % std::size(codes)];
            const qsizetype at = position(2);
            bytes[at] = static_cast<char>(code & 0xFF);
            bytes[at + 1] = static_cast<char>((code >> 8) & 0xFF);
            break;
        }
        case 3: { // a number that is no coordinate
            static const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                            -std::numeric_limits<double>::infinity(), 1e300, -1e300, 5e-324};
            if (bytes.size() < 8)
                break;
            const double value = values[random() % std::size(values)];
            std::memcpy(bytes.data() + position(8), &value, 8);
            break;
        }
        case 4: // random bytes over a stretch
            for (qsizetype at = position(), end = std::min(bytes.size(), at + 1 + static_cast<qsizetype>(random() % 64));
                 at < end; ++at)
                bytes[at] = static_cast<char>(random());
            break;
        case 5: { // a stretch repeated
            const qsizetype at = position();
            bytes.insert(position(), bytes.mid(at, 1 + static_cast<qsizetype>(random() % 100)));
            break;
        }
        default: // a stretch removed
            bytes.remove(position(), 1 + static_cast<qsizetype>(random() % 50));
            break;
        }
    }
};

TEST_F(GraphicFuzz, DamagedDatabasesEndInErrorsNeverInCrashesOrHangs)
{
    const QByteArray index = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.idx"));
    const QByteArray data = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.dat"));
    ASSERT_GE(index.size(), 188);
    std::vector<std::string> names;
    for (qsizetype at = 0; at + 188 <= index.size(); at += 188)
        names.emplace_back(index.constData() + at + 16, strnlen(index.constData() + at + 16, 32));
    names.emplace_back("NOT-THERE");

    std::mt19937 random(20240917);
    int drawn = 0;
    int failed = 0;
    // Each round damages a copy of the whole database: the rounds are
    // fewer as the demo database grows (20,000 at 2 MB), so the test's
    // work stays the same while every picture is still met many times.
    const qsizetype bytes = index.size() + data.size();
    const int rounds = static_cast<int>(std::clamp<qsizetype>(20000 * qsizetype(2'000'000) / std::max<qsizetype>(bytes, 1),
                                                              3000, 20000));
    for (int round = 0; round < rounds; ++round) {
        QByteArray damagedIndex = index;
        QByteArray damagedData = data;
        for (unsigned i = 0, n = 1 + random() % 3; i < n; ++i)
            mutate(random() % 4 == 0 ? damagedIndex : damagedData, random);
        openBytes(damagedIndex, damagedData);
        // The name cache lives on between rounds, as between calls of the
        // library, so stale offsets are met too.
        drawScale = 0.05 + (random() % 400) / 40.0;
        drawAngle = static_cast<std::int32_t>(random() % 8) * 45 - 180;
        zapra::test::makeDrawFonts(drawAngle, -10);
        graphicsRecordFields.UnitCode = random() % 2 ? u'M' : u'I';
        graphicsRecordFields.ShowDimensions = static_cast<std::uint8_t>(random() % 2);
        referencePoint = {static_cast<double>(random() % 100), static_cast<double>(random() % 300)};
        // A sample of the pictures each round (every one is met many times
        // over the rounds): the demo database grows with each part family.
        for (int pick = 0; pick < 32; ++pick) {
            const std::string &name = names[random() % names.size()];
            try {
                findGraphic(name);
                putPicture(0, name, static_cast<double>(random() % 500), static_cast<double>(random() % 500));
                if (random() % 8 == 0) // somewhere inside, out of step
                    drawList[0].dataOffset = static_cast<std::int32_t>(random() % (damagedData.size() + 8));
                drawListCount = 1;
                drawDrawList();
                ++drawn;
            } catch (const part_not_found &) {
                ++failed;
            } catch (const graphic_data_error &) {
                ++failed;
            }
            closeFiguresAbove(0);
            dc.clear();
        }
    }
    // Both outcomes were met many times.
    EXPECT_GT(drawn, rounds / 2);
    EXPECT_GT(failed, rounds / 2);
}

} // namespace
