#pragma once

// Text files as the program reads and writes them. Reading: a UTF-8 or
// UTF-16 byte-order mark selects that encoding, anything else is
// Windows-1252 (the program's "ANSI" code page on every machine); lines end
// at CR LF, CR or LF. Writing: Windows-1252 without a mark (a character the
// code page lacks becomes "?") or UTF-8 with its mark, CR LF after every
// line, the last one too. A file is replaced only when it was written
// completely: a failure leaves the old file byte for byte as it was, and a
// symbolic link at the target is replaced by the new file, never written
// through.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace zapra {

/// Windows-1252 bytes of a text; a character the code page lacks (and a
/// lone surrogate) becomes "?". The five undefined bytes 0x81, 0x8D, 0x8F,
/// 0x90 and 0x9D stand for the C1 controls of the same value both ways.
QByteArray EncodeWindows1252(const QString &text);
/// The text of Windows-1252 bytes (every byte maps to one character).
QString DecodeWindows1252(const QByteArray &bytes);

enum class TTextEncoding
{
    Windows1252, ///< no byte-order mark
    Utf8,        ///< written with the mark EF BB BF
    Utf16LE,     ///< read only
    Utf16BE,     ///< read only
};

/// The encoding a file's first bytes announce: UTF-8 or UTF-16 by their
/// mark, else Windows-1252. `markSize` receives the length of the mark.
TTextEncoding DetectTextEncoding(const QByteArray &bytes, int *markSize = nullptr);

/// The text of a file's bytes, by their mark (the mark itself dropped).
/// Invalid UTF-8 or UTF-16 after a mark raises ETextFileError.
QString DecodeText(const QByteArray &bytes, TTextEncoding *encoding = nullptr);

/// Splits a text into lines at CR LF, CR or LF. A final line break ends the
/// last line (it adds no empty line); an empty text gives no lines.
QStringList SplitTextLines(const QString &text);

class ETextFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The lines of a text file. Raises ETextFileError, naming the file and
/// the reason, when it cannot be read or its text is not valid.
QStringList ReadTextFileLines(const QString &fileName, TTextEncoding *encoding = nullptr);

/// The bytes of `lines` as SaveTextFileLines writes them.
QByteArray TextFileBytes(const QStringList &lines, TTextEncoding encoding);

/// Writes `lines` to `fileName` (Windows1252 or Utf8 only). Raises
/// ETextFileError naming the file and the reason; the old file is then
/// unchanged.
void SaveTextFileLines(const QString &fileName, const QStringList &lines, TTextEncoding encoding);

/// Writes bytes to a file with the same guarantees as SaveTextFileLines.
void SaveFileBytes(const QString &fileName, const QByteArray &bytes);

/// Test hook: called with the target name before a written file is put in
/// place; returning false makes the save fail as a failed write would.
void SetTextFileWriteFault(std::function<bool(const QString &fileName)> fault);

} // namespace zapra
