// "Support data to ASCII" over two stored supports: the table in SI and in
// feet-inch units, the configuration letters, an empty selection, the
// workbook "Test" read with openpyxl, and the feet-inch texts of i2s.

#include "../platform/excel/PythonCheck.h"
#include "DemoDrawings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "forms/LMULSELCT.h"
#include "import/gui/MIV30.h"
#include "import/ImportConsts.h"
#include "import/ImportObject.h"
#include "import/ImportOpt.h"
#include "import/ImportRowConversion.h"
#include "import/excel/ImportReaders.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/excel/Workbook.h"
#include "support/DataModulesFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QDir>
#include <cmath>
#include <tuple>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using zapra::data::DatabaseKind;

namespace {

// Drives the support export form against a project database holding two stored supports and
// compares its table cell by cell. A scripted selection stands in for the selection dialog, and
// clicks on the form's own buttons fill the table, switch its units and write the workbook. The
// tests follow the same data further, into a workbook read by Python and back through the import
// into the global support record. The form is created after the base fixture's set-up and released
// before its tear-down. A separate test without the fixture checks the feet-inch texts directly.
class SupportExport : public zapra::test::DataModulesFixture
{
protected:
    // The two records differ on purpose. The first carries semicolons in its mark and location
    // plus dimensions, load and temperature; the second is configuration 301 with the K_RSRL_OHNE
    // pair and K_STA_NRN set, so the last columns are seen both empty and filled.
    void PrepareDatabases() override
    {
        zapra::db::Connection &project = connection(DatabaseKind::Project);
        zapra::demo::AddDemoDrawings(project, {{1, 100, 1, QStringLiteral("H;1"), QStringLiteral("CD 1"), QStringLiteral("C1")},
                                               {1, 100, 2, QStringLiteral("H-2"), QString(), QString()}});
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 123, K_HM_D_1 = 1234.5, K_HM_Q_1 = 1257.3, "
                                    "K_LAST = 12.5, K_TEM = 350, K_TEM_I = 662, K_RDM = 114.3, K_ORT_1 = 'AB;D', "
                                    "K_AN_GEB = 75, K_ABHG_ANZ = 2 WHERE K_LFD_NR = 1"));
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 301, K_RSRL_OHNE = 1, K_RSRL_OHNE_NR = 60, "
                                    "K_VGB_KZ = 1, K_STA_NRN = 21010118 WHERE K_LFD_NR = 2"));
    }

    void SetUp() override
    {
        DataModulesFixture::SetUp();
        form = std::make_unique<TFMIV30>();
        // The hook reads chosen when the button is clicked, not when it is installed, so a test
        // can change the keys at any time before clicking SelectB.
        form->ExecuteSelection = [this](TFMIV30 &) { *MultiSelectionKeys = chosen; };
        form->show();
    }

    void TearDown() override
    {
        form.reset();
        DataModulesFixture::TearDown();
    }

    // Cells takes the column first and the row second. All 40 columns are collected, so two whole
    // rows can be compared with one expectation.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 40; ++c)
            cells << form->Cells(c, r);
        return cells;
    }

    // The last digit of each key matches the K_LFD_NR used in the UPDATE statements: 100000002
    // selects the record with K_LFD_NR = 2.
    QStringList chosen{QStringLiteral("100000001"), QStringLiteral("100000002")};
    std::unique_ptr<TFMIV30> form;
};

} // namespace

TEST_F(SupportExport, TheTableInSiAndInFeetInch)
{
    // Before any selection the table already holds its caption row, so data rows start at 1 and
    // two supports give a count of 3.
    EXPECT_EQ(form->RowCount(), 1);
    EXPECT_EQ(row(0), MIV30Captions());
    EXPECT_EQ(MIV30Captions().size(), 40);
    QTest::mouseClick(form->SelectB, Qt::LeftButton);
    ASSERT_EQ(form->RowCount(), 3);
    const QStringList si = row(1);
    EXPECT_EQ(si.at(0), QStringLiteral("1-3-100"));
    // The first digit of the configuration number turns into a letter and the other two stay: 123
    // gives S23, and 301 gives Y01 in the second row.
    EXPECT_EQ(si.at(6), QStringLiteral("S23"));
    // The location text is spread over one cell per character, and its semicolon becomes an
    // underscore: AB;D fills columns 2 to 5 with A, B, _ and D.
    EXPECT_EQ(si.mid(2, 4), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("_"), QStringLiteral("D")}));
    EXPECT_EQ(si.at(8), QStringLiteral("1234.5"));
    EXPECT_EQ(si.at(16), QStringLiteral("1257.3"));
    EXPECT_TRUE(si.at(21).startsWith(QStringLiteral("H_1")));
    EXPECT_EQ(si.at(24), QStringLiteral("12.5"));
    EXPECT_EQ(si.at(28), QStringLiteral("114.3"));
    EXPECT_EQ(si.at(30), QStringLiteral("350"));
    EXPECT_EQ(si.at(36), QStringLiteral("2"));
    EXPECT_EQ(si.at(37), QString());
    EXPECT_EQ(si.at(39), QString());
    const QStringList second = row(2);
    EXPECT_EQ(second.at(6), QStringLiteral("Y01"));
    EXPECT_EQ(second.at(37), QStringLiteral("60"));
    EXPECT_EQ(second.at(38), QString());
    // The eight-digit 21010118 is shown with six digits, one 01 pair left out. The round-trip test
    // expects the import to restore the full number.
    EXPECT_EQ(second.at(39), QStringLiteral("210118"));

    // Changing the unit rewrites the rows already in the table, with no new selection. 1234.5 /
    // 25.4 is 48.602 inches, hence 4 feet and 0.602; the load 12.5 kN becomes 2810 lbf, and 114.3
    // mm becomes 4.50 inches.
    QTest::mouseClick(form->UNCButton, Qt::LeftButton);
    const QStringList unc = row(1);
    EXPECT_EQ(row(0), MIV30Captions());
    EXPECT_EQ(unc.at(8), QStringLiteral("4'-0.602\""));
    EXPECT_EQ(unc.at(16), QStringLiteral("4'-1 1/2\""));
    EXPECT_EQ(unc.at(24), QStringLiteral("2810"));
    EXPECT_EQ(unc.at(28), QStringLiteral("4.50"));
    EXPECT_EQ(unc.at(30), QStringLiteral("662"));

    form->Precision->setValue(1);
    EXPECT_EQ(row(1).at(8), QStringLiteral("4'-0.6\""));
    // Going back to SI must give exactly the first texts, which also shows that the precision set
    // for feet-inch leaves the SI cells alone.
    QTest::mouseClick(form->SIButton, Qt::LeftButton);
    EXPECT_EQ(row(1), si);
}

TEST_F(SupportExport, NoSelectionGivesTheHeaderOnly)
{
    chosen.clear();
    QTest::mouseClick(form->SelectB, Qt::LeftButton);
    EXPECT_EQ(form->RowCount(), 1);
    EXPECT_EQ(row(0), MIV30Captions());
}

TEST_F(SupportExport, TheWorkbookIsOpenedOrKeptUnderTheCommandsNameAndAFailureIsReported)
{
    QTest::mouseClick(form->SelectB, Qt::LeftButton);
    const QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    // Both setters return the value they replace. These are process-wide settings, so the old ones
    // are kept here and put back further down.
    const QString previousFolder = zapra::excel::SetKeptWorkbookFolder(documents.path());
    QStringList opened;
    // Returning true tells the export that a program took the file; the list records which file it
    // was, so that it can be deleted afterwards.
    auto previous = zapra::excel::SetOpenFileHook([&](const QString &name) {
        opened << name;
        return true;
    });
    // A program opens it: no box.
    messages.Clear();
    QTest::mouseClick(form->btnExcel, Qt::LeftButton);
    EXPECT_TRUE(messages.Requests().empty());
    ASSERT_EQ(opened.size(), 1);
    QFile::remove(opened.front());

    // No program: kept in the documents folder under the command's name, and
    // the one box says where.
    zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    messages.Clear();
    QTest::mouseClick(form->btnExcel, Qt::LeftButton);
    const QString kept = documents.filePath(QStringLiteral("Support data to ASCII.xlsx"));
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtInformation);
    EXPECT_TRUE(messages.Requests().front().text.contains(QDir::toNativeSeparators(kept)))
        << messages.Requests().front().text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A folder that cannot be made: one error box, and the button stays.
    zapra::excel::SetKeptWorkbookFolder(documents.filePath(QStringLiteral("Support data to ASCII.xlsx/inside")));
    messages.Clear();
    QTest::mouseClick(form->btnExcel, Qt::LeftButton);
    // Hook and folder go back before the next ASSERT, because a failing ASSERT leaves the test at
    // once and would carry them into later tests.
    zapra::excel::SetOpenFileHook(previous);
    zapra::excel::SetKeptWorkbookFolder(previousFolder);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtError);
    EXPECT_TRUE(form->btnExcel->isEnabled());

    // The Python part comes last, so a machine without openpyxl still goes through all the message
    // and file checks above.
    if (!zapra::test::pythonHas(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // The script prints one JSON object. Row 2 is the first support, G2 is table column 6 and I2
    // is column 8; i2text tells whether the dimension was stored as a text cell instead of a
    // number.
    const auto result = zapra::test::runPython(
        QStringLiteral("import json, sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                       "print(json.dumps({'sheets': wb.sheetnames, 'a1': ws['A1'].value, 'g2': ws['G2'].value,"
                       " 'i2': ws['I2'].value, 'i2text': isinstance(ws['I2'].value, str), 'rows': ws.max_row}))\n"),
        {kept});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(out[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Test")});
    EXPECT_EQ(out[QStringLiteral("a1")].toString(), QStringLiteral("Drawing N\u00b0"));
    EXPECT_EQ(out[QStringLiteral("g2")].toString(), QStringLiteral("S23"));
    EXPECT_EQ(out[QStringLiteral("i2")].toString(), QStringLiteral("1234.5"));
    EXPECT_TRUE(out[QStringLiteral("i2text")].toBool());
    EXPECT_EQ(out[QStringLiteral("rows")].toInt(), 3);
}

TEST_F(SupportExport, WrittenOutAndReadBackTheSupportComesBack)
{
    connection(DatabaseKind::Project)
        .exec(QStringLiteral("UPDATE KONSTR10 SET K_HM_D_1 = 1200, K_LAST = 12.5, K_HYDRO_LAST = 15, K_HYDTEST_KZ = 1, "
                             "K_DAEMMST = 50, K_WEG_X = 1.5, K_WEG_Y = -2, K_WEG_Z = 3, K_RDM = 114.3, K_DREH_Z = 90, "
                             "K_TEM = 350, K_AN_GEB = 75, K_BREITE = 800, K_KOOR_X = 1000, K_KOOR_Y = 2000, "
                             "K_KOOR_Z = 3000, K_ABHG_ANZ = 2, K_CALC_NR = 'C;2', K_OMASS_1 = 'A1', K_ORT_1 = 'ABCD' "
                             "WHERE K_LFD_NR = 2"));
    chosen = QStringList{QStringLiteral("100000002")};
    QTest::mouseClick(form->SelectB, Qt::LeftButton);
    CurrentSupportKeyText = QStringLiteral("100000002");
    ReadSupportRecord();
    // A copy is needed because the import below writes into the same global KFields that was just
    // read from the database.
    const TKFields stored = KFields;

    // The table as the workbook gets it, read back by the import with the
    // first row as names.
    zapra::excel::TWorkbook book;
    for (int r = 0; r < form->RowCount(); ++r)
        for (int c = 0; c < 40; ++c)
            book.SetText(r + 1, c + 1, form->Cells(c, r));
    const QString file = folder() + QStringLiteral("/supports.xlsx");
    ASSERT_EQ(book.SaveAs(file), QString());
    ResetImportOptions();
    ImpOpt_ExcelFieldNamesInFirstRow = true;
    RegisterSpreadsheetImportReaders();
    IImportDialogs *previous = SetImportDialogs(nullptr);
    TImportData data;
    QString name = file;
    const bool read = data.ReadFileData(name);
    // The previous dialogs are reinstalled before the result is asserted, so a failed read does
    // not leave the import without them.
    SetImportDialogs(previous);
    ASSERT_TRUE(read);
    ASSERT_EQ(data.Rows(), 1);
    // Indexed by import field, each entry gives that field's position in row; fields the file does
    // not have stay 0.
    std::array<int, 122> columns{};
    QStringList row{QStringLiteral("1"), QStringLiteral("true")};
    const QStringList names = data.FieldAssociation();
    ASSERT_EQ(names, MIV30Captions());
    for (int k = 1; k <= data.Cols(); ++k) {
        // Two leading entries come before the data in row, so file column k sits at index k + 1:
        // the first column is found at index 2.
        columns[static_cast<std::size_t>(ImportFieldIndex(names.at(k - 1)))] = k + 1;
        row << data.Cells(1, k);
    }
    // Emptying the record first means that any matching value below must have come from the
    // converter, not from the earlier database read.
    ClearSupportRecord();
    TImportRowConverter converter;
    converter.StartRun();
    converter.ConvertImportRow(row, columns);
    const TKFields &back = KFields;

    EXPECT_EQ(converter.DrawingNumberText, QStringLiteral("2-3-100"));
    EXPECT_EQ(back.K_A_NR, stored.K_A_NR);
    EXPECT_EQ(ImportedText(back.K_POS_NR), ImportedText(stored.K_POS_NR));
    EXPECT_EQ(ImportedText(back.K_KDN_ZNR), ImportedText(stored.K_KDN_ZNR));
    EXPECT_EQ(back.K_OMASS_1, stored.K_OMASS_1);
    EXPECT_EQ(ImportedText(back.K_CALC_NR), QStringLiteral("C_2")) << "\";\" becomes \"_\"";
    for (const auto &[what, a, b] : {std::tuple{"K_HM_D_1", back.K_HM_D_1, stored.K_HM_D_1},
                                     std::tuple{"K_LAST", back.K_LAST, stored.K_LAST},
                                     std::tuple{"K_HYDRO_LAST", back.K_HYDRO_LAST, stored.K_HYDRO_LAST},
                                     std::tuple{"K_DAEMMST", back.K_DAEMMST, stored.K_DAEMMST},
                                     std::tuple{"K_WEG_X", back.K_WEG_X, stored.K_WEG_X},
                                     std::tuple{"K_WEG_Y", back.K_WEG_Y, stored.K_WEG_Y},
                                     std::tuple{"K_WEG_Z", back.K_WEG_Z, stored.K_WEG_Z},
                                     std::tuple{"K_RDM", back.K_RDM, stored.K_RDM},
                                     std::tuple{"K_DREH_Z", back.K_DREH_Z, stored.K_DREH_Z},
                                     std::tuple{"K_TEM", back.K_TEM, stored.K_TEM},
                                     std::tuple{"K_BREITE", back.K_BREITE, stored.K_BREITE},
                                     std::tuple{"K_KOOR_X", back.K_KOOR_X, stored.K_KOOR_X},
                                     std::tuple{"K_KOOR_Y", back.K_KOOR_Y, stored.K_KOOR_Y},
                                     std::tuple{"K_KOOR_Z", back.K_KOOR_Z, stored.K_KOOR_Z}})
        EXPECT_NEAR(a, b, std::fabs(b) * 1e-7) << what;
    EXPECT_EQ(back.K_AN_GEB, stored.K_AN_GEB);
    EXPECT_EQ(back.K_ABHG_ANZ, stored.K_ABHG_ANZ);
    EXPECT_EQ(back.K_RSRL_OHNE, stored.K_RSRL_OHNE);
    EXPECT_EQ(back.K_RSRL_OHNE_NR, stored.K_RSRL_OHNE_NR);
    EXPECT_EQ(back.K_HYDTEST_KZ, stored.K_HYDTEST_KZ);
    EXPECT_EQ(back.K_VGB_KZ, stored.K_VGB_KZ);
    // The preselected hanger key arrives in CalcInputs and not in KFields, so this global is reset
    // at the end as well.
    EXPECT_EQ(CalcInputs.PreselectedHangerKey, 21010118);
    EXPECT_EQ(back.K_S_Y_KZ, false) << "configuration 301";
    CalcInputs = TCalcInputs{};
    ResetImportOptions();
}

TEST(SupportExportTexts, FeetInchTexts)
{
    // Inches that fall on a simple fraction are written as one, others as decimals without
    // trailing zeros: 1381.125 mm is 54.375 inches, so 4'-6 3/8", while 1234.5 mm at precision 2
    // gives 0.6, not 0.60. At precision 0 its 48.602 inches round up to 49, so 4'-1". A negative
    // length carries its sign in front of the feet, even when they are 0.
    const struct
    {
        double mm;
        int precision;
        const char *text;
    } cases[] = {
        {1234.5, 3, "4'-0.602\""}, {1257.3, 3, "4'-1 1/2\""}, {12.7, 3, "0'-0 1/2\""},  {1000, 3, "3'-3.37\""},
        {3000, 3, "9'-10.11\""},   {1371.6, 3, "4'-6\""},     {1381.125, 3, "4'-6 3/8\""}, {1234.5, 0, "4'-1\""},
        {1234.5, 1, "4'-0.6\""},   {1234.5, 2, "4'-0.6\""},   {1234.5, 4, "4'-0.6024\""}, {-12.7, 3, "-0'-0 1/2\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FeetInchTextOfMM(c.mm, c.precision), QString::fromUtf8(c.text)) << c.mm << " at " << c.precision;
}
