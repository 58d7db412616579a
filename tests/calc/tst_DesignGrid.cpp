// The main road of the program over a grid of demo designs: every demo
// configuration over the catalogue's pipes, three loads, two movements and
// two headrooms (tools/graphics/DesignGrid) is calculated as the import
// does; every support the calculation accepts is saved, read back into
// emptied records and drawn through the built drawing library with the demo
// graphic database. Each must draw, in the main and in the side view; for a
// sample of them the printed dimension chain must reach the calculated total
// height.
//
// ZAPRA_UPDATE_GOLDEN=1 also writes 24 of the drawn supports (spread over
// the configurations and sizes) as record sets into
// tests/fixtures/supports/grid/, which `make supports` draws and
// bench_DrawEntry times.

#include "EndToEndSupport.h"

#include "DesignGrid.h"
#include "SupportRecordSet.h"
#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "draw/LayoutState.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zapra::test;

namespace {

/// The drawing library as the main program loads it.
class GridDrawLibrary
{
public:
    GridDrawLibrary()
    {
        const std::string path = (binDir() + QStringLiteral("/libDraw.so")).toStdString();
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            entry = reinterpret_cast<DLLFunction2_t>(dlsym(m_handle, "DLLFunction2"));
    }
    ~GridDrawLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    GridDrawLibrary(const GridDrawLibrary &) = delete;
    GridDrawLibrary &operator=(const GridDrawLibrary &) = delete;

    DLLFunction2_t entry = nullptr;

private:
    void *m_handle = nullptr;
};

struct GridDrawing
{
    std::int32_t result = -1;
    std::string message;
};

GridDrawing drawGridSupport(DLLFunction2_t entry, zapra::tools::SupportRecordSet set)
{
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(2048, u'\0');
    GridDrawing out;
    out.result = entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                       static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    out.message = QString::fromStdU16String(message.data()).toStdString();
    return out;
}

zapra::tools::SupportRecordSet RecordsNow(const std::string &name)
{
    zapra::tools::SupportRecordSet set;
    set.name = name;
    set.parts = Uebergabe1;
    set.view = Uebergabe2;
    set.dimensions = Uebergabe3;
    set.rods = Uebergabe4;
    return set;
}

/// The file name of a grid support's record set.
std::string GridFileName(const zapra::tools::GridDesign &d)
{
    char text[80];
    std::snprintf(text, sizeof text, "grid-%d-D%g-%gkN-m%g-H%g", d.configuration, d.diameter, d.load, d.movement,
                  d.headroom);
    return text;
}

class DesignGrid : public EndToEndCalcTest
{
};

TEST_F(DesignGrid, EverySupportTheCalculationAcceptsIsSavedReadBackAndDrawn)
{
    GridDrawLibrary library;
    ASSERT_NE(library.entry, nullptr) << dlerror();

    int tried = 0, accepted = 0, drawn = 0, drawnSide = 0;
    struct Drawn
    {
        zapra::tools::GridDesign design;
        zapra::tools::SupportRecordSet records;
        long total;
    };
    std::vector<Drawn> drawnSupports;
    for (zapra::tools::GridDesign design : zapra::tools::demoGrid()) {
        ++tried;
        const int result = zapra::tools::calculateGridSupport(design);
        SCOPED_TRACE(design.label());
        if (result != 0 && result != 2) {
            // Refused with its number, never silently.
            EXPECT_NE(KFields.K_FMT_NR, 0) << result << " " << LastMessageText.toStdString();
            continue;
        }
        ++accepted;
        const long total = KFields.K_HOEHE_GES;
        const TUebergabe1 calculated = Uebergabe1;

        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
        const std::int64_t key = KFields.K_F_NR_AUS;
        KFields = TKFields();
        ClearPartList();
        std::memset(static_cast<void *>(&Uebergabe1), 0, sizeof Uebergabe1);
        std::memset(static_cast<void *>(&Uebergabe2), 0, sizeof Uebergabe2);
        std::memset(static_cast<void *>(&Uebergabe3), 0, sizeof Uebergabe3);
        std::memset(static_cast<void *>(&Uebergabe4), 0, sizeof Uebergabe4);
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        LoadPartList();
        FillUebergabeRecords();
        EXPECT_EQ(std::memcmp(&Uebergabe1, &calculated, sizeof calculated), 0) << "the parts read back";

        const zapra::tools::SupportRecordSet records = RecordsNow(GridFileName(design));
        const GridDrawing d = drawGridSupport(library.entry, records);
        EXPECT_EQ(d.result, 0) << d.message;
        // The side view turns hanger, steel connection and clamp: other
        // pictures of the same parts.
        zapra::tools::SupportRecordSet side = records;
        side.view.SideView = 1;
        // A twin support seen from the side may be wider than its span: the
        // drawing is complete and warns (100001 to 100003).
        const GridDrawing s = drawGridSupport(library.entry, side);
        const bool sideDrawn = s.result == 0 || (s.result >= 100001 && s.result <= 100003);
        EXPECT_TRUE(sideDrawn) << "side view: " << s.result << " " << s.message;
        if (d.result == 0) {
            ++drawn;
            drawnSupports.push_back({design, records, total});
        }
        if (sideDrawn)
            ++drawnSide;
    }
    std::printf("designs tried %d, calculated %d, drawn %d, drawn in the side view %d\n", tried, accepted, drawn,
                drawnSide);
    EXPECT_GT(accepted, tried / 5);

    // A sample spread over the drawn supports, laid out again by the
    // library linked in: the lengths the dimension chain prints add up to
    // the calculated total height (or, standing on the steel, to the
    // support's height). Left out: the seated springs (101-103), whose rod
    // is printed from its upper end on the spring's seat above the steel,
    // and the cold bearings (202, 203), drawn at the picture's height.
    std::vector<const Drawn *> chainSupports;
    for (const Drawn &s : drawnSupports)
        if (s.design.configuration > 103 && s.design.configuration != 202 && s.design.configuration != 203)
            chainSupports.push_back(&s);
    const std::size_t step = std::max<std::size_t>(1, chainSupports.size() / 20);
    int sampled = 0;
    for (std::size_t i = 0; i < chainSupports.size() && sampled < 20; i += step) {
        const Drawn &s = *chainSupports[i];
        SCOPED_TRACE(s.design.label());
        ++sampled;
        zapra::tools::SupportRecordSet set = s.records;
        zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        zapra::gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(2048, u'\0');
        ASSERT_EQ(DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                               static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                  0);
        long printed = 0;
        std::string chain;
        for (std::int32_t e = 0; e < zapra::draw::dimensionChainCount; ++e) {
            const auto &entry = zapra::draw::dimensionChain[static_cast<std::size_t>(e)];
            printed += entry.value;
            chain += " " + std::to_string(entry.value);
        }
        EXPECT_EQ(printed, s.total) << "printed:" << chain;
    }
    EXPECT_EQ(sampled, std::min<int>(20, static_cast<int>(chainSupports.size())));
    std::printf("chain checked on %d of them\n", sampled);

    if (qEnvironmentVariableIntValue("ZAPRA_UPDATE_GOLDEN") == 1) {
        // 24 of them, round the configurations, each time another size.
        const QString folder = QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/supports/grid");
        QDir().mkpath(folder);
        std::map<int, std::vector<const Drawn *>> byConfiguration;
        for (const Drawn &s : drawnSupports)
            byConfiguration[s.design.configuration].push_back(&s);
        std::vector<const Drawn *> chosen;
        for (std::size_t round = 0; chosen.size() < 24; ++round) {
            bool any = false;
            for (auto &[configuration, list] : byConfiguration) {
                if (chosen.size() == 24)
                    break;
                // Spread over the list: the middle first, then the quarters.
                static const double at[] = {0.5, 0.15, 0.85, 0.3, 0.7};
                if (round >= std::size(at))
                    continue;
                const Drawn *pick = list[static_cast<std::size_t>(at[round] * static_cast<double>(list.size() - 1))];
                if (std::find(chosen.begin(), chosen.end(), pick) != chosen.end())
                    continue;
                chosen.push_back(pick);
                any = true;
            }
            if (!any && round >= 5)
                break;
        }
        for (const Drawn *s : chosen) {
            const std::string comment = "Grid design " + s->design.label() + ": configuration " +
                                        std::to_string(s->design.configuration) + " calculated, saved and read back.";
            QFile out(folder + QLatin1Char('/') + QString::fromStdString(s->records.name) + QStringLiteral(".support"));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(QByteArray::fromStdString(zapra::tools::formatSupportRecordSet(s->records, comment)));
        }
    }
}

} // namespace
