// The options dialog over fresh databases: exit checks, presets stored by
// Save, the pricing rules, the password lock; the password dialogs.
#include "DemoDrawings.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DataModules.h"
#include "data/catalogue/uPartPrices.h"
#include "data/uZapraV10Config.h"
#include "forms/MIVO.h"
#include "forms/Password1.h"
#include "support/FreshDatabases.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QButtonGroup>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using zapra::data::DatabaseKind;

namespace {

class OptionsDialog : public zapra::test::FreshDatabases
{
protected:
    void SetUp() override
    {
        FreshDatabases::SetUp();
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global}) {
            zapra::db::ConnectionDef def;
            def.name = zapra::data::definitionName(kind);
            def.database = databaseFile(kind);
            defs.set(def);
        }
        CreateDataModules(defs, testLogin());
        OptionsPassword.clear();
        ProjectCurrency = 1;
        dialog = std::make_unique<TFMIVO>();
        dialog->show();
    }

    void TearDown() override
    {
        dialog.reset();
        OptionsPassword.clear();
        FreeDataModules();
        SetProgramTerminator({});
        FreshDatabases::TearDown();
    }

    /// A value of the user's row as the database holds it.
    QVariant Stored(const QString &column)
    {
        return connection(DatabaseKind::Global)
            .scalar(QStringLiteral("SELECT %1 FROM FIRDAT WHERE F_USER = ?").arg(column), {testLogin()});
    }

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
        QTimer::singleShot(0, [password] {
            auto *dialog = qobject_cast<TFPassword2 *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->Edit_Password2->setText(password);
            dialog->OKAY->click();
        });
    }

    zapra::db::ConnectionDefs defs;
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
    std::unique_ptr<TFMIVO> dialog;
};

} // namespace

TEST_F(OptionsDialog, ExitChecks)
{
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
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("F_BEWEGBER_INCH"))->text(), QStringLiteral("1.988"));
}

TEST_F(OptionsDialog, PresetsAreStoredBySaveOnly)
{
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
    EXPECT_EQ(Stored(QStringLiteral("F_WR_KH_MM")).toDouble(), 5.0) << "raised by its check";
    EXPECT_EQ(Stored(QStringLiteral("F_WINKEL")).toDouble(), 0.0);
    EXPECT_EQ(Stored(QStringLiteral("F_WINKEL_KZ")).toInt(), 0);

    dialog->ApplyPreset(0); // VGB
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Please pay attention")));
    ASSERT_TRUE(dialog->Save());
    const struct
    {
        const char *column;
        double value;
    } vgb[] = {{"F_FDIFF", 25},  {"F_BEWEGBER", 50}, {"F_LR_KH", 15}, {"F_WR_FH_MM", 5}, {"F_WR_FH", 20},
               {"F_WR_KH", 10},  {"F_WR_KH_MM", 20}, {"F_WR_SB", 20}, {"F_WR_GS", 25},   {"F_WINKEL", 4},
               {"F_WINKEL_KZ", 1}, {"F_KALWAR_KZ", 1}, {"F_VGBRL_KZ", 1}, {"F_RLAGER_WST_KZ", 0}};
    for (const auto &v : vgb)
        EXPECT_EQ(Stored(QString::fromLatin1(v.column)).toDouble(), v.value) << v.column;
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
    ProjectCurrency = 2;
    dialog->CurrencyChosen(QStringLiteral("USD"), false);
    EXPECT_TRUE(dialog->ConversionPanel->isHidden());
    EXPECT_EQ(Shown(QStringLiteral("F_TGKURS")), QStringLiteral("1"));

    dialog->CurrencyChosen(QStringLiteral("GBP"), true);
    EXPECT_FALSE(dialog->ConversionPanel->isHidden());
    EXPECT_EQ(Shown(QStringLiteral("F_TGKURS")), QStringLiteral("0"));
    EXPECT_EQ(dialog->ConversionLabel->text(), QStringLiteral("1 USD ="));
    const QVariant before = Stored(QStringLiteral("F_PRS_EINHEIT"));
    EXPECT_FALSE(dialog->Save());
    EXPECT_EQ(LastMessage(), QStringLiteral("Price Conversion factor can't be 0 !"));
    EXPECT_EQ(Stored(QStringLiteral("F_PRS_EINHEIT")), before) << "nothing stored";

    Type(QStringLiteral("F_TGKURS"), QStringLiteral("0.85"));
    ASSERT_TRUE(dialog->Save());
    EXPECT_EQ(Stored(QStringLiteral("F_PRS_EINHEIT")).toString(), QStringLiteral("GBP "));
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("F_TGKURS")).toDouble(), 0.85);
}

TEST_F(OptionsDialog, PasswordLockGuardsSaving)
{
    ZapraConfig().Settings().SetOPWD(HashOptionsPassword(QStringLiteral("0123456789")));
    dialog.reset(new TFMIVO());
    dialog->show();
    EXPECT_TRUE(dialog->PasswordChk->isChecked());
    EXPECT_FALSE(ZapraConfig().Settings().GetOPWD().contains(QStringLiteral("0123456789"))) << "a hash is stored";

    Type(QStringLiteral("F_FDIFF"), QStringLiteral("33"));
    AnswerPasswordDialog(QStringLiteral("wrong"));
    EXPECT_FALSE(dialog->Save());
    EXPECT_EQ(LastMessage(), QStringLiteral("Password not correct !"));
    EXPECT_NE(Stored(QStringLiteral("F_FDIFF")).toInt(), 33);

    AnswerPasswordDialog(QStringLiteral("0123456789"));
    EXPECT_TRUE(dialog->Save());
    EXPECT_EQ(Stored(QStringLiteral("F_FDIFF")).toInt(), 33);

    // Removing the lock asks too.
    AnswerPasswordDialog(QStringLiteral("nope"));
    QTest::mouseClick(dialog->PasswordChk, Qt::LeftButton);
    EXPECT_TRUE(dialog->PasswordChk->isChecked());
    AnswerPasswordDialog(QStringLiteral("0123456789"));
    QTest::mouseClick(dialog->PasswordChk, Qt::LeftButton);
    EXPECT_FALSE(dialog->PasswordChk->isChecked());
    EXPECT_TRUE(ZapraConfig().Settings().GetOPWD().isEmpty());
}

TEST(PasswordDialogs, TenMaskedCharactersAndEqualEntries)
{
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope(&messages);
    TFPassword1 set;
    set.show();
    QTest::keyClicks(set.Edit_Password1a, QStringLiteral("abcdefghijKL"));
    EXPECT_EQ(set.Edit_Password1a->text(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(set.Edit_Password1a->echoMode(), QLineEdit::Password);
    QTest::keyClicks(set.Edit_Password1b, QStringLiteral("abcdefghiJ"));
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
    dialog->TitleBlockUnits->button(2)->setChecked(true);
    dialog->WeightUnits->button(1)->setChecked(true);
    dialog->ASMEB311->setChecked(true);
    const QString file = folder() + QStringLiteral("/options.ini");
    QString error;
    ASSERT_TRUE(dialog->WriteOptionsFile(file, &error)) << error.toStdString();

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Menu]\r\n"));
    EXPECT_TRUE(bytes.contains("Language = <<< Implementation missing, (removed ML components) >>>\r\n"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Zulässige Kraftdifferenz bei Federhängern (%) = 17\r\n").toUtf8()));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Einheiten im Schriftkopf lbs / inch / °F = 3\r\n").toUtf8()));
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
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"17", "3"}));

    // Changed in the dialog, then read back from the file.
    dialog->ApplyPreset(0);
    dialog->SetValue(QStringLiteral("F_PTFE_KZ"), 0);
    dialog->SetValue(QStringLiteral("F_NORDP_KZ"), 1);
    dialog->TitleBlockUnits->button(0)->setChecked(true);
    dialog->WeightUnits->button(0)->setChecked(true);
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
    out.write(QStringLiteral("[Menu]\nLanguage = DE\n[---Spezifikationen---]\nZulässiger Winkel (°) = 3.5\n").toUtf8());
    out.close();
    ASSERT_TRUE(dialog->ReadOptionsFile(file));
    EXPECT_EQ(Shown(QStringLiteral("F_WINKEL")), QStringLiteral("3.5"));
    EXPECT_EQ(LastMessage(), QStringLiteral("Please change menu language into DE"));

    ZapraConfig().Settings().SetOPWD(HashOptionsPassword(QStringLiteral("secret")));
    dialog.reset(new TFMIVO());
    dialog->show();
    AnswerPasswordDialog(QStringLiteral("wrong"));
    EXPECT_FALSE(dialog->ReadOptionsFile(file));
    EXPECT_EQ(LastMessage(), QStringLiteral("Password not correct !"));

    QString error;
    EXPECT_FALSE(dialog->WriteOptionsFile(folder() + QStringLiteral("/missing/x.ini"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write"))) << error.toStdString();
}

TEST_F(OptionsDialog, DrawingCounter)
{
    const int user = ZapraConfig().User().GetProgramNumber();
    zapra::demo::AddDemoDrawings(connection(DatabaseKind::Project),
                                 {{1, user, 3, QStringLiteral("A"), QString(), QString()},
                                  {1, user, 7, QStringLiteral("B"), QString(), QString()},
                                  {1, user + 1, 50, QStringLiteral("other user"), QString(), QString()}});
    messages.Answer(mrYes);
    ASSERT_TRUE(dialog->SetCounterToNextFree());
    EXPECT_EQ(Stored(QStringLiteral("F_LFD_NR")).toInt(), 8) << "from the user's highest key";
    EXPECT_EQ(dialog->CounterEdit->text(), QStringLiteral("8"));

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
