#pragma once

// The support data file: an INI text that describes one support and its
// pipe, written by programs outside ZAPRA and read by the input form's
// "Open". Sections and keys are matched without regard to case; values are
// kept as they stand in the file (no list splitting at commas, no quotes or
// escapes taken away), so "12,5" stays one value. Anything that is not a
// "[section]" line or a "key=value" line is skipped; a file that cannot be
// read, is empty or holds no text reads as a file without any key.

#include <QHash>
#include <QString>

class TSupportDataFile
{
public:
    /// Reads `fileName`; a missing or unreadable file gives no keys.
    explicit TSupportDataFile(const QString &fileName);
    /// Reads INI text already in memory (tests, other sources).
    static TSupportDataFile FromText(const QString &text);

    /// The value of `key` in `section`, or `defaultValue` when either is
    /// missing. The first occurrence of a key in a section counts.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    bool HasKey(const QString &section, const QString &key) const;

    /// The largest file read; a longer one is read up to this size.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

private:
    TSupportDataFile() = default;
    void Parse(const QString &text);
    static QString Key(const QString &section, const QString &key);
    QHash<QString, QString> m_values;
};

/// A number of a support data file: with '.' as the program's decimal
/// separator every ',' becomes '.', with ',' every '.' becomes ','; then the
/// text is read as a number in the program's format; a text that is no
/// number gives 0.
double IniTextToFloat(const QString &text);
/// The text equals "TRUE" (after upper-casing by the caller).
bool IniTextIsTrue(const QString &text);
/// The integer of a text; 0 when it is no integer ("9.5", "abc", empty).
int IniTextToInt(const QString &text);
/// An orientation angle of a support data file, in whole degrees.
struct TIniAngle
{
    int degrees = 0;
    /// The text is an integer, but not one of -MaxDegrees to MaxDegrees
    /// (however many digits it has): the angle is refused and reads as 0.
    bool outOfRange = false;
    static constexpr int MaxDegrees = 360;
};
/// The angle of an orientation text: the integer of the text within
/// -360 to 360 degrees; a text that is no integer gives 0 (as IniTextToInt).
TIniAngle IniTextToAngle(const QString &text);
/// The zero text of an elevation or width: "0", or for imperial supports
/// "0'-0" + the decimal separator + "0\"".
QString IniZeroText(bool imperial);
