// Turn and tilt flags of placed parts (module SP3dfuell), and the taking of
// the next record, which applies the flags earlier parts aimed at it.
#include "OLE_SERVER/SP3dfuell.h"

#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"

#include <QSet>

#include <stdexcept>

namespace zapra::ole {

namespace {

/// Record indices that get Z3D_DREH90 := 1 when they are taken.
QSet<int> &PendingTurns()
{
    static QSet<int> pending;
    return pending;
}

T_BTLE_rec &TurnRecord(int index)
{
    if (index < 0 || index >= Z3D_BTLE.size())
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(index));
    return Z3D_BTLE[index];
}

/// Turns a record now, or once it is taken when it lies beyond the list.
void Turn(int index)
{
    if (index < Z3D_BTLE.size())
        TurnRecord(index).Z3D_DREH90 = 1;
    else
        PendingTurns().insert(index);
}

bool OneOf(const QString &text, std::initializer_list<const char *> list)
{
    for (const char *item : list)
        if (text == QLatin1String(item))
            return true;
    return false;
}

} // namespace

void ClearPendingTurnFlags()
{
    PendingTurns().clear();
}

void TurnRecordWhenPlaced(int index)
{
    Turn(index);
}

void TakeNextRecord()
{
    ++CurIdx;
    AddElements_Z3D_BTLE(CurIdx + 1);
    if (PendingTurns().remove(CurIdx))
        Z3D_BTLE[CurIdx].Z3D_DREH90 = 1;
}

void SetTurnFlags()
{
    const QString type = PartNoChars.left(3);
    const QString group = PartNoChars.left(2);
    const bool twoRods = ConfigurationLetter(5) == u'D';
    const TKFields &k = KFields;
    if (group == QLatin1String("78") || (group == QLatin1String("76") && type != QLatin1String("769")))
        Turn(twoRods ? CurIdx + 2 : CurIdx + 1);
    if (OneOf(type, {"611", "615", "614", "616", "601", "603", "605", "731", "741", "751", "794", "112"}))
        TurnRecord(CurIdx).Z3D_KIPP = 1;
    if (type == QLatin1String("603"))
        Turn(CurIdx);
    if (OneOf(type, {"601", "611", "731", "751"}) && k.K_DREHUNG_S && k.K_RSRL_OHNE)
        Turn(CurIdx);
    if (k.K_DREHUNG_S && OneOf(group, {"41", "42", "43", "77"})) {
        Turn(CurIdx);
        TurnRecord(CurIdx - 1).Z3D_DREH90 = 1;
    }
    if (k.K_DREHUNG_AS && CurIdx == 1 && OneOf(group, {"73", "75"})) {
        Turn(CurIdx);
        Turn(CurIdx + 1);
        if (twoRods) {
            Turn(CurIdx + 2);
            Turn(CurIdx + 3);
        }
    }
    if (k.K_DREHUNG_KH && group == QLatin1String("11"))
        Turn(CurIdx);
    if (k.K_DREHUNG_KH && type == QLatin1String("111"))
        TurnRecord(CurIdx - 1).Z3D_DREH90 = 1;
    if (k.K_DREHUNG_KH && type == QLatin1String("112")) {
        Turn(CurIdx + 1);
        if (twoRods && ConfigurationLetter(7) == u'A')
            Turn(CurIdx + 2);
    }
}

} // namespace zapra::ole
