// Stand-ins for the support families whose selection is not built yet: each
// stops the calculation with its numbered message, never with an empty
// success.

#include "calc/uSupportWalks.h"

#include "calc/uCalcMessages.h"

void BuildStrutAndShockAbsorberParts()
{
    FailWith(calcmsg::StrutWalkNotAvailable);
}

void BuildBaseMountedParts()
{
    FailWith(calcmsg::BaseWalkNotAvailable);
}

void SelectColdSupportPart()
{
    FailWith(calcmsg::ColdPartNotAvailable);
}
