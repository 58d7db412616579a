#pragma once

// Tests on the current part code and the location texts, shared by the
// builders, the accessory items and the walks of the ITM writer.

#include "data/catalogue/ABHGNR.h"
#include "export/itm/ItmFile.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace zapra::itm {

inline const QString &Code()
{
    return ItmRun.CurrentPartCode;
}

/// The code begins with these characters.
inline bool Begins(QStringView start)
{
    return Code().startsWith(start);
}

inline bool BeginsAny(std::initializer_list<QStringView> starts)
{
    for (QStringView start : starts)
        if (Code().startsWith(start))
            return true;
    return false;
}

/// The code group (characters 1 to 3) is one of these.
inline bool Group(std::initializer_list<QStringView> groups)
{
    const QStringView group = QStringView(Code()).left(3);
    for (QStringView g : groups)
        if (group == g)
            return true;
    return false;
}

/// Characters 4 and 5, compared as text.
inline QString SizeCode()
{
    return Code().mid(3, 2);
}

/// Character n (1-based) of the code.
inline QChar CodeChar(int n)
{
    return n >= 1 && n <= Code().size() ? Code().at(n - 1) : QChar();
}

inline bool Letter(int n, char16_t letter)
{
    return ConfigurationLetter(n) == letter;
}

inline QString L(int v)
{
    return FormatItmLength(v);
}

inline QString R(double v)
{
    return FormatItmLengthReal(v);
}

inline QString F(double v)
{
    return FormatItmLoad(v);
}

inline QString PlainLocation(int x, int z)
{
    return QStringLiteral("LOC(") + L(x) + QStringLiteral(",0,") + L(z) + QStringLiteral("), ");
}

inline QString RotzLocation(int x, int z)
{
    return QStringLiteral("ROTZ(90)+") + PlainLocation(x, z);
}

inline QString RotxLocation(int x, int z)
{
    return QStringLiteral("ROTX(180)+") + PlainLocation(x, z);
}

inline QString RotxzLocation(int x, int z)
{
    return QStringLiteral("ROTX(180)+ROTZ(90)+") + PlainLocation(x, z);
}


} // namespace zapra::itm
