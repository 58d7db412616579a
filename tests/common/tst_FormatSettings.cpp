// The program's date formats: the five formats of a separator, dates shown
// in them, and the settings of a run.
#include "common/FormatSettings.h"
#include "common/diafeld.h"

#include <gtest/gtest.h>

TEST(FormatSettings, FormatsOfASeparator)
{
    EXPECT_EQ(ShortDateFormatsOf(u'.'),
              (QStringList{"dd.mm.yyyy", "dd.mm.yy", "yyyy.mm.dd", "yy.mm.dd", "mm.dd.yy"}));
    // A null character as separator leaves the parts standing side by side, in the same order of
    // five formats.
    EXPECT_EQ(ShortDateFormatsOf(QChar()), (QStringList{"ddmmyyyy", "ddmmyy", "yyyymmdd", "yymmdd", "mmddyy"}));
}

TEST(FormatSettings, DatesInAFormat)
{
    const QDate date(2026, 3, 7);
    // The cases include upper case letters, which count like lower case ones, and a comma, which
    // is copied as it stands.
    const struct
    {
        const char *format;
        const char *text;
    } cases[] = {{"dd.mm.yyyy", "07.03.2026"}, {"yymmdd", "260307"}, {"mm/dd/yy", "03/07/26"},
                 {"yyyy-mm-dd", "2026-03-07"}, {"DD,MM,YYYY", "07,03,2026"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatShortDate(date, QString::fromLatin1(c.format)), QString::fromLatin1(c.text)) << c.format;
    EXPECT_EQ(FormatShortDate(QDate(), QStringLiteral("dd.mm.yyyy")), QString());
}

TEST(FormatSettings, TheRunTakesTheUsersSettings)
{
    // The settings and Qt's default locale are shared by the whole program, so both are put back
    // at the end for the tests that follow.
    const TFormatSettings saved = FormatSettings();
    const QLocale savedLocale;
    // With no format given, the first of the separator's five is taken: dd-mm-yyyy.
    InitFormatSettings(QStringLiteral("-"), QString());
    EXPECT_EQ(FormatSettings().DateSeparator, QChar(u'-'));
    EXPECT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("dd-mm-yyyy"));
    EXPECT_EQ(FormatShortDate(QDate(2026, 12, 24)), QStringLiteral("24-12-2026"));
    InitFormatSettings(QStringLiteral("none"), QStringLiteral("yymmdd"));
    EXPECT_TRUE(FormatSettings().DateSeparator.isNull());
    EXPECT_EQ(FormatShortDate(QDate(2026, 12, 24)), QStringLiteral("261224"));
    FormatSettings() = saved;
    QLocale::setDefault(savedLocale);
}

TEST(FormatSettings, NumberHelpersFollowTheProgramsDecimalSeparator)
{
    const TFormatSettings saved = FormatSettings();
    const QLocale savedLocale;
    const struct
    {
        QLocale locale;
        QChar separator;
        const char *text;
    } cases[] = {{QLocale(QLocale::German, QLocale::Germany), u',', "   -1,25"},
                 {QLocale::c(), u'.', "   -1.25"},
                 {QLocale(QLocale::English, QLocale::UnitedKingdom), u'.', "   -1.25"}};
    for (const auto &c : cases) {
        // The date separator is a full stop in all three cases, so a decimal comma can come just
        // from the locale passed in. Width 8 with two decimals puts three blanks before the five
        // characters of -1,25.
        InitFormatSettings(QStringLiteral("."), QString(), &c.locale);
        EXPECT_EQ(ProgramDecimalSeparator(), c.separator) << c.locale.name().toStdString();
        EXPECT_EQ(FloatToStrWidth(8, 2, -1.25), QString::fromLatin1(c.text)) << c.locale.name().toStdString();
    }
    FormatSettings() = saved;
    QLocale::setDefault(savedLocale);
}
