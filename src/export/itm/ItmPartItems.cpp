// The item builders: the part of the current slot as one PlaceItem line.
// The walk has read the part's catalogue row; the rules below pick the
// location form, the size value and the further parameters from the code
// and the support's values, a later matching rule replacing an earlier one.

#include "export/itm/ItmCode.h"

#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/KFields.h"

#include <cmath>

namespace zapra::itm {

namespace {

using data::CharsText;

/// The parts every builder sets alike.
void StartItem(const QString &symbol)
{
    // Quotes run across the parts: Head opens the one that Library closes, and SizeKey opens the
    // one that SizeValue must close. Location and SizeValue are not set here, so each builder has
    // to set them or the previous item's texts remain. Tail is only the plain closing bracket,
    // which the builders replace when the part has further parameters.
    TItmLineParts &p = ItmLineParts;
    p.Head = QStringLiteral("PlaceItem( \"");
    p.Library = KFields.K_KATA_KZ ? QStringLiteral("SM_Travik_US_2010\", ") : QStringLiteral("SM_Travik_2010\", ");
    p.Symbol = QLatin1Char('"') + symbol + QStringLiteral("\", ");
    p.Blank = QStringLiteral("\"\", ");
    p.SizeKey = QStringLiteral("\"size\", \"");
    p.Tail = QStringLiteral(" )");
}

bool Nuclear()
{
    return KFields.K_KERNTECH;
}

// The support must ask for hot-dip galvanising and both flags of the catalogue row must be set;
// one missing flag drops the "-HD" suffix.
bool StandardHotDip()
{
    return KFields.K_HD_KZ && T_STA_Rec.STA_HD_SET && T_STA_Rec.STA_HD_POSSIBLE;
}

bool ClampHotDip()
{
    return KFields.K_HD_KZ && T_RSL_Rec.RSL_HD_SET && T_RSL_Rec.RSL_HD_POSSIBLE;
}

/// The size value of a clamp (code beginning 4) or a standard part;
/// `sliding` applies the rule of clamp bases beginning 49.
QString StandardSizeValue(bool sliding)
{
    QString size;
    if (Begins(u"4")) {
        // With a part number N, this branch gives N-SP-HD or N-SP for first letter D, fourth
        // letter R and K_PTFE_KZ set; otherwise it gives N-HD or N, as for other clamps.
        if (sliding && Begins(u"49") && !Nuclear()) {
            size = CharsText(T_RSL_Rec.RSL_L_NR);
            if (Letter(1, u'D') && Letter(4, u'R') && KFields.K_PTFE_KZ)
                size += ClampHotDip() ? QStringLiteral("-SP-HD") : QStringLiteral("-SP");
            else if (ClampHotDip())
                size += QStringLiteral("-HD");
        } else if (Nuclear()) {
            // Nuclear supports take the number from the _K field and get no suffix, whatever the
            // galvanising flags say.
            size = CharsText(T_RSL_Rec.RSL_L_NR_K);
        } else {
            size = CharsText(T_RSL_Rec.RSL_L_NR) + (ClampHotDip() ? QStringLiteral("-HD") : QString());
        }
    } else if (Nuclear()) {
        size = CharsText(T_STA_Rec.STA_L_NR_K);
    } else {
        size = CharsText(T_STA_Rec.STA_L_NR) + (StandardHotDip() ? QStringLiteral("-HD") : QString());
    }
    // Closes the quote that SizeKey opened.
    return size + QLatin1Char('"');
}

// Uses the same test on the leading 4 as StandardSizeValue, so that symbol and size come from the
// same catalogue row.
QString StandardSymbol()
{
    return Begins(u"4") ? T_RSL_Rec.RSL_SM_TABLE : T_STA_Rec.STA_SM_TABLE;
}

// Zero travel counts as "up".
QString Direction()
{
    return KFields.K_WEG_EFF < 0 ? QStringLiteral(" \"down\",") : QStringLiteral(" \"up\",");
}

/// The travel parameters of spring parts: direction, working travel, hot
/// load and, with `preset`, the preset; `beforeClose` ends the list.
QString TravelTail(double hotLoad, bool preset, const QString &beforeClose = QString())
{
    // The sign of K_WEG_EFF goes into the direction alone: -30 is written as "down" with a working
    // travel of 30. The text in `beforeClose` must bring its own leading comma and closing quote.
    QString tail = QStringLiteral(", \"dir\",") + Direction() + QStringLiteral(" \"working_trav\", \"")
                   + R(std::fabs(KFields.K_WEG_EFF)) + QStringLiteral("\", \"hot_load\", \"") + F(hotLoad)
                   + QLatin1Char('"');
    if (preset)
        tail += QStringLiteral(", \"preset_zapra\", \"") + L(KFields.K_BLOCKIER) + QLatin1Char('"');
    return tail + beforeClose + QStringLiteral(" )");
}

QString PresetOperTail(double load)
{
    return QStringLiteral(", \"preset\", \"") + L(KFields.K_BLOCKIER) + QStringLiteral("\", \"oper\", \"") + F(load)
           + QStringLiteral("\" )");
}

QString LengthTail(double breite)
{
    return QStringLiteral(", \"l\", \"") + R(breite) + QStringLiteral("\" )");
}

/// The load group of the part in the slot below, for a clamp base on a
/// beam (code beginning 77). The current row and code are read again.
QString LoadGroupBelow()
{
    // Needs a slot above 1, because slot 0 is a range error in SlotCode.
    const int slot = ItmRun.CurrentSlot;
    const QString below = SlotCode(slot - 1);
    ReadStandardRow(below);
    const QString partNumber = CharsText(T_STA_Rec.STA_L_NR);
    // The group is two characters for size codes above 19 and one otherwise: from a part number
    // "123456", size code 20 takes "34" and size code 12 takes "3". Comparing as text works
    // because both sides have two digits.
    const QString group = below.mid(3, 2) > QLatin1String("19") ? partNumber.mid(2, 2) : partNumber.mid(2, 1);
    // The lookup has overwritten T_STA_Rec with the part below; without this second read, later
    // uses of the row would get that part's dimensions.
    ReadStandardRow(SlotCode(slot));
    FormCurrentCode();
    return group;
}

/// Location rules 1 and 2 of the standard builders.
void TurnedLocation(QString &location, int x, int z)
{
    // The location stays as passed in when no group matches. K_DREHUNG_AS is tested here before
    // the rule below can set it, so a part of group 110 or 210 affects group 730 only in a later
    // call, and the order of the slots matters.
    if (Group({u"610", u"750", u"600"}) || (Group({u"730"}) && KFields.K_DREHUNG_AS))
        location = RotzLocation(x, z);
    if (Group({u"110"}) || (Group({u"210"}) && KFields.K_DREHUNG_KH)) {
        location = RotzLocation(x, z);
        // Later parts of group 730 of this support stand turned as well.
        if (Letter(7, u'B'))
            KFields.K_DREHUNG_AS = true;
    }
}

/// Location rules 6 and 7 (brackets) of the standard builders.
void BracketLocation(QString &location, int x, int z)
{
    // Without K_DREHUNG_KH only small brackets are turned, about X. With it, size code 15 gets
    // ROTX(180)+ROTZ(90) and size code 25 gets ROTZ(90) alone.
    const bool small = SizeCode() < QLatin1String("20");
    if (Begins(u"71") && small)
        location = RotxLocation(x, z);
    if (Begins(u"71") && KFields.K_DREHUNG_KH)
        location = small ? RotxzLocation(x, z) : RotzLocation(x, z);
}

// Both standard builders turn these groups over about X and place them at z + STA_E instead of z:
// with z = 500 and STA_E = 40 the height is 540.
bool TopFitting()
{
    return Group({u"601", u"603", u"605", u"611", u"614", u"615", u"616"});
}

} // namespace

// Fills ItmLineParts but writes no line; flushing is left to the caller. It differs from
// BuildPartItemWithSections in leaving codes 49 unturned, allowing the "-SP" suffix for them, and
// placing group 290 by a negative height instead of a turn. Besides the item texts it can change
// K_DREHUNG_AS and RSL_E, which later steps read.
void BuildPartItem()
{
    const int x = ItmRun.Walk.X;
    const int z = ItmRun.Walk.Z;
    StartItem(StandardSymbol());

    QString location = PlainLocation(x, z);
    TurnedLocation(location, x, z);
    if (Begins(u"49"))
        location = PlainLocation(x, z);
    if (TopFitting())
        location = RotxLocation(x, z + T_STA_Rec.STA_E);
    if (Group({u"610"}) && KFields.K_AN_GEB == u'N')
        location = RotzLocation(x, z);
    BracketLocation(location, x, z);
    if (Begins(u"74"))
        location = RotxLocation(x, z);
    // The height is written with its sign reversed and without a rotation, so z = 500 appears as
    // -500.
    if (Group({u"290", u"291"}))
        location = QStringLiteral("LOC(") + L(x) + QStringLiteral(",0,") + L(-z) + QStringLiteral("), ");
    if (Group({u"250", u"254"}) && SizeCode() < QLatin1String("20"))
        location = RotxLocation(x, z);

    ItmLineParts.SizeValue = StandardSizeValue(true);

    QString tail = QStringLiteral(" )");
    if (Group({u"110", u"114"}) || Begins(u"16"))
        tail = PresetOperTail(KFields.K_LAST_BLOK);
    // Here K_TRAGARM_L is both the parameter "L" and the Y coordinate. X is written as 0, so the
    // walk's X plays no part.
    if (Begins(u"76")) {
        tail = QStringLiteral(", \"L\", \"") + R(KFields.K_TRAGARM_L) + QStringLiteral("\" )");
        location = QStringLiteral("LOC(0,") + L(KFields.K_TRAGARM_L) + QLatin1Char(',') + L(z + T_STA_Rec.STA_E)
                   + QStringLiteral("), ");
    }
    if (Begins(u"71"))
        tail = QStringLiteral(", \"preset\", \"") + L(KFields.K_BLOCKIER) + QStringLiteral("\" )");
    // Group 290 has the travel parameters but no preset.
    if (Group({u"210", u"250", u"254", u"290"}))
        tail = TravelTail(KFields.K_LAST_BERW, !Group({u"290"}));
    // This group writes the first rest length under "preset_zapra", where TravelTail writes
    // K_BLOCKIER.
    if (Group({u"291"}))
        tail = QStringLiteral(", \"preset_zapra\", \"") + L(KFields.K_RESTLAENGE_1) + QStringLiteral("\" )");
    if (Begins(u"40"))
        tail = QStringLiteral(", \"extra_tan\", \"0\" )");
    // Changes the row buffer, so the row must be read afresh before each build or the half is
    // added twice. With K_RDM = 219.1 the half is 109.55 and RSL_E grows by 109, the fraction
    // being cut off.
    if (Group({u"410"})) {
        tail = QStringLiteral(", \"pipe_dia\", \"") + R(KFields.K_RDM / 2) + QStringLiteral("\" )");
        // The walk's advance then includes half the pipe.
        T_RSL_Rec.RSL_E += static_cast<std::int32_t>(std::trunc(KFields.K_RDM / 2));
    }
    if (Begins(u"77"))
        tail = QStringLiteral(", \"load_grp\", \"") + LoadGroupBelow() + QStringLiteral("\" )");
    if (Begins(u"78"))
        tail = QStringLiteral(", \"width\", \"") + L(T_STA_Rec.STA_BREITE) + QStringLiteral("\" )");

    ItmLineParts.Location = location;
    ItmLineParts.Tail = tail;
}

// Codes beginning 57 are handed over whole, and for them the walk must have filled the cold row,
// not the standard one. For the rest the rules resemble BuildPartItem, with added groups 791 to
// 795 and 798, so a change to a common rule usually has to be weighed in both.
void BuildPartItemWithSections()
{
    if (Begins(u"57")) {
        BuildColdPartItem();
        return;
    }
    const int x = ItmRun.Walk.X;
    const int z = ItmRun.Walk.Z;
    StartItem(StandardSymbol());

    QString location = PlainLocation(x, z);
    TurnedLocation(location, x, z);
    // Turned over here, whereas BuildPartItem leaves the same codes upright.
    if (Begins(u"49"))
        location = RotxLocation(x, z);
    if (TopFitting())
        location = RotxLocation(x, z + T_STA_Rec.STA_E);
    BracketLocation(location, x, z);
    if (Begins(u"74") || Group({u"290"}))
        location = RotxLocation(x, z);
    if (Group({u"250", u"254"}) && SizeCode() < QLatin1String("20"))
        location = RotxLocation(x, z);
    // Of the groups beginning 79, 791 and 793 are turned at the walk's height and 794 also moves
    // up by STA_E; 792, 795 and 798 keep the plain location.
    if (Group({u"791", u"793"}))
        location = RotxLocation(x, z);
    if (Group({u"794"}))
        location = RotxLocation(x, z + T_STA_Rec.STA_E);

    // With `sliding` off, clamp codes beginning 49 get at most the "-HD" suffix.
    ItmLineParts.SizeValue = StandardSizeValue(false);

    QString tail = QStringLiteral(" )");
    if (Group({u"110", u"114"}) || Begins(u"16"))
        tail = PresetOperTail(KFields.K_LAST_BLOK);
    if (Begins(u"71"))
        tail = QStringLiteral(", \"preset\", \"") + L(KFields.K_BLOCKIER) + QStringLiteral("\" )");
    // A K_LAST_BERW of 20 kN is written as 10 kN for kind 'I' and as 20 kN for others.
    if (Group({u"210", u"250", u"254", u"290", u"798"})) {
        // Configurations of kind 'I' write half the hot load.
        const double hotLoad = T_ABHG_Rec.A_BER[0] == u'I' ? KFields.K_LAST_BERW / 2 : KFields.K_LAST_BERW;
        // Group 798 adds its length between the preset and the closing bracket; the text leads
        // with a comma because TravelTail inserts it as it stands.
        const QString width =
            Group({u"798"}) ? QStringLiteral(", \"l\", \"") + R(KFields.K_BREITE) + QLatin1Char('"') : QString();
        tail = TravelTail(hotLoad, !Group({u"290"}), width);
    }
    if (Begins(u"40"))
        tail = QStringLiteral(", \"extra_tan\", \"0\" )");
    if (Group({u"410"})) {
        tail = QStringLiteral(", \"pipe_dia\", \"") + R(KFields.K_RDM / 2) + QStringLiteral("\" )");
        // As in BuildPartItem, this adds to the buffered row, so it must run once for each read of
        // the row.
        T_RSL_Rec.RSL_E += static_cast<std::int32_t>(std::trunc(KFields.K_RDM / 2));
    }
    if (Begins(u"45") || Begins(u"48"))
        tail = LengthTail(KFields.K_BREITE);
    if (Begins(u"77"))
        tail = QStringLiteral(", \"load_grp\", \"") + LoadGroupBelow() + QStringLiteral("\" )");
    if (Begins(u"78"))
        tail = QStringLiteral(", \"width\", \"") + L(T_STA_Rec.STA_BREITE) + QStringLiteral("\" )");
    if (Group({u"791"}))
        tail = QStringLiteral(", \"steel_s\", \"Large\", \"l\", \"") + R(KFields.K_BREITE) + QStringLiteral("\" )");
    if (Group({u"793", u"792", u"794"}))
        tail = LengthTail(KFields.K_BREITE);
    // The operating load is twice K_LAST_BLOK: 8 kN is passed on as 16 kN. The length and K_Z_MASS
    // follow in the same list.
    if (Group({u"795"}))
        tail = QStringLiteral(", \"preset\", \"") + L(KFields.K_BLOCKIER) + QStringLiteral("\", \"oper\", \"")
               + F(2 * KFields.K_LAST_BLOK) + QStringLiteral("\", \"user_len\", \"") + R(KFields.K_BREITE)
               + QStringLiteral("\", \"z\", \"") + L(KFields.K_Z_MASS) + QStringLiteral("\" )");

    ItmLineParts.Location = location;
    ItmLineParts.Tail = tail;
}

// Needs the cold row of the current slot in T_CLD_Rec. Symbol, location and size are settled
// first, because the rule for group 551 further down replaces both row and code.
void BuildColdPartItem()
{
    const int x = ItmRun.Walk.X;
    const int z = ItmRun.Walk.Z;
    StartItem(T_CLD_Rec.CLD_SM_TABLE);
    ItmLineParts.Location = Begins(u"57") || Begins(u"54") ? RotxLocation(x, z) : PlainLocation(x, z);
    ItmLineParts.SizeValue = CharsText(T_CLD_Rec.CLD_L_NR) + QLatin1Char('"');

    // The quote around the value is left open, so that each rule can close the list at once or go
    // on with another parameter.
    const QString radius = QStringLiteral(", \"radius\", \"") + L(KFields.K_HOEHE_GES);
    QString tail = QStringLiteral(" )");
    if (Begins(u"52") || Group({u"531"}))
        tail = radius + QStringLiteral("\" )");
    if (Group({u"532"}))
        tail = radius + QStringLiteral("\", \"travel\", \"") + R(KFields.K_BREITE) + QStringLiteral("\" )");
    if (Group({u"541", u"542"}))
        tail = radius + QStringLiteral("\" )");
    if (Group({u"551"})) {
        // The bearing names the shoe of slot 1; slot 1's code and row stay,
        // and the two tests below look at them.
        ItmRun.CurrentPartCode = SlotCode(1);
        // From here on Code() and T_CLD_Rec belong to slot 1 while CurrentSlot is unchanged. A
        // caller that needs the bearing's own values afterwards must form the code and read the
        // row again.
        ReadColdRow(Code());
        tail = radius + QStringLiteral("\", \"type54\", \"") + CharsText(T_CLD_Rec.CLD_L_NR) + QStringLiteral("\" )");
    }
    if (Begins(u"57"))
        tail = QStringLiteral(", \"od\", \"") + R(KFields.K_RDM) + QStringLiteral("\" )");
    if (Begins(u"58"))
        tail = QStringLiteral(", \"length\", \"") + L(KFields.K_HOEHE_GES) + QStringLiteral("\" )");
    ItmLineParts.Tail = tail;
}

// Codes beginning 2 are taken from the standard row and the others from the dynamic row, so the
// walk must have read the matching table. Sizes get no galvanising suffix here.
void BuildDynamicPartItem()
{
    const int x = ItmRun.Walk.X;
    const int z = ItmRun.Walk.Z;
    const bool standard = Begins(u"2");
    StartItem(standard ? T_STA_Rec.STA_SM_TABLE : T_DYN_Rec.DYN_SM_TABLE);

    QString location = Group({u"351", u"353"}) ? RotxLocation(x, z + T_DYN_Rec.DYN_E) : PlainLocation(x, z);
    // Written out because this form has a blank after the plus sign, which RotzLocation does not
    // produce; the mirrored copy still finds "LOC(".
    if (Group({u"350", u"352"}) && KFields.K_DREHUNG_AS)
        location = QStringLiteral("ROTZ(90)+ LOC(") + L(x) + QStringLiteral(",0,") + L(z) + QStringLiteral("), ");
    ItmLineParts.Location = location;

    if (standard)
        ItmLineParts.SizeValue = CharsText(Nuclear() ? T_STA_Rec.STA_L_NR_K : T_STA_Rec.STA_L_NR);
    else
        ItmLineParts.SizeValue = CharsText(Nuclear() ? T_DYN_Rec.DYN_L_NR_K : T_DYN_Rec.DYN_L_NR);
    ItmLineParts.SizeValue += QLatin1Char('"');

    // Only the first bottom part of a support gets its base plate.
    const auto bottom = [] {
        // Calling this has a side effect: the first call answers "With" and sets the flag, later
        // ones answer "Without". It must therefore be called once per bottom part; the flag lasts
        // until ItmFileLines resets ItmRun.
        if (ItmRun.ItmBottomWritten)
            return QStringLiteral("\"Without\"");
        ItmRun.ItmBottomWritten = true;
        return QStringLiteral("\"With\"");
    };
    const QString length1 = QStringLiteral(", \"length\", ") + L(KFields.K_RESTLAENGE_1) + QStringLiteral(" )");
    // Ends inside the quotes of the hot load: the caller appends the load, then `preset`, which
    // closes that quote and opens its own, then the closing text.
    const QString travel = QStringLiteral(", \"dir\",") + Direction() + QStringLiteral(" \"working_trav\", \"")
                           + R(std::fabs(KFields.K_WEG_EFF)) + QStringLiteral("\", \"hot_load\", \"");
    const QString preset = QStringLiteral("\", \"preset_zapra\", \"") + L(KFields.K_BLOCKIER);

    QString tail = QStringLiteral(" )");
    if (Begins(u"27")) {
        tail = QStringLiteral(", \"bottom\", ") + bottom();
        // A third digit 2 selects the travel parameters with K_LAST as hot load; any other digit
        // gives just the length.
        tail += CodeChar(3) == u'2' ? travel + F(KFields.K_LAST) + preset + QStringLiteral("\" )") : length1;
    }
    if (Begins(u"20")) {
        tail = QStringLiteral(", \"bottom\", ") + bottom();
        // Differs from the 27 codes in taking K_LAST_BERW as hot load and adding the second rest
        // length as "delta_e".
        tail += CodeChar(3) == u'2' ? travel + F(KFields.K_LAST_BERW) + preset + QStringLiteral("\", \"delta_e\", \"")
                                           + L(KFields.K_RESTLAENGE_2) + QStringLiteral("\" )")
                                     : length1;
    }
    if (Group({u"300"})) {
        tail = QStringLiteral(", \"bottom\", ") + bottom();
        // The last digit of the code picks the rest length: 30012341 takes the first, 30012342 or
        // any other ending the second.
        tail += QStringLiteral(", \"length\", ")
                + L(CodeChar(8) == u'1' ? KFields.K_RESTLAENGE_1 : KFields.K_RESTLAENGE_2) + QStringLiteral(" )");
    }
    if (Begins(u"36")) {
        // With fourth letter F the group is the fifth digit of slot 1's code, so 27245016 gives
        // "5"; otherwise it is K_LG_MAX.
        const QString group = Letter(4, u'F') ? SlotCode(1).mid(4, 1) : QString::number(KFields.K_LG_MAX);
        tail = QStringLiteral(", \"connecting_load_grp\", \"") + group + QStringLiteral("\" )");
    }
    // The three values are written without quotes, unlike the parameters of the standard builders.
    if (Begins(u"32"))
        tail = QStringLiteral(", \"compression\", ") + R(KFields.K_WEG_X) + QStringLiteral(", \"tension\", ")
               + R(KFields.K_WEG_Y) + QStringLiteral(", \"length_zapra\", ") + L(KFields.K_RESTLAENGE_1)
               + QStringLiteral(" )");
    if (Begins(u"39"))
        tail = QStringLiteral(", \"length\", ") + L(KFields.K_RESTLAENGE_1) + QStringLiteral(" )");
    ItmLineParts.Tail = tail;
}

} // namespace zapra::itm
