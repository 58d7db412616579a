#pragma once

// A demo support (tests/fixtures/supports) put into the program's drawing
// records, as a stored drawing stands there before it is shown: for the
// paint box's pictures and its benchmark, drawn by the real library.

#include "SupportRecordSet.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"

#include <string>

namespace zapra::test {

/// Reads `<folder>/<name>.support` into Uebergabe1..4 with the graphic
/// database of `graphicFolder`; the parts list counts its parts, the
/// configuration is `configuration`.
inline void LoadDemoSupport(const std::string &folder, const std::string &name, const std::u16string &graphicFolder,
                            std::int16_t configuration = 101)
{
    tools::SupportRecordSet set = tools::readSupportRecordSet(folder + "/" + name + ".support");
    tools::setGraphicFolder(set, graphicFolder);
    Uebergabe1 = set.parts;
    Uebergabe2 = set.view;
    Uebergabe3 = set.dimensions;
    Uebergabe4 = set.rods;
    KFields = TKFields{};
    KFields.K_A_NR = configuration;
    KFields.K_KONST_KZ[0] = u' ';
    std::int16_t parts = 0;
    while (parts < 30 && Uebergabe1.Items[parts].TypeCode[0] > u'0')
        ++parts;
    PartList.Count = parts;
}

} // namespace zapra::test
