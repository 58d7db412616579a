/*
 * Plain value records that carry a support's data without any automation objects. TSupportDataRec
 * embeds its points and texts by value, so copying the record yields an independent set of data.
 * ClearSupportData brings a used record back to its starting state before it is filled again.
 */
#pragma once

// Records of the automation server: the support a client describes, as
// GenerateSupport collects it.

#include <QString>

#include <array>
#include <cstdint>

namespace zapra::ole {

struct TPointRec
{
    double x = 0;
    double y = 0;
    double z = 0;
};

using TPointArray = std::array<TPointRec, 5>;
using TStructArray = std::array<QString, 5>;

struct TSupportDataRec
{
    // The flags are stored apart from the values because zero is also the default of the numbers.
    // They start false, and nothing in the record keeps them in step, so code that writes a value
    // must set its flag as well.
    bool LoadValid = false;
    bool HydroLoadValid = false;
    bool DynLoadValid = false;
    bool PipeDiameterValid = false;
    bool TemperatureValid = false;
    bool InsulationValid = false;
    bool MovementValid = false;
    bool DynMovementValid = false;
    double Load = 0;
    bool IsHotLoad = false;
    double HydroLoad = 0;
    double Load_H = 0;
    double Load_HZ = 0;
    double Load_HS = 0;
    double PipeDiameter = 0;
    double Temperature = 0;
    double Insulation = 0;
    double PipeOrientation = 0;
    double MovementLateral = 0;
    double MovementHorizontal = 0;
    double MovementVertical = 0;
    double MovementPositive = 0;
    double MovementNegative = 0;
    QString HangerMarkNumber;
    QString CustomerDrawingNumber;
    // Both arrays below have five elements whatever this number says, so an index must stay within
    // 0 to 4.
    std::int32_t ConnectionPointsNum = 0;
    TPointArray ConnectionPoints{};
    TStructArray StructureDetails{};
    TPointRec PipeCenterPoint;
    TPointRec SupportxDirection;
    double Width = 0;
    double WidthDB = 0;
    std::int32_t TopConnectiontType = 0;
    QString BeamTyp;
    std::int32_t PipeConnectionType = 0;
    std::int32_t ZapraConfigurationNumber = 0;
    std::int64_t ProjectID = 0;
    std::int64_t ZapraDrawingNumber = 0;
    std::int32_t RevisionNumber = 0;
    double Movement3D = 0;
    double PresetPosition = 0;
    double presetLine = 0;
    double presetCross = 0;
    double SpringRate = 0;
    double Weight = 0;
    std::int32_t supportType = 0;
    double BlockLoad = 0;
    double Trapeze2ZOffset = 0;
};

/// Every field zero, False or empty.
inline void ClearSupportData(TSupportDataRec &data)
{
    // Assigning a fresh record applies the default initialisers, including those inside the
    // arrays. A field added later is therefore reset too, provided it has an initialiser or a
    // default constructor.
    data = TSupportDataRec{};
}

} // namespace zapra::ole
