// Whole ZOF macro files, byte for byte, of one support per part walk: the
// expected files in tests/fixtures/export/zof/ are written by
// tests/export/make_zof_golden.py from lines worked out by hand from the
// file's rules and the support's values below.

#include "ExportFixture.h"
#include "ZofWellFormed.h"

#include "common/FormatSettings.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/ExportWriters.h"
#include "export/zof/ZofMacroFile.h"

#include <QFile>

#include <cstring>

using namespace zapra::test;

namespace {

class ZofGolden : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        saved = FormatSettings();
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        savedUnit = PrintSettings.DRCK_EH_KZ;
        PrintSettings.DRCK_EH_KZ = u'A';
        PdmsCatalogVersion4 = false;
        CalcAlpha = 0;
        CalcDeltaSlca = 0;
        Uebergabe1 = TUebergabe1{};
        KFields = TKFields{};
        KFields.K_NR = 100;
        KFields.K_LFD_NR = 1;
        Fixed(KFields.K_NR_ANL, "A1");
        Fixed(KFields.K_KDN_ZNR, "KD-9");
        Fixed(KFields.K_CALC_NR, "CP-3");
        Fixed(KFields.K_VER, "V10");
        KFields.K_S_Y_KZ = true;
        KFields.K_LAST = 12.34;
        KFields.K_LAST_WARM_RES = 11.5;
        KFields.K_LAST_KALT_RES = 10.25;
        KFields.K_LAST_BLOK = 9;
        KFields.K_HYDRO_LAST = 15;
        KFields.K_FDR_RATE = 25.5;
        KFields.K_FDIFF_EFF = 6;
        KFields.K_WEG_X = 10;
        KFields.K_WEG_Y = -5;
        KFields.K_WEG_Z = 20;
        KFields.K_RDM = 114.3;
        KFields.K_DAEMMST = 100;
        KFields.K_TEM = 350;
        KFields.K_WKL_VOR = -2;
        KFields.K_HM_Q_1 = 3500;
        KFields.K_HM_Q_2 = 3600;
        KFields.K_NAHT = QStringLiteral("4,5");
        KFields.K_RSL_NRN = 43120100; // clamp 431201, pipe code 12: DN 100
        CurrentSupportKeyText = QStringLiteral("100000001");
    }
    void TearDown() override
    {
        FormatSettings() = saved;
        PrintSettings.DRCK_EH_KZ = savedUnit;
        PdmsCatalogVersion4 = false;
        ExportFixture::TearDown();
    }

    template <typename TField>
    static void Fixed(TField &field, const char *text)
    {
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] = i < std::strlen(text) ? char16_t(text[i]) : u' ';
    }
    static void Name(const char *name)
    {
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = char16_t(name[i]);
    }
    static void Slots(std::initializer_list<double> parts)
    {
        KFields.K_BTL_8.Clear();
        int slot = 0;
        for (double part : parts)
            KFields.K_BTL_8[++slot] = part;
    }
    void Support(const char *mark)
    {
        Fixed(KFields.K_POS_NR, mark);
        AddSupports({{100, 1, QString::fromLatin1(mark)}});
    }
    void StorePart(int pos, qint64 part, const char *number, const char *type, int count, double weight, int material)
    {
        insertMinimalRow(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONBTL10"),
                         {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_KBEZ", "KB_ANZ", "KB_GEW",
                          "KB_WST"},
                         {qint64(100000001), pos, part, QString::fromLatin1(number).left(6),
                          QString::fromLatin1(number), type, count, weight, material});
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    /// Writes the loaded support as `name` (Windows-1252) and compares it
    /// with tests/fixtures/export/zof/`golden` byte for byte; line 001
    /// names the file as passed, so the folder is taken out of it.
    void ExpectGolden(const QString &name, const QString &golden)
    {
        const QString file = OutFolder() + name;
        WritePlantMacroFile(file, 0, true);
        QByteArray actual = Bytes(file);
        actual.replace(file.toUtf8(), name.toUtf8());
        ExpectZofFileWellFormed(actual, golden.toStdString());
        const QByteArray expected = Bytes(sourceDir() + QStringLiteral("/tests/fixtures/export/zof/") + golden);
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
            if (a[i] != e[i]) {
                ADD_FAILURE() << golden.toStdString() << " line " << i + 1 << ":\n expected \"" << e[i].toStdString()
                              << "\"\n actual   \"" << a[i].toStdString() << "\"";
                break;
            }
        EXPECT_TRUE(actual == expected) << golden.toStdString() << ": " << actual.size() << " bytes written, "
                                        << expected.size() << " expected";
    }

    TFormatSettings saved;
    char16_t savedUnit = 0;
};

} // namespace

// Walk R: top part, rod, coupling repeated twice more, rod, clamp.
TEST_F(ZofGolden, RodHangerWithACoupling)
{
    Support("R-1");
    Name("SXHRSLXS");
    Slots({61113000, 66010400, 64010000, 66010400, 43120100});
    KFields.K_RESTLAENGE_1 = 800;
    KFields.K_RESTLAENGE_2 = 1200;
    KFields.K_TAB_SAZ_2 = 3;
    StorePart(1, 61113000, "611130", "611", 1, 1.1, 1);
    StorePart(2, 66010400, "660104 L=1200", "660", 4, 1.6, 1);
    StorePart(3, 64010000, "640100", "640", 3, 0.4, 9999);
    StorePart(4, 43120100, "431201", "43", 1, 9.04, 2);
    ExpectGolden(QStringLiteral("R-1.ZOF"), QStringLiteral("walk-R.ZOF"));
}

// Walk D: a two-legged hanger, the coupling in the rod run above the
// profile, the second leg the top part with rod 1.
TEST_F(ZofGolden, TwoLeggedHangerWithACoupling)
{
    Support("D-1");
    Name("SXHADLXS");
    KFields.K_BREITE = 400;
    Slots({61113000, 66010400, 66010400, 64010000, 66010400, 79013000, 66010400, 43120100});
    KFields.K_RESTLAENGE_1 = 800;
    KFields.K_RESTLAENGE_2 = 1200;
    KFields.K_RESTLAENGE_3 = 1500;
    KFields.K_TAB_SAZ_2 = 3;
    StorePart(1, 79013000, "790130", "790", 1, 6.2, 1);
    StorePart(2, 66010400, "660104", "660", 4, 1.6, 1);
    ExpectGolden(QStringLiteral("D-1.ZOF"), QStringLiteral("walk-D.ZOF"));
}

// Walk T: a trapeze whose profile (790 of size 13) writes its companion;
// both legs hang from a rod run with a coupling.
TEST_F(ZofGolden, TrapezeWithACouplingInBothLegs)
{
    insertMinimalRow(connection(zapra::data::DatabaseKind::System), QStringLiteral("PGSTAT"),
                     {QStringLiteral("STA_NRN"), QStringLiteral("STA_L_NR"), QStringLiteral("STA_L_NR_K"),
                      QStringLiteral("STA_KBEZ"), QStringLiteral("STA_E"), QStringLiteral("STA_BREITE_M")},
                     {79611000.0, QStringLiteral("796110"), QStringLiteral("K96110"), QStringLiteral("796"), 90, 150});
    Support("T-1");
    Name("SXHXTLXS");
    KFields.K_BREITE = 400;
    Slots({61113000, 66010400, 64010000, 66010400, 79013000, 66010400, 43120100});
    KFields.K_RESTLAENGE_1 = 800;
    KFields.K_RESTLAENGE_2 = 1200;
    KFields.K_RESTLAENGE_3 = 1500;
    KFields.K_TAB_SAZ_2 = 3;
    ExpectGolden(QStringLiteral("T-1.ZOF"), QStringLiteral("walk-T.ZOF"));
}

// Walk Y: a dynamic support with a strut, a shock absorber with its bracket
// as clamp, and a second leg.
TEST_F(ZofGolden, DynamicSupportWithASecondLeg)
{
    Support("Y-1");
    Name("DXHYDSXX");
    KFields.K_S_Y_KZ = false;
    KFields.K_LAST = 50;
    KFields.K_LAST_DYN_2 = 75.5;
    KFields.K_LAST_DYN_3 = 100.25;
    KFields.K_WEG_X = 25;
    KFields.K_WEG_Y = 12;
    KFields.K_ARBWEG = 150;
    KFields.K_BLOCKIER = 75;
    KFields.K_LG_MAX = 4;
    KFields.K_RSL_NRN = 36120100;
    KFields.K_RESTLAENGE_1 = 700;
    Slots({61113000, 34010000, 30030100, 36120100});
    auto &item = Uebergabe1.Items[3].LengthText;
    for (int i = 0; i < 5; ++i)
        item[i] = u"0450 "[i];
    StorePart(1, 30030100, "300301 L=1150", "30", 1, 12.0, 1);
    StorePart(2, 36120100, "361201-4", "36", 1, 9.5, 2);
    ExpectGolden(QStringLiteral("Y-1.ZOF"), QStringLiteral("walk-Y.ZOF"));
}
