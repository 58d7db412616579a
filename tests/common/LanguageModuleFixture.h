/*
 * Points the process-wide language settings at a fresh temporary folder before a test and clears
 * them again afterwards. A test calls writeModule to put a plain-text module there; versions it
 * does not name come from the program's own, read in SetUp, and otherwise from otherBuild or the
 * test itself. The settings live outside the fixture object, so without TearDown they would reach
 * the next test.
 */
#pragma once

// A folder standing for the program's folder: the program file "ZapraV10"
// (only its name matters), language modules beside it and the settings file
// of the remembered language. Everything is put back afterwards.

#include "common/FRtranslate.h"
#include "common/LanguageModules.h"
#include "common/MultiLang.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

class LanguageModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetLanguageModuleProgramFile(m_dir.filePath(QStringLiteral("ZapraV10")));
        SetLocaleOverrideFile(m_dir.filePath(QStringLiteral("locales.ini")));
        GetProgramVersionTexts(m_fileVersion, m_productVersion);
    }

    void TearDown() override
    {
        UnloadLanguageResourceModule();
        SetLanguageModule(QString());
        EndLanguageResStrings();
        ClearTranslations();
        SetLanguageModuleProgramFile(QString());
        SetLocaleOverrideFile(QString());
    }

    /// Writes ZapraV10.<abbreviation> with the program's version unless told
    /// otherwise.
    void writeModule(const QString &abbreviation, const QMap<int, QString> &strings,
                     const QMap<QString, QString> &forms = {}, QString fileVersion = QString(),
                     QString productVersion = QString(), const QMap<QString, QString> &texts = {})
    {
        // Empty stands for the program's own version, so a module with an empty version line
        // cannot be asked for.
        if (fileVersion.isEmpty())
            fileVersion = m_fileVersion;
        if (productVersion.isEmpty())
            productVersion = m_productVersion;
        QFile file(m_dir.filePath(QStringLiteral("ZapraV10.") + abbreviation));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&file);
        out << "ZAPRA language module\n";
        out << "FileVersion=" << fileVersion << "\nProductVersion=" << productVersion << "\n[Strings]\n";
        // A line break in a value is written as a backslash and an n, which keeps one entry on one
        // line.
        for (auto it = strings.cbegin(); it != strings.cend(); ++it)
            out << it.key() << '=' << QString(it.value()).replace(QLatin1String("\n"), QLatin1String("\\n")) << '\n';
        out << "[Forms]\n";
        for (auto it = forms.cbegin(); it != forms.cend(); ++it)
            out << it.key() << '=' << QString(it.value()).replace(QLatin1String("\n"), QLatin1String("\\n")) << '\n';
        out << "[Texts]\n";
        // The key is itself a text here, so its equals signs are escaped to differ from the
        // separator: key a=b with value c gives a\=b=c. Line breaks are not converted in this
        // section.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            out << QString(it.key()).replace(QLatin1String("="), QLatin1String("\\=")) << '=' << it.value() << '\n';
    }

    /// The program's version with a different build number.
    QString otherBuild() const
    {
        QStringList parts = m_fileVersion.split(u'.');
        parts[3] = QString::number(parts[3].toInt() + 1);
        return parts.join(u'.');
    }

    QTemporaryDir m_dir;
    QString m_fileVersion;
    QString m_productVersion;
};
