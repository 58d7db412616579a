#pragma once

// The program's format settings: date separator, short date format and
// decimal separator for the run. The main window sets them at start from the
// user's settings; the options dialog changes them until the program ends.
// Helpers that show dates to the user read them here, never the machine's
// locale.
//
// Short date formats are written as the user picks them: "dd", "mm",
// "yyyy", "yy" and the separator, e.g. "dd.mm.yyyy" or "ddmmyy".

#include <QDate>
#include <QString>
#include <QStringList>

struct TFormatSettings
{
    /// '\0' for none.
    QChar DateSeparator = u'.';
    QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    QChar DecimalSeparator = u'.';
};

/// The settings of the run.
TFormatSettings &FormatSettings();

/// The date-format pattern chosen in the options dialog during this run;
/// empty until the dialog set one.
inline QString DateFormatPattern;

/// The five short date formats of a separator, in the order the options
/// dialog offers them: dd<s>mm<s>yyyy, dd<s>mm<s>yy, yyyy<s>mm<s>dd,
/// yy<s>mm<s>dd, mm<s>dd<s>yy (without separator for '\0').
QStringList ShortDateFormatsOf(QChar separator);

/// A date in a short date format (see above).
QString FormatShortDate(const QDate &date, const QString &shortDateFormat);
/// A date in the run's short date format.
QString FormatShortDate(const QDate &date);

/// Start of the run: separator (one character, "" or anything else: none)
/// and short date format from the user's settings; a format that is empty
/// becomes the first format of the separator.
void InitFormatSettings(const QString &dateSeparator, const QString &shortDateFormat);
