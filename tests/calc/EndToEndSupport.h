// End-to-end helpers of the calculation tests: a support designed from a few
// inputs over the demo catalogue as shipped, calculated through the import's
// entry (no windows, no questions), summarised one value a line for golden
// files, stored and read back.

#pragma once

#include "common/ListTotals.h"
#include "CalcTestSupport.h"

#include "calc/Miv15Warten.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zapra::test {

inline QString E2eText(const char16_t *text, int size)
{
    QString s;
    for (int i = 0; i < size && text[i] != 0; ++i)
        s += QChar(text[i]);
    return s;
}

template <std::size_t N>
inline QString E2eText(const char16_t (&text)[N])
{
    return E2eText(text, static_cast<int>(N));
}

/// A support designed from a few inputs over the demo catalogue, calculated
/// as the import does, summarised, stored and read back.
class EndToEndCalcTest : public DemoCatalogueCalcTest
{
protected:
    /// A new support of configuration `configuration` for a horizontal pipe
    /// of `diameter` mm at 200 degC under `load` kN moving `movement` mm
    /// vertically, `headroom` mm under the steel, with the user's defaults.
    void Design(int configuration, double load, double movement, double diameter, double headroom)
    {
        ResetCalcGlobals();
        ClearSupportRecord();
        LoadUserDefaults();
        ClearPartBuffer();
        // As after a fresh start (a new calculation context holds the
        // same): the records handed to the drawing keep what the supports
        // and drawings before left in the fields the calculation does not
        // write (a guided support's profile width, the view's flags), so a
        // result would depend on the tests run before.
        Uebergabe1 = {};
        Uebergabe2 = {};
        Uebergabe3 = {};
        Uebergabe4 = {};
        KFields.K_A_NR = static_cast<std::int16_t>(configuration);
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = diameter;
        KFields.K_TEM = 200;
        KFields.K_LAST = load;
        KFields.K_WEG_Z = movement;
        KFields.K_H_ZHL = 2;
        KFields.K_ST_E_6 = false; // levels as elevations
        KFields.K_EINBAU_KZ = false;
        KFields.K_HM_Q_1 = headroom;
        KFields.K_HM_Q_2 = 0;
    }

    /// As the import calculates: routed messages only kept, the batch flag
    /// set around the entry.
    int CalculateAsImport()
    {
        InteractiveMessages = false;
        CalcInputs.BatchRun = true;
        const int result = CalculateSupportBatch(nullptr, nullptr, 0, 0, KFields.K_A_NR);
        CalcInputs.BatchRun = false;
        InteractiveMessages = true;
        return result;
    }

    /// The length of the rods of the support: the standard rods at their
    /// catalogue length (types 660 and 670) and the rest piece
    /// K_RESTLAENGE_1 in place of the last rod entry.
    long RodLength()
    {
        std::vector<std::pair<long, int>> rods;
        for (int slot = 1; slot <= 30 && KFields.K_BTL_8[slot] != 0.0; ++slot) {
            const int type = static_cast<int>(KFields.K_BTL_8[slot] / 100000);
            if (type != 660 && type != 670)
                continue;
            T_STA_Rec.STA_NRN = KFields.K_BTL_8[slot];
            PGSTAT_ReadDirect();
            rods.emplace_back(T_STA_Rec.STA_E, KFields.K_ANZ[slot]);
        }
        long total = KFields.K_RESTLAENGE_1;
        for (std::size_t i = 0; i + 1 < rods.size(); ++i)
            total += rods[i].first * rods[i].second;
        return total;
    }

    /// What a calculated support shows, one value a line.
    static QString Summary(int result)
    {
        QString out;
        QTextStream s(&out);
        s << "result " << result << " K_FMT_NR " << KFields.K_FMT_NR << " message \"" << LastMessageText << "\"\n";
        for (int slot = 1; slot <= 30 && KFields.K_BTL_8[slot] != 0.0; ++slot)
            s << "slot " << slot << " " << QString::number(KFields.K_BTL_8[slot], 'f', 0) << " x" << KFields.K_ANZ[slot]
              << "\n";
        for (int p = 1; p <= PartList.Count; ++p)
            s << "part " << PartList.KB_POS[p] << " " << PartList.KB_BTL_8[p] << " \"" << PartList.KB_BTL[p] << "\" \""
              << PartList.KB_BTL_ZUS[p] << "\" \"" << PartList.KB_ZUS[p] << "\" \"" << PartList.KB_ZUS_I[p] << "\" x"
              << PartList.KB_ANZ[p] << " \"" << PartList.KB_KBEZ[p] << "\" " << PartList.KB_WST[p] << " "
              << QString::number(PartList.KB_GEW[p], 'f', 3) << " kg " << QString::number(PartList.KB_PRS[p], 'f', 2)
              << "\n";
        for (const TUebergabe1Item &item : Uebergabe1.Items) {
            if (item.TypeCode[0] <= u'0')
                break;
            s << "entry " << E2eText(item.TypeCode) << " " << E2eText(item.LengthText) << " "
              << E2eText(item.PositionText) << "\n";
        }
        s << "codes " << E2eText(Uebergabe2.SuspensionCode) << E2eText(Uebergabe2.BearingCode) << " mounted \""
          << E2eText(Uebergabe2.MountedHeightText) << "\" total \"" << E2eText(Uebergabe2.TotalHeightText) << "\" \""
          << E2eText(Uebergabe2.TotalHeightTextImperial) << "\" weld \"" << E2eText(Uebergabe2.WeldSizeText) << "\"\n";
        s << "records3";
        std::int32_t words[16];
        std::memcpy(words, &Uebergabe3, sizeof words);
        for (std::int32_t w : words)
            s << " " << w;
        s << "\nrecords4";
        for (const TUebergabe4Rod &rod : Uebergabe4.Rods)
            s << " " << rod.RestLength << "/" << rod.FullPieces;
        s << "\nK_GES_E_MASS " << KFields.K_GES_E_MASS << " K_HOEHE_GES " << KFields.K_HOEHE_GES << " K_WEG_EFF "
          << KFields.K_WEG_EFF << " K_LAST_WARM_RES " << KFields.K_LAST_WARM_RES << " K_LAST_KALT_RES "
          << KFields.K_LAST_KALT_RES << " K_FDR_RATE " << KFields.K_FDR_RATE << " K_ARBWEG " << KFields.K_ARBWEG
          << " K_BLOCKIER " << KFields.K_BLOCKIER << " K_FDIFF_EFF " << KFields.K_FDIFF_EFF << " K_RSL_NRN "
          << QString::number(KFields.K_RSL_NRN, 'f', 0) << " K_RESTLAENGE_1 " << KFields.K_RESTLAENGE_1
          << " own weight " << QString::number(OwnWeight, 'f', 3) << "\n";
        return out;
    }

    /// Compares `summary` with tests/calc/golden/<name>.txt, values checked by
    /// hand once; ZAPRA_UPDATE_GOLDEN=1 rewrites the file.
    static void ExpectGoldenSummary(const QString &summary, const QString &name)
    {
        const QString goldenFile = QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/tests/calc/golden/") + name + QStringLiteral(".txt");
        if (qEnvironmentVariableIntValue("ZAPRA_UPDATE_GOLDEN") == 1) {
            QDir().mkpath(QFileInfo(goldenFile).path());
            QFile out(goldenFile);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(summary.toUtf8());
        }
        QFile golden(goldenFile);
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << goldenFile.toStdString();
        EXPECT_EQ(summary, QString::fromUtf8(golden.readAll()));
    }

    /// Stores the calculated support under the user's next drawing number,
    /// reads it back into emptied globals and expects what was calculated:
    /// K fields, slots, drawing records and parts list; then expects the
    /// project database to show the rows to another program (isql-fb).
    /// Returns the drawing number (0 when storing failed).
    std::int64_t ExpectStoredAndReadBackIdentical()
    {
        const TKFields calculated = KFields;
        const TPartList parts = PartList;
        const TUebergabe1 items = Uebergabe1;
        const TUebergabe2 header = Uebergabe2;
        QString error;
        const bool saved = SaveSupport(TSupportSaveKind::NewDrawing, &error);
        EXPECT_TRUE(saved) << error.toStdString();
        if (!saved)
            return 0;
        const std::int64_t key = KFields.K_F_NR_AUS;

        KFields = TKFields();
        ClearPartList();
        std::memset(static_cast<void *>(&Uebergabe1), 0, sizeof Uebergabe1);
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        LoadPartList();
        for (int slot = 1; slot <= 30; ++slot) {
            EXPECT_EQ(KFields.K_BTL_8[slot], calculated.K_BTL_8[slot]) << slot;
            EXPECT_EQ(KFields.K_ANZ[slot], calculated.K_ANZ[slot]) << slot;
        }
        EXPECT_EQ(KFields.K_A_NR, calculated.K_A_NR);
        EXPECT_EQ(KFields.K_LAST, calculated.K_LAST);
        EXPECT_EQ(KFields.K_LAST_WARM_RES, calculated.K_LAST_WARM_RES);
        EXPECT_EQ(KFields.K_LAST_KALT_RES, calculated.K_LAST_KALT_RES);
        EXPECT_EQ(KFields.K_FDR_RATE, calculated.K_FDR_RATE);
        EXPECT_EQ(KFields.K_GES_E_MASS, calculated.K_GES_E_MASS);
        EXPECT_EQ(KFields.K_BLOCKIER, calculated.K_BLOCKIER);
        EXPECT_EQ(KFields.K_RESTLAENGE_1, calculated.K_RESTLAENGE_1);
        EXPECT_EQ(KFields.K_FMT_NR, calculated.K_FMT_NR);
        EXPECT_EQ(std::memcmp(&Uebergabe1, &items, sizeof items), 0);
        EXPECT_EQ(std::memcmp(Uebergabe2.SuspensionCode, header.SuspensionCode, sizeof header.SuspensionCode), 0);
        EXPECT_EQ(PartList.Count, parts.Count);
        for (int p = 1; p <= std::min(parts.Count, PartList.Count); ++p) {
            EXPECT_EQ(PartList.KB_BTL_8[p], parts.KB_BTL_8[p]) << p;
            EXPECT_EQ(PartList.KB_BTL[p], parts.KB_BTL[p]) << p;
            EXPECT_EQ(PartList.KB_ZUS[p], parts.KB_ZUS[p]) << p;
            EXPECT_EQ(PartList.KB_ANZ[p], parts.KB_ANZ[p]) << p;
            // Stored as every list states it: rounded once to cents.
            EXPECT_DOUBLE_EQ(PartList.KB_GEW[p], zapra::RoundCents(parts.KB_GEW[p])) << p;
            EXPECT_EQ(PartList.KB_PRS[p], parts.KB_PRS[p]) << p;
        }

        const auto rows = zapra::test::isql(
            databaseFile(zapra::data::DatabaseKind::Project),
            QStringLiteral("SET LIST ON;\nSELECT K_F_NR_AUS, K_A_NR FROM KONSTR10 WHERE K_F_NR_AUS = %1;\n"
                           "SELECT COUNT(*) AS PARTS FROM KONBTL10 WHERE KB_F_NR_AUS = %1;\n")
                .arg(key));
        EXPECT_EQ(rows.exitCode, 0) << rows.err.toStdString();
        const QString out = rows.out.simplified();
        EXPECT_TRUE(out.contains(QStringLiteral("K_F_NR_AUS %1 K_A_NR %2").arg(key).arg(calculated.K_A_NR)))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("PARTS %1").arg(parts.Count))) << out.toStdString();
        return key;
    }
};

} // namespace zapra::test
