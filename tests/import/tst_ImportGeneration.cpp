// The batch generation of the import form over fresh databases: included
// rows calculated and stored under new drawing numbers, an excluded row
// skipped with its protocol row, a row without load stored with 8080, the
// counter moved once per new number.

#include "ImportFixture.h"
#include "common/ProgramExit.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "calc/uCalcState.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "import/gui/MIV20.h"
#include "import/gui/MIV20I.h"
#include "platform/db/ConnectionDefs.h"
#include "support/FreshDatabases.h"

#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using zapra::data::DatabaseKind;

namespace {

class ImportGeneration : public zapra::test::FreshDatabases
{
protected:
    void SetUp() override
    {
        FreshDatabases::SetUp();
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        zapra::db::ConnectionDefs defs;
        for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global})
            defs.set(connectionDef(kind));
        CreateDataModules(defs, testLogin());
        ResetImportOptions();
        dialogs.firstRow = true;
        previousDialogs = SetImportDialogs(&dialogs);
    }
    void TearDown() override
    {
        SetImportDialogs(previousDialogs);
        ResetImportOptions();
        KFields = TKFields{};
        CalcInputs = TCalcInputs{};
        InteractiveMessages = true;
        FreeDataModules();
        SetProgramTerminator({});
        FreshDatabases::TearDown();
    }

    int counter()
    {
        return connection(DatabaseKind::Global)
            .scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_USER = ?"), {testLogin()})
            .toInt();
    }

    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
    zapra::test::RecordingDialogs dialogs;
    IImportDialogs *previousDialogs = nullptr;
};

} // namespace

TEST_F(ImportGeneration, IncludedRowsAreStoredAndTheExcludedOneIsSkipped)
{
    const QString file = folder() + QStringLiteral("/rows.txt");
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Temp"),
                              QStringLiteral("H-1;1;10;168,3;2000;200"), QStringLiteral("H-2;1;10;168,3;2000;200"),
                              QStringLiteral("H-3;1;0;168,3;2000;200")},
                             zapra::TTextEncoding::Windows1252);
    TFMIV20 form;
    form.OptionsChecked = true;
    form.ShowProtocolAfterRun = false;
    form.ImportData->OpenDialogImportFile = [&](QString &name, int &index) {
        name = file;
        index = 1;
        return true;
    };
    form.ImportDataBtnClick();
    ASSERT_EQ(form.ImportDataGrid->RowCount(), 4);
    form.ImportDataGrid->SetCells(1, 2, QStringLiteral("false"));
    const int n = counter();
    presenter.Clear();
    QTest::mouseClick(form.GenerateSupBtn, Qt::LeftButton);

    QSqlQuery stored = connection(DatabaseKind::Project)
                           .exec(QStringLiteral("SELECT K_LFD_NR, K_POS_NR, K_FMT_NR, K_KONST_KZ FROM KONSTR10 ORDER BY K_LFD_NR"));
    QStringList rows;
    while (stored.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(stored.value(0).toInt())
                    .arg(stored.value(1).toString().trimmed())
                    .arg(stored.value(2).toInt())
                    .arg(stored.value(3).toString());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("%1 H-1 0 A").arg(n), QStringLiteral("%1 H-3 8080 A").arg(n + 1)}));
    EXPECT_EQ(counter(), n + 2);
    EXPECT_TRUE(InteractiveMessages);
    EXPECT_FALSE(form.importing);
    EXPECT_TRUE(form.ShowProtocolBtn->isEnabled());

    TFMIV20I viewer;
    QStringList protocol;
    for (int r = 0; r < viewer.DBGrid1->rowCount(); ++r)
        protocol << viewer.DBGrid1->item(r, 0)->text() + QLatin1Char(' ') + viewer.DBGrid1->item(r, 4)->text()
                        + QLatin1Char(' ') + viewer.DBGrid1->item(r, 5)->text();
    EXPECT_EQ(protocol, (QStringList{QStringLiteral("%1 0 ").arg(n),
                                     QStringLiteral("0 9999 Import row 2 skipped due to unchecked option"),
                                     QStringLiteral("%1 8080 Input load required !").arg(n + 1)}));
    ASSERT_FALSE(presenter.Requests().empty());
    EXPECT_EQ(presenter.Requests().back().text, QStringLiteral("Errors occours while importing\rDetails see protocol!"));
}

TEST_F(ImportGeneration, WithoutCaptionsNothingRuns)
{
    TFMIV20 form;
    presenter.Clear();
    form.RunGeneration();
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().text,
              QStringLiteral("The columns of the grid must first\rbe attached to ZAPRA field names !"));
    EXPECT_FALSE(form.importing);
}
