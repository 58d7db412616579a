#pragma once

// The binding of the DXF picture library and the loading of the program's
// text resources: the string list that collects the lines of one DXF file,
// the library call with its messages, and the two text-line helpers other
// modules use too.

#include "draw/DrawRecords.h"
#include "dxflib/ZapraDxf.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

/// A text resource the program lacks.
class EResNotFound : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The line end inside a list item that holds several lines.
inline const QString DxfCrLf = QStringLiteral("\r\n");

/// The lines of one DXF file being assembled; entity writers append items
/// (an item may hold several lines separated by CR LF).
class TdxfStringList : public QStringList
{
public:
    /// Appends the lines of the text resource `ResourceName`.
    void AddFromResource(const QString &ResourceName);
    /// Draws the current support into this list (Bounds null) or measures
    /// it into *Bounds without adding text.
    void DXFDll_Run(TDrwRect *Bounds);

private:
    static void RunDxfLibrary(TdxfStringList *Target, TDrwRect *Bounds);
};

/// Replaces `Strings` by the lines of the program's text resource
/// `ResourceName` (":/rcdata/<name>"): a byte-order mark selects UTF-8 or
/// UTF-16, else Windows-1252; lines end at CR LF, CR or LF. Raises
/// EResNotFound naming a missing resource.
void LoadStringsFromResource(QStringList &Strings, const QString &ResourceName);

/// Appends the lines of `Text` (split at CR LF, CR or LF); an empty text
/// adds nothing.
void AddTextLines(QStringList &Strings, const QString &Text);

/// The picture library's entry as the export calls it; tests put a fake
/// in its place.
extern DxfLibraryEntry_t DxfLibraryCall;

/// The message buffer handed to the picture library, in UTF-16 code units.
inline constexpr int DxfMessageUnits = 16384;

/// The message a result of the picture library gives ("" for success);
/// `buffer` is the library's message buffer of DxfMessageUnits units.
QString DxfLibraryResultText(std::int32_t result, const char16_t *buffer);

/// How many messages the picture library has given since the program
/// started (each shown in a box as it came); a run compares the count
/// before and after a drawing to know whether that drawing failed.
int DxfLibraryMessageCount();
