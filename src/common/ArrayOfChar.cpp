/*
 * Converts between QString and fixed-length UTF-16 arrays that carry no length of their own.
 * Reading covers the whole array and treats blanks and control characters alike; writing never
 * goes past the end of the destination and reports or throws when room is short.
 */
#include "common/ArrayOfChar.h"

#include <QVarLengthArray>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

bool IsBlankOrControl(char16_t c)
{
    // Includes the zero character, but not blanks above U+0020 such as the no-break space.
    return c <= u' ';
}

} // namespace

QString ArrayOfCharToString(TConstCharsRef chars)
{
    auto first = chars.begin();
    auto last = chars.end();
    while (first != last && IsBlankOrControl(*first))
        ++first;
    // Stops at `first`, so an array of blanks gives an empty text.
    while (last != first && IsBlankOrControl(*(last - 1)))
        --last;
    return QString::fromUtf16(std::to_address(first), static_cast<qsizetype>(last - first));
}

QString ArrayOfCharAsStored(TConstCharsRef chars)
{
    QString text = QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size()));
    for (QChar &c : text)
        if (IsBlankOrControl(c.unicode()))
            c = u' ';
    return text;
}

int CopyArrayOfChar(TCharsRef dest, TConstCharsRef source)
{
    // The source may be part of the destination: copy it before blanking.
    const QVarLengthArray<char16_t, 64> copy(source.begin(), source.end());
    std::fill(dest.begin(), dest.end(), u' ');
    if (source.size() > dest.size()) {
        std::copy_n(copy.begin(), dest.size(), dest.begin());
        return -1;
    }
    std::copy(copy.begin(), copy.end(), dest.begin());
    return static_cast<int>(source.size());
}

int CopyArrayOfCharAppend(TCharsRef dest, TConstCharsRef source, const QString &text)
{
    const int copied = CopyArrayOfChar(dest, source);
    if (copied < 0)
        return copied;
    // The first blank may lie inside the copied source: "AB CD" with "X" becomes "ABXCD".
    const auto blank = std::find(dest.begin(), dest.end(), u' ');
    if (blank == dest.end())
        return -2;
    const auto room = static_cast<std::size_t>(dest.end() - blank);
    const auto length = static_cast<std::size_t>(text.size());
    const auto *chars = reinterpret_cast<const char16_t *>(text.utf16());
    std::copy_n(chars, std::min(room, length), blank);
    return length <= room ? 0 : -3;
}

void StringArrayOfChar(TCharsRef dest, const QString &text, int length)
{
    // `length` is only tested against the room and does not shorten the copy: five characters with
    // length 3 still put four into a field of four.
    const qsizetype required = length == 0 ? text.size() : length;
    if (required > static_cast<qsizetype>(dest.size()))
        throw std::runtime_error("StringArrayOfChar: Destination array of char too small (Size = "
                                 + std::to_string(dest.size()) + "; required = " + std::to_string(required) + ") ");
    const auto count = std::min(static_cast<std::size_t>(text.size()), dest.size());
    std::copy_n(reinterpret_cast<const char16_t *>(text.utf16()), count, dest.begin());
    // A completely filled field gets no zero character, so readers must go by its size.
    if (count < dest.size())
        dest[count] = u'\0';
}
