/*
 * Turns records of the shared list Z3D_BTLE into insert positions, and holds the list's growth
 * step and two roundings to three decimals. Either walk's calculation fetches its record through a
 * range check, shifts the running point along EDir when Z3D_KIPP calls for it, then adds the
 * record's X and Y offsets, logging the stages at level 90. The calculations only read the list,
 * so the record's E dimension, offsets and, for type 72, its Prev_Idx must be filled beforehand.
 */
#include "OLE_SERVER/SP3dfuell.h"

#include "OLE_SERVER/LogObj_def.h"
#include "common/FormatSettings.h"

#include <cmath>
#include <stdexcept>

namespace zapra::ole {

namespace {

/// A number of a log line with a fixed count of decimals, in the program's
/// number format.
QString LogNumber(double value, int decimals)
{
    // QString::number writes '.' in any locale and no group separators, so the replacement below
    // can only hit the decimal point.
    QString text = QString::number(value, 'f', decimals);
    const QChar point = ProgramDecimalSeparator();
    if (point != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), point);
    return text;
}

QString PositionText(const QString &caption, const TVector4 &p)
{
    return QStringLiteral("%1( %2; %3; %4 )").arg(caption, LogNumber(p.X, 3), LogNumber(p.Y, 3), LogNumber(p.Z, 3));
}

const T_BTLE_rec &RecordAt(int Idx)
{
    // The check also stops the link value -1 (no neighbour) from being used as an index.
    if (Idx < 0 || Idx >= Z3D_BTLE.size())
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(Idx) + " is outside 0.." +
                                std::to_string(Z3D_BTLE.size() - 1));
    return Z3D_BTLE[Idx];
}

/// The X and Y offsets of a record, the last steps of both variants.
void ApplyOffsets(const char *routine, const T_BTLE_rec &rec, const TVector4 &XDir, const TVector4 &YDir,
                  TVector4 &InsertPos)
{
    const QString name = QString::fromLatin1(routine);
    // InsertPos is both start and result, so the Y step continues from the point the X step
    // reached.
    PointAlongDirection(InsertPos, XDir, InsertPos, rec.Z3D_X);
    LogWriter().Log90(PositionText(name + QStringLiteral(" : Position (+ X offset) "), InsertPos));
    PointAlongDirection(InsertPos, YDir, InsertPos, rec.Z3D_Y);
    LogWriter().Log90(PositionText(name + QStringLiteral(" : Position  (+ Y offset) "), InsertPos));
}

} // namespace

void AddElements_Z3D_BTLE(int newSize)
{
    // An equal size is refused too, not just a smaller one.
    if (Z3D_BTLE.size() >= newSize)
        throw std::runtime_error("AddElements_Z3D_BTLE: Parameter newSize must be greater then current size!");
    while (Z3D_BTLE.size() < newSize) {
        T_BTLE_rec rec;
        // 0 is a valid record index, so "not linked" has to be -1.
        rec.Next_Idx = -1;
        rec.Next_Idx2 = -1;
        rec.Prev_Idx = -1;
        rec.Prev_Idx2 = -1;
        Z3D_BTLE.append(rec);
    }
}

double MyOutputRound(double Value)
{
    // nearbyint rounds in the default mode: to nearest, ties to even.
    double R = std::nearbyint(Value * 1000) / 1000;
    // The test sees the rounded value: 0.0096 becomes 0.01 and stays, 0.0094 becomes 0.009 and
    // ends as 0. It also turns a negative zero into plain 0.
    if (std::fabs(R) < 0.01)
        R = 0;
    LogWriter().Log100(QStringLiteral("MyOutputRound : In = %1; Out = %2").arg(LogNumber(Value, 2), LogNumber(R, 2)));
    return R;
}

double RoundTo3Decimals(double Value)
{
    return std::nearbyint(Value / 0.001) * 0.001;
}

void calculateInsertPos1(int Idx, TVector4 Position, TVector4 XDir, TVector4 YDir, TVector4 EDir,
                         TVector4 &InsertPos)
{
    const T_BTLE_rec &rec = RecordAt(Idx);
    InsertPos = Position;
    InsertPos.W = 1;
    // The two walks treat Z3D_KIPP in opposite ways. With E = 100, a 0 shifts by -100 here and not
    // at all in calculateInsertPos2; a 1 leaves the point here and shifts by +100 there.
    if (rec.Z3D_KIPP == 0) {
        PointAlongDirection(Position, EDir, InsertPos, -static_cast<double>(rec.Z3D_E));
        LogWriter().Log90(QStringLiteral("calculateInsertPos1 : Z3D_KIPP = 0 => Correct Insert position by E dimension"));
        LogWriter().Log90(PositionText(QStringLiteral("calculateInsertPos1 : Position       "), InsertPos));
        LogWriter().Log90(PositionText(QStringLiteral("calculateInsertPos1 : Insert Position"), InsertPos));
    } else {
        LogWriter().Log90(QStringLiteral("calculateInsertPos : Z3D_KIPP = 1 => Insert position = Original position"));
        LogWriter().Log90(PositionText(QStringLiteral("calculateInsertPos1 : Position       "), InsertPos));
    }
    ApplyOffsets("calculateInsertPos1", rec, XDir, YDir, InsertPos);
}

void calculateInsertPos2(int Idx, TVector4 Position, TVector4 XDir, TVector4 YDir, TVector4 EDir,
                         TVector4 &InsertPos)
{
    const T_BTLE_rec &rec = RecordAt(Idx);
    InsertPos = Position;
    InsertPos.W = 1;
    if (rec.Z3D_KIPP == 1) {
        PointAlongDirection(Position, EDir, InsertPos, static_cast<double>(rec.Z3D_E));
        LogWriter().Log90(QStringLiteral("calculateInsertPos2 : Z3D_KIPP = 1 => Correct Insert position by E dimension"));
        LogWriter().Log90(PositionText(QStringLiteral("calculateInsertPos2 : Insert Position"), InsertPos));
    } else {
        LogWriter().Log90(QStringLiteral("calculateInsertPos2 : Z3D_KIPP = 0 => Insert position = Original position"));
        LogWriter().Log90(PositionText(QStringLiteral("calculateInsertPos2 : Position       "), InsertPos));
    }
    // Type 72 also moves by the E of the record at Prev_Idx, on top of any shift of its own: E 40
    // with Z3D_KIPP 1 after a part of E 60 gives 100 in all. When Prev_Idx is -1 the range error
    // leaves InsertPos already changed.
    if (rec.Z3D_BTL.left(2) == QLatin1String("72")) {
        const double above = RecordAt(rec.Prev_Idx).Z3D_E;
        PointAlongDirection(InsertPos, EDir, InsertPos, above);
        LogWriter().Log90(PositionText(QStringLiteral("calculateInsertPos2 : Position correction type 72   "), InsertPos));
    }
    ApplyOffsets("calculateInsertPos2", rec, XDir, YDir, InsertPos);
}

} // namespace zapra::ole
