// A workstation of its own for the client/server tests: opens the databases
// of a connection definitions file, stores one support with SaveSupport and
// says how it went.
//
//   store_client DEFS LOGIN overwrite|new LFD_NR MARKER [hold]
//
// overwrite: the support (user's number, LFD_NR) is stored with a row, parts
// list and extra items made from MARKER; new: the same as the user's next
// drawing. hold: once its rows are written, it prints "HOLDING" and waits for
// a line on standard input before it commits.
// Prints "SAVED <key>" and ends with 0, or "REFUSED <reason>" and 1.
#include "common/CblTools.h"
#include "common/ProgramExit.h"
#include "common/diafeld.h"
#include "data/store/BRIDGE.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

/// A support made from `marker`: every client stores a different one, so a
/// stored support shows whose it is, row, parts and extra items alike.
void fillSupport(int marker)
{
    ClearSupportRecord();
    ClearPartBuffer();
    MoveStr2Chars(KFields.K_KDN_ZNR, QStringLiteral("client-%1").arg(marker));
    KFields.K_NAME = QStringLiteral("Support of client %1").arg(marker);
    KFields.K_RDM = 100.0 + marker;
    MoveStr2Chars(KFields.K_VER, QStringLiteral("1.0.0.0"));
    MoveStr2Chars(Uebergabe2.MountedHeightText, QString::number(1000 + marker));
    MoveStr2Chars(Uebergabe2.PipeCorrectionText, QStringLiteral("0"));
    const int parts = 2 + marker % 5;
    for (int i = 1; i <= parts; ++i) {
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_BTL_8[i] = 29210000 + marker * 10 + i;
        PartList.KB_BTL[i] = QStringLiteral("%1").arg(290000 + marker * 10 + i);
        PartList.KB_ANZ[i] = 1;
        PartList.KB_GEW[i] = marker + i / 10.0;
    }
    ExtraItemList.Count = static_cast<std::int16_t>(1 + marker % 3);
    for (int i = 1; i <= ExtraItemList.Count; ++i) {
        ExtraItemList.Entry(i).KE_BEZ = QStringLiteral("client %1 item %2").arg(marker).arg(i);
        ExtraItemList.Entry(i).KE_GEW = marker;
        ExtraItemList.Entry(i).KE_ANZ = static_cast<std::int16_t>(i);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 6 || args.size() > 7) {
        out << "usage: store_client DEFS LOGIN overwrite|new LFD_NR MARKER [hold]\n";
        return 2;
    }
    SetProgramTerminator([](int code) {
        std::fflush(nullptr);
        std::_Exit(code);
    });
    zapra::db::ConnectionDefs defs;
    QString error;
    if (!defs.load(args.at(1), &error)) {
        out << "REFUSED " << error << '\n';
        return 1;
    }
    CreateDataModules(defs, args.at(2));
    ProgramDir = QStringLiteral("/opt/zapra/bin/");

    const bool overwrite = args.at(3) == QLatin1String("overwrite");
    fillSupport(args.at(5).toInt());
    KFields.K_NR = DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_NR")).asInteger();
    KFields.K_LFD_NR = args.at(4).toInt();
    KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    if (args.size() == 7 && args.at(6) == QLatin1String("hold")) {
        SetSupportCommitHook([&out] {
            out << "HOLDING" << Qt::endl;
            std::string line;
            std::getline(std::cin, line);
        });
    }
    const bool saved = SaveSupport(overwrite ? TSupportSaveKind::Overwrite : TSupportSaveKind::NewDrawing, &error);
    if (saved)
        out << "SAVED " << KFields.K_F_NR_AUS << Qt::endl;
    else
        out << "REFUSED " << error.simplified() << Qt::endl;
    FreeDataModules();
    return saved ? 0 : 1;
}
