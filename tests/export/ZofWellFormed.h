#pragma once

// The shape every ZOF macro file has, whatever its support: each element
// ("  NEW ..." other than the hanger itself) carries its catalogue
// references and a connection before the next element begins, and the
// macro ends with "$.".

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace zapra::test {

inline void ExpectZofWellFormed(const QStringList &lines, const std::string &name)
{
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("$.")) << name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("  NEW ")) || lines.at(i) == QLatin1String("  NEW HANG"))
            continue;
        qsizetype next = i + 1;
        while (next < lines.size() && !lines.at(next).startsWith(QLatin1String("  NEW ")))
            ++next;
        const QStringList element = lines.mid(i, next - i);
        const auto has = [&](const char *start) {
            for (const QString &line : element)
                if (line.startsWith(QLatin1String(start)))
                    return true;
            return false;
        };
        EXPECT_TRUE(has("    SPRE SPCO /")) << name << ": line " << i + 1;
        EXPECT_TRUE(has("    LSRO SPCO /")) << name << ": line " << i + 1;
        EXPECT_TRUE(has("    CONN") || has("    FCONN")) << name << ": line " << i + 1;
    }
}

/// The same check over a written file's bytes: every line, the last one
/// included, ends with CR LF.
inline void ExpectZofFileWellFormed(const QByteArray &bytes, const std::string &name)
{
    EXPECT_TRUE(bytes.endsWith("\r\n")) << name;
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    EXPECT_FALSE(QString::fromLatin1(bytes).remove(QStringLiteral("\r\n")).contains(u'\n')) << name << ": a bare LF";
    ExpectZofWellFormed(lines, name);
}

} // namespace zapra::test
