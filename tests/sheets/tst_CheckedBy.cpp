// The "Checked by" dialog over fresh embedded databases: the support's
// KONSTR10 row edited and posted, checked independently with isql-fb.

#include "SheetsTestSupport.h"

#include "common/FormatSettings.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "sheets/gui/CHECKDWG.h"
#include "sheets/gui/MIVOPRJ.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zapra::data::DatabaseKind;

// Tests two dialogs that edit the same KONSTR10 row, and the reading of short dates. The fixture
// inserts one support row, points KFields at its key and sets a fixed date format; the dialogs
// then find the row by themselves. Results are read back through isql rather than through the
// program's own connection, which separates what a dialog shows from what was really stored. The
// date tests at the end use no fixture, since they need neither database nor settings.
class CheckedByTest : public zapra::test::DataModulesFixture
{
protected:
    void PrepareDatabases() override
    {
        // The key 4000017 belongs to K_NR 4 and K_LFD_NR 17, and SetUp puts the same key into
        // KFields. The empty name with the date 1899-12-30 is the state of a support not yet
        // checked.
        zapra::test::insertMinimalRow(connection(DatabaseKind::Project), QStringLiteral("KONSTR10"),
                                      {QStringLiteral("ID"), QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_NR"),
                                       QStringLiteral("K_LFD_NR"), QStringLiteral("K_PRUEF"),
                                       QStringLiteral("K_DAT_PRUEF")},
                                      {1, 1, QVariant::fromValue<qint64>(4000017), 4, 17, QString(), QDate(1899, 12, 30)});
    }
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        KFields = TKFields{};
        KFields.K_F_NR_AUS = 4000017;
        // The format settings are program-wide, so a copy is kept before they are changed and
        // TearDown puts it back; without that, later tests would read dates in this format.
        m_format = FormatSettings();
        FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        FormatSettings().DateSeparator = u'.';
        DateFormatPattern = QStringLiteral("dd.mm.yyyy");
    }
    void TearDown() override
    {
        FormatSettings() = m_format;
        DateFormatPattern.clear();
        DataModulesFixture::TearDown();
    }
    QString Stored()
    {
        // The angle brackets and the bar make an empty name visible: an unchecked row prints as
        // <|1899-12-30>. simplified() folds the line breaks and column padding of the isql output.
        return zapra::test::isql(databaseFile(DatabaseKind::Project),
                                 QStringLiteral("select '<' || K_PRUEF || '|' || K_DAT_PRUEF || '>' from KONSTR10;"))
            .out.simplified();
    }

    TFormatSettings m_format;
};

TEST_F(CheckedByTest, CheckedStoresNameAndDateAndRemoveEmptiesBothAtOnce)
{
    TFCHECKDWG dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("dd.mm.yyyy")); // never checked: the pattern
    dialog.Edit1->setText(QStringLiteral("R. Roe"));
    // February has no 31st, so the click must give one message, leave the dialog open and leave
    // the row as it was.
    dialog.Edit2->setText(QStringLiteral("31.02.2026"));
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(Stored().contains(QStringLiteral("<|1899-12-30>"))) << Stored().toStdString();

    dialog.Edit2->setText(QStringLiteral("06.10.2026"));
    dialog.Button1->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Stored().contains(QStringLiteral("<R. Roe|2026-10-06>"))) << Stored().toStdString();

    // A second dialog has to take its texts from the stored row, which shows that the date also
    // survives the way back into the user's format.
    TFCHECKDWG again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.Edit1->text(), QStringLiteral("R. Roe"));
    EXPECT_EQ(again.Edit2->text(), QStringLiteral("06.10.2026"));
    // The second button posts the emptied name and date at once, with no further confirmation.
    again.Button2->click();
    EXPECT_TRUE(again.isVisible()); // stays open; "Checked" can follow
    EXPECT_TRUE(again.Edit1->text().isEmpty());
    EXPECT_TRUE(Stored().contains(QStringLiteral("<|1899-12-30>"))) << Stored().toStdString();
}

TEST_F(CheckedByTest, TitleBlockDataEditedInTheRowAndSavedOnRequest)
{
    // The value between '<' and '>' as isql-fb prints it.
    const auto stored = [this](const char *column) {
        const QString out =
            zapra::test::isql(databaseFile(DatabaseKind::Project),
                              QStringLiteral("select '<' || %1 || '>' from KONSTR10;").arg(QLatin1String(column)))
                .out;
        // Cuts out the value with both markers, so "<H-7>" is five characters from the first to
        // the last. If a marker is not found, the whole output is returned and appears in the
        // failure text.
        const qsizetype from = out.indexOf(u'<');
        const qsizetype to = out.indexOf(u'>', from);
        return from < 0 || to < 0 ? out : out.mid(from, to - from + 1);
    };
    {
        TFMIVOPRJ form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // 17 and 4 are the K_LFD_NR and K_NR of the inserted row.
        EXPECT_EQ(form.DrawingNumber->text(), QStringLiteral("17 - 3 - 4"));
        EXPECT_EQ(form.Edit2->text(), QStringLiteral("dd.mm.yyyy"));
        form.FieldEdit(QStringLiteral("K_BEST"))->setText(QStringLiteral("Demo Power Plant"));
        // setText does not emit editingFinished, which Qt sends on Enter or when the focus leaves;
        // the signal is emitted by hand so that the form takes the text over.
        emit form.FieldEdit(QStringLiteral("K_BEST"))->editingFinished();
        form.FieldEdit(QStringLiteral("K_POS_NR"))->setText(QStringLiteral("  H-7  "));
        emit form.FieldEdit(QStringLiteral("K_POS_NR"))->editingFinished();
        EXPECT_EQ(form.FieldEdit(QStringLiteral("K_POS_NR"))->text(), QStringLiteral("H-7"));
        form.FieldEdit(QStringLiteral("K_CALC_NR"))->setText(QStringLiteral("CP 230"));
        emit form.FieldEdit(QStringLiteral("K_CALC_NR"))->editingFinished();
        form.FieldEdit(QStringLiteral("K_KD_KOM_NR_2"))->setText(QStringLiteral("12a"));
        // "12a" is not a number: one message appears and the field falls back to 0.
        emit form.FieldEdit(QStringLiteral("K_KD_KOM_NR_2"))->editingFinished();
        EXPECT_EQ(messages.Requests().size(), 1u);
        EXPECT_EQ(form.FieldEdit(QStringLiteral("K_KD_KOM_NR_2"))->text(), QStringLiteral("0"));
        // 65536 is one more than 16 bits can hold, so a column or variable of that size would not
        // give it back unchanged.
        form.FieldEdit(QStringLiteral("K_KD_KOM_NR_2"))->setText(QStringLiteral("65536"));
        emit form.FieldEdit(QStringLiteral("K_KD_KOM_NR_2"))->editingFinished();
        EXPECT_TRUE(form.Modified());
        EXPECT_EQ(stored("K_BEST"), QStringLiteral("<>")); // nothing posted yet
        // The edits stay in the form until this question is answered; Yes posts them all.
        messages.Answer(mrYes);
        form.ENDE->click();
        EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Update modifications?"));
    }
    EXPECT_EQ(stored("K_BEST"), QStringLiteral("<Demo Power Plant>"));
    EXPECT_EQ(stored("K_POS_NR"), QStringLiteral("<H-7>"));
    EXPECT_EQ(stored("K_CALC_NR"), QStringLiteral("<CP 230>"));
    EXPECT_EQ(stored("K_KD_KOM_NR_2"), QStringLiteral("<65536>"));

    // Escape closes without saving; the pending change stays for the opener.
    TFMIVOPRJ again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.FieldEdit(QStringLiteral("K_CALC_NR"))->text(), QStringLiteral("CP 230"));
    again.FieldEdit(QStringLiteral("K_SYS"))->setText(QStringLiteral("Main steam"));
    emit again.FieldEdit(QStringLiteral("K_SYS"))->editingFinished();
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(stored("K_SYS"), QStringLiteral("<>"));
}

TEST(ShortDates, ReadInTheUsersFormat)
{
    struct Case
    {
        const char *text, *format;
        QDate expected;
    };
    // Covers one-digit days and months, two-digit years on both sides of the century (26 becomes
    // 2026, 99 becomes 1999) and a pattern without separators, where 061026 is cut into pairs.
    const Case cases[] = {
        {"06.10.2026", "dd.mm.yyyy", QDate(2026, 10, 6)}, {"6.1.2026", "dd.mm.yyyy", QDate(2026, 1, 6)},
        {"26-10-06", "yy-mm-dd", QDate(2026, 10, 6)},      {"10/06/99", "mm/dd/yy", QDate(1999, 10, 6)},
        {"061026", "ddmmyy", QDate(2026, 10, 6)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseShortDate(QString::fromLatin1(c.text), QString::fromLatin1(c.format)), c.expected) << c.text;
    // The pattern itself is among the refused texts because the dialogs show it in the date field
    // of an unchecked support; it must not pass as a date. The last text has a digit too many in
    // the year.
    for (const char *bad : {"31.02.2026", "2026-10-06", "", "dd.mm.yyyy", "06.10.20261"})
        EXPECT_FALSE(ParseShortDate(QString::fromLatin1(bad), QStringLiteral("dd.mm.yyyy"))) << bad;
}

} // namespace
