// The positioned part list of one support built again and again at log
// level 0: the builder frame (summary, bill of material, branch, final pass),
// the part and joint list and the support result. The support is a cold
// support of 12 parts with its parts list, cold-part rows given in memory.
// The aim is at most 0.5 ms per build on one core.
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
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
