/*
 * Loads message texts and stores them with their number in CalcMessage; FailWith also sets
 * ReadStatus to 1.
 */
#include "calc/uCalcMessages.h"

#include "common/diafeld.h"

QString CalcMessageText(const TResStringRec &message)
{
    return LoadResString(message);
}

void SetCalcMessage(const TResStringRec &message)
{
    SetTxtFmt(static_cast<std::int16_t>(message.Identifier), CalcMessageText(message), CalcMessage);
}

void FailWith(const TResStringRec &message)
{
    SetCalcMessage(message);
    ReadStatus = 1;
}
