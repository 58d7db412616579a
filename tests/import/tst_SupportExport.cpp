// "Support data to ASCII" over two stored supports: the table in SI and in
// feet-inch units, the configuration letters, an empty selection, the
// workbook "Test" read with openpyxl, and the feet-inch texts of i2s.

#include "../platform/excel/PythonCheck.h"
#include "DemoDrawings.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DataModules.h"
#include "forms/LMULSELCT.h"
#include "import/gui/MIV30.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/excel/Workbook.h"
#include "support/FreshDatabases.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using zapra::data::DatabaseKind;

namespace {

class SupportExport : public zapra::test::FreshDatabases
{
protected:
    void SetUp() override
    {
        FreshDatabases::SetUp();
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        zapra::db::Connection &project = connection(DatabaseKind::Project);
        zapra::demo::AddDemoDrawings(project, {{1, 100, 1, QStringLiteral("H;1"), QStringLiteral("CD 1"), QStringLiteral("C1")},
                                               {1, 100, 2, QStringLiteral("H-2"), QString(), QString()}});
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 123, K_HM_D_1 = 1234.5, K_HM_Q_1 = 1257.3, "
                                    "K_LAST = 12.5, K_TEM = 350, K_TEM_I = 662, K_RDM = 114.3, K_ORT_1 = 'AB;D', "
                                    "K_AN_GEB = 75, K_ABHG_ANZ = 2 WHERE K_LFD_NR = 1"));
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 301, K_RSRL_OHNE = 1, K_RSRL_OHNE_NR = 60, "
                                    "K_VGB_KZ = 1, K_STA_NRN = 21010118 WHERE K_LFD_NR = 2"));
        zapra::db::ConnectionDefs defs;
        for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global})
            defs.set(connectionDef(kind));
        CreateDataModules(defs, testLogin());
        form = std::make_unique<TFMIV30>();
        form->ExecuteSelection = [this](TFMIV30 &) { *MultiSelectionKeys = chosen; };
        form->show();
    }

    void TearDown() override
    {
        form.reset();
        FreeDataModules();
        SetProgramTerminator({});
        FreshDatabases::TearDown();
    }

    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 40; ++c)
            cells << form->Cells(c, r);
        return cells;
    }

    QStringList chosen{QStringLiteral("100000001"), QStringLiteral("100000002")};
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
    std::unique_ptr<TFMIV30> form;
};

} // namespace

TEST_F(SupportExport, TheTableInSiAndInFeetInch)
{
    EXPECT_EQ(form->RowCount(), 1);
    EXPECT_EQ(row(0), MIV30Captions());
    EXPECT_EQ(MIV30Captions().size(), 40);
    QTest::mouseClick(form->SelectB, Qt::LeftButton);
    ASSERT_EQ(form->RowCount(), 3);
    const QStringList si = row(1);
    EXPECT_EQ(si.at(0), QStringLiteral("1-3-100"));
    EXPECT_EQ(si.at(6), QStringLiteral("S23"));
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
    EXPECT_EQ(second.at(39), QStringLiteral("210118"));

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

TEST_F(SupportExport, TheWorkbookHoldsTextsAndAFailureIsReported)
{
    QTest::mouseClick(form->SelectB, Qt::LeftButton);
    QStringList opened;
    auto previous = zapra::excel::SetOpenFileHook([&](const QString &name) {
        opened << name;
        return true;
    });
    QTest::mouseClick(form->btnExcel, Qt::LeftButton);
    zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    presenter.Clear();
    QTest::mouseClick(form->btnExcel, Qt::LeftButton);
    zapra::excel::SetOpenFileHook(previous);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().type, mtError);
    EXPECT_TRUE(form->btnExcel->isEnabled());
    ASSERT_EQ(opened.size(), 1);
    if (!zapra::test::pythonHas(QStringLiteral("openpyxl"))) {
        QFile::remove(opened.front());
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    const auto result = zapra::test::runPython(
        QStringLiteral("import json, sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                       "print(json.dumps({'sheets': wb.sheetnames, 'a1': ws['A1'].value, 'g2': ws['G2'].value,"
                       " 'i2': ws['I2'].value, 'i2text': isinstance(ws['I2'].value, str), 'rows': ws.max_row}))\n"),
        {opened.front()});
    QFile::remove(opened.front());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(out[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Test")});
    EXPECT_EQ(out[QStringLiteral("a1")].toString(), QStringLiteral("Drawing N\u00b0"));
    EXPECT_EQ(out[QStringLiteral("g2")].toString(), QStringLiteral("S23"));
    EXPECT_EQ(out[QStringLiteral("i2")].toString(), QStringLiteral("1234.5"));
    EXPECT_TRUE(out[QStringLiteral("i2text")].toBool());
    EXPECT_EQ(out[QStringLiteral("rows")].toInt(), 3);
}

TEST(SupportExportTexts, FeetInchTexts)
{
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
