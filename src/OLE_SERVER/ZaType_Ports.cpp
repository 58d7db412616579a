/*
 * Builds the table of connection ports per part-type code and checks that no row uses a port name
 * twice. BuildTypePorts joins two lists, the port layouts with their codes and the wanted row
 * order, and refuses to return if the number of rows does not come out right. TypePorts builds the
 * table on its first call and keeps it. CheckPortDefinitions without arguments runs the name check
 * over that table, while the overload with a span accepts any other.
 */
#include "OLE_SERVER/ZaType_Ports.h"

#include <stdexcept>
#include <vector>

namespace zapra::ole {

namespace {

using PortKind = TPortType;

// The name is converted as Latin-1, which suits the plain literals below; text in another encoding
// would come out garbled.
TPort Port(const char *name, TPortType type)
{
    return {QString::fromLatin1(name), type};
}

// Fills an unused third place with an empty name. A layout can hold it once at most, because two
// empty names count as equal and the check would reject the row.
const TPort NoPort{};

struct TPortLayout
{
    // They become Ports[0], Ports[1] and Ports[2] of a row, and messages call them 1, 2 and 3, so
    // their sequence matters.
    TPort First, Second, Third;
    std::initializer_list<const char *> Codes;
};

/// The layouts and the codes that share each, as the table groups them.
std::vector<TTypePorts> BuildTypePorts()
{
    const std::vector<TPortLayout> layouts{
        {Port("TopInThdRH", PortKind::ThreadedRH), Port("BotInThdRH", PortKind::ThreadedRH), NoPort,
         {"11", "12", "13", "14", "21", "63", "64"}},
        {Port("IntermStructure", PortKind::IntermStructure), Port("Structure", PortKind::Structure), NoPort,
         {"16_15", "28", "29", "29_15", "71", "72"}},
        {Port("TopHole", PortKind::Pined), Port("BottomHole", PortKind::Pined), NoPort, {"16_25", "20", "27", "31", "32", "39"}},
        {Port("TopHole", PortKind::Pined), Port("BotInThdRH", PortKind::ThreadedRH), NoPort, {"22"}},
        {Port("Structure", PortKind::Structure), Port("BotInThdRH", PortKind::ThreadedRH), NoPort, {"25", "26"}},
        {Port("TopHole", PortKind::Pined), Port("BottomHole", PortKind::Pined), Port("BottomExThdRH", PortKind::ThreadedRH), {"30"}},
        {Port("InThdRH", PortKind::ThreadedRH), Port("Hole", PortKind::Pined), NoPort, {"33"}},
        {Port("Structure", PortKind::Structure), Port("Pin", PortKind::Pined), NoPort, {"35", "73"}},
        {Port("Pin", PortKind::Pined), Port("Route", PortKind::Route), NoPort, {"36", "37", "41", "42", "43", "45"}},
        {Port("Structure", PortKind::Structure), Port("Route", PortKind::Route), NoPort, {"40"}},
        {Port("Hole", PortKind::Pined), Port("Route", PortKind::Route), NoPort, {"44", "46", "48"}},
        {Port("Route", PortKind::Route), Port("Structure", PortKind::Structure), NoPort, {"49", "56", "57", "58"}},
        {Port("Bottom", PortKind::Structure), Port("Roller", PortKind::Other), NoPort, {"51", "52", "53"}},
        {Port("Bottom", PortKind::Structure), Port("Route", PortKind::Route), NoPort, {"54"}},
        {Port("Unknown", PortKind::Other), Port("Unused1", PortKind::Unknown), Port("Unused2", PortKind::Unknown), {"55"}},
        {Port("Eye", PortKind::Pined), Port("InThdRH", PortKind::ThreadedRH), NoPort, {"60"}},
        {Port("Pin", PortKind::Pined), Port("InThdRH", PortKind::ThreadedRH), NoPort, {"61"}},
        {Port("InThdRH", PortKind::ThreadedRH), Port("InThdLH", PortKind::ThreadedLH), NoPort, {"62"}},
        {Port("ExThdRH", PortKind::ThreadedRH), Port("ExThdLH", PortKind::ThreadedLH), NoPort, {"65"}},
        {Port("TopExThdRH", PortKind::ThreadedRH), Port("BotExThdRH", PortKind::ThreadedRH), NoPort, {"66", "67"}},
        {Port("Structure", PortKind::Structure), Port("Hole", PortKind::Pined), NoPort, {"75", "78"}},
        {Port("TopHole", PortKind::Pined), Port("BottomHole1", PortKind::Pined), Port("BottomHole2", PortKind::Pined), {"77"}},
        {Port("LeftInThdRH", PortKind::ThreadedRH), Port("RightInThdRH", PortKind::ThreadedRH),
         Port("Center", PortKind::IntermStructure), {"79_11", "79_15", "79_19"}},
        {Port("Left Side", PortKind::Pined), Port("Right Side", PortKind::Pined), Port("Center", PortKind::IntermStructure),
         {"79_34", "79_37"}},
        {Port("Left Side", PortKind::Pined), Port("Right Side", PortKind::Pined), Port("Center", PortKind::Pined), {"79_39"}},
    };
    // Rows in the table's own order.
    static const char *const order[] = {
        "11",    "12",    "13",    "14",    "16_15", "16_25", "20", "21", "22", "25", "26", "27",
        "28",    "29",    "29_15", "30",    "31",    "32",    "33", "35", "36", "37", "39", "40",
        "41",    "42",    "43",    "44",    "45",    "46",    "48", "49", "51", "52", "53", "54",
        "55",    "56",    "57",    "58",    "60",    "61",    "62", "63", "64", "65", "66", "67",
        "71",    "72",    "73",    "75",    "77",    "78",    "79_11", "79_15", "79_19", "79_34", "79_37", "79_39"};
    // For each code in the wanted order the layouts are searched for it: "16_15" is found in the
    // second layout and gets the ports IntermStructure, Structure and an empty third. The
    // comparison goes through QLatin1String because == on two char pointers would compare
    // addresses, not text.
    std::vector<TTypePorts> rows;
    for (const char *code : order)
        for (const TPortLayout &layout : layouts)
            for (const char *c : layout.Codes)
                if (QLatin1String(c) == QLatin1String(code))
                    rows.push_back({QString::fromLatin1(code), {layout.First, layout.Second, layout.Third}});
    // A code in no layout leaves the table a row short, and a code listed in two layouts makes it
    // a row too long. A new code therefore goes into the order list and into exactly one layout.
    if (rows.size() != std::size(order))
        throw std::logic_error("port table: a code without its ports");
    return rows;
}

} // namespace

// The returned span stays valid until the program ends, since it views a static table that is not
// changed after it is built. If building throws, the static remains uninitialised and the next
// call tries again.
std::span<const TTypePorts> TypePorts()
{
    static const std::vector<TTypePorts> table = BuildTypePorts();
    return table;
}

void CheckPortDefinitions(std::span<const TTypePorts> table)
{
    // The three possible pairs of places, as indexes from 0. The message adds 1, so a clash in
    // pair {0, 2} is reported as Port[1] and Port[3].
    static constexpr std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {1, 2}};
    // Names alone are compared: the two ports of "11" share a kind and pass because TopInThdRH and
    // BotInThdRH differ. The first clash ends the run by exception, so later rows remain
    // unchecked.
    for (const TTypePorts &row : table)
        for (const auto &[a, b] : pairs)
            if (row.Ports[a].PortName == row.Ports[b].PortName)
                throw std::runtime_error(
                    QStringLiteral("Port definition error : \rDifferent ports are not allowed to have the same name "
                                   "!\r[Type : %1, Port[%2] = \"%3\"; Port[%4] = \"%5\"]")
                        .arg(row.Code, QString::number(a + 1), row.Ports[a].PortName, QString::number(b + 1),
                             row.Ports[b].PortName)
                        .toStdString());
}

void CheckPortDefinitions()
{
    CheckPortDefinitions(TypePorts());
}

} // namespace zapra::ole
