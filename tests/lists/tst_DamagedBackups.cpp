// Backups of 30 drawings damaged in the ways files from elsewhere come: cut
// short, bits flipped, each data page of the tables the read-in copies
// overwritten. Each file is opened and read in several times, as a user who
// tries again would: the program never goes down (the file is read only in
// a process of its own, and the read-in reads a database made afresh from
// it), and a file that is refused, or whose read-in does not end with its
// commit, leaves the project database as it was.
#include "BackupFixture.h"

#include "data/store/KFields.h"

#include "lists/uBackupReadIn.h"
#include "lists/uBackupReader.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <cstdio>
#include <map>

using zapra::lists::TBackupFile;
using zapra::lists::TBackupReadIn;
using zapra::lists::TOverwriteAnswer;
using zapra::lists::TReadInEnd;

namespace {

/// How often each damaged file is opened and read in.
constexpr int ReadsPerFile = 3;

/// The tables a read-in writes to, with the count of their rows.
const char *const ReadInTables[] = {"KONSTR10", "KONBTL10", "KONETR10", "PRJINF10", "MIV8"};

enum class Damage {
    Truncated,
    BitsFlipped,
    DrawingPagesNoise,
    DrawingPagesReplaced,
    PartsListPagesNoise,
    PartsListPagesReplaced,
    OtherTablePages,
    // Every data page of the file, the engine's own tables' too, in shares
    // that run side by side.
    AnyDataPage,
    // Sound to the engine, written by another tool: values the program
    // cannot use, in every drawing or in one.
    ConfigurationZero,
    PartOfNoCatalogueRow,
    NegativeLoad
};

/// The files whose every page is sound but whose drawings are not.
bool CarriesUnusableValues(Damage damage)
{
    return damage == Damage::ConfigurationZero || damage == Damage::PartOfNoCatalogueRow
           || damage == Damage::NegativeLoad;
}

/// Into how many shares the data pages of the whole file are split.
constexpr int DataPageShares = 16;

struct DamageCase
{
    Damage damage;
    int share = 0; ///< of AnyDataPage
};

/// How a data page is overwritten.
enum class PageDamage { Noise, Replaced, Both };

struct DamagedFile
{
    QString name;
    QByteArray bytes;
};

class DamagedBackups : public zapra::test::BackupFixture, public ::testing::WithParamInterface<DamageCase>
{
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        // 26 drawings beside the fixture's four, each with a parts list and
        // an extra item, so every table spans several data pages.
        zapra::db::Connection &project = connection(zapra::data::DatabaseKind::Project);
        QList<zapra::demo::DemoDrawing> drawings;
        for (int n = 10; n < 36; ++n) {
            zapra::demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("M-%1").arg(n);
            d.comment1 = QString(60, QChar(u'a' + n % 26));
            drawings << d;
        }
        zapra::demo::AddDemoDrawings(project, drawings);
        zapra::test::GiveDrawingsAConfiguration(project);
        keys = {Key1, Key2, Key3, Key4};
        for (const zapra::demo::DemoDrawing &d : std::as_const(drawings)) {
            const qint64 key = zapra::demo::DemoKey(d);
            keys.push_back(key);
            for (int pos = 1; pos <= 8; ++pos)
                zapra::test::insertMinimalRow(project, "KONBTL10", {"KB_F_NR_AUS", "KB_POS", "KB_BTL_ZUS"},
                                              {key, pos, QStringLiteral("p%1-%2").arg(pos).arg(key)});
            zapra::test::insertMinimalRow(project, "KONETR10", {"KE_F_NR_AUS", "KE_BEZ"},
                                          {key, QStringLiteral("extra of %1").arg(key)});
        }
        ASSERT_TRUE(Writer(keys, Destination()).Run().ok());
        QFile file(Destination());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sound = file.readAll();
        pageSize = quint8(sound.at(16)) | (quint8(sound.at(17)) << 8);
        ASSERT_GE(pageSize, 1024);
    }

    /// The relation number of `table` in the backup file.
    int RelationOf(const char *table) const { return zapra::test::RelationOf(Destination(), table); }

    /// Offsets of the data pages of `relation` (any relation when negative).
    QList<qint64> DataPagesOf(int relation) const { return zapra::test::DataPagesOf(sound, relation); }

    /// Every `share`-th of all data pages (from `first`) with noise behind
    /// its header.
    QList<DamagedFile> AnyDataPages(int first, int share)
    {
        QList<DamagedFile> files;
        QRandomGenerator random(1140 + first);
        const QList<qint64> pages = DataPagesOf(-1);
        for (qsizetype n = first; n < pages.size(); n += share) {
            QByteArray noise = sound;
            for (qint64 i = pages[n] + 24; i < pages[n] + pageSize; ++i)
                noise[i] = char(random.bounded(256));
            files << DamagedFile{QStringLiteral("page-%1-noise").arg(pages[n] / pageSize), noise};
        }
        return files;
    }

    /// Each data page of the tables overwritten in turn: behind its header
    /// with noise (the record offsets a reader follows), or whole with the
    /// page before it.
    QList<DamagedFile> PagesOverwritten(std::initializer_list<const char *> tables, PageDamage how)
    {
        QList<DamagedFile> files;
        QRandomGenerator random(114);
        for (const char *table : tables) {
            for (qint64 at : DataPagesOf(RelationOf(table))) {
                const QString page = QStringLiteral("%1-page-%2").arg(QLatin1String(table)).arg(at / pageSize);
                if (how != PageDamage::Replaced) {
                    QByteArray noise = sound;
                    for (qint64 i = at + 24; i < at + pageSize; ++i)
                        noise[i] = char(random.bounded(256));
                    files << DamagedFile{page + QStringLiteral("-noise"), noise};
                }
                if (how != PageDamage::Noise) {
                    QByteArray moved = sound;
                    moved.replace(at, pageSize, sound.mid(at - pageSize, pageSize));
                    files << DamagedFile{page + QStringLiteral("-replaced"), moved};
                }
            }
        }
        EXPECT_FALSE(files.isEmpty()) << "no data pages found";
        return files;
    }

    /// The sound file after `statement` ran on a copy of it (through the
    /// engine, so every page is as the engine writes it): once on every
    /// drawing, once on the drawing in the middle of the list.
    QList<DamagedFile> ValuesChanged(const QString &name, const QString &set)
    {
        QList<DamagedFile> files;
        const qint64 middle = keys.at(keys.size() / 2);
        for (const QString &where : {QString(), QStringLiteral(" WHERE K_F_NR_AUS = %1").arg(middle)}) {
            const QString copy = QDir(out.path()).filePath(QStringLiteral("changing.ZBF100"));
            QFile::remove(copy);
            EXPECT_TRUE(QFile::copy(Destination(), copy));
            const zapra::test::ProcessResult changed =
                zapra::test::isql(copy, QStringLiteral("UPDATE KONSTR10 SET %1%2;\nCOMMIT;\n").arg(set, where));
            EXPECT_EQ(changed.exitCode, 0) << changed.err.toStdString();
            QFile file(copy);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files << DamagedFile{name + (where.isEmpty() ? QStringLiteral("-every-drawing") : QStringLiteral("-one-drawing")),
                                 file.readAll()};
        }
        return files;
    }

    QList<DamagedFile> Files()
    {
        QList<DamagedFile> files;
        switch (GetParam().damage) {
        case Damage::Truncated:
            for (const qint64 size : {qint64(pageSize), sound.size() / 8, sound.size() / 4, sound.size() / 2,
                                      sound.size() * 3 / 4, sound.size() - pageSize, sound.size() - 1})
                files << DamagedFile{QStringLiteral("cut-at-%1").arg(size), sound.left(size)};
            break;
        case Damage::BitsFlipped:
            for (int seed = 1; seed <= 10; ++seed) {
                QRandomGenerator random(seed);
                QByteArray flipped = sound;
                // Past the header page, so the engine takes the file for a
                // database.
                for (int i = 0; i < 16 * seed; ++i)
                    flipped[pageSize + random.bounded(int(flipped.size()) - pageSize)] ^= char(1 << random.bounded(8));
                files << DamagedFile{QStringLiteral("flipped-%1").arg(seed), flipped};
            }
            break;
        case Damage::DrawingPagesNoise:
            files = PagesOverwritten({"KONSTR10"}, PageDamage::Noise);
            break;
        case Damage::DrawingPagesReplaced:
            files = PagesOverwritten({"KONSTR10"}, PageDamage::Replaced);
            break;
        case Damage::PartsListPagesNoise:
            files = PagesOverwritten({"KONBTL10"}, PageDamage::Noise);
            break;
        case Damage::PartsListPagesReplaced:
            files = PagesOverwritten({"KONBTL10"}, PageDamage::Replaced);
            break;
        case Damage::OtherTablePages:
            files = PagesOverwritten({"KONETR10", "PRJINF10", "MIV8"}, PageDamage::Both);
            break;
        case Damage::AnyDataPage:
            files = AnyDataPages(GetParam().share, DataPageShares);
            break;
        case Damage::ConfigurationZero:
            files = ValuesChanged(QStringLiteral("configuration-0"), QStringLiteral("K_A_NR = 0"));
            break;
        case Damage::PartOfNoCatalogueRow:
            // Slot 1 a part number no catalogue table has, the others empty.
            files = ValuesChanged(QStringLiteral("unknown-part"),
                                  QStringLiteral("K_BTL_8 = '99999998%1', K_ANZ = '1%2'")
                                      .arg(QString(29, u'0'), QString(29, u'0')));
            break;
        case Damage::NegativeLoad:
            files = ValuesChanged(QStringLiteral("negative-load"), QStringLiteral("K_LAST = -12.5"));
            break;
        }
        return files;
    }

    std::map<QString, qint64> RowCounts()
    {
        std::map<QString, qint64> counts;
        for (const char *table : ReadInTables) {
            QSqlQuery query = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
                QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
            counts[QLatin1String(table)] = query.next() ? query.value(0).toLongLong() : -1;
        }
        return counts;
    }

    std::vector<qint64> keys;
    QByteArray sound;
    int pageSize = 0;
};

} // namespace

TEST_P(DamagedBackups, NoFileTakesTheProgramDownAndARefusedOneStoresNothing)
{
    const QList<DamagedFile> files = Files();
    ASSERT_FALSE(files.isEmpty());
    int refused = 0, committed = 0;
    for (const DamagedFile &damaged : files) {
        const QString path = QDir(out.path()).filePath(damaged.name + QStringLiteral(".ZBF100"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damaged.bytes);
        }
        for (int read = 1; read <= ReadsPerFile; ++read) {
            SCOPED_TRACE(QStringLiteral("%1, read %2").arg(damaged.name).arg(read).toStdString());
            const std::map<QString, qint64> before = RowCounts();
            TBackupFile file(zapra::db::ConnectionDef{});
            // A file that makes the engine loop is refused after this time;
            // a sound file of 30 drawings is read in a few seconds.
            file.CheckTimeoutMs = 20000;
            if (!file.Open(path)) {
                EXPECT_FALSE(CarriesUnusableValues(GetParam().damage))
                    << "the engine reads it as sound: " << file.Message().toStdString();
                ++refused;
                EXPECT_FALSE(file.Message().isEmpty());
                EXPECT_EQ(RowCounts(), before) << "a refused file stores nothing";
                continue;
            }
            TBackupReadIn readIn(file);
            for (const QStringList &row : file.Drawings())
                readIn.Drawings.push_back({row.value(5).toLongLong(), row.value(0).toInt(), row.value(1).toInt()});
            // Into the current project, renumbered: the drawings are there.
            readIn.Ask = [](TMsgDlgType, const QString &) { return true; };
            readIn.AskOverwrite = [](const QString &) { return TOverwriteAnswer::No; };
            QStringList errors;
            readIn.Tell = [&](TMsgDlgType type, const QString &text) {
                if (type == mtError)
                    errors << text;
            };
            const TReadInEnd end = readIn.Run();
            if (CarriesUnusableValues(GetParam().damage)) {
                // Refused as a whole before anything is stored, the box
                // naming the drawings that cannot be used and why.
                EXPECT_EQ(end, TReadInEnd::Refused);
                ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
                EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The backup file holds drawings that cannot be used; "
                                                                "nothing was read in:")))
                    << errors[0].toStdString();
                const QString reason = GetParam().damage == Damage::ConfigurationZero
                                           ? QStringLiteral("The support names configuration 0, which the catalogue does "
                                                            "not have.")
                                       : GetParam().damage == Damage::NegativeLoad
                                           ? QStringLiteral("The load K_LAST is negative (-12.5).")
                                           : QStringLiteral("Part 99999998 of slot 1 is in no row of the catalogue.");
                const int named = int(errors[0].count(reason));
                EXPECT_EQ(named, damaged.name.endsWith(QStringLiteral("-one-drawing"))
                                     ? 1
                                     : std::min<int>(20, int(readIn.Drawings.size())))
                    << errors[0].toStdString();
                // The first drawing of the list, or the one changed, by its number.
                const bool one = damaged.name.endsWith(QStringLiteral("-one-drawing"));
                const qint64 changed = one ? keys.at(keys.size() / 2) : readIn.Drawings.front().key;
                for (const auto &d : readIn.Drawings)
                    if (d.key == changed)
                        EXPECT_TRUE(errors[0].contains(QStringLiteral("Drawing %1: %2")
                                                           .arg(DrawingNumberFromParts(QString::number(d.user),
                                                                                       QString::number(d.running)),
                                                                reason)))
                            << errors[0].toStdString();
                EXPECT_EQ(RowCounts(), before) << "a refused file stores nothing";
                ++refused;
                continue;
            }
            std::map<QString, qint64> expected = before;
            if (end == TReadInEnd::Committed) {
                ++committed;
                expected[QStringLiteral("KONSTR10")] += readIn.Copied();
                EXPECT_EQ(RowCounts().at(QStringLiteral("KONSTR10")), expected.at(QStringLiteral("KONSTR10")));
            } else {
                EXPECT_EQ(RowCounts(), expected) << "a read-in that does not commit stores nothing";
            }
        }
    }
    std::printf("%s: %lld files, each read %d times: %d refused, %d read in\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(), qint64(files.size()), ReadsPerFile,
                refused, committed);
}

std::vector<DamageCase> DamageCases()
{
    std::vector<DamageCase> cases;
    for (const Damage damage : {Damage::Truncated, Damage::BitsFlipped, Damage::DrawingPagesNoise,
                                Damage::DrawingPagesReplaced, Damage::PartsListPagesNoise,
                                Damage::PartsListPagesReplaced, Damage::OtherTablePages})
        cases.push_back({damage});
    for (int share = 0; share < DataPageShares; ++share)
        cases.push_back({Damage::AnyDataPage, share});
    for (const Damage damage : {Damage::ConfigurationZero, Damage::PartOfNoCatalogueRow, Damage::NegativeLoad})
        cases.push_back({damage});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedBackups, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase> &damage) {
                             switch (damage.param.damage) {
                             case Damage::Truncated:
                                 return std::string("Truncated");
                             case Damage::BitsFlipped:
                                 return std::string("BitsFlipped");
                             case Damage::DrawingPagesNoise:
                                 return std::string("EachDrawingPageWithNoise");
                             case Damage::DrawingPagesReplaced:
                                 return std::string("EachDrawingPageReplaced");
                             case Damage::PartsListPagesNoise:
                                 return std::string("EachPartsListPageWithNoise");
                             case Damage::PartsListPagesReplaced:
                                 return std::string("EachPartsListPageReplaced");
                             case Damage::OtherTablePages:
                                 return std::string("EachPageOfTheOtherTables");
                             case Damage::AnyDataPage:
                                 return "EveryDataPageShare" + std::to_string(damage.param.share);
                             case Damage::ConfigurationZero:
                                 return std::string("SoundPagesConfigurationZero");
                             case Damage::PartOfNoCatalogueRow:
                                 return std::string("SoundPagesPartOfNoCatalogueRow");
                             case Damage::NegativeLoad:
                                 return std::string("SoundPagesNegativeLoad");
                             }
                             return std::string();
                         });
