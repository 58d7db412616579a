#pragma once

// Automation tests: the registry in a temporary folder, a fresh log writer,
// the class factories registered, and a reader for the UTF-16LE log that
// decodes with iconv (an outside decoder).

#include "OLE_SERVER/LogObj_def.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zapra::test {

class AutomationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the log settings into the registry (an empty value is left out).
    void SetLogSettings(const QString &level, const QString &fileName, const QString &overrideFlag = QString());
    QString TempPath(const QString &name) const { return fDir.filePath(name); }

    /// The file decoded by `iconv -f UTF-16LE -t UTF-8`, split at CR LF.
    static QStringList DecodedLines(const QString &fileName);
    static QByteArray RawBytes(const QString &fileName);
    /// The message part of a log line (after the time stamp and " : ").
    static QString Message(const QString &line);
    static QStringList Messages(const QStringList &lines);

    QTemporaryDir fDir;
};

} // namespace zapra::test
