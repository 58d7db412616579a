#pragma once

// The DXF side of the sheet primitives: the location-plan panel of a DXF
// drawing sheet writes its lines, circles and texts through this sink into
// the sheet writer's entity list. Set DxfSheetList to a sink and DxfSheetMode
// on around DrawPlanAndAxes, and clear both afterwards (TDxfSheetScope).

#include "export/DXF_DLL.h"
#include "sheets/SheetPrimitives.h"

class TDxfSheetListSink : public zapra::sheets::IDxfSheetSink
{
public:
    explicit TDxfSheetListSink(TdxfStringList *List) : m_list(List) {}

    void AddLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer) override;
    void AddCircle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer) override;
    void AddAlignedText(const QString &HeightText, std::int32_t Rotation, std::int32_t AlignFlags, double X, double Y,
                        const QString &Layer, const QString &Text) override;

private:
    TdxfStringList *m_list;
};

/// DXF mode of the sheet primitives with entities going to `List` for the
/// lifetime of the scope; mode and list are cleared at its end, also when an
/// exception passes.
class TDxfSheetScope
{
public:
    explicit TDxfSheetScope(TdxfStringList *List);
    ~TDxfSheetScope();
    TDxfSheetScope(const TDxfSheetScope &) = delete;
    TDxfSheetScope &operator=(const TDxfSheetScope &) = delete;

private:
    TDxfSheetListSink m_sink;
};
