#pragma once

// A small reader of INI-like text files as the options dialog writes them:
// UTF-8 with or without byte-order mark, "[section]" lines, "key = value"
// lines split at the first "=", keys and values trimmed, lines without "="
// kept as keys without value. Keys are compared exactly; "%", "/" and "°"
// in keys are plain characters (QSettings would rewrite them).

#include <QHash>
#include <QString>

class TOptionsIni
{
public:
    /// False when the file cannot be read.
    bool Load(const QString &fileName);
    void LoadText(const QString &text);

    bool HasKey(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    /// The value as a whole number; `defaultValue` when missing or not one.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    /// The value as a number with a "." decimal point.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

private:
    QHash<QString, QHash<QString, QString>> fSections;
};
