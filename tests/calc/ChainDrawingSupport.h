// The drawing records the calculation left in the program's globals, drawn
// through the built drawing library (as the main program loads it) into a
// recording context with the graphic database beside the programs.

#pragma once

#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "support/TestEnvironment.h"

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace zapra::test {

/// The drawing library as the main program loads it.
class ChainDrawLibrary
{
public:
    ChainDrawLibrary()
    {
        const std::string path = (binDir() + QStringLiteral("/libDraw.so")).toStdString();
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            entry = reinterpret_cast<DLLFunction2_t>(dlsym(m_handle, "DLLFunction2"));
    }
    ~ChainDrawLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    ChainDrawLibrary(const ChainDrawLibrary &) = delete;
    ChainDrawLibrary &operator=(const ChainDrawLibrary &) = delete;

    DLLFunction2_t entry = nullptr;

private:
    void *m_handle = nullptr;
};

struct ChainDrawing
{
    std::int32_t result = -1;
    QString message;
    std::size_t primitives = 0;
    /// Every text the drawing wrote, in order.
    std::vector<QString> texts;
};

/// The records the chain left in the main program's globals, drawn into a
/// recording context with the graphic database beside the programs.
inline ChainDrawing drawChainRecords(DLLFunction2_t entry, std::int32_t angle)
{
    TUebergabe1 parts = Uebergabe1;
    TUebergabe2 view = Uebergabe2;
    TUebergabe3 dimensions = Uebergabe3;
    TUebergabe4 rods = Uebergabe4;
    const std::u16string folder = binDir().toStdU16String();
    std::fill(std::begin(view.GraphicFolder), std::end(view.GraphicFolder), u'\0');
    std::copy(folder.begin(), folder.end(), view.GraphicFolder);
    view.Angle = angle;
    view.Zoom = 1.0F;
    view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(4096, u'\0');
    TDrwRect extents{};
    ChainDrawing out;
    out.result = entry(&dc, &rods, dimensions, view, &parts, nullptr, message.data(),
                       static_cast<std::int32_t>(message.size() * sizeof(char16_t)), &extents);
    out.message = QString::fromStdU16String(message.data());
    out.primitives = dc.descriptions().size();
    for (const zapra::gdi::RecordedCall &call : dc.callsOf(zapra::gdi::RecordedCall::Kind::TextOut))
        out.texts.push_back(QString::fromStdU16String(call.text));
    return out;
}

} // namespace zapra::test
