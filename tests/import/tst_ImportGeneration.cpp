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

TEST_F(ImportGeneration, AFileDrawingNumberThatIsStoredIsOverriddenOnlyWhenAllowed)
{
    const int user = connection(DatabaseKind::Global)
                         .scalar(QStringLiteral("SELECT F_NR FROM FIRDAT WHERE F_USER = ?"), {testLogin()})
                         .toInt();
    const QString existing = QStringLiteral("0007-3-%1").arg(user, 5, 10, QLatin1Char('0'));
    const QString file = folder() + QStringLiteral("/numbers.txt");
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Drawing N\u00b0"),
                              QStringLiteral("H-1;1;10;168,3;2000;") + existing,
                              QStringLiteral("H-2;1;10;168,3;2000;12-3-7")},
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
    ASSERT_EQ(form.ImportDataGrid->RowCount(), 3);
    // The drawing 0007 is stored by a first run that uses the file's number.
    connection(DatabaseKind::Project).exec(QStringLiteral("DELETE FROM KONSTR10"));
    const int n = counter();
    // Stored drawings as "number mark", sorted as texts.
    const auto marks = [&] {
        QSqlQuery q = connection(DatabaseKind::Project).exec(QStringLiteral("SELECT K_LFD_NR, K_POS_NR FROM KONSTR10"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed());
        out.sort();
        return out;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    presenter.Clear();
    form.RunGeneration(); // 0007 not stored yet: taken as it is; 12-3-7: a new number
    EXPECT_EQ(marks(), sorted({QStringLiteral("7 H-1"), QStringLiteral("%1 H-2").arg(n)}));
    EXPECT_EQ(counter(), n + 1);

    presenter.Clear();
    presenter.Answer(mrNo);
    form.RunGeneration(); // stored: No gives a new number
    EXPECT_EQ(marks(), sorted({QStringLiteral("7 H-1"), QStringLiteral("%1 H-2").arg(n), QStringLiteral("%1 H-1").arg(n + 1),
                               QStringLiteral("%1 H-2").arg(n + 2)}));
    ASSERT_FALSE(presenter.Requests().empty());
    EXPECT_EQ(presenter.Requests().front().text, QStringLiteral("Override existing drawing?"));

    form.ImportDataGrid->SetCells(2, 1, QStringLiteral("H-1 new"));
    presenter.Clear();
    presenter.Answer(mrAll);
    form.RunGeneration(); // All: replaced in place, no new number for it
    const QStringList after = marks();
    EXPECT_TRUE(after.contains(QStringLiteral("7 H-1 new"))) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("7 H-1")));
    EXPECT_EQ(counter(), n + 4);
}

TEST_F(ImportGeneration, ARowWhoseConversionFailsIsRecordedAndTheNextIsStored)
{
    const QString file = folder() + QStringLiteral("/slope.txt");
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Delta_X_Pipe;Delta_Y_Pipe;Delta_Z_Pipe"),
                              QStringLiteral("H-1;1;10;168,3;2000;60000;0;0"), QStringLiteral("H-2;1;10;168,3;2000;;;")},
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
    const int n = counter();
    form.RunGeneration();
    QSqlQuery stored = connection(DatabaseKind::Project).exec(QStringLiteral("SELECT K_POS_NR FROM KONSTR10"));
    QStringList marks;
    while (stored.next())
        marks << stored.value(0).toString().trimmed();
    EXPECT_EQ(marks, QStringList{QStringLiteral("H-2")});
    EXPECT_EQ(counter(), n + 1);
    TFMIV20I viewer;
    ASSERT_GE(viewer.DBGrid1->rowCount(), 1);
    EXPECT_EQ(viewer.DBGrid1->item(0, 4)->text(), QStringLiteral("5208"));
    EXPECT_EQ(viewer.DBGrid1->item(0, 5)->text(), QStringLiteral("The pipe direction is too large to be converted"));
    EXPECT_TRUE(InteractiveMessages);
}
