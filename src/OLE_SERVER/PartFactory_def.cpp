/*
 * Chooses a part class from the digits of a part number and creates the matching object.
 * PartClassForNumber tests its rules from top to bottom and returns at the first match, so
 * narrower rules must stand before wider ones for the same prefix. CreatePartForNumber turns the
 * returned name into an object and stores the number in it.
 */
#include "OLE_SERVER/PartFactory_def.h"

#include "OLE_SERVER/PartWithLengthAndBottomLug_def.h"
#include "OLE_SERVER/PartWithLength_def.h"
#include "OLE_SERVER/PartWithPresetAndActTrvl_def.h"
#include "OLE_SERVER/PartWithPreset_def.h"
#include "OLE_SERVER/PartWithWidthAndPreset_def.h"
#include "OLE_SERVER/PartWithWidth_def.h"
#include "OLE_SERVER/part_def.h"

#include <stdexcept>

namespace zapra::ole {

QString PartClassForNumber(const QString &PartNo)
{
    const QString prefix = PartNo.left(2);
    // These are the fifth and sixth characters: "291115" gives prefix "29" and digits "15". For a
    // shorter number mid returns what is there or an empty text, so the digit lists simply do not
    // match.
    const QString digits56 = PartNo.mid(4, 2);
    const auto prefixIn = [&](std::initializer_list<const char *> list) {
        for (const char *p : list)
            if (prefix == QLatin1String(p))
                return true;
        return false;
    };
    const auto digitsIn = [&](std::initializer_list<const char *> list) {
        for (const char *d : list)
            if (digits56 == QLatin1String(d))
                return true;
        return false;
    };
    // Character 4 of a number beginning with 20 is read directly: a shorter
    // number is a range error, never a read past the text.
    const auto character4 = [&] {
        if (PartNo.size() < 4)
            throw std::out_of_range(
                QStringLiteral("Range check error: part number \"%1\" has no fourth character").arg(PartNo).toStdString());
        return PartNo.at(3);
    };

    if (prefixIn({"11", "12", "13", "14"}))
        return QStringLiteral("PartWithPreset");
    if (prefix == QLatin1String("16"))
        return QStringLiteral("PartWithPreset");
    // "2011" gets the class with the lug, "2019" the one with a length only.
    if (prefix == QLatin1String("20"))
        return character4() != QLatin1Char('9') ? QStringLiteral("PartWithLengthAndBottomLug")
                                                : QStringLiteral("PartWithLength");
    if (prefixIn({"21", "22", "25", "26", "27", "28"}))
        return QStringLiteral("PartWithPresetAndActTrvl");
    // "291125" ends here, while "291115" passes on to the later rule for 29 and becomes a
    // PartWithLength.
    if (prefix == QLatin1String("29") && !digitsIn({"15", "55"}))
        return QStringLiteral("PartWithPresetAndActTrvl");
    if (prefix == QLatin1String("30"))
        return QStringLiteral("PartWithLengthAndBottomLug");
    if (prefixIn({"31", "32"}))
        return QStringLiteral("PartWithPreset");
    if (prefix == QLatin1String("33"))
        return QStringLiteral("PartWithLength");
    if (prefixIn({"36", "37"}))
        return QStringLiteral("Part");
    if (prefixIn({"45", "46", "34", "48"}))
        return QStringLiteral("PartWithWidth");
    if (prefix == QLatin1String("39"))
        return QStringLiteral("PartWithLength");
    // This has to precede the rule for 66 and 67, which would otherwise take these numbers: "6701"
    // is a plain Part, "6702" a PartWithLength. mid tolerates a short number, so "67" alone also
    // becomes a PartWithLength.
    if (prefix == QLatin1String("67") && PartNo.mid(3, 1) == QLatin1String("1"))
        return QStringLiteral("Part");
    // Only 4900 has a width; other numbers beginning with 49 reach the plain Part at the end.
    if (PartNo.left(4) == QLatin1String("4900"))
        return QStringLiteral("PartWithWidth");
    if (prefixIn({"66", "67"}))
        return QStringLiteral("PartWithLength");
    if (prefix == QLatin1String("29") && digitsIn({"15", "55"}))
        return QStringLiteral("PartWithLength");
    if (prefixIn({"72", "73", "74", "75", "76", "77", "78"}))
        return QStringLiteral("Part");
    if (prefix == QLatin1String("79") && digitsIn({"34", "39", "84", "89"}))
        return QStringLiteral("PartWithWidth");
    if (prefix == QLatin1String("79") && digitsIn({"11", "51", "15", "55", "19", "59"}))
        return QStringLiteral("PartWithWidthAndPreset");
    // Unknown prefixes, an empty number and numbers beginning with 79 whose digits are in neither
    // list end here.
    return QStringLiteral("Part");
}

ComPtr<IInternalPart> CreatePartForNumber(const QString &PartNo)
{
    const QString name = PartClassForNumber(PartNo);
    ComPtr<IInternalPart> part;
    // The names must be spelled exactly as PartClassForNumber returns them. A name without a
    // branch here falls through to TPart without an error, so a new class needs a change in both
    // functions.
    if (name == QLatin1String("PartWithPreset"))
        part = com::CreateDirect<TPartWithPreset>();
    else if (name == QLatin1String("PartWithLengthAndBottomLug"))
        part = com::CreateDirect<TPartWithLengthAndBottomLug>();
    else if (name == QLatin1String("PartWithLength"))
        part = com::CreateDirect<TPartWithLength>();
    else if (name == QLatin1String("PartWithPresetAndActTrvl"))
        part = com::CreateDirect<TPartWithPresetAndActTrvl>();
    else if (name == QLatin1String("PartWithWidth"))
        part = com::CreateDirect<TPartWithWidth>();
    else if (name == QLatin1String("PartWithWidthAndPreset"))
        part = com::CreateDirect<TPartWithWidthAndPreset>();
    else
        part = com::CreateDirect<TPart>();
    part->SetPartNo(PartNo);
    return part;
}

} // namespace zapra::ole
