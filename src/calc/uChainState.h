#pragma once

// Working values of the dimension chain and the parts list: what the chain
// keeps while it walks the part slots, and the few values the part builder
// hands it besides those of TCalcState. The chain's own values are put back
// by BuildDimensionChain when it starts; the handed-in ones by
// ResetChainInputs(), which the calculation calls with
// ResetCalculationState() at its start.
//
// Names used from TCalcState: the slot's part number as 8 digits is
// Calc.PartKey (digits 4-5 are the load group searched), the load groups are
// SizeCode1 (hanger) to SizeCode5 (second dynamic group), the first segment
// length Calc.SectionLength[1], the first level distance
// Calc.LevelDistance[1], the installation dimension Calc.ChainTotal, the
// chosen hanger Calc.SelectedHangerKey and the rod table Calc.SectionRecord
// (Stl, Anz, Saz, Lgr, Stg).

#include "common/FixedField.h"

#include <array>
#include <cstdint>

struct TChainInputs
{
    /// Length of the dynamic part measured by the builder, mm (a type-38
    /// part takes it as its E dimension). Nothing sets it yet: 0.
    double DynamicPartLength = 0.0;
    /// Angle of the rod line of a dynamic configuration, degrees (the weld
    /// size of a '#' connection depends on it). Nothing sets it yet: 0.
    double DynamicPartAngle = 0.0;
    /// Length of a type-39 dynamic part, mm, truncated.
    std::int32_t DynamicInstallLength = 0;
};

struct TChainState
{
    /// Slot being processed, 1..30.
    std::int32_t SlotIndex = 0;
    /// The drawing-record entry being written (first walk), the position
    /// being filled (parts list).
    std::int32_t PositionCount = 0;
    /// Catalogue number of the slot (6 characters).
    TFixedChars<6> SlotCatalogueNumber = BlankChars<6>();
    /// Height left after the dynamic parts, mm.
    std::int32_t RemainingHeight = 0;
    /// First walk: the slot of the marked part of an 'F' configuration;
    /// parts list: rods recorded, then entries written.
    std::int32_t MarkedSlot = 0;
    /// Rods after a type-63 part show rest lengths; how many shown so far.
    bool RodRestLengthMode = false;
    std::int16_t RodRestLengthIndex = 0;
    /// 1: parts of types 660, 670 and 640 count twice.
    std::int32_t PairedQuantityFlag = 0;
    /// The minimum width a trapeze part needs besides its Z dimension, mm.
    std::int16_t MinimumWidth = 0;
    /// The drawing-record entry each slot wrote in the first walk (1-based;
    /// an inserted entry moves the later slots one entry on). Until a first
    /// walk ran, slot n writes entry n.
    std::array<std::int32_t, 31> EntryOfSlot = IdentityEntries();
    /// A builder refused the slot (a status for the parts list walk to end
    /// with); 0 when none.
    std::int16_t RefusedStatus = 0;

    static constexpr std::array<std::int32_t, 31> IdentityEntries()
    {
        std::array<std::int32_t, 31> entries{};
        for (int i = 0; i < 31; ++i)
            entries[static_cast<std::size_t>(i)] = i;
        return entries;
    }
};

inline TChainInputs ChainInputs;
inline TChainState Chain;

/// The handed-in values back to 0 (with ResetCalculationState()).
inline void ResetChainInputs()
{
    ChainInputs = TChainInputs();
}
