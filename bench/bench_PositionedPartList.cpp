// The positioned part list of one support built again and again at log
// level 0: the builder frame (summary, bill of material, branch, final pass),
// the part and joint list and the support result. Two supports of 12 part
// slots with their parts lists, catalogue rows given in memory: a cold
// support, and a single hanger chain (beam clamp, eye nut, rod pieces with
// couplings and rest piece, constant hanger, clamp, with nuts).
// The aim is at most 0.5 ms per build on one core.
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"

#include <QCoreApplication>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zapra::ole::RegisterClassFactories();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
