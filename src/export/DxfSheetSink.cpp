/*
 * Forwards the sheet primitives' lines, circles and texts unchanged to the DXF entity list, and
 * switches those primitives to this sink for the lifetime of a scope object.
 */
#include "export/DxfSheetSink.h"

#include "export/EXTPORTDXF.h"

void TDxfSheetListSink::AddLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                                const QString &Layer)
{
    DxfAddLine(X1, Y1, X2, Y2, Layer, m_list);
}

void TDxfSheetListSink::AddCircle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                                  const QString &Layer)
{
    DxfAddCircle(X1, Y1, X2, Y2, Layer, m_list);
}

void TDxfSheetListSink::AddAlignedText(const QString &HeightText, std::int32_t Rotation, std::int32_t AlignFlags,
                                       double X, double Y, const QString &Layer, const QString &Text)
{
    DxfAddAlignedText(HeightText, Rotation, AlignFlags, X, Y, Layer, Text, m_list);
}

TDxfSheetScope::TDxfSheetScope(TdxfStringList *List) : m_sink(List)
{
    zapra::sheets::DxfSheetList = &m_sink;
    zapra::sheets::DxfSheetMode = true;
}

TDxfSheetScope::~TDxfSheetScope()
{
    // Clears the globals instead of restoring earlier values, so scopes must not be nested. This
    // runs before m_sink is destroyed, leaving no dangling pointer.
    zapra::sheets::DxfSheetMode = false;
    zapra::sheets::DxfSheetList = nullptr;
}
