// The frame of the positioned part list builder (module SP3dfuell): reset,
// summary, bill of material, branch, final pass, log dump, hand-over to the
// part and joint list.
#include "OLE_SERVER/SP3dfuell.h"

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/support_def.h"
#include "common/FormatSettings.h"
#include "common/btlname_rc.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"

#include <algorithm>
#include <cmath>

namespace zapra::ole {

namespace {

QString TrailingTrimmed(const QString &text)
{
    // Only blanks at the end are cut; leading ones stay, and a text of blanks alone becomes empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

/// The text of a record field: up to its first zero character. The input
/// form ends a text it copies into the record with one (the characters
/// after it are no part of the text), the record store pads with blanks.
template <std::size_t N>
QString FixedText(const TFixedChars<N> &chars)
{
    // A field filled to its last character has no zero; find then returns the end and the whole
    // field is taken.
    const auto end = std::find(chars.begin(), chars.end(), u'\0');
    return QString::fromUtf16(chars.data(), static_cast<qsizetype>(end - chars.begin()));
}

// Collects the values in a fresh summary and assigns it as a whole, so nothing of the previous
// support survives. This also sets MaxPipeDiameter back to its default, which is why FinalPass has
// to run later.
void FillSupportSummary()
{
    const TKFields &k = KFields;
    TSupportSummary s;
    s.HangerMark = TrailingTrimmed(FixedText(k.K_POS_NR));
    // The first letter comes from K_KATA_KZ, the second from K_KERNTECH: the first set and the
    // second clear give "IS".
    s.CatalogueCode = QString(k.K_KATA_KZ ? QLatin1Char('I') : QLatin1Char('M')) +
                      (k.K_KERNTECH ? QLatin1Char('N') : QLatin1Char('S'));
    s.CustomerDrawingNo = TrailingTrimmed(FixedText(k.K_KDN_ZNR));
    s.BlockLoad = k.K_LAST_BLOK;
    // K_KALWAR_KZ swaps the roles of the two loads: when set, K_LAST_AUSG is the operating load
    // and K_LAST the other one. Load below takes K_LAST in either case.
    s.OperatingLoad = k.K_KALWAR_KZ ? k.K_LAST_AUSG : k.K_LAST;
    s.OtherLoad = k.K_KALWAR_KZ ? k.K_LAST : k.K_LAST_AUSG;
    s.SpringRate = k.K_FDR_RATE;
    s.TravelX = k.K_WEG_X;
    s.TravelY = k.K_WEG_Y;
    s.TravelZ = k.K_WEG_Z;
    s.BlockingValue = k.K_BLOCKIER;
    s.EffectiveTravel = k.K_WEG_EFF;
    s.Revision = k.K_REVIS;
    s.Temperature = k.K_TEM;
    s.Insulation = k.K_DAEMMST;
    s.Load = k.K_LAST;
    s.LoadDyn2 = k.K_LAST_DYN_2;
    s.LoadDyn3 = k.K_LAST_DYN_3;
    s.TravelX2 = k.K_WEG_X;
    s.TravelY2 = k.K_WEG_Y;
    s.WorkingTravel = k.K_ARBWEG;
    s.BlockingValue2 = k.K_BLOCKIER;
    s.SupportHeight = k.K_HOEHE_GES;
    // With R as the fourth letter the height is negated, and unless the first letter is C it is
    // taken from K_GES_E_MASS instead of K_HOEHE_GES.
    if (ConfigurationLetter(4) == u'R')
        s.SupportHeight = ConfigurationLetter(1) == u'C' ? -k.K_HOEHE_GES : -k.K_GES_E_MASS;
    // trunc drops the fraction towards zero, so 149.9 becomes 149.
    s.SupportWidth = static_cast<long long>(std::trunc(k.K_BREITE));
    s.SupportWidth2 = static_cast<long long>(std::trunc(k.K_BREITE_2));
    // A missing second width takes over the first: 200 and 0 give 200 and 200. The test sees the
    // truncated value, so 0.8 counts as missing too.
    if (s.SupportWidth2 == 0 && s.SupportWidth != 0)
        s.SupportWidth2 = s.SupportWidth.Value();
    // With K_EINH_KZ set a coordinate of 10 becomes 254. Only the three origin coordinates are
    // scaled; the other lengths are copied as they are.
    const double unit = k.K_EINH_KZ ? 25.4 : 1.0;
    s.OriginX = k.K_KOOR_X * unit;
    s.OriginY = k.K_KOOR_Y * unit;
    s.OriginZ = k.K_KOOR_Z * unit;
    s.RotationZ = k.K_DREH_Z;
    SupportSummary = s;
}

void FillBillOfMaterial()
{
    Z3D_KBBTL.clear();
    for (int i = 1; i <= TPartPositions<int>::Count; ++i) {
        const QString btl = PartList.KB_BTL[i].trimmed();
        // The first empty or "000000" position ends the list, so positions behind a gap are not
        // taken over. The trimmed text serves this test only; entry.Typ gets the untrimmed one,
        // which FinalPass later compares.
        if (btl.isEmpty() || btl == QLatin1String("000000"))
            break;
        T_KBBTLrec entry;
        entry.No = PartList.KB_POS[i];
        entry.Typ = PartList.KB_BTL[i];
        entry.typ_Zus = PartList.KB_BTL_ZUS[i];
        entry.Dimension = PrintSettings.DRCK_GEW_KZ ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i];
        entry.Description = BtlKbezIdToName(PartList.KB_KBEZ[i]);
        entry.Qty = 1;
        entry.Weight = PartList.KB_GEW[i];
        entry.Material = MaterialText(PartList.KB_WST[i]);
        Z3D_KBBTL.append(entry);
    }
}

/// Places the parts by the arrangement letters of the configuration, first
/// match wins.
void PlaceByArrangement()
{
    ResetWalk();
    const char16_t kind = ConfigurationLetter(1);
    const char16_t suspension = ConfigurationLetter(4);
    const char16_t chain = ConfigurationLetter(5);
    // The order settles overlapping letters: C as the first letter wins over everything else, and
    // R as the fourth wins over T or D as the fifth.
    if (kind == u'C') {
        ColdStart();
    } else if (suspension == u'Y' || suspension == u'F' || suspension == u'G') {
        PlaceDynamicSupport();
        FitDynamicHeight();
    } else if (suspension == u'R' || chain == u'E') {
        PlaceSingleChain();
    } else if (chain == u'T') {
        PlaceTrapeze();
    } else if (chain == u'D') {
        PlaceTwoRodHanger();
    }
    // Any other arrangement places nothing.
}

// Moves the type 70 record one place forward in the chain by changing links only; the records keep
// their indexes. With g = 4, f = 5 and type 70 at 6, the chain 4, 5, 6 becomes 4, 6, 5. The record
// needs two predecessors, since both are dereferenced.
void ResortType70()
{
    if (Type70Idx < 0)
        return;
    LogWriter().Log100(
        QStringLiteral("Resort parts: (Type 70 between Type 29 & Type 49 (instead of Type 70 is last part)"));
    // Both neighbours are read before any link is written, because the first assignment overwrites
    // the Prev_Idx that leads to f.
    const int f = Z3D_BTLE.at(Type70Idx).Prev_Idx;
    const int g = Z3D_BTLE.at(f).Prev_Idx;
    Z3D_BTLE[Type70Idx].Prev_Idx = g;
    Z3D_BTLE[Type70Idx].Next_Idx = f;
    Z3D_BTLE[g].Next_Idx = Type70Idx;
    Z3D_BTLE[f].Prev_Idx = Type70Idx;
    // f is now the last part, and -1 ends the chain.
    Z3D_BTLE[f].Next_Idx = -1;
}

// Returns a pointer into Z3D_KBBTL, valid only while that list is unchanged, or null when nothing
// matches. The first entry that passes either test wins.
const T_KBBTLrec *EntryFor(const QString &orderNo)
{
    for (const T_KBBTLrec &entry : Z3D_KBBTL) {
        if (entry.Typ == orderNo)
            return &entry;
        // For numbers beginning with 49 the first six characters are enough, so "490012A" finds an
        // entry "490012B".
        if (orderNo.startsWith(QLatin1String("49")) && entry.Typ.left(6) == orderNo.left(6))
            return &entry;
    }
    return nullptr;
}

void FinalPass()
{
    double maxPipe = 0;
    for (T_BTLE_rec &rec : Z3D_BTLE) {
        // Taken before the lookup, so records without a bill entry count as well; with no records
        // the maximum is 0.
        maxPipe = std::max(maxPipe, rec.Z3D_ROHR);
        const T_KBBTLrec *entry = EntryFor(rec.Z3D_BTL);
        // A record without a bill entry keeps the values it already has.
        if (!entry)
            continue;
        rec.No = entry->No.Value();
        rec.OrderTyp = entry->typ_Zus;
        rec.Typ = entry->Typ;
        if (rec.OrderTyp.startsWith(QLatin1String("46")) || rec.OrderTyp.startsWith(QLatin1String("48"))) {
            // The search starts at index 7, so earlier dashes are ignored: "46-1234-20" gives
            // "46-1234". Without a dash from there on, Typ stays the one from the bill entry.
            const qsizetype dash = rec.OrderTyp.indexOf(QLatin1Char('-'), 7);
            if (dash >= 0)
                rec.Typ = rec.OrderTyp.left(dash);
        } else if (rec.OrderTyp.startsWith(QLatin1String("34"))) {
            rec.Typ = rec.OrderTyp;
        } else if (rec.OrderTyp.startsWith(QLatin1String("49"))) {
            // Suffixes present in the order type but absent from Typ are appended: "490012" with
            // order type "490012-G3" becomes "490012G3". The loop does not stop at a hit, so
            // several can be added, in the order of this list.
            for (const char *suffix : {"HL", "G2P", "G2A", "G3", "G4", "GS", "FP"})
                if (rec.OrderTyp.contains(QLatin1String(suffix)) && !rec.Typ.contains(QLatin1String(suffix)))
                    rec.Typ += QLatin1String(suffix);
        }
        rec.Description = entry->Description;
        rec.Qty = entry->Qty.Value();
        rec.Weight = entry->Weight;
        rec.Material = entry->Material;
        rec.Dimension = entry->Dimension;
    }
    SupportSummary.MaxPipeDiameter = maxPipe;
    for (T_Z3D_HXrec &nut : Z3D_HX) {
        for (const T_KBBTLrec &entry : Z3D_KBBTL) {
            // Nuts need an exact match, without the six-character rule of EntryFor. The first
            // matching entry is used, and a nut without one is left unchanged.
            if (entry.Typ != nut.Z3D_BTL)
                continue;
            nut.No = entry.No.Value();
            nut.OrderTyp = entry.typ_Zus;
            nut.Typ = entry.Typ;
            nut.Description = entry.Description;
            nut.Qty = entry.Qty.Value();
            nut.Weight = entry.Weight;
            nut.Material = entry.Material;
            nut.Dimension = entry.Dimension;
            break;
        }
    }
}

QString DumpNumber(double value)
{
    // QString::number writes a point whatever the locale and no group separators, so the
    // replacement touches the decimal point alone: 1234.5 becomes "1234.50", or "1234,50" with a
    // comma as separator.
    QString text = QString::number(value, 'f', 2);
    if (ProgramDecimalSeparator() != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), ProgramDecimalSeparator());
    return text;
}

void DumpRecords()
{
    TLogWriter &log = LogWriter();
    for (int i = 0; i < 3; ++i)
        log.Log70(QString());
    log.Log70(QStringLiteral("Data of Z3D_BTLE array"));
    // Captions and widths are paired with the cells below by position, so a new column needs an
    // entry at the same place in both arrays. leftJustified pads but does not cut; a longer text
    // pushes the rest of its line to the right.
    static const std::pair<const char *, int> columns[] = {
        {"Idx", 4},      {"Z3D_BTL", 8},    {"Next_Idx", 10},    {"Next_Idx2", 10}, {"Prev_Idx", 10},
        {"Prev_Idx2", 10}, {"Z3D_KIPP", 9}, {"Z3D_DREH90", 11},  {"Z3D_UANSCHL", 12}, {"Z3D_E", 9},
        {"Z3D_ROHR", 11}, {"Z3D_BRT", 8},   {"Z3D_X", 11},       {"Z3D_Y", 11},     {"Z3D_Z", 11},
        {"Z3D_LG", 8}};
    QString header;
    for (const auto &[caption, width] : columns)
        header += QString::fromLatin1(caption).leftJustified(width);
    log.Log70(header);
    for (int i = 0; i < Z3D_BTLE.size(); ++i) {
        const T_BTLE_rec &r = Z3D_BTLE[i];
        // Skipped records still count in i, so the printed Idx remains the real index and the link
        // columns can be followed.
        if (r.Z3D_BTL == QLatin1String("000000"))
            continue;
        const QString cells[] = {QString::number(i),           r.Z3D_BTL,
                                 QString::number(r.Next_Idx),  QString::number(r.Next_Idx2),
                                 QString::number(r.Prev_Idx),  QString::number(r.Prev_Idx2),
                                 QString::number(r.Z3D_KIPP),  QString::number(r.Z3D_DREH90),
                                 QString::number(r.Z3D_UANSCHL), QString::number(r.Z3D_E),
                                 DumpNumber(r.Z3D_ROHR),       QString::number(r.Z3D_BRT),
                                 DumpNumber(r.Z3D_X),          DumpNumber(r.Z3D_Y),
                                 DumpNumber(r.Z3D_Z),          QString::number(r.Z3D_LG)};
        QString line;
        for (std::size_t c = 0; c < std::size(columns); ++c)
            line += cells[c].leftJustified(columns[c].second);
        log.Log70(line);
    }
    for (int i = 0; i < 3; ++i)
        log.Log70(QString());
}

} // namespace

QString MaterialText(std::int16_t materialNo)
{
    // Without the database module, or without a row for the number, the material text is empty and
    // the build goes on.
    if (!DM_ZAPRA_SYSDB)
        return {};
    try {
        zapra::db::Dataset &table = DM_ZAPRA_SYSDB->WST;
        if (!table.locate({QStringLiteral("W_NR")}, {QVariant(int(materialNo))}))
            return {};
        return table.value(QStringLiteral("W_BZ")).toString();
    } catch (const std::exception &) {
        // A value that cannot be read leaves the material empty.
        return {};
    }
}

// Runs one complete build on module-wide state and leaves its outcome in Positioned().Support.
// Because indexes, lists and summary are shared, builds must not overlap.
void BuildPositionedPartList()
{
    // 1. Reset; a new support result.
    HXIdx = -1;
    // ResortType70 takes a negative index as nothing to move; an index left from the previous
    // build would relink records of the new list.
    Type70Idx = -1;
    ClampTwinFlag = false;
    ClampWidthMemo = 0;
    Type71Offset = 0;
    ClampIdx = -1;
    BeamIdx = -1;
    SupportSummary.MaxPipeDiameter = 0;
    TPositionedObjects &objects = Positioned();
    try {
        objects.Support.reset();
    } catch (const std::exception &) {
        // Letting go of the previous result never stops the next one.
    }
    objects.PartList.reset();
    objects.Support = com::QueryInterface<IInternalSupport>(com::CreateDirect<TSupport>());
    try {
        // 2. Summary and bill of material.
        FillSupportSummary();
        // Both fills must precede FinalPass: it looks its entries up in Z3D_KBBTL and writes the
        // pipe maximum into the summary, which FillSupportSummary replaces as a whole.
        FillBillOfMaterial();
        // 3.-5. The arrangement's branch (the dynamic one fits its height).
        PlaceByArrangement();
        // 6.-9. Resort, final pass, nuts, dump.
        ResortType70();
        FinalPass();
        DumpRecords();
        // 10. Hand-over.
        FillSupportFromPositionedList();
    } catch (...) {
        // A failed build hands out nothing: no result, and the client's
        // objects are let go as after a build.
        objects.Support.reset();
        objects.PartList.reset();
        objects.ConnectionPoints.reset();
        objects.Pipe.reset();
        throw;
    }
    // The client's objects are let go, the result stays.
    objects.PartList.reset();
    // Connection points and pipe are not cleared at the start as the part list is, so what was set
    // before the call is still there during the build.
    objects.ConnectionPoints.reset();
    objects.Pipe.reset();
}

} // namespace zapra::ole
