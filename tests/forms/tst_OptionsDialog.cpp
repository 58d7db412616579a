// The options dialog over fresh databases: exit checks, presets stored by
// Save, the pricing rules, the password lock; the password dialogs.
#include "DemoDrawings.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/Check_HD_Set.h"
#include "data/DataModules.h"
#include "data/catalogue/uPartPrices.h"
#include "data/config/uZapraV10Config.h"
#include "forms/MIVO.h"
#include "forms/Password1.h"
#include "support/DataModulesFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using zapra::data::DatabaseKind;

namespace {

// Fixture with a new, visible dialog for each test over the databases of DataModulesFixture. Tests
// act on the dialog and then compare three places: what the controls show, what the database holds
// and which messages were requested.
class OptionsDialog : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        // The password and the currency are globals that outlive a test, so both get a fixed start
        // value before the dialog is built.
        OptionsPassword.clear();
        ProjectCurrency = 1;
        dialog = std::make_unique<TFMIVO>();
        dialog->show();
    }

    void TearDown() override
    {
        // The dialog has to go first, while the data modules it works with still exist.
        dialog.reset();
        OptionsPassword.clear();
        DataModulesFixture::TearDown();
    }

    /// A value of the user's row as the database holds it.
    QVariant Stored(const QString &column)
    {
        // Reads the table directly instead of asking the dialog or the data module, so a value
        // counts as stored only when it is in the database. The column is put into the text
        // because SQL cannot bind an identifier; the login is bound.
        return connection(DatabaseKind::Global)
            .scalar(QStringLiteral("SELECT %1 FROM FIRDAT WHERE F_USER = ?").arg(column), {testLogin()});
    }

    // setText does not move the focus, so the exit check has to be called by hand. The assertion
    // leaves this helper only; the calling test goes on.
    void Type(const QString &column, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(dialog->ColumnControl(column));
        ASSERT_NE(edit, nullptr) << column.toStdString();
        edit->setText(text);
        dialog->FieldExit(column);
    }

    QString Shown(const QString &column) const
    {
        return qobject_cast<QLineEdit *>(dialog->ColumnControl(column))->text();
    }

    QString LastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }

    /// Answers the next password dialog with `password`.
    static void AnswerPasswordDialog(const QString &password)
    {
        // The zero timer fires once an event loop runs, which is the modal dialog's own loop. The
        // call therefore has to come before the action that opens the dialog, and each call
        // answers one dialog.
        QTimer::singleShot(0, [password] {
            auto *dialog = qobject_cast<TFPassword2 *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->Edit_Password2->setText(password);
            dialog->OKAY->click();
        });
    }

    std::unique_ptr<TFMIVO> dialog;
};

} // namespace

TEST_F(OptionsDialog, ExitChecks)
{
    // F_WR_KH_MM has a lower limit of 5: 3 and -7 are raised to it and 12.5 stays. A negative
    // F_WINKEL is replaced by 4, while 3 is accepted. The other three columns just lose their
    // sign, as in -12 to 12.
    const struct
    {
        const char *column;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"F_WR_KH_MM", "3", "5"},     {"F_WR_KH_MM", "-7", "5"},  {"F_WR_KH_MM", "12.5", "12.5"},
        {"F_WINKEL", "-6", "4"},      {"F_WINKEL", "3", "3"},     {"F_FDIFF", "-12", "12"},
        {"F_BEWEGBER", "-50.5", "50.5"}, {"F_49TEMP_GRAD", "-30", "30"},
    };
    for (const auto &c : cases) {
        Type(QString::fromLatin1(c.column), QString::fromLatin1(c.typed));
        EXPECT_EQ(Shown(QString::fromLatin1(c.column)), QString::fromLatin1(c.shown)) << c.column << " " << c.typed;
    }
    // The inch label follows the corrected value, not the typed one: 50.5 / 25.4 = 1.988.
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("F_BEWEGBER_INCH"))->text(), QStringLiteral("1.988"));
}

TEST_F(OptionsDialog, PresetsAreStoredBySaveOnly)
{
    // These two values are set before the preset to show that preset 3 leaves them alone, while it
    // overwrites other columns such as F_BEWEGBER.
    Type(QStringLiteral("F_FDIFF"), QStringLiteral("17"));
    dialog->SetValue(QStringLiteral("F_KALWAR_KZ"), 1);
    dialog->ApplyPreset(3); // no reserves
    EXPECT_EQ(LastMessage().left(20), QStringLiteral("It is recommended to"));
    EXPECT_NE(Stored(QStringLiteral("F_FDIFF")).toInt(), 17) << "nothing stored before Save";
    ASSERT_TRUE(dialog->Save()) << LastMessage().toStdString();
    EXPECT_EQ(LastMessage(), QStringLiteral("Settings successfully stored"));
    EXPECT_EQ(Stored(QStringLiteral("F_FDIFF")).toInt(), 17) << "no reserves keeps the load variation";
    EXPECT_EQ(Stored(QStringLiteral("F_KALWAR_KZ")).toInt(), 1) << "and the cold load";
    EXPECT_EQ(Stored(QStringLiteral("F_BEWEGBER")).toDouble(), 300.0);
    // The preset's value goes through the same lower limit of 5 as a typed one.
    EXPECT_EQ(Stored(QStringLiteral("F_WR_KH_MM")).toDouble(), 5.0) << "raised by its check";
    EXPECT_EQ(Stored(QStringLiteral("F_WINKEL")).toDouble(), 0.0);
    EXPECT_EQ(Stored(QStringLiteral("F_WINKEL_KZ")).toInt(), 0);

    dialog->ApplyPreset(0); // VGB
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Please pay attention")));
    ASSERT_TRUE(dialog->Save());
    // Unlike preset 3, this one does replace the load variation: the 17 typed above becomes 25.
    const struct
    {
        const char *column;
        double value;
    } vgb[] = {{"F_FDIFF", 25},  {"F_BEWEGBER", 50}, {"F_LR_KH", 15}, {"F_WR_FH_MM", 5}, {"F_WR_FH", 20},
               {"F_WR_KH", 10},  {"F_WR_KH_MM", 20}, {"F_WR_SB", 20}, {"F_WR_GS", 25},   {"F_WINKEL", 4},
               {"F_WINKEL_KZ", 1}, {"F_KALWAR_KZ", 1}, {"F_VGBRL_KZ", 1}, {"F_RLAGER_WST_KZ", 0}};
    for (const auto &v : vgb)
        EXPECT_EQ(Stored(QString::fromLatin1(v.column)).toDouble(), v.value) << v.column;
    // The column is blank under this preset and B under the next. Trimming keeps padding blanks of
    // the column out of the comparison.
    EXPECT_EQ(Stored(QStringLiteral("F_STRLOAD_KZ")).toString().trimmed(), QString());

    dialog->ApplyPreset(2); // ASME
    ASSERT_TRUE(dialog->Save());
    EXPECT_EQ(Stored(QStringLiteral("F_STRLOAD_KZ")).toString().trimmed(), QStringLiteral("B"));
    EXPECT_EQ(Stored(QStringLiteral("F_WR_KH")).toInt(), 20);
    // The project took the user's defaults.
    EXPECT_EQ(connection(DatabaseKind::Project)
                  .scalar(QStringLiteral("SELECT F_WR_KH FROM PRJINF10 WHERE ID = 1"))
                  .toInt(),
              20);
}

TEST_F(OptionsDialog, CurrencyAndConversionFactor)
{
    // With this value the label below reads "1 USD =", so USD is the currency that others are
    // converted from.
    ProjectCurrency = 2;
    dialog->CurrencyChosen(QStringLiteral("USD"), false);
    // isHidden asks about the panel's own state. isVisible would also be false when the panel
    // merely sits on a tab page that is not in front.
    EXPECT_TRUE(dialog->ConversionPanel->isHidden());
    EXPECT_EQ(Shown(QStringLiteral("F_TGKURS")), QStringLiteral("1"));

    dialog->CurrencyChosen(QStringLiteral("GBP"), true);
    EXPECT_FALSE(dialog->ConversionPanel->isHidden());
    // Another currency starts with the factor 0, which Save refuses, so a factor has to be entered
    // before the new currency can be stored.
    EXPECT_EQ(Shown(QStringLiteral("F_TGKURS")), QStringLiteral("0"));
    EXPECT_EQ(dialog->ConversionLabel->text(), QStringLiteral("1 USD ="));
    const QVariant before = Stored(QStringLiteral("F_PRS_EINHEIT"));
    EXPECT_FALSE(dialog->Save());
    EXPECT_EQ(LastMessage(), QStringLiteral("Price Conversion factor can't be 0 !"));
    EXPECT_EQ(Stored(QStringLiteral("F_PRS_EINHEIT")), before) << "nothing stored";

    Type(QStringLiteral("F_TGKURS"), QStringLiteral("0.85"));
    ASSERT_TRUE(dialog->Save());
    // The value comes back with a trailing blank, and the comparison is made without trimming.
    EXPECT_EQ(Stored(QStringLiteral("F_PRS_EINHEIT")).toString(), QStringLiteral("GBP "));
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("F_TGKURS")).toDouble(), 0.85);
}

TEST_F(OptionsDialog, PasswordLockGuardsSaving)
{
    // The lock is stored first and the dialog built again, because the expected check mark comes
    // from the stored hash. The new dialog is constructed before reset destroys the old one, so
    // two exist for a moment.
    ZapraConfig().Settings().SetOPWD(HashOptionsPassword(QStringLiteral("0123456789")));
    dialog.reset(new TFMIVO());
    dialog->show();
    EXPECT_TRUE(dialog->PasswordChk->isChecked());
    EXPECT_FALSE(ZapraConfig().Settings().GetOPWD().contains(QStringLiteral("0123456789"))) << "a hash is stored";

    Type(QStringLiteral("F_FDIFF"), QStringLiteral("33"));
    // A wrong password stops the save before anything is written. The typed 33 stays in the edit,
    // which is why the second Save needs no new input.
    AnswerPasswordDialog(QStringLiteral("wrong"));
    EXPECT_FALSE(dialog->Save());
    EXPECT_EQ(LastMessage(), QStringLiteral("Password not correct !"));
    EXPECT_NE(Stored(QStringLiteral("F_FDIFF")).toInt(), 33);

    AnswerPasswordDialog(QStringLiteral("0123456789"));
    EXPECT_TRUE(dialog->Save());
    EXPECT_EQ(Stored(QStringLiteral("F_FDIFF")).toInt(), 33);

    // Removing the lock asks too.
    AnswerPasswordDialog(QStringLiteral("nope"));
    // The click asks for the password, and a wrong one leaves the box checked and the lock in
    // place.
    QTest::mouseClick(dialog->PasswordChk, Qt::LeftButton);
    EXPECT_TRUE(dialog->PasswordChk->isChecked());
    AnswerPasswordDialog(QStringLiteral("0123456789"));
    QTest::mouseClick(dialog->PasswordChk, Qt::LeftButton);
    EXPECT_FALSE(dialog->PasswordChk->isChecked());
    // Removing the lock takes effect at once, with no Save in between.
    EXPECT_TRUE(ZapraConfig().Settings().GetOPWD().isEmpty());
}

// Runs without the fixture, since these dialogs need no database. It therefore brings its own
// message presenter and clears the global password itself.
TEST(PasswordDialogs, TenMaskedCharactersAndEqualEntries)
{
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope(&messages);
    TFPassword1 set;
    set.show();
    // Twelve keys are typed and ten arrive, so the K and L at the end are lost.
    QTest::keyClicks(set.Edit_Password1a, QStringLiteral("abcdefghijKL"));
    EXPECT_EQ(set.Edit_Password1a->text(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(set.Edit_Password1a->echoMode(), QLineEdit::Password);
    // Differs from the first entry just in the case of the last letter, which must count as not
    // identical.
    QTest::keyClicks(set.Edit_Password1b, QStringLiteral("abcdefghiJ"));
    // The old value shows that a failed comparison empties the password instead of keeping the
    // earlier one. The dialog stays open for another try.
    OptionsPassword = QStringLiteral("old");
    set.OKAYClick();
    EXPECT_TRUE(OptionsPassword.isEmpty());
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("2. Password not identical !"));
    EXPECT_TRUE(set.isVisible());
    set.Edit_Password1b->setText(QStringLiteral("abcdefghij"));
    set.OKAYClick();
    EXPECT_EQ(OptionsPassword, QStringLiteral("abcdefghij"));
    EXPECT_FALSE(set.isVisible());
    OptionsPassword.clear();
}

TEST_F(OptionsDialog, OptionsFileRoundTrip)
{
    Type(QStringLiteral("F_FDIFF"), QStringLiteral("17"));
    Type(QStringLiteral("F_WR_SB"), QStringLiteral("12"));
    dialog->SetValue(QStringLiteral("F_PTFE_KZ"), 1);
    dialog->SetValue(QStringLiteral("F_NORDP_KZ"), 0);
    // The file does not hold the button ids. Button 2 of the title-block units is written as 3 and
    // button 1 of the weight units as 0, each under a key naming the unit, so reading has to map
    // them back.
    dialog->TitleBlockUnits->button(2)->setChecked(true);
    dialog->WeightUnits->button(1)->setChecked(true);
    dialog->ASMEB311->setChecked(true);
    const QString file = folder() + QStringLiteral("/options.ini");
    QString error;
    ASSERT_TRUE(dialog->WriteOptionsFile(file, &error)) << error.toStdString();

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file starts with a UTF-8 byte order mark and uses CR LF line ends.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Menu]\r\n"));
    EXPECT_TRUE(bytes.contains("Language = <<< Implementation missing, (removed ML components) >>>\r\n"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Zulässige Kraftdifferenz bei Federhängern (%) = 17\r\n").toUtf8()));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Einheiten im Schriftkopf lbs / inch / °F = 3\r\n").toUtf8()));
    // The literal is split after BC because the following c would be taken as a further hex digit.
    EXPECT_TRUE(bytes.contains("Gewichte in St\xC3\xBC" "ckliste lbs = 0\r\n"));

    // Python's configparser reads it as an INI file.
    const QString script = QStringLiteral(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(delimiters=('=',),interpolation=None,allow_no_value=True,strict=True)\n"
        "c.read(sys.argv[1],encoding='utf-8-sig')\n"
        "print(c['---Spezifikationen---']['Zulässige Kraftdifferenz bei Federhängern (%)'])\n"
        "print(c['---Drucken---']['Einheiten im Schriftkopf lbs / inch / °F'])\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file});
    // Needs a python3 on the search path. If it cannot be started, this wait returns false and the
    // test stops here.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"17", "3"}));

    // Changed in the dialog, then read back from the file.
    dialog->ApplyPreset(0);
    // The preset and these lines move the settings away from the written ones, for example F_FDIFF
    // from 17 to 25 and F_WR_SB from 12 to 20. Values found again below must then come from the
    // file.
    dialog->SetValue(QStringLiteral("F_PTFE_KZ"), 0);
    dialog->SetValue(QStringLiteral("F_NORDP_KZ"), 1);
    dialog->TitleBlockUnits->button(0)->setChecked(true);
    dialog->WeightUnits->button(0)->setChecked(true);
    // The preset has shown a message of its own, which would spoil the check that reading shows
    // none.
    messages.Clear();
    ASSERT_TRUE(dialog->ReadOptionsFile(file));
    EXPECT_TRUE(messages.Requests().empty()) << "no menu-language warning for our own file";
    EXPECT_EQ(Shown(QStringLiteral("F_FDIFF")), QStringLiteral("17"));
    EXPECT_EQ(Shown(QStringLiteral("F_WR_SB")), QStringLiteral("12"));
    EXPECT_TRUE(dialog->Value(QStringLiteral("F_PTFE_KZ")).toInt());
    EXPECT_FALSE(dialog->Value(QStringLiteral("F_NORDP_KZ")).toInt());
    EXPECT_EQ(dialog->TitleBlockUnits->checkedId(), 2) << "title-block units C come back";
    EXPECT_EQ(dialog->WeightUnits->checkedId(), 1);
    EXPECT_TRUE(dialog->ASMEB311->isChecked());
}

TEST_F(OptionsDialog, OptionsFileFractionAngleLanguageAndLock)
{
    const QString file = folder() + QStringLiteral("/other.ini");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A file with plain line feeds, no byte order mark and a single option must be readable too.
    // The angle keeps its fraction.
    out.write(QStringLiteral("[Menu]\nLanguage = DE\n[---Spezifikationen---]\nZulässiger Winkel (°) = 3.5\n").toUtf8());
    out.close();
    ASSERT_TRUE(dialog->ReadOptionsFile(file));
    EXPECT_EQ(Shown(QStringLiteral("F_WINKEL")), QStringLiteral("3.5"));
    // A different language in the file does not stop the reading; the user is just asked to change
    // it.
    EXPECT_EQ(LastMessage(), QStringLiteral("Please change menu language into DE"));

    ZapraConfig().Settings().SetOPWD(HashOptionsPassword(QStringLiteral("secret")));
    dialog.reset(new TFMIVO());
    dialog->show();
    // The lock also guards reading, because a file replaces settings just as typing does.
    AnswerPasswordDialog(QStringLiteral("wrong"));
    EXPECT_FALSE(dialog->ReadOptionsFile(file));
    EXPECT_EQ(LastMessage(), QStringLiteral("Password not correct !"));

    QString error;
    // A folder that does not exist makes writing fail through the return value and the error text,
    // not through an exception.
    EXPECT_FALSE(dialog->WriteOptionsFile(folder() + QStringLiteral("/missing/x.ini"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write"))) << error.toStdString();
}

TEST_F(OptionsDialog, DrawingCounter)
{
    const int user = ZapraConfig().User().GetProgramNumber();
    // The rows give this user the numbers 3 and 7, so the next free one is 7 + 1 = 8. The 50
    // belongs to the next user number and must not count.
    zapra::demo::AddDemoDrawings(connection(DatabaseKind::Project),
                                 {{1, user, 3, QStringLiteral("A"), QString(), QString()},
                                  {1, user, 7, QStringLiteral("B"), QString(), QString()},
                                  {1, user + 1, 50, QStringLiteral("other user"), QString(), QString()}});
    // The answer is queued before the call, because the question is asked inside
    // SetCounterToNextFree.
    messages.Answer(mrYes);
    ASSERT_TRUE(dialog->SetCounterToNextFree());
    EXPECT_EQ(Stored(QStringLiteral("F_LFD_NR")).toInt(), 8) << "from the user's highest key";
    EXPECT_EQ(dialog->CounterEdit->text(), QStringLiteral("8"));

    // PostCounter writes to the database at once, without Save. A number that is already taken is
    // refused and the counter stays at 8, while a jump ahead to 20 is allowed.
    EXPECT_FALSE(dialog->PostCounter(7));
    EXPECT_EQ(LastMessage(), QStringLiteral("Drawing number 7 exists already!"));
    EXPECT_EQ(Stored(QStringLiteral("F_LFD_NR")).toInt(), 8);
    EXPECT_TRUE(dialog->PostCounter(20));
    EXPECT_EQ(Stored(QStringLiteral("F_LFD_NR")).toInt(), 20);

    ZapraConfig().Settings().SetOPWD(HashOptionsPassword(QStringLiteral("secret")));
    dialog.reset(new TFMIVO());
    dialog->show();
    AnswerPasswordDialog(QStringLiteral("wrong"));
    EXPECT_FALSE(dialog->PostCounter(30));
    EXPECT_EQ(Stored(QStringLiteral("F_LFD_NR")).toInt(), 20) << "the lock guards the counter";
}

namespace {

/// The project database refuses every write of galvanising flags, so a save
/// fails in its last write of the project transaction.
void InjectHdFlagFailure()
{
    zapra::db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    // The exception has to exist before the trigger that raises it can be created. The trigger
    // covers inserts and updates, so it does not matter whether a flag row is already there.
    project.exec(QStringLiteral("CREATE EXCEPTION E_TEST_INJECTED 'injected failure of the test'"));
    project.exec(QStringLiteral("CREATE TRIGGER T_TEST_HD_FAIL FOR TYPE_IN_HD BEFORE INSERT OR UPDATE AS "
                                "BEGIN EXCEPTION E_TEST_INJECTED; END"));
}

} // namespace

// A save writes to the global and the project database. When its last step fails, neither
// database, nor the settings object, nor the data module may keep any of the new values.
TEST_F(OptionsDialog, SaveFailureRollsBackBothTransactions)
{
    const int projectId = ZapraConfig().CurrentProject().GetProjectId();
    const auto projectValue = [&](const char *column) {
        return connection(DatabaseKind::Project)
            .scalar(QStringLiteral("SELECT %1 FROM PRJINF10 WHERE ID = ?").arg(QLatin1String(column)), {projectId});
    };
    const auto hdRows = [&] {
        return connection(DatabaseKind::Project)
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TYPE_IN_HD WHERE PRJINF_ID = ?"), {projectId})
            .toInt();
    };
    // The values before the save are kept here, since the checks after the failure compare against
    // them and not against fixed numbers.
    const int fdiff = Stored(QStringLiteral("F_FDIFF")).toInt();
    const int projectFdiff = projectValue("F_FDIFF").toInt();
    const int decimals = ZapraConfig().Settings().GetTRVL_DECIMAL();
    ASSERT_EQ(hdRows(), 0);

    InjectHdFlagFailure();
    Type(QStringLiteral("F_FDIFF"), QString::number(fdiff + 7));
    // Picks a number of decimals that differs from the current one, 1 if it is 2 and 2 otherwise,
    // so that the save has a changed setting to roll back.
    dialog->TrvlDecimal->setValue(decimals == 2 ? 1 : 2);
    // The click marks the flag as changed even though it stays off. Without it the save would
    // write no row to TYPE_IN_HD and the trigger would not fire.
    dialog->HdBoxClicked(45, false); // the flags must be written
    EXPECT_FALSE(dialog->Save());
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("injected failure of the test"))) << LastMessage().toStdString();
    // All messages are searched, because a success message could also have come before the error.
    for (const auto &request : messages.Requests())
        EXPECT_NE(request.text, QStringLiteral("Settings successfully stored"));

    EXPECT_EQ(Stored(QStringLiteral("F_FDIFF")).toInt(), fdiff) << "FIRDAT rolled back";
    EXPECT_EQ(projectValue("F_FDIFF").toInt(), projectFdiff) << "the project row rolled back";
    EXPECT_EQ(hdRows(), 0) << "no galvanising flags";
    // Counts rows holding the new value, which works whether or not the setting had a row before.
    EXPECT_EQ(connection(DatabaseKind::Global)
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM USERSETTINGS WHERE NAME = 'TRVL_DECIMAL' AND \"VALUE\" = ?"),
                          {QString::number(dialog->TrvlDecimal->value())})
                  .toInt(),
              0)
        << "the settings rolled back";
    EXPECT_EQ(ZapraConfig().Settings().GetTRVL_DECIMAL(), decimals);
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.value(QStringLiteral("F_FDIFF")).toInt(), fdiff) << "the data module shows the stored row";

    // Without the fault the same save stores all of it.
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DROP TRIGGER T_TEST_HD_FAIL"));
    // The dialog still holds the changed values after the failure, so the same input can be saved
    // again without retyping.
    ASSERT_TRUE(dialog->Save()) << LastMessage().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("F_FDIFF")).toInt(), fdiff + 7);
    EXPECT_EQ(projectValue("F_FDIFF").toInt(), fdiff + 7);
    EXPECT_EQ(hdRows(), 1) << "the one flag the user changed";
}

TEST_F(OptionsDialog, GalvanisingPage)
{
    // The page's list of codes is compared with the catalogue in both directions below, so a
    // missing type and a surplus one both fail.
    const QList<std::int64_t> codes = dialog->HdTypeCodes();
    for (std::int64_t code : {40, 43, 49, 210, 45, 46, 48, 75, 532})
        EXPECT_TRUE(codes.contains(code)) << code;
    EXPECT_EQ(dialog->HdBox(45)->text(), QStringLiteral("Riser clamp Type 45"));
    EXPECT_EQ(dialog->HdBox(40)->text(), QStringLiteral("U-bolt"));
    // Exactly the catalogue's galvanisable types and the page's own ones.
    QSet<std::int64_t> expected{45, 46, 48, 75, 532};
    QSqlQuery q = connection(DatabaseKind::System)
                      .exec(QStringLiteral("SELECT STA_KBEZ FROM PGSTAT WHERE STA_HD_POSSIBLE = 1 "
                                           "UNION SELECT RSL_KBEZ FROM PGRSRSL WHERE RSL_HD_POSSIBLE = 1"));
    // The catalogue holds the codes as text, so they are trimmed and converted before they can be
    // compared with the page's numbers.
    while (q.next())
        expected.insert(q.value(0).toString().trimmed().toLongLong());
    EXPECT_EQ(QSet<std::int64_t>(codes.begin(), codes.end()), expected);
    EXPECT_FALSE(dialog->HdBox(40)->isChecked()) << "a type without a stored flag is designed plain";

    // The slide plates carry further codes with them.
    dialog->HdBox(75)->click();
    // Codes 75 and 532 switch each other on and off, but 71 comes along only when 532 is clicked.
    // HdFlag shows the state kept for a code and HdBox its check box, and both have to follow.
    EXPECT_TRUE(dialog->HdFlag(75));
    EXPECT_TRUE(dialog->Modified());
    EXPECT_TRUE(dialog->HdFlag(532));
    EXPECT_TRUE(dialog->HdBox(532)->isChecked());
    EXPECT_FALSE(dialog->HdFlag(71)) << "not coupled with the first slide plate";
    dialog->HdBox(75)->click();
    EXPECT_FALSE(dialog->HdFlag(75));
    EXPECT_FALSE(dialog->HdFlag(532));
    EXPECT_FALSE(dialog->HdBox(532)->isChecked());
    dialog->HdBox(532)->click();
    EXPECT_TRUE(dialog->HdFlag(532));
    EXPECT_TRUE(dialog->HdFlag(75));
    EXPECT_TRUE(dialog->HdFlag(71)) << "the second one sets two further codes";
    EXPECT_TRUE(dialog->HdBox(75)->isChecked());
    // Clears all boxes at once, so that the click on 49 leaves a single type switched on for the
    // save.
    dialog->HdUnchecked->click();
    for (std::int64_t code : codes)
        EXPECT_FALSE(dialog->HdBox(code)->isChecked()) << code;
    dialog->HdBox(49)->click();

    ASSERT_TRUE(dialog->Save()) << LastMessage().toStdString();
    const int projectId = ZapraConfig().CurrentProject().GetProjectId();
    // A missing row gives a null value, which toInt turns into 0. The zeros checked below
    // therefore mean not galvanised, with or without a row.
    const auto stored = [&](int code) {
        return connection(DatabaseKind::Project)
            .scalar(QStringLiteral("SELECT HD_KZ FROM TYPE_IN_HD WHERE PRJINF_ID = ? AND KBEZ = ?"), {projectId, code});
    };
    EXPECT_EQ(stored(49).toInt(), 1);
    EXPECT_EQ(stored(40).toInt(), 0);
    EXPECT_EQ(stored(71).toInt(), 0);
    // Asks through the lookup function instead of the dialog. Blanks around the code must not
    // matter to it.
    EXPECT_TRUE(IsHdSetForType(QStringLiteral(" 49 ")));
    EXPECT_FALSE(IsHdSetForType(QStringLiteral("40")));
    EXPECT_FALSE(dialog->Modified());

    // A new dialog shows the stored flags and has nothing to save.
    dialog.reset(new TFMIVO());
    dialog->show();
    EXPECT_TRUE(dialog->HdBox(49)->isChecked());
    EXPECT_FALSE(dialog->HdBox(40)->isChecked());
    EXPECT_FALSE(dialog->Modified());
}

// A new database stores no galvanising flag: the page shows every type as
// the designs come out (plain), and a Save of other options writes none, so
// the next design stays plain.
TEST_F(OptionsDialog, OnANewDatabaseTheGalvanisingPageShowsPlainTypesAndSaveKeepsThem)
{
    // The row count matters here and not just the flags, since a stored 0 and a missing row would
    // both read as not galvanised.
    const int projectId = ZapraConfig().CurrentProject().GetProjectId();
    const auto hdRows = [&] {
        return connection(DatabaseKind::Project)
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TYPE_IN_HD WHERE PRJINF_ID = ?"), {projectId})
            .toInt();
    };
    ASSERT_EQ(hdRows(), 0);
    const QList<std::int64_t> codes = dialog->HdTypeCodes();
    ASSERT_FALSE(codes.isEmpty());
    // The box and the lookup function have to agree for each type, or the page would show
    // something else than IsHdSetForType reports.
    for (const std::int64_t code : codes) {
        EXPECT_FALSE(dialog->HdBox(code)->isChecked()) << code;
        EXPECT_FALSE(IsHdSetForType(QString::number(code))) << code;
    }

    // Changes an option that has nothing to do with the flags, so Save has something to write
    // while TYPE_IN_HD must stay empty.
    dialog->ImperialSystem->click();
    ASSERT_TRUE(dialog->Save()) << LastMessage().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("F_DRCK_EH_KZ")).toString().trimmed(), QStringLiteral("C"));
    EXPECT_EQ(hdRows(), 0) << "no galvanising flag written";
    for (const std::int64_t code : codes)
        EXPECT_FALSE(IsHdSetForType(QString::number(code))) << code;

    // One box clicked: that type alone is stored galvanised.
    dialog->HdBox(49)->click();
    ASSERT_TRUE(dialog->Save()) << LastMessage().toStdString();
    EXPECT_TRUE(IsHdSetForType(QStringLiteral("49")));
    EXPECT_FALSE(IsHdSetForType(QStringLiteral("40")));
    // Built again so that the boxes show what was stored and not what was clicked.
    dialog.reset(new TFMIVO());
    dialog->show();
    EXPECT_TRUE(dialog->HdBox(49)->isChecked());
    EXPECT_FALSE(dialog->HdBox(40)->isChecked());
    EXPECT_FALSE(dialog->Modified());
}

TEST_F(OptionsDialog, OnASmallScreenEveryControlOfEveryPageCanBeReached)
{
    // Handed more than the screen, as the main window's size may be.
    const QRect screen = AvailableScreenArea(dialog.get());
    // The size is handed over while the dialog is hidden, so that showing it has to fit it to the
    // screen.
    dialog->hide();
    // Reaches 400 pixels beyond the right edge (100 + 300) and 450 beyond the lower one (50 +
    // 400).
    dialog->SetSizeAndState(screen.left() + 100, screen.top() + 50, screen.width() + 300, screen.height() + 400,
                            Qt::WindowNoState);
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(dialog->frameGeometry()))
        << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
    for (int page = 0; page < dialog->PageControl1->count(); ++page) {
        if (!dialog->PageControl1->isTabVisible(page))
            continue;
        dialog->PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        auto *area = qobject_cast<QScrollArea *>(dialog->PageControl1->widget(page));
        ASSERT_NE(area, nullptr) << dialog->PageControl1->tabText(page).toStdString();
        int controls = 0;
        for (QWidget *control : area->widget()->findChildren<QWidget *>()) {
            // Widgets without a focus policy, such as plain labels, cannot be operated and are
            // skipped. Visibility is asked relative to the page's content, so controls hidden on
            // purpose do not count.
            if (!control->isVisibleTo(area->widget()) || control->focusPolicy() == Qt::NoFocus)
                continue;
            ++controls;
            // Scrolls to the control and then maps its rectangle to the viewport. It has to lie
            // inside completely, so a control larger than the viewport fails as well.
            area->ensureWidgetVisible(control, 0, 0);
            const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(area->viewport()->rect().contains(shown))
                << dialog->PageControl1->tabText(page).toStdString() << ": " << control->objectName().toStdString();
        }
        // Keeps the test from passing on a page where the loop found nothing to check.
        EXPECT_GT(controls, 0) << dialog->PageControl1->tabText(page).toStdString();
    }
    EXPECT_LE(dialog->minimumSizeHint().height(), screen.height()) << "no page makes the dialog higher than the screen";
}

TEST_F(OptionsDialog, ExtendedLoadRangeAccessCode)
{
    EXPECT_TRUE(dialog->ExtendedLoadRange->isHidden());
    QTest::keyClick(dialog.get(), Qt::Key_F9, Qt::AltModifier);
    EXPECT_FALSE(dialog->ExtendedLoadRange->isHidden()) << "Alt+F9 shows the box";

    // The entered text is compared as it stands: a trailing blank is enough to make the code
    // wrong.
    const struct
    {
        const char *code;
        bool unlocks;
    } cases[] = {{"9067", false}, {"*9067# ", false}, {"*9067#", true}};
    for (const auto &c : cases) {
        // The flag is a global, so it is cleared before each case and a result cannot come from
        // the case before.
        ExtendedLoadRangeFlag = false;
        dialog->ExtendedLoadRange->click();
        EXPECT_FALSE(dialog->AccessCodePanel->isHidden());
        // While the code is being asked for, the box is disabled. OK closes the panel and enables
        // the box again whether the code was right or not.
        EXPECT_FALSE(dialog->ExtendedLoadRange->isEnabled());
        dialog->AccessCodeEdit->setText(QString::fromLatin1(c.code));
        dialog->AccessCodeOk->click();
        EXPECT_TRUE(dialog->AccessCodePanel->isHidden());
        EXPECT_TRUE(dialog->ExtendedLoadRange->isEnabled());
        EXPECT_EQ(ExtendedLoadRangeFlag, c.unlocks) << c.code;
        EXPECT_EQ(dialog->ExtendedLoadRange->isChecked(), c.unlocks) << c.code;
        // Unchecking hides the box, so Alt+F9 brings it back for the next round.
        if (dialog->ExtendedLoadRange->isChecked())
            dialog->ExtendedLoadRange->click();
        QTest::keyClick(dialog.get(), Qt::Key_F9, Qt::AltModifier);
    }
    dialog->ExtendedLoadRange->click();
    dialog->ExtendedLoadRange->click(); // unchecking hides the box
    EXPECT_TRUE(dialog->ExtendedLoadRange->isHidden());

    // The code is an application setting.
    connection(DatabaseKind::Global)
        .exec(QStringLiteral("INSERT INTO APPSETTINGS (NAME, \"VALUE\") VALUES ('EXLR_ACCESS_CODE', 'other#1')"));
    // A new settings object, so that the value is fetched after the row was inserted.
    TApplicationSettings settings;
    EXPECT_EQ(settings.GetEXLR_ACCESS_CODE(), QStringLiteral("other#1"));
    // Put back because the flag outlives the test and other tests expect the range to be locked.
    ExtendedLoadRangeFlag = false;
}

TEST_F(OptionsDialog, LogoColourAndFirstPage)
{
    const QString png = folder() + QStringLiteral("/logo.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(png));
    // A readable file that is no picture. Loading it must fail with a message that starts with the
    // path, and the logo box must stay disabled.
    const QString text = folder() + QStringLiteral("/logo.txt");
    QFile bad(text);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();

    EXPECT_FALSE(dialog->LogoFlag->isEnabled()) << "no logo yet";
    EXPECT_EQ(dialog->LogoPicture->toolTip(), QStringLiteral("[leer]"));
    EXPECT_FALSE(dialog->LoadLogoFile(text));
    EXPECT_TRUE(LastMessage().startsWith(text)) << LastMessage().toStdString();
    EXPECT_FALSE(dialog->LogoFlag->isEnabled());
    ASSERT_TRUE(dialog->LoadLogoFile(png));
    EXPECT_TRUE(dialog->LogoFlag->isChecked());
    EXPECT_EQ(dialog->LogoPicture->toolTip(), png);

    // Black is refused and asked again; cancel keeps the colour.
    QList<QColor> answers{QColor(Qt::black), QColor(0, 0, 255)};
    int asked = 0;
    // Replaces the colour dialog. Past the end of the list, value returns an invalid colour, which
    // is also what a cancelled QColorDialog gives, so the third request counts as cancel.
    dialog->ColorChooser = [&](const QColor &) { return answers.value(asked++); };
    ASSERT_TRUE(dialog->ChooseBackgroundColor());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Drawing background color can't be black!"));
    // Red sits in the lowest byte and blue in the highest of the three, so pure blue is 0xFF0000
    // and not 0x0000FF.
    EXPECT_EQ(dialog->BackgroundColor(), 0xFF0000) << "blue as the drawings keep it";
    EXPECT_FALSE(dialog->ChooseBackgroundColor()) << "cancelled";
    EXPECT_EQ(dialog->BackgroundColor(), 0xFF0000);

    ASSERT_TRUE(dialog->Save()) << LastMessage().toStdString();
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The column holds the bytes of the file itself, not a picture encoded anew.
    EXPECT_EQ(Stored(QStringLiteral("BITMAP_BLOB")).toByteArray(), file.readAll());
    EXPECT_EQ(Stored(QStringLiteral("BITMAP")).toString(), png);
    EXPECT_EQ(Stored(QStringLiteral("BITMAP_KZ")).toInt(), 1);
    EXPECT_EQ(CustomerLogo.size(), QFileInfo(png).size()) << "drawings get the new logo";
    // The colour is stored as decimal text, here 16711680.
    EXPECT_EQ(connection(DatabaseKind::Global)
                  .scalar(QStringLiteral("SELECT \"VALUE\" FROM USERSETTINGS WHERE NAME = 'DrwBackgroundColor'"))
                  .toString(),
              QString::number(0xFF0000));

    // Removing the logo clears the box and marks the dialog as modified, but the database follows
    // with Save. The picture column then becomes null and not an empty value.
    dialog->RemoveLogoImage();
    EXPECT_FALSE(dialog->LogoFlag->isChecked());
    EXPECT_TRUE(dialog->Modified());
    ASSERT_TRUE(dialog->Save());
    EXPECT_TRUE(Stored(QStringLiteral("BITMAP_BLOB")).isNull());
    EXPECT_EQ(Stored(QStringLiteral("BITMAP_KZ")).toInt(), 0);

    // The restricted variant hides the first page; the dialog opens on the
    // next visible one.
    dialog->PageControl1->setCurrentIndex(0);
    messages.Answer(mrNo);
    dialog->close();
    dialog.reset(new TFMIVO());
    // Called before show, so that the first page is already hidden when the dialog opens.
    dialog->SetFirstPageVisible(false);
    dialog->show();
    EXPECT_FALSE(dialog->PageControl1->isTabVisible(0));
    EXPECT_EQ(dialog->PageControl1->currentIndex(), 1);
}

TEST_F(OptionsDialog, EnterAndArrowsMoveBetweenControls)
{
    // The page with these edits has to be in front, since a control on a hidden page does not take
    // the focus.
    dialog->PageControl1->setCurrentIndex(1);
    QWidget *first = dialog->ColumnControl(QStringLiteral("F_FDIFF"));
    QWidget *second = dialog->ColumnControl(QStringLiteral("F_BEWEGBER"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    // Asks the dialog for its focus widget and not the application, so the result does not depend
    // on the window being active on the desktop.
    EXPECT_EQ(dialog->focusWidget(), second) << "Enter moves on";
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(dialog->focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(dialog->focusWidget(), second);
}

TEST_F(OptionsDialog, EditsHoldTheirColumnWidth)
{
    // The edit's maximum length has to match its column, so that a text too long for the database
    // cannot be typed in the first place.
    const auto width = [&](const char *column) {
        return qobject_cast<QLineEdit *>(dialog->ColumnControl(QString::fromLatin1(column)))->maxLength();
    };
    EXPECT_EQ(width("F_KRZ_BEZ_H"), 2);
    EXPECT_EQ(width("F_KD_KOM_NR_1"), 6);
    // The expected width is read from the system tables and follows a change of the column.
    // RDB$CHARACTER_LENGTH counts characters and not bytes, as maxLength does.
    EXPECT_EQ(width("F_BEST"), connection(DatabaseKind::Global)
                                    .scalar(QStringLiteral("SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS r "
                                                           "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                                           "WHERE r.RDB$RELATION_NAME = 'FIRDAT' AND "
                                                           "r.RDB$FIELD_NAME = 'F_BEST'"))
                                    .toInt());
}
