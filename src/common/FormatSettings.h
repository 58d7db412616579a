#pragma once

// The program's format settings: date separator, short date format and
// decimal separator for the run. The main window sets them at start from the
// user's settings; the options dialog changes them until the program ends.
// Helpers that show dates or numbers to the user read them here, never the
// machine's locale and never a fixed ".".
//
// The numbers follow the program's default QLocale (QLocale::setDefault)
// unless DecimalSeparator is set: ProgramDecimalSeparator() is the one
// answer, so every number helper
// (FloatToStrWidth, the numeric edits, the distance texts, the import
// readers) changes with it.
//
// Short date formats are written as the user picks them: "dd", "mm",
// "yyyy", "yy" and the separator, e.g. "dd.mm.yyyy" or "ddmmyy".

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

struct TFormatSettings
{
    /// '\0' for none.
    QChar DateSeparator = u'.';
    QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    /// The decimal separator of the program's numbers; '\0' (the default):
    /// the default QLocale's point.
    QChar DecimalSeparator;
};

/// The settings of the run.
TFormatSettings &FormatSettings();

/// The decimal separator of the program's numbers: FormatSettings()'s when
/// set, else the decimal point of the default QLocale ("." when it has none).
QChar ProgramDecimalSeparator();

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
/// The program's numbers take the machine's locale (QLocale::system()) unless
/// `numbersLocale` names another.
void InitFormatSettings(const QString &dateSeparator, const QString &shortDateFormat,
                        const QLocale *numbersLocale = nullptr);
