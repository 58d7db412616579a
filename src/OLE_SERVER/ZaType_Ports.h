#pragma once

// The connection ports of each catalogue part type: up to three named ports
// with their kind. Checked once at start-up; nothing else reads the table.

#include <QString>

#include <array>
#include <span>

namespace zapra::ole {

enum class TPortType { Unknown, Pined, ThreadedRH, ThreadedLH, Structure, IntermStructure, Other, Route };

struct TPort
{
    QString PortName;
    TPortType PortType = TPortType::Unknown;
};

/// A part-type code ("11", "16_15", ...) and its ports 1 to 3.
struct TTypePorts
{
    QString Code;
    std::array<TPort, 3> Ports;
};

/// The 60 rows of the table in their order.
std::span<const TTypePorts> TypePorts();

/// Throws std::runtime_error at the first row naming two of its ports alike
/// (exact text; two empty names are alike), naming the row and both ports.
void CheckPortDefinitions(std::span<const TTypePorts> table);
/// The check of TypePorts(), run by the start-up.
void CheckPortDefinitions();

} // namespace zapra::ole
