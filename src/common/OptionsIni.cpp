/*
 * Parses INI-like text into a hash of sections, each a hash of keys to string values, and answers
 * lookups from it. Load decodes a file and passes it to LoadText, which replaces everything held
 * before. Values stay strings; the typed readers convert at each call, through ReadString, and
 * fall back to the caller's default.
 */
#include "common/OptionsIni.h"

#include <QFile>
#include <QStringList>

bool TOptionsIni::Load(const QString &fileName)
{
    QFile file(fileName);
    // A failed open leaves the earlier content in place.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    LoadText(QString::fromUtf8(bytes));
    return true;
}

void TOptionsIni::LoadText(const QString &text)
{
    fSections.clear();
    QString section;
    for (QString line : text.split(u'\n')) {
        // Also removes the carriage return of CRLF files.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            // Registers the section even when no key follows. A repeated section adds to the first
            // one, and keys ahead of any header go to the section with the empty name.
            fSections[section];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            fSections[section].insert(line, QString());
        else
            fSections[section].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
}

bool TOptionsIni::HasKey(const QString &section, const QString &key) const
{
    const auto s = fSections.constFind(section);
    return s != fSections.cend() && s->contains(key);
}

QString TOptionsIni::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto s = fSections.constFind(section);
    if (s == fSections.cend())
        return defaultValue;
    const auto v = s->constFind(key);
    // A key without a value answers an empty string, not the default.
    return v == s->cend() ? defaultValue : *v;
}

int TOptionsIni::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = ReadString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

double TOptionsIni::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    bool ok = false;
    const double value = ReadString(section, key).toDouble(&ok);
    return ok ? value : defaultValue;
}

bool TOptionsIni::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Zero is false and other whole numbers are true; text such as "true" gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}
