/*
 * Keeps one settings object for the run and writes dates by a pattern of day, month and year
 * marks. InitFormatSettings fills that object; the one-argument FormatShortDate and
 * ProgramDecimalSeparator read it at each call, so a later change shows in the next text.
 */
#include "common/FormatSettings.h"

TFormatSettings &FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

QChar ProgramDecimalSeparator()
{
    if (!FormatSettings().DecimalSeparator.isNull())
        return FormatSettings().DecimalSeparator;
    // A default-constructed QLocale is the program's default locale, asked afresh here, so a new
    // setDefault takes effect at once.
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

QStringList ShortDateFormatsOf(QChar separator)
{
    // A null separator must become an empty string; appended as a character it would put U+0000
    // into the patterns.
    const QString s = separator.isNull() ? QString() : QString(separator);
    return {QStringLiteral("dd") + s + QStringLiteral("mm") + s + QStringLiteral("yyyy"),
            QStringLiteral("dd") + s + QStringLiteral("mm") + s + QStringLiteral("yy"),
            QStringLiteral("yyyy") + s + QStringLiteral("mm") + s + QStringLiteral("dd"),
            QStringLiteral("yy") + s + QStringLiteral("mm") + s + QStringLiteral("dd"),
            QStringLiteral("mm") + s + QStringLiteral("dd") + s + QStringLiteral("yy")};
}

QString FormatShortDate(const QDate &date, const QString &shortDateFormat)
{
    if (!date.isValid())
        return QString();
    QString text;
    const QString f = shortDateFormat.toLower();
    for (int i = 0; i < f.size();) {
        // The longer mark is tested first: with "yy" before it, "yyyy" would write 2024 as "2424".
        if (f.mid(i, 4) == QLatin1String("yyyy")) {
            text += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (f.mid(i, 2) == QLatin1String("yy")) {
            text += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (f.mid(i, 2) == QLatin1String("mm")) {
            text += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (f.mid(i, 2) == QLatin1String("dd")) {
            text += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else {
            // Taken from the pattern as given, not from the lower-case copy, so other characters
            // keep their case; a single "d" or "m" also lands here.
            text += shortDateFormat.at(i);
            ++i;
        }
    }
    return text;
}

QString FormatShortDate(const QDate &date)
{
    return FormatShortDate(date, FormatSettings().ShortDateFormat);
}

void InitFormatSettings(const QString &dateSeparator, const QString &shortDateFormat, const QLocale *numbersLocale)
{
    QLocale::setDefault(numbersLocale != nullptr ? *numbersLocale : QLocale::system());
    TFormatSettings &settings = FormatSettings();
    settings.DecimalSeparator = QChar(); // the locale's from now on
    settings.DateSeparator = dateSeparator.size() == 1 ? dateSeparator.at(0) : QChar();
    // Needs DateSeparator set above: "." gives "dd.mm.yyyy", none gives "ddmmyyyy".
    settings.ShortDateFormat =
        shortDateFormat.isEmpty() ? ShortDateFormatsOf(settings.DateSeparator).first() : shortDateFormat;
}
