// The positioned part list of one support built again and again at log
// level 0: the builder frame (summary, bill of material, branch, final pass),
// the part and joint list and the support result. Two supports of 12 part
// slots with their parts lists, catalogue rows given in memory: a cold
// support, and a single hanger chain (beam clamp, eye nut, rod pieces with
// couplings and rest piece, constant hanger, clamp, with nuts).
// And a two-rod hanger of the demo catalogue (12 parts placed) calculated,
// stored in a project database made as the program's first start makes it,
// and read back from there as a client's query reads it; its build reads
// the catalogue rows through the program's own readers.
// The aim is at most 0.5 ms per build on one core.
#include "BenchDatabases.h"
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/BRIDGE.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

bool ReadBenchColdRow(double key)
{
    T_CLD_Rec = TCLD_Row{};
    const QString orderNo = QString::number(static_cast<qint64>(key) / 100).left(6);
    for (int i = 0; i < 6; ++i)
        T_CLD_Rec.CLD_L_NR[static_cast<std::size_t>(i)] = orderNo.at(i).unicode();
    T_CLD_Rec.CLD_A = 50;
    T_CLD_Rec.CLD_N = 20;
    T_CLD_Rec.CLD_D_MIN = 60;
    return true;
}

void SetUpColdSupport()
{
    KFields = TKFields{};
    KFields.K_RDM = 219.1;
    KFields.K_HOEHE_GES = 400;
    KFields.K_HM_D_1 = 35;
    const char16_t cold[] = u"CHHAEAAS";
    std::copy(cold, cold + 8, T_ABHG_Rec.A_NAME.begin());
    ClearPartList();
    const double keys[] = {53001000, 56002190, 53001001, 56002191, 53001002, 56002192,
                           53001003, 56002193, 53001004, 56002194, 54002190, 57002190};
    int slot = 1;
    for (double key : keys) {
        KFields.K_BTL_8[slot] = key;
        const QString orderNo = QString::number(static_cast<qint64>(key) / 100).left(6);
        PartList.KB_POS[slot] = static_cast<std::int16_t>(slot);
        PartList.KB_BTL[slot] = orderNo;
        PartList.KB_BTL_ZUS[slot] = orderNo;
        PartList.KB_KBEZ[slot] = orderNo.left(2);
        PartList.KB_GEW[slot] = 1.5;
        ++slot;
    }
    zapra::ole::SetColdRowReader(&ReadBenchColdRow);
}

template <std::size_t N>
void SetBenchOrderNo(TFixedChars<N> &field, const QString &text)
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < std::size_t(text.size()) ? text.at(qsizetype(i)).unicode() : u' ';
}

/// Every key has a row: its order number its first six digits; rods 2000
/// long with two nuts, couplings and the rest of the standard parts 100 long.
bool ReadBenchSlotRow(zapra::ole::TCatalogueKind kind, double key)
{
    const QString orderNo = QString::number(static_cast<qint64>(key)).left(6);
    if (kind == zapra::ole::TCatalogueKind::Clamp) {
        T_RSL_Rec = TRSL_Row{};
        SetBenchOrderNo(T_RSL_Rec.RSL_L_NR, orderNo);
        T_RSL_Rec.RSL_E = 150;
        return true;
    }
    T_STA_Rec = TSTA_Row{};
    T_STA_Rec.STA_NRN = key;
    SetBenchOrderNo(T_STA_Rec.STA_L_NR, orderNo);
    const bool rod = orderNo.startsWith(QLatin1String("66"));
    T_STA_Rec.STA_E = rod ? 2000 : orderNo.startsWith(QLatin1String("63")) ? 0 : 100;
    T_STA_Rec.STA_X = orderNo.startsWith(QLatin1String("63")) ? 16 : 20;
    T_STA_Rec.STA_ADM = rod ? 2 : 0;
    return true;
}

bool ReadBenchNutRow(const QString &partNo)
{
    return ReadBenchSlotRow(zapra::ole::TCatalogueKind::Standard, partNo.toDouble());
}

void SetUpSingleChain()
{
    KFields = TKFields{};
    KFields.K_RDM = 168.3;
    KFields.K_HOEHE_GES = 6000;
    KFields.K_RESTLAENGE_1 = 900;
    KFields.K_RESTLAENGE_2 = 800;
    KFields.K_BLOCKIER = 20;
    const char16_t chain[] = u"SXHAESAH";
    std::copy(chain, chain + 8, T_ABHG_Rec.A_NAME.begin());
    ClearPartList();
    const std::pair<double, int> chainSlots[] = {{78012211, 1}, {61012000, 1}, {66020400, 2}, {64020000, 1},
                                            {66020400, 1}, {11010115, 1}, {66020400, 1}, {64020000, 1},
                                            {66020400, 1}, {72013000, 1}, {43120210, 1}, {63020000, 4}};
    int slot = 1;
    for (const auto &[key, count] : chainSlots) {
        KFields.K_BTL_8[slot] = key;
        KFields.K_ANZ[slot] = static_cast<std::int16_t>(count);
        const QString orderNo = QString::number(static_cast<qint64>(key)).left(6);
        PartList.KB_POS[slot] = static_cast<std::int16_t>(slot);
        PartList.KB_BTL[slot] = orderNo;
        PartList.KB_BTL_ZUS[slot] = orderNo;
        PartList.KB_KBEZ[slot] = QStringLiteral("49"); // a product type the names know
        PartList.KB_GEW[slot] = 1.5;
        ++slot;
    }
    zapra::ole::SetSlotRowReader(&ReadBenchSlotRow);
    zapra::ole::SetStandardRowReader(&ReadBenchNutRow);
}

void BM_BuildSingleChainPartList(benchmark::State &state)
{
    SetUpSingleChain();
    for (auto _ : state) {
        zapra::ole::BuildPositionedPartList();
        benchmark::DoNotOptimize(zapra::ole::Positioned().Support.get());
    }
    state.counters["parts"] = zapra::ole::Positioned().Support->Get_PartList()->Get_ItemCount();
    zapra::ole::Positioned() = zapra::ole::TPositionedObjects{};
}
BENCHMARK(BM_BuildSingleChainPartList)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_BuildPositionedPartList(benchmark::State &state)
{
    SetUpColdSupport();
    for (auto _ : state) {
        zapra::ole::BuildPositionedPartList();
        benchmark::DoNotOptimize(zapra::ole::Positioned().Support.get());
    }
    const int parts = zapra::ole::Positioned().Support->Get_PartList()->Get_ItemCount();
    state.counters["parts"] = parts;
    zapra::ole::Positioned() = zapra::ole::TPositionedObjects{};
}
BENCHMARK(BM_BuildPositionedPartList)->Unit(benchmark::kMicrosecond)->Iterations(10000);

std::unique_ptr<QTemporaryDir> StoredFolder;

/// The demo two-rod hanger calculated, stored and read back into emptied
/// globals (made on first request); false with the reason on stderr.
bool LoadStoredSupport()
{
    static int state = 0; // 0 not tried, 1 loaded, 2 failed
    if (state != 0)
        return state == 1;
    state = 2;
    try {
        StoredFolder = std::make_unique<QTemporaryDir>();
        zapra::db::useFirebirdLockFolder(StoredFolder->path());
        zapra::data::FirstRunOptions options = zapra::bench::benchDatabaseOptions(StoredFolder->path());
        options.updatesDir = QCoreApplication::applicationDirPath() + QStringLiteral("/DBupdates");
        CreateDataModules(zapra::bench::createBenchDatabases(options), options.loginName);
        InteractiveMessages = false;
        Calc = TCalcState();
        CalcInputs = TCalcInputs();
        KFields = TKFields();
        T_ABHG_Rec = TABHG_Row();
        ClearSupportRecord();
        LoadUserDefaults();
        ClearPartBuffer();
        ClearExtraItems();
        Uebergabe3.ProfileTextWidth = 0;
        KFields.K_A_NR = 103;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = 168.3;
        KFields.K_TEM = 200;
        KFields.K_LAST = 15;
        KFields.K_WEG_Z = -30;
        KFields.K_H_ZHL = 3;
        KFields.K_ST_E_6 = false;
        KFields.K_EINBAU_KZ = false;
        KFields.K_HM_Q_1 = 2200;
        KFields.K_HM_Q_2 = 2200;
        KFields.K_HM_Q_3 = 0;
        KFields.K_BREITE = 400;
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("BENCH-TWO-ROD"));
        CalcInputs.BatchRun = true;
        const int result = CalculateSupportBatch(nullptr, nullptr, 0, 0, KFields.K_A_NR);
        CalcInputs.BatchRun = false;
        if (result != 0)
            throw std::runtime_error("the two-rod hanger does not calculate: " + LastMessageText.toStdString());
        QString error;
        if (!SaveSupport(TSupportSaveKind::NewDrawing, &error))
            throw std::runtime_error(error.toStdString());
        const std::int64_t key = KFields.K_F_NR_AUS;
        KFields = TKFields();
        ClearPartList();
        std::memset(static_cast<void *>(&Uebergabe1), 0, sizeof Uebergabe1);
        T_ABHG_Rec = TABHG_Row();
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        LoadPartList();
        ABHGLesen(KFields.K_A_NR);
        state = 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "no stored support: %s\n", e.what());
    }
    return state == 1;
}

void BM_BuildStoredSupportReadBack(benchmark::State &state)
{
    // The program's catalogue readers, not the rows in memory above.
    zapra::ole::SetSlotRowReader(nullptr);
    zapra::ole::SetStandardRowReader(nullptr);
    zapra::ole::SetColdRowReader(nullptr);
    if (!LoadStoredSupport()) {
        state.SkipWithError("no stored support");
        return;
    }
    for (auto _ : state) {
        zapra::ole::BuildPositionedPartList();
        benchmark::DoNotOptimize(zapra::ole::Positioned().Support.get());
    }
    state.counters["parts"] = zapra::ole::Positioned().Support->Get_PartList()->Get_ItemCount();
    zapra::ole::Positioned() = zapra::ole::TPositionedObjects{};
}
BENCHMARK(BM_BuildStoredSupportReadBack)->Unit(benchmark::kMicrosecond)->Iterations(10000);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zapra::ole::RegisterClassFactories();
    benchmark::RunSpecifiedBenchmarks();
    if (StoredFolder)
        FreeDataModules();
    benchmark::Shutdown();
    return 0;
}
