// Items besides one a part: the TYPE63 items at the ends of rods, the two
// halves of a clamp pair and the fillet weld at the building side.

#include "export/itm/ItmCode.h"

#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"

namespace zapra::itm {

namespace {

/// A quoted value must not end its argument or the line early.
QString QuotedValueText(const QString &text)
{
    // Characters are dropped, not escaped: 1/4" becomes 1/4. Line breaks, tabs and null characters
    // go the same way.
    QString safe;
    safe.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char('"') && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t')
            && c != QChar(u'\0'))
            safe += c;
    return safe;
}

} // namespace

// Writes the TYPE63 items for the lower and upper end of a rod of length RestLength that starts at
// the walk's Z. Head, Library, Blank and SizeKey must already be set in ItmLineParts; only
// Location is changed, and it keeps the last position written.
void WriteType63Items(int RestLength, QStringList &lines)
{
    const TType63Entry entry = Type63EntryOf(SizeCode());
    const bool hotDip = KFields.K_HD_KZ && T_STA_Rec.STA_HD_SET && T_STA_Rec.STA_HD_POSSIBLE;
    QString size;
    // The size is stem, one digit for the variant and last digit. The digit is 6 or 5 with
    // K_KERNTECH and 1 or 2 without, the first of each pair for K_KATA_KZ. Only the sizes without
    // K_KERNTECH can take the -HD ending.
    if (KFields.K_KERNTECH)
        size = entry.Stem + (KFields.K_KATA_KZ ? u'6' : u'5') + entry.LastDigit;
    else
        size = entry.Stem + (KFields.K_KATA_KZ ? u'1' : u'2') + entry.LastDigit
               + (hotDip ? QStringLiteral("-HD") : QString());

    const TItmLineParts &p = ItmLineParts;
    // The line is built from p at the time of the call, so a Location set just before counts.
    const auto append = [&] {
        lines.append(p.Head + p.Library + QStringLiteral("\"TYPE63\", ") + p.Blank + p.Location + p.SizeKey + size
                     + QStringLiteral("\") "));
    };
    const auto pass = [&] {
        const int x = ItmRun.Walk.X;
        const int z = ItmRun.Walk.Z;
        // The offset moves both items inward: with Z 100, RestLength 500 and offset 20 they are
        // placed at 120 and 580.
        ItmLineParts.Location = PlainLocation(x, z + entry.Offset);
        append();
        ItmLineParts.Location = PlainLocation(x, z + RestLength - entry.Offset);
        // Each extra item repeats the line at the upper position. Both conditions can hold at
        // once, so a pass writes two to four lines.
        if (BeginsAny({u"64", u"66", u"67"}))
            append();
        if (KFields.K_AN_GEB == u'J' && (ItmRun.CurrentSlot == 2 || ItmRun.CurrentSlot == 3))
            append();
    };
    pass();
    // The other side's lines carry the negated X as a number.
    if (ItmRun.ItmMirror) {
        ItmRun.Walk.X = -ItmRun.Walk.X;
        pass();
        // X is turned back because the walk goes on with it after this call.
        ItmRun.Walk.X = -ItmRun.Walk.X;
    }
}

// Places the two halves of a clamp pair on either side of the walk's Y when the slot below holds a
// part whose code begins with 77. Otherwise it writes nothing, though CurrentPartCode may by then
// be that of the slot below.
void WriteClampPairItems(QStringList &lines)
{
    const int clampSlot = ItmRun.CurrentSlot;
    const int below = clampSlot - 1;
    // Slot 0 is tested first, so it is not looked up; an empty slot below also ends the call.
    if (below == 0 || KFields.K_BTL_8[below] == 0)
        return;
    ItmRun.CurrentPartCode = SlotCode(below);
    if (!Begins(u"77") || !ReadStandardRow(Code()))
        return;

    // The width comes from the beam part's row read just above, while symbol and size come from
    // T_RSL_Rec.
    const int width = T_STA_Rec.STA_BREITE;
    const int half = width / 2;
    TItmLineParts &p = ItmLineParts;
    p.Head = QStringLiteral("PlaceItem( \"");
    p.Library = KFields.K_KATA_KZ ? QStringLiteral("SM_Travik_US_2010\", ") : QStringLiteral("SM_Travik_2010\", ");
    p.Symbol = QLatin1Char('"') + T_RSL_Rec.RSL_SM_TABLE + QStringLiteral("\", ");
    p.Blank = QStringLiteral("\"\", ");
    p.SizeKey = QStringLiteral("\"size\", \"");
    p.SizeValue =
        data::CharsText(KFields.K_KERNTECH ? T_RSL_Rec.RSL_L_NR_K : T_RSL_Rec.RSL_L_NR) + QLatin1Char('"');
    p.Tail = QStringLiteral(" )");

    TItmWalkState &w = ItmRun.Walk;
    const auto place = [&] {
        p.Location = QStringLiteral("LOC(") + L(w.X) + QLatin1Char(',') + L(w.Y) + QLatin1Char(',') + L(w.Z)
                     + QStringLiteral("), ");
        FlushItemLine(lines);
    };
    // With a width of 80 and Y at 0 the halves are placed at -40 and 40.
    w.Y -= half;
    place();
    w.Y += width;
    place();
    w.Y -= half;
    // The code and the standard row stay the beam part's.
    ItmRun.CurrentSlot = clampSlot;
}

void WriteWeldItem(QStringList &lines)
{
    TItmLineParts &p = ItmLineParts;
    p.Head = QStringLiteral("PlaceItem( \"");
    if (KFields.K_KATA_KZ) {
        // The quotes run across the parts: Library opens the quote that Symbol closes, SizeKey the
        // one SizeValue closes, and SizeValue the one Tail closes after the size. Change these
        // texts only together.
        p.Library = QStringLiteral("SM_Utility\", \"");
        p.Symbol = QStringLiteral("SM_WELD_FILLET\", ");
    } else {
        p.Library = QStringLiteral("SM_Util_MM\", \"");
        p.Symbol = QStringLiteral("SM_WELD_FILLET_MM\", ");
    }
    p.Blank = QStringLiteral("\"\", ");
    // The row buffers start empty in every file, so the height never takes
    // a length of another support.
    const int height = ItmRun.Walk.Z + T_STA_Rec.STA_E + T_DYN_Rec.DYN_E;
    p.Location = PlainLocation(ItmRun.Walk.X, height);
    p.SizeKey = QStringLiteral("\"WELD_FILLET_SIDE\", \"Arrow\", \"");
    p.SizeValue = QStringLiteral("WELD_FILLET_SIZE\", \"");
    // The metric size gets a decimal point, 3,5 becoming 3.5; the size for K_KATA_KZ is taken as
    // it stands.
    const QString size = KFields.K_KATA_KZ
                             ? KFields.K_NAHT_I
                             : ReplaceFirstOccurrence(KFields.K_NAHT, QStringLiteral(","), QStringLiteral("."));
    p.Tail = QuotedValueText(size) + QStringLiteral("\", \"FIELD_WELD\", \"Yes\", \"ALL_AROUND\", \"Yes\" )");
    FlushItemLine(lines);
}

} // namespace zapra::itm
