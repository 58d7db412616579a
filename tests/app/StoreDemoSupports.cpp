// Puts demo supports into the databases the automation server will use, as
// the program's first start makes them (ZAPRA_DATA_DIR and the login of the
// environment): each support designed over the shipped catalogue,
// calculated as the import calculates, stored, read back and placed part by
// part as a client query places it. Writes what a client must see, one line
// a value:
//   project <path of the project database>
//   emptyproject <ID of a project without supports>
//   support <key> <drawing number text> <configuration> <parts in the list> <mark>
//   part <part number> <position x y z> <x axis> <y axis> <z axis>   (%.3f)
// Run by tests/app tst_AutomationBusServer before the server starts; exit
// code 1 with the reason on standard error when a step fails.
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcContext.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/uDataLocations.h"
#include "data/uFirstRunSetup.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uProjectRecords.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace zapra;
using namespace zapra::com;
using namespace zapra::ole;

namespace {

struct TDemoSupport
{
    const char *mark;
    int configuration;
    double load, movement, diameter, headroom;
    std::function<void()> prepare;
    bool withExtraItem = false;
};

/// A new support of the demo catalogue, as the import's tests design it.
void Design(const TDemoSupport &s)
{
    Calc = TCalcState();
    CalcInputs = TCalcInputs();
    KFields = TKFields();
    T_ABHG_Rec = TABHG_Row();
    T_STA_Rec = TSTA_Row();
    T_DYN_Rec = TDYN_Row();
    T_RSL_Rec = TRSL_Row();
    T_CLD_Rec = TCLD_Row();
    ClearTxtFmt(CalcMessage);
    LastMessageText.clear();
    ReadStatus = 0;
    OwnWeight = 0.0;
    ClearSupportRecord();
    LoadUserDefaults();
    ClearPartBuffer();
    ClearExtraItems();
    Uebergabe3.ProfileTextWidth = 0;
    KFields.K_A_NR = static_cast<std::int16_t>(s.configuration);
    KFields.K_ROHRRI_KZ = true;
    KFields.K_RDM = s.diameter;
    KFields.K_TEM = 200;
    KFields.K_LAST = s.load;
    KFields.K_WEG_Z = s.movement;
    KFields.K_H_ZHL = 2;
    KFields.K_ST_E_6 = false;
    KFields.K_EINBAU_KZ = false;
    KFields.K_HM_Q_1 = s.headroom;
    KFields.K_HM_Q_2 = 0;
    MoveStr2Chars(KFields.K_POS_NR, QString::fromUtf8(s.mark));
    if (s.prepare)
        s.prepare();
}

QString Fixed3(double value)
{
    return QString::asprintf("%.3f", value);
}

QString PointText(const ComPtr<IPoint> &p)
{
    return Fixed3(p->Get_X()) + u' ' + Fixed3(p->Get_Y()) + u' ' + Fixed3(p->Get_Z());
}

void Run(QTextStream &out)
{
    zapra::db::useFirebirdLockFolder(zapra::data::dataDirectory());
    const zapra::data::FirstRunOptions options = zapra::data::defaultFirstRunOptions();
    zapra::data::ensureDatabases(options);
    zapra::db::ConnectionDefs defs;
    QString error;
    if (!defs.load(options.connectionDefsFile, &error))
        throw std::runtime_error(error.toStdString());
    DM_ZAPRA_SYSDB = new TDM_ZAPRA_SYSDB(defs);
    DM_ZAPRA_PRJDB = new TDM_ZAPRA_PRJDB(defs);
    DM_ZAPRA_GLOBDAT = new TDM_ZAPRA_GLOBDAT(defs, zapra::data::currentLoginName());
    zapra::ole::RegisterClassFactories();
    InteractiveMessages = false;
    out << "project " << defs.find(QString::fromLatin1(zapra::data::PrjDbDefinition))->database << '\n';

    // Every branch the builder places: single chains, two-rod, cold,
    // dynamic; two supports share a mark, one mark holds quotes and "%".
    const std::vector<TDemoSupport> supports = {
        {"P-7", 111, 15.0, 0.0, 168.3, 524.0, {}},
        {"P-7", 102, 10.0, -20.0, 114.3, 2600.0, [] { KFields.K_AN_GEB = 75; }, true},
        {"Q'1%", 103, 15.0, -30.0, 168.3, 2200.0,
         [] {
             KFields.K_H_ZHL = 3;
             KFields.K_HM_Q_2 = KFields.K_HM_Q_1;
             KFields.K_HM_Q_3 = 0;
             KFields.K_BREITE = 400;
         }},
        {"C-1", 202, 15.0, 0.0, 168.3, 600.0,
         [] {
             KFields.K_TEM = -50;
             KFields.K_CLD_ISO_IDX = 2;
         }},
        {"D-1", 302, 10.0, 0.0, 168.3, 1500.0,
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 5;
         }},
    };
    for (const TDemoSupport &s : supports) {
        Design(s);
        CalcInputs.BatchRun = true;
        const int result = CalculateSupportBatch(nullptr, nullptr, 0, 0, KFields.K_A_NR);
        CalcInputs.BatchRun = false;
        if (result != 0)
            throw std::runtime_error(QStringLiteral("configuration %1 does not calculate (%2): %3")
                                         .arg(s.configuration)
                                         .arg(result)
                                         .arg(LastMessageText)
                                         .toStdString());
        if (s.withExtraItem) {
            ExtraItemList.Count = 1;
            T_KE_Rec &item = ExtraItemList.Entry(1);
            item.KE_BTL_ZUS = QStringLiteral("X-1");
            item.KE_BEZ = QStringLiteral("Shim plate");
            item.KE_ANZ = 2;
            item.KE_GEW = 1.5;
        }
        if (!SaveSupport(TSupportSaveKind::NewDrawing, &error))
            throw std::runtime_error(error.toStdString());
        const std::int64_t key = KFields.K_F_NR_AUS;
        // Read back and placed as a client's query does it.
        TCalcContext context;
        RunInContext(context, [key] {
            CurrentSupportKeyText = QString::number(key);
            ReadSupportRecord();
            LoadPartList();
            ABHGLesen(KFields.K_A_NR);
            zapra::ole::BuildPositionedPartList();
        });
        const ComPtr<IInternalSupport> support = zapra::ole::Positioned().Support;
        if (!support)
            throw std::runtime_error("no support placed for " + std::to_string(key));
        const ComPtr<IPartCollection> parts = support->Get_PartList();
        out << "support " << key << ' ' << DrawingNumberFromKey(key) << ' ' << s.configuration << ' '
            << parts->Get_ItemCount() << ' ' << QString::fromUtf8(s.mark) << '\n';
        for (int i = 0; i < parts->Get_ItemCount(); ++i) {
            const ComPtr<IPart> part = parts->Get_Item(i);
            out << "part " << part->Get_PartNo() << ' ' << PointText(part->Get_Position()) << ' '
                << PointText(part->Get_xDir()) << ' ' << PointText(part->Get_yDir()) << ' '
                << PointText(part->Get_zDir()) << '\n';
        }
        zapra::ole::Positioned() = zapra::ole::TPositionedObjects{};
    }
    const std::int64_t empty = AddProjectRecord(QString(), QString(), QString(), 0, 0, 0, QString(), QString(),
                                                QString(), QString(), QString(), QString(), QString(),
                                                QStringLiteral("Empty"), QString());
    if (empty < 0)
        throw std::runtime_error("no empty project");
    out << "emptyproject " << empty << '\n';
    delete DM_ZAPRA_GLOBDAT;
    DM_ZAPRA_GLOBDAT = nullptr;
    delete DM_ZAPRA_PRJDB;
    DM_ZAPRA_PRJDB = nullptr;
    delete DM_ZAPRA_SYSDB;
    DM_ZAPRA_SYSDB = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        Run(out);
    } catch (const std::exception &e) {
        out.flush();
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    out.flush();
    return 0;
}
