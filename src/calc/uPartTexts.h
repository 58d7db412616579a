#pragma once

// Positions of the parts list and their designation texts. The dimension
// chain walks the part slots of the support; for a slot whose catalogue
// number is not yet listed it calls AddPartPosition, which reads the slot's
// catalogue row and lets the builder of the part's family write the order
// text (KB_BTL_ZUS), the metric and imperial dimension texts (KB_ZUS,
// KB_ZUS_I), price, material and weight of the position.
//
// All routines work on the globals as the chain leaves them: slot
// Chain.SlotIndex, position Chain.PositionCount, the slot's 8 digits in
// Calc.PartKey (uChainState.h). The first digit of a part number selects its
// family: '3' dynamic parts (PGDYNA), '4' pipe clamps and clamp bases
// (PGRSRL), '5' cold parts (PGCOOL), any other standard parts (PGSTAT).
// K_KERNTECH selects the builders for increased requirements (the _K
// numbers and their prices), K_KATA_KZ the US materials, CnStandard the
// CN numbers and materials.
//
// Errors: a value outside its field (a width beyond 16 bits, K_BRT_ZAEHL
// outside 1..5, a sixth rest length) throws ECalcRangeError; a digit text
// that is not one (STA_BTL_ZUS of types 272 and 795) throws
// std::invalid_argument; a cold part of type 54 whose diameter bounds are
// equal throws std::domain_error. The calculation reports them as failed.

/// Reads the row of slot Chain.SlotIndex and puts its catalogue number into
/// Chain.SlotCatalogueNumber. ReadStatus 0 found, 5 not found.
void FetchSlotCatalogueNumber();

/// Adds slot Chain.SlotIndex as position Chain.PositionCount (the caller
/// has moved it to the first free position and set Calc.PartKey). A slot
/// whose row is missing still becomes a position: catalogue number
/// "999999", price and weight 0 (ReadStatus then keeps the reader's 2).
/// The slot's drawing-record entry gets the position's number.
void AddPartPosition();

void BuildStandardPartTexts();
void BuildStandardPartTextsNuclear();
/// Type 795: the Z dimension K_Z_MASS, MinimumWidth and the "; Z=" texts.
void AppendZDimension();

void BuildDynamicPartTexts();
void BuildDynamicPartTextsNuclear();
void BuildPipeClampTexts();
void BuildPipeClampTextsNuclear();
void BuildColdPartTexts();
void BuildColdPartTextsNuclear();
