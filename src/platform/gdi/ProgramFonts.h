#pragma once

#include <QString>

#include <string>

namespace zapra::gdi {

/// Registers the fonts that ship with the program (the Liberation families)
/// with the application's font database, once per process, so that output
/// does not depend on the fonts of the machine. Needs a QGuiApplication.
/// Returns true when the monospace and the sans-serif family are available.
bool loadProgramFonts();

/// The family that paints a face: the Liberation family that stands for
/// "Courier New" and "Arial", any other face as it is named.
QString familyForFace(const std::string &face);

} // namespace zapra::gdi
