#pragma once

// Parts drawn as several pictures on one axis: variable spring hangers and
// spring bases, shock absorbers with their extensions, energy absorbers and
// rigid struts.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// Group 21: the spring can, its rod-piece symbol and its load column.
void layoutSpringHanger(std::int32_t partIndex);
/// Group 25: a spring standing on the steel.
void layoutSpringBase(std::int32_t partIndex);
/// Group 30, named from `typeCodeText`.
void layoutShockAbsorber(std::int32_t partIndex);
/// Group 32: the connection picture "01-<size>-..." under the part.
void layoutGroup32Part(std::int32_t partIndex, const std::string &size);
/// Group 33, named from `typeCodeText`.
void layoutAbsorberExtension(std::int32_t partIndex);
/// Group 39, named from `typeCodeText`.
void layoutRigidStrut(std::int32_t partIndex);

} // namespace zapra::draw
