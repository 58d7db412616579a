// The user-interface language across starts of the real program (the
// program with a user at its Language command, LanguageUser.cpp): a fresh
// user on an English system chooses German, and the main window and every
// window opened afterwards read German at once; the next start is German
// from the beginning; choosing English switches back, and the start after
// that is English again.

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TStartReport
{
    QStringList start;
    QStringList switched;
    QStringList later;
    QString err;
    int exitCode = -1;
};

/// One start of the program over the user's folders, choosing `choice`
/// when it is not empty.
TStartReport StartOnce(const QTemporaryDir &home, const QString &choice)
{
    const QString report = home.filePath(QStringLiteral("report.txt"));
    QFile::remove(report);
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + home.filePath(QStringLiteral("zapra")),
                             QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral("config")),
                             QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CACHE_HOME=") + home.filePath(QStringLiteral("cache")),
                             QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LC_ALL=C.UTF-8"),
                             QStringLiteral("LANGUAGE="),
                             QStringLiteral("ZAPRA_TEST_LANGUAGE_REPORT=") + report,
                             QStringLiteral("ZAPRA_TEST_LANGUAGE_CHOICE=") + choice};
    const auto run = zapra::test::runProcess(zapra::test::binDir() + QStringLiteral("/ZapraV10LanguageUser"), {}, env);
    TStartReport result;
    result.err = run.err;
    result.exitCode = run.exitCode;
    QFile file(report);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QString stage = line.section(QStringLiteral(": "), 0, 0);
            const QString text = line.section(QStringLiteral(": "), 1);
            (stage == QLatin1String("start") ? result.start : stage == QLatin1String("switched") ? result.switched : result.later)
                << text;
        }
    return result;
}

/// The main window's and the history window's texts of each language.
struct TLanguageTexts
{
    QStringList main;
    QString history;
};

const TLanguageTexts English{{QStringLiteral("&File"), QStringLiteral("&Language"), QStringLiteral("Spring hangers"),
                              QStringLiteral("Current project"), QStringLiteral("Close application")},
                             QStringLiteral("Change LOG of ZAPRA V 10")};
const TLanguageTexts German{{QStringLiteral("&Datei"), QStringLiteral("&Sprache"), QStringLiteral("Federhänger"),
                             QStringLiteral("Aktuelles Projekt"), QStringLiteral("Programm beenden")},
                            QStringLiteral("Änderungsprotokoll von ZAPRA V 10")};

void ExpectReads(const QStringList &texts, const TLanguageTexts &language, const TLanguageTexts &other, const char *what)
{
    ASSERT_FALSE(texts.isEmpty()) << what << ": nothing reported";
    for (const QString &text : language.main)
        EXPECT_TRUE(texts.contains(text)) << what << ": \"" << text.toStdString() << "\" missing in\n"
                                          << texts.join(u'\n').toStdString();
    for (const QString &text : other.main)
        EXPECT_FALSE(texts.contains(text)) << what << ": \"" << text.toStdString() << "\" still shown";
}

TEST(LanguageAcrossStarts, AChosenLanguageSwitchesEveryWindowAtOnceAndHoldsAfterARestart)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    // First start on an English system: English; German chosen.
    const TStartReport first = StartOnce(home, QStringLiteral("DE"));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ExpectReads(first.start, English, German, "first start");
    ExpectReads(first.switched, German, English, "first start after choosing German");
    EXPECT_TRUE(first.later.contains(German.history)) << first.later.join(u'\n').toStdString();
    const QSettings remembered(home.filePath(QStringLiteral("config/zapra/locales.ini")), QSettings::IniFormat);
    EXPECT_EQ(remembered.allKeys().size(), 1);

    // The next start is German from the beginning; English chosen.
    const TStartReport second = StartOnce(home, QStringLiteral("EN"));
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    ExpectReads(second.start, German, English, "second start");
    ExpectReads(second.switched, English, German, "second start after choosing English");
    EXPECT_TRUE(second.later.contains(English.history)) << second.later.join(u'\n').toStdString();

    // And the start after that is English.
    const TStartReport third = StartOnce(home, QString());
    ASSERT_EQ(third.exitCode, 0) << third.err.toStdString();
    ExpectReads(third.start, English, German, "third start");
    EXPECT_TRUE(third.later.contains(English.history)) << third.later.join(u'\n').toStdString();
}

} // namespace
