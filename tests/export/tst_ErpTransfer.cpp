// ERP transfer files: golden files of a metric and an imperial run over
// three stored supports (tests/fixtures/export/erp, derived by
// tests/export/make_erp_golden.py), an independent reader of the record
// layout, the run's totals and failures, and the dialog's run.

#include "ExportFixture.h"

#include "common/TextFiles.h"
#include "data/catalogue/uCatalogueTable.h"
#include "export/ExportWriters.h"
#include "export/erp/ErpTransfer.h"
#include "export/gui/ZAPRBAS10.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra;
using namespace zapra::erp;
using zapra::test::ExportFixture;

namespace {

// The folder ends with a slash, so the name may carry a subfolder: the golden test passes
// "metric/" plus the file name.
QString FixturePath(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/tests/fixtures/export/erp/") + name;
}

// Opened without text mode, so carriage returns and the byte order mark reach the comparisons
// unchanged. A fatal assertion cannot be used in a function that returns a value; a file that does
// not open marks the test as failed, and an empty array goes back to the caller.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class ErpTransfer : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // Each test of this class starts with a null separator, whatever an earlier test of the
        // same process left in this shared setting.
        FormatSettings().DecimalSeparator = QChar();
        const QJsonObject fixture = QJsonDocument::fromJson(ReadBytes(FixturePath(QStringLiteral("drawings.json")))).object();
        db::Connection &catalogue = connection(data::DatabaseKind::System);
        for (const QJsonValue &v : fixture.value(QStringLiteral("PGSTAT")).toArray()) {
            const QJsonObject row = v.toObject();
            test::insertMinimalRow(catalogue, QStringLiteral("PGSTAT"),
                                   {QStringLiteral("STA_NRN"), QStringLiteral("STA_BREITE"), QStringLiteral("STA_X")},
                                   {row.value(QStringLiteral("STA_NRN")).toDouble(), row.value(QStringLiteral("STA_BREITE")).toInt(),
                                    row.value(QStringLiteral("STA_X")).toInt()});
        }
        // Comes after the inserts: a catalogue table loaded before them would not hold the new
        // PGSTAT rows.
        data::ReleaseCatalogueTables();
        for (const QJsonValue &v : fixture.value(QStringLiteral("drawings")).toArray())
            drawings.append(v.toObject());
    }

    void TearDown() override
    {
        // The write fault outlives a test that ends early, for example through an unexpected
        // exception before its own reset. An empty function here keeps it from reaching the next
        // test.
        SetTextFileWriteFault({});
        data::ReleaseCatalogueTables();
        ExportFixture::TearDown();
    }

    /// Stores drawing i of the fixture (0-based), with a changed count of
    /// its first part when given.
    void Store(int i, int firstCount = -1)
    {
        const QJsonObject d = drawings.at(i);
        test::TStoredSupport support;
        support.userNumber = d.value(QStringLiteral("K_NR")).toInt();
        support.runningNumber = d.value(QStringLiteral("K_LFD_NR")).toInt();
        support.mark = d.value(QStringLiteral("K_POS_NR")).toString();
        support.clamp = 0;
        AddSupports({support});
        db::Connection &project = connection(data::DatabaseKind::Project);
        // The fixture uses the database's column names as its keys, so one list serves both for
        // reading the JSON and for the update.
        const QStringList columns = {"K_KDN_ZNR", "K_ABHG_ANZ", "K_WEG_EFF", "K_LAST_BLOK", "K_BLOCKIER", "K_ANSTR_KZ",
                                     "K_LG_MAX", "K_BREITE", "K_HOEHE_GES", "K_GES_E_MASS", "K_KLM_NR", "K_KLM_HH",
                                     "K_TRAGARM_L", "K_Z_MASS"};
        // A column name cannot be bound as a parameter and is put into the statement text; the
        // value and the key are bound. The row must exist already, so AddSupports comes first.
        for (const QString &column : columns)
            project.exec(QStringLiteral("UPDATE KONSTR10 SET %1 = ? WHERE K_F_NR_AUS = ?").arg(column),
                         {d.value(column).toVariant(), support.Key()});
        // Positions count from 1 in the order of the fixture's array. The part arrays have no
        // keys: index 0 is KB_BTL_8, index 3 the count, index 9 KB_HD_KZ, so their order must
        // match the column list below.
        int position = 0;
        for (const QJsonValue &v : d.value(QStringLiteral("parts")).toArray()) {
            const QJsonArray p = v.toArray();
            ++position;
            // The default of -1 keeps the fixture's count, while 0 is a real override. Parts after
            // the first keep their own count in either case.
            const int count = position == 1 && firstCount >= 0 ? firstCount : p.at(3).toInt();
            test::insertMinimalRow(project, QStringLiteral("KONBTL10"),
                                   {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_ANZ", "KB_ZUS", "KB_ZUS_I",
                                    "KB_GEW", "KB_BREITE", "KB_BREITE_2", "KB_HD_KZ"},
                                   {support.Key(), position, p.at(0).toInt(), p.at(1).toString(), p.at(2).toString(), count,
                                    p.at(4).toString(), p.at(5).toString(), p.at(6).toDouble(), p.at(7).toInt(),
                                    p.at(8).toInt(), p.at(9).toInt()});
        }
        for (const QJsonValue &v : d.value(QStringLiteral("extras")).toArray()) {
            const QJsonArray e = v.toArray();
            test::insertMinimalRow(project, QStringLiteral("KONETR10"), {"KE_F_NR_AUS", "KE_BTL_ZUS", "KE_ANZ", "KE_ZUS"},
                                   {support.Key(), e.at(0).toString(), e.at(1).toInt(), e.at(2).toString()});
        }
    }

    // Builds the request from the same fixture entries that Store reads, so a drawing has to be
    // stored under the same index before it is requested. Progress stays unset, so these runs also
    // go through the writer without a progress callback.
    TErpRunRequest Request(QList<int> which, int units) const
    {
        TErpRunRequest request;
        for (int i : which) {
            const QJsonObject d = drawings.at(i);
            const int user = d.value(QStringLiteral("K_NR")).toInt();
            const int running = d.value(QStringLiteral("K_LFD_NR")).toInt();
            // The key is the user number times 1000000 plus the running number: 100 and 3 give
            // 100000003. Widening to 64 bits comes before the multiplication, because a user
            // number from 2148 on would overflow 32 bits.
            request.Drawings.append({QString::number(running), QString::number(user),
                                     QString::number(qint64(user) * 1000000 + running)});
        }
        request.Folder = OutFolder();
        request.Units = units;
        return request;
    }

    QByteArray Out(const QString &name) const { return ReadBytes(OutFolder() + name); }

    // Filled by SetUp in the order of the fixture file; Store and Request take their indexes from
    // this list.
    QList<QJsonObject> drawings;
};

} // namespace

TEST_F(ErpTransfer, GoldenMetricAndImperialRuns)
{
    Store(0);
    Store(1);
    Store(2);
    // Both runs write into the same output folder, so the second one also has to replace the files
    // of the first.
    for (const auto &[folder, units] : {std::pair{QStringLiteral("metric/"), 0}, std::pair{QStringLiteral("imperial/"), 1}}) {
        // Without this the second pass would find the first run's box as well, and the count of 1
        // below would fail.
        messages.Clear();
        WriteErpTransferFiles(Request({0, 1, 2}, units));
        for (const QString &name : {QStringLiteral("ZAPRBAS.100"), QStringLiteral("ZAPRB963.100")}) {
            const QByteArray written = Out(name);
            EXPECT_EQ(written, ReadBytes(FixturePath(folder + name))) << folder.toStdString() << name.toStdString()
                                                                      << " written:\n" << written.toStdString();
        }
        ASSERT_EQ(messages.Requests().size(), 1);
        EXPECT_EQ(messages.Requests().at(0).text, QStringLiteral("             Transfer finished!             "));
    }
    // The loop has ended, so these are the files of the imperial run.
    const QByteArray main = Out(QStringLiteral("ZAPRBAS.100"));
    EXPECT_TRUE(main.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no line feed ends a record in another way: the main file closes each
    // one with '#', two carriage returns and a line feed, the surcharge file with '#', one
    // carriage return and a line feed.
    EXPECT_EQ(main.count("#\r\r\n"), main.count("\n"));
    const QByteArray surcharge = Out(QStringLiteral("ZAPRB963.100"));
    EXPECT_EQ(surcharge.count("#\r\n"), surcharge.count("\n"));
    EXPECT_EQ(surcharge.count("\r\r"), 0);
}

TEST_F(ErpTransfer, AnIndependentReaderFindsEveryFieldInItsPlace)
{
    Store(0);
    Store(1);
    Store(2);
    WriteErpTransferFiles(Request({0, 1, 2}, 0));
    // Records: 14 fields (15 for surcharges), each followed by '#'; the
    // part records' fixed fields have their widths.
    const char *script = R"PY(
import sys
main = open(sys.argv[1], 'rb').read().decode('utf-8-sig')
sur = open(sys.argv[2], 'rb').read().decode('utf-8-sig')
lines = main.split('\r\r\n')
assert lines[-1] == '', 'the last record ends the file'
widths = {2: 32, 4: 32, 5: 4, 6: 1, 11: 3, 12: 1, 13: 25}
parts = 0
for line in lines[:-1]:
    assert line.endswith('#'), line
    fields = line[:-1].split('#')
    assert len(fields) == 14, (len(fields), line)
    if fields[0].endswith('.00'):
        continue
    parts += 1
    for i, w in widths.items():
        assert len(fields[i]) == w, (i, w, fields[i], line)
slines = sur.split('\r\n')
assert slines[-1] == ''
for line in slines[:-1]:
    assert line.endswith('#') and '\r' not in line, line
    assert len(line[:-1].split('#')) == 15, line
print(parts, len(slines) - 1)
)PY";
    // The script decodes with utf-8-sig, which drops the byte order mark. Records whose first
    // field ends in ".00" get the field count check but no width check, and are left out of the
    // printed number of parts.
    QProcess python;
    // With -c the two paths arrive as sys.argv[1] and sys.argv[2].
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), OutFolder() + QStringLiteral("ZAPRBAS.100"),
                  OutFolder() + QStringLiteral("ZAPRB963.100")});
    // Also false when the interpreter cannot be started, so the exit code is not looked at without
    // a finished process.
    ASSERT_TRUE(python.waitForFinished(30000));
    // A failed assert in the script ends it with a nonzero code and puts the offending record on
    // standard error, which becomes the failure text.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("37 1"));
}

TEST_F(ErpTransfer, RunTotalsAndTheSurchargeFileOfARunWithoutPainting)
{
    Store(1);
    Store(2);
    // Drawing 3 asks for painting but holds no paintable part.
    WriteErpTransferFiles(Request({1, 2}, 0));
    const QByteArray main = Out(QStringLiteral("ZAPRBAS.100"));
    EXPECT_FALSE(main.contains("#934000#"));
    // With two drawings in the run the totals take the next numbers, 3.00 and 4.00. The leading
    // line feed ties the match to the start of a record.
    EXPECT_TRUE(main.contains("\n3.00#972301# #     3#"));
    EXPECT_TRUE(main.contains("\n4.00#972302# #     2#"));
    // A run without surcharges still writes the second file, holding nothing but the byte order
    // mark.
    EXPECT_EQ(Out(QStringLiteral("ZAPRB963.100")), QByteArray("\xEF\xBB\xBF"));

    // A second run of the same program run starts its totals at 0.
    WriteErpTransferFiles(Request({1, 2}, 0));
    EXPECT_EQ(Out(QStringLiteral("ZAPRBAS.100")), main);
    // Totals carried over from the first run would give 6 here.
    EXPECT_EQ(ErpRun.Total972301, 3);
}

TEST_F(ErpTransfer, AFailureLeavesBothOlderFilesAsTheyWere)
{
    Store(0, 20000);
    Store(1);
    const QByteArray oldMain = "old main";
    const QByteArray oldSurcharge = "old surcharge";
    SaveFileBytes(OutFolder() + QStringLiteral("ZAPRBAS.100"), oldMain);
    SaveFileBytes(OutFolder() + QStringLiteral("ZAPRB963.100"), oldSurcharge);

    // The second file cannot be written.
    SetTextFileWriteFault([](const QString &name) { return !name.endsWith(QLatin1String("ZAPRB963.100")); });
    // The fault function returns true for names that may be written, so the main file passes and
    // the surcharge file fails. The main file must nevertheless keep its old content: the two are
    // replaced together or not at all.
    EXPECT_THROW(WriteErpTransferFiles(Request({1}, 0)), EErpTransferError);
    EXPECT_EQ(Out(QStringLiteral("ZAPRBAS.100")), oldMain);
    EXPECT_EQ(Out(QStringLiteral("ZAPRB963.100")), oldSurcharge);
    // Lifted again, so that the next two failures come from the quantity and the folder alone.
    SetTextFileWriteFault({});

    // 20000 pieces on two hangers: no 16-bit quantity.
    try {
        // The drawing with 20000 pieces stands first and a valid one follows; the error has to
        // stop the whole run.
        WriteErpTransferFiles(Request({0, 1}, 0));
        ADD_FAILURE() << "a quantity of 40000 was written";
    } catch (const EErpTransferError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Drawing 1-3-100, position 1: the quantity 20000 x 2 = 40000 is outside -32768..32767"))
            << e.what();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(Out(QStringLiteral("ZAPRBAS.100")), oldMain);
    EXPECT_EQ(Out(QStringLiteral("ZAPRB963.100")), oldSurcharge);

    // A folder that is none.
    TErpRunRequest request = Request({1}, 0);
    request.Folder = OutFolder() + QStringLiteral("missing/");
    try {
        WriteErpTransferFiles(request);
        ADD_FAILURE() << "written into a missing folder";
    } catch (const EErpTransferError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("The ERP transfer files cannot be written: ") + request.Folder);
    }
}

TEST_F(ErpTransfer, NeighbourPositionsAtTheEndsOfTheListGiveAnEmptyDescription)
{
    Store(2);
    db::Connection &project = connection(data::DatabaseKind::Project);
    // The drawing's one part becomes a console naming its previous
    // position; 23 more parts end with a beam clamp naming its next one.
    project.exec(QStringLiteral("UPDATE KONBTL10 SET KB_BTL_8 = 76922099, KB_BTL_ZUS = '769220' WHERE KB_F_NR_AUS = 100000003"));
    // The neighbours sought lie outside the list: position 1 has none before it and position 24
    // none after it. The parts between are plain fillers.
    for (int position = 2; position <= 24; ++position)
        test::insertMinimalRow(project, QStringLiteral("KONBTL10"),
                               {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_ANZ", "KB_ZUS"},
                               {100000003, position, position == 24 ? 77012099 : 96300199, QStringLiteral("P"),
                                QStringLiteral("A%1").arg(position), 1, QStringLiteral("GR12")});
    WriteErpTransferFiles(Request({2}, 0));
    // Skips the three bytes of the byte order mark, so that the first line begins with its record
    // number. Index 0 is then position 1 and index 23 position 24.
    const QList<QByteArray> lines = Out(QStringLiteral("ZAPRBAS.100")).mid(3).split('\n');
    ASSERT_GE(lines.size(), 24);
    const QByteArray blanks(32, ' ');
    EXPECT_TRUE(lines.at(0).startsWith("1.01#769220#" + blanks + "#1#" + blanks + "#    #")) << lines.at(0).toStdString();
    // The size field is four wide and filled on the right: GR12 gives "12" and two blanks.
    EXPECT_TRUE(lines.at(23).startsWith("1.24#A24#" + blanks + "#1#" + blanks + "#12  #")) << lines.at(23).toStdString();
}

TEST_F(ErpTransfer, TheDialogRunsTheTransferFromItsStartButton)
{
    Store(0);
    // The scope is opened before the real writer is installed, so that the installation ends with
    // this test.
    TScopedExportWriters scoped(ExportWriters());
    InstallErpWriter();
    std::unique_ptr<TFZAPRBAS10> form(T_TemplateFormSelGrids::CreateForm<TFZAPRBAS10>());
    // Takes the place of the folder box, which would wait for a user. It has to be set before the
    // click on SpeedButton1.
    form->ChooseFolder = [this] { return OutFolder(); };
    form->SpeedButton1->click();
    form->NachRechts->click();
    // A click on a disabled button does nothing; without this check the test would fail later on a
    // file that was not written.
    ASSERT_TRUE(form->START->isEnabled());
    form->START->click();
    EXPECT_TRUE(Out(QStringLiteral("ZAPRBAS.100")).contains("1.14#450120-0350S-HD#H_1 "));
    ASSERT_FALSE(messages.Requests().empty());
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("             Transfer finished!             "));
    EXPECT_FALSE(form->START->isEnabled());
    EXPECT_TRUE(form->StringGrid1->isEnabled());
}
