/*
 * Turns a numeric product type code into a display name through one compile-time table that pairs
 * each code with a string resource. The lookups by number and by text all end in a single binary
 * search, so the table has to stay ascending by code, which the build checks. That search either
 * yields a table entry or throws std::invalid_argument; an unknown code never gets a substitute
 * name. Language matters only when the entry's string is loaded: one path loads it inside a
 * print-language scope, the other without one.
 */
#include "common/btlname_rc.h"

#include "common/MultiLang.h"

#include <algorithm>
#include <stdexcept>
#include <array>

namespace {

// The resource string of a type name is 50000 + its code.
constexpr std::array<TProductTypeNameEntry, 125> TypeNames{{
    {11, {50011, "Constant hanger"}},
    {12, {50012, "Constant hanger, long"}},
    {16, {50016, "Constant support"}},
    {19, {50019, "Const. hanger, trapeze"}},
    {25, {50025, "Const. hanger on base"}},
    {29, {50029, "Spring hanger, hvy ser."}},
    {30, {50030, "Shock absorber"}},
    {32, {50032, "Energy absorber"}},
    {33, {50033, "Shock absorber ext."}},
    {34, {50034, "Bracket by width"}},
    {35, {50035, "Dynamic connection"}},
    {36, {50036, "Dynamic pipe clamp"}},
    {37, {50037, "Dyn. clamp for struts"}},
    {38, {50038, "Dyn. pipe clamp, heavy"}},
    {39, {50039, "Rigid strut"}},
    {40, {50040, "U-bolt"}},
    {41, {50041, "Pipe clamp, 2-bolt"}},
    {42, {50042, "Pipe clamp, 3-bolt"}},
    {43, {50043, "Pipe clamp, heavy"}},
    {44, {50044, "Pipe clamp with lugs"}},
    {45, {50045, "Riser clamp"}},
    {46, {50046, "Riser clamp, heavy"}},
    {47, {50047, "Riser clamp, 3-bolt"}},
    {48, {50048, "Riser clamp with lugs"}},
    {49, {50049, "Clamp base"}},
    {50, {50050, "Clamp base, heavy"}},
    {52, {50052, "Cold support bearing"}},
    {53, {50053, "Cold roller bearing"}},
    {54, {50054, "Cold support shoe"}},
    {55, {50055, "Cold riser clamp"}},
    {56, {50056, "Cold insul. pipe clamp"}},
    {57, {50057, "Cold insul. clamp base"}},
    {58, {50058, "Cold support stanchion"}},
    {60, {50060, "Pipe shoe"}},
    {61, {50061, "Pipe shoe, guided"}},
    {63, {50063, "Weld-on lug"}},
    {64, {50064, "Weld-on lug, heavy"}},
    {70, {50070, "Pipe saddle"}},
    {71, {50071, "Clamp base guide"}},
    {72, {50072, "Weld-on clamp base"}},
    {73, {50073, "Roller support"}},
    {74, {50074, "Roller support, guided"}},
    {75, {50075, "Slide plate"}},
    {76, {50076, "Beam clamp"}},
    {77, {50077, "Beam attachment"}},
    {78, {50078, "Beam clamp, heavy"}},
    {79, {50079, "Sway brace"}},
    {80, {50080, "Angulation extension"}},
    {110, {50110, "Const. hanger, housing"}},
    {111, {50111, "Const. hanger, bolt"}},
    {112, {50112, "Turnbuckle"}},
    {114, {50114, "Const. hanger, seated"}},
    {120, {50120, "Spring hanger, twin"}},
    {123, {50123, "Spring hgr, turnbuckle"}},
    {150, {50150, "Spring support"}},
    {161, {50161, "Spring support, adjust."}},
    {162, {50162, "Const. support, base"}},
    {163, {50163, "Const. support, heavy"}},
    {164, {50164, "Const. supp. PTFE 180\u00B0C"}},
    {165, {50165, "Const. supp. PTFE 350\u00B0C"}},
    {180, {50180, "Const. hanger, low"}},
    {190, {50190, "Spring hanger, trapeze"}},
    {191, {50191, "Spring supp., trapeze"}},
    {196, {50196, "Spring trapeze, plates"}},
    {202, {50202, "Load bolt"}},
    {209, {50209, "Spring hanger ext."}},
    {210, {50210, "Spring hanger, heavy"}},
    {250, {50250, "Spring hanger, seated"}},
    {254, {50254, "Spring hanger, low"}},
    {270, {50270, "Guide bolt"}},
    {272, {50272, "Sway brace, compact"}},
    {279, {50279, "Sway brace, pull/push"}},
    {290, {50290, "Spring support, base"}},
    {291, {50291, "Threaded rod"}},
    {292, {50292, "Threaded rod, left"}},
    {293, {50293, "Spr. support PTFE 350\u00B0C"}},
    {296, {50296, "Threaded rod with eye"}},
    {297, {50297, "Threaded rod, eye, long"}},
    {351, {50351, "Weld-on bracket"}},
    {353, {50353, "Weld-on bracket, heavy"}},
    {369, {50369, "Shear lug"}},
    {370, {50370, "Inlay plate"}},
    {420, {50420, "Separating tape"}},
    {532, {50532, "Slide plate, PTFE"}},
    {600, {50600, "Connecting link"}},
    {610, {50610, "Clevis"}},
    {611, {50611, "Connecting plate"}},
    {615, {50615, "Connecting plate, heavy"}},
    {616, {50616, "Conn. plate, spring"}},
    {618, {50618, "Intermediate piece"}},
    {620, {50620, "Eye nut"}},
    {630, {50630, "Hexagon nut"}},
    {640, {50640, "Coupling"}},
    {650, {50650, "Rod eye"}},
    {660, {50660, "Tie rod"}},
    {670, {50670, "Tie rod, left-hand end"}},
    {700, {50700, "Slide plate, clamp base"}},
    {701, {50701, "Slide plate, heavy"}},
    {709, {50709, "Clevis with pin"}},
    {715, {50715, "Const. hanger brackets"}},
    {720, {50720, "Pad plate"}},
    {730, {50730, "Weld-on eye plate"}},
    {740, {50740, "Beam attachment, bolted"}},
    {750, {50750, "Weld-on clevis plate"}},
    {760, {50760, "Cantilever"}},
    {761, {50761, "Cantilever, double"}},
    {769, {50769, "Cantilever with clamp"}},
    {780, {50780, "Beam clamp, flange"}},
    {790, {50790, "Beam attachment, single"}},
    {791, {50791, "Beam attach., profile"}},
    {792, {50792, "Beam attach., double"}},
    {793, {50793, "Beam attachment, welded"}},
    {794, {50794, "Beam clamp with rod"}},
    {795, {50795, "Ceiling plate"}},
    {796, {50796, "Ceiling plate, wide"}},
    {797, {50797, "Ceiling plate, heavy"}},
    {798, {50798, "Trapeze section"}},
    {799, {50799, "Trapeze section, double"}},
    {910, {50910, "Washer"}},
    {919, {50919, "Blocking device"}},
    {934, {50934, "Steel section"}},
    {963, {50963, "Coating"}},
    {972, {50972, "Pre-assembly"}},
    {973, {50973, "Pre-assembly, dynamic"}},
    {1000, {51000, "Extra item"}},
}};

// Guards the binary search below: an entry inserted out of order stops the build instead of making
// some codes impossible to find. It also catches an array size larger than the list, because the
// unfilled tail entries would carry code 0 after 1000. Two entries with the same code pass, and
// the search then finds the first of them.
static_assert(std::is_sorted(TypeNames.begin(), TypeNames.end(), [](const auto &a, const auto &b) { return a.Code < b.Code; }));

} // namespace

// Hands out a view of the table, not a copy. The table has static storage, so the view stays valid
// for the whole run.
std::span<const TProductTypeNameEntry> ProductTypeNames()
{
    return TypeNames;
}

namespace {

// The one place where an unknown code is refused. The result refers into the static table, so a
// caller may keep the reference.
const TProductTypeNameEntry &ProductTypeEntry(int kBezNum)
{
    // Gives the first entry whose code is not below kBezNum, which need not be a match: 12 finds
    // entry 12, 13 finds entry 16, and 1001 gives the end.
    const auto found = std::lower_bound(TypeNames.begin(), TypeNames.end(), kBezNum,
                                        [](const TProductTypeNameEntry &e, int code) { return e.Code < code; });
    // The end must be ruled out first because it cannot be dereferenced. The second test turns
    // away gaps in the numbering, such as 13 landing on 16.
    if (found == TypeNames.end() || found->Code != kBezNum)
        throw std::invalid_argument(
            QStringLiteral("BtlKbezToBtlName: Parameter kBezNum (%1) not translated to a string (case missing ?!)!")
                .arg(kBezNum)
                .toStdString());
    return *found;
}

} // namespace

QString ProductTypeName(int kBezNum)
{
    // Looked up before the language scope opens, so an unknown code throws without the scope ever
    // being entered.
    const TProductTypeNameEntry &entry = ProductTypeEntry(kBezNum);
    // Has to be a named local: it then lives until the function returns, after the string has been
    // loaded. An unnamed temporary would end at its own semicolon, before the load.
    TLanguageResStringsScope printLanguage;
    return LoadResString(entry.Name);
}

// Shares the lookup and its exception with ProductTypeName; the only difference is that no
// print-language scope is opened around the load.
QString ProductTypeNameOnScreen(int kBezNum)
{
    return LoadResString(ProductTypeEntry(kBezNum).Name);
}

// Traced for " 39 ": trimming gives "39", the conversion gives 39, and ProductTypeName loads
// resource 50039, "Rigid strut" in the program's own text.
QString BtlKbezIdToName(const QString &kBezStr)
{
    const QString trimmed = kBezStr.trimmed();
    bool ok = false;
    // Reads decimal, so "011" is 11. A failed conversion returns 0, so only ok tells failure
    // apart; empty text, "12a" and values beyond the int range all fail.
    const int code = trimmed.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("BtlKbezIdToName: Parameter kBezStr string \"%1\" isn't a number!").arg(kBezStr).toStdString());
    // A proper number that is not in the table still throws here, but with the message of
    // ProductTypeEntry.
    return ProductTypeName(code);
}
