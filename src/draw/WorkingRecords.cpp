#include "draw/WorkingRecords.h"

namespace zapra::draw {

TUebergabe1 workingParts{};
TUebergabe2 workingView{};
TUebergabe3 workingDimensions{};
TUebergabe4 workingRods{};

namespace {

template <std::size_t N>
void endText(char16_t (&text)[N])
{
    text[N - 1] = u'\0';
}

/// The calculation writes letter 5 of its configuration name as the
/// arrangement, and treats every letter but 'D' (two rods) and 'E' as one
/// chain from the steel down to the pipe; the drawing knows 'D', 'T', 'E' and
/// 'R' only and would start such a support with nothing placed (a blank
/// sheet, or "last item not found" from the first part that looks back). Any
/// other letter, blank included, is drawn as the single chain 'E'.
void drawUnknownArrangementAsSingleChain(TUebergabe2 &view)
{
    switch (view.SuspensionCode[0]) {
    case u'D':
    case u'T':
    case u'E':
    case u'R':
        return;
    default:
        view.SuspensionCode[0] = u'E';
    }
}

} // namespace

void forceTextEnds(TUebergabe1 &parts, TUebergabe2 &view)
{
    for (TUebergabe1Item &item : parts.Items) {
        endText(item.TypeCode);
        endText(item.LengthText);
        endText(item.PositionText);
    }
    endText(view.GraphicFolder);
    endText(view.SuspensionCode);
    endText(view.BearingCode);
    endText(view.MountedHeightText);
    endText(view.TotalHeightText);
    endText(view.TotalHeightTextImperial);
    endText(view.PipeCorrectionText);
    endText(view.UnitCode);
    endText(view.CatalogueCode);
    endText(view.LevelTopLeftText);
    endText(view.LevelTopRightText);
    endText(view.LevelBottomText);
    endText(view.LevelTopLeftTextImperial);
    endText(view.LevelTopRightTextImperial);
    endText(view.LevelBottomTextImperial);
    endText(view.WeldSizeText);
    endText(view.Type49Code);
}

void copyWorkingRecords(const TUebergabe4 &rods, const TUebergabe3 &dimensions, const TUebergabe2 &view,
                        const TUebergabe1 &parts)
{
    workingParts = parts;
    workingView = view;
    workingDimensions = dimensions;
    workingRods = rods;
    forceTextEnds(workingParts, workingView);
    drawUnknownArrangementAsSingleChain(workingView);
}

const char16_t *typeCodeOfPart(int partIndex)
{
    if (partIndex < 0 || partIndex >= partCapacity)
        return u"00000000";
    return workingParts.Items[partIndex].TypeCode;
}

const char16_t *positionTextOfPartWide(int partIndex)
{
    if (partIndex < 0 || partIndex >= partCapacity)
        return u"00";
    return workingParts.Items[partIndex].PositionText;
}

} // namespace zapra::draw
