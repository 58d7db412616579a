/*
 * Turns INI text into a flat lookup table and converts the looked-up texts to numbers, flags and
 * angles. Both ways of building the object end in Parse, which fills the one hash that ReadString
 * and HasKey query later. The values stay plain text there; the free functions convert them on
 * request and give a zero or false result for text they cannot use, so callers need no error
 * handling.
 */
#include "input/uSupportDataFile.h"

#include "common/FormatSettings.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>

TSupportDataFile::TSupportDataFile(const QString &fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(MaxFileSize);
    // Text as UTF-8 where it is; bytes that are no UTF-8 become replacement
    // characters rather than stopping the read.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    Parse(decoder.decode(bytes));
}

TSupportDataFile TSupportDataFile::FromText(const QString &text)
{
    TSupportDataFile file;
    file.Parse(text);
    return file;
}

QString TSupportDataFile::Key(const QString &section, const QString &key)
{
    // Parse splits at line breaks, so no section or key it stores can contain one. The separator
    // therefore keeps section "A" with key "BC" apart from section "AB" with key "C".
    return section.trimmed().toUpper() + QChar(u'\n') + key.trimmed().toUpper();
}

void TSupportDataFile::Parse(const QString &text)
{
    QString section;
    bool inSection = false;
    qsizetype start = 0;
    // The bound includes text.size(), where a text ending in a line break yields one last empty
    // line. CRLF likewise gives an extra empty line, which is skipped.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QString line = text.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without "]" ends the current section, so the keys after it are dropped
            // until the next well-formed header instead of landing in the previous section.
            inSection = close > 0;
            section = inSection ? line.mid(1, close - 1) : QString();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Only the first "=" splits the line, so "A=b=c" stores "b=c"; a line with nothing before
        // it is skipped.
        if (!inSection || equals <= 0)
            continue;
        const QString key = Key(section, line.left(equals));
        if (!m_values.contains(key))
            m_values.insert(key, line.mid(equals + 1).trimmed());
    }
}

QString TSupportDataFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return m_values.value(Key(section, key), defaultValue);
}

bool TSupportDataFile::HasKey(const QString &section, const QString &key) const
{
    return m_values.contains(Key(section, key));
}

double IniTextToFloat(const QString &text)
{
    const QChar separator = ProgramDecimalSeparator();
    QString t = text.trimmed();
    if (separator == u'.')
        t.replace(u',', u'.');
    else if (separator == u',')
        t.replace(u'.', u',');
    // Read with the program's separator: the text now holds no other.
    if (separator != u'.')
        t.replace(separator, u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // The parser also accepts "inf" and "nan", hence the finite test. A text with two separators,
    // such as "1.234,5", becomes "1.234.5" and gives 0.
    return ok && std::isfinite(value) ? value : 0.0;
}

bool IniTextIsTrue(const QString &text)
{
    return text == QLatin1String("TRUE");
}

int IniTextToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

TIniAngle IniTextToAngle(const QString &text)
{
    TIniAngle angle;
    const QString t = text.trimmed();
    qsizetype first = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    if (first >= t.size())
        return angle;
    for (qsizetype i = first; i < t.size(); ++i)
        if (t.at(i) < u'0' || t.at(i) > u'9')
            return angle; // no integer
    // An integer of any length: read wide, so that no multiplication later
    // can overflow; whatever lies beyond a full turn is refused.
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    // Only digits after an optional sign get here, so a failed conversion means too many digits,
    // not bad text. "400" sets outOfRange and leaves degrees at 0.
    if (!ok || value < -TIniAngle::MaxDegrees || value > TIniAngle::MaxDegrees) {
        angle.outOfRange = true;
        return angle;
    }
    angle.degrees = static_cast<int>(value);
    return angle;
}

QString IniZeroText(bool imperial)
{
    return imperial ? QStringLiteral("0'-0") + ProgramDecimalSeparator() + QStringLiteral("0\"") : QStringLiteral("0");
}
