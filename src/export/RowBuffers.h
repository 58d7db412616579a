#pragma once

// The catalogue row buffers of the model and macro writers.

/// Rows not found must not bring another support's values into a file:
/// the standard, clamp, dynamic and cold row buffers start empty (where a
/// reader stands and the price memo are kept). Called when a file begins.
void ClearRowBuffers();
