// The part and joint list of the support being positioned (module SP3dfuell):
// insert positions and axes of every linked record, the joints with the
// structure, and the support result filled from them.
#include "OLE_SERVER/SP3dfuell.h"

#include "OLE_SERVER/ConnectionPointCollection_def.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/application_def.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "platform/com/ClassFactory.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zapra::ole {

namespace {

TVector4 JointVec(double x, double y, double z)
{
    return {x, y, z, 1};
}

TVector4 JointSum(const TVector4 &a, const TVector4 &b)
{
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, 1};
}

TVector4 JointScaled(const TVector4 &a, double f)
{
    return {a.X * f, a.Y * f, a.Z * f, 1};
}

TVector4 JointNegated(const TVector4 &a)
{
    return {-a.X, -a.Y, -a.Z, a.W};
}

// Takes its argument by value, so the caller's vector keeps its length.
TVector4 JointUnit(TVector4 v)
{
    NormalizeVector(v);
    return v;
}

TVector4 JointCross(const TVector4 &a, const TVector4 &b)
{
    TVector4 r;
    CrossProduct(a, b, r);
    return r;
}

/// From -> To, or To -> From where letter 4 of the configuration reverses
/// the support direction.
TVector4 SupportwardDirection(const TVector4 &from, const TVector4 &to)
{
    // From (0, 0, 0) to (0, 0, 500) gives (0, 0, 1), and (0, 0, -1) where the letter is R.
    TVector4 r;
    if (ConfigurationLetter(4) == u'R')
        UnitDirection(to, from, r);
    else
        UnitDirection(from, to, r);
    return r;
}

TVector4 PointOf(const ComPtr<IPoint> &point)
{
    return point ? JointVec(point->Get_X(), point->Get_Y(), point->Get_Z()) : TVector4{};
}

QString Fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

QString VectorText(const char *caption, const TVector4 &v, const char *tail = "")
{
    return QStringLiteral("%1(%2; %3; %4)%5")
        .arg(QLatin1String(caption), Fixed2(v.X), Fixed2(v.Y), Fixed2(v.Z), QLatin1String(tail));
}

TVector4 RoundedAxis(const TVector4 &v)
{
    return {MyOutputRound(v.X), MyOutputRound(v.Y), MyOutputRound(v.Z), v.W};
}

// Checked access for the index walks: the end mark -1 throws here as well, so a loop has to test
// its link before it asks for the record.
const T_BTLE_rec &Rec(int index)
{
    if (index < 0 || index >= Z3D_BTLE.size())
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(index));
    return Z3D_BTLE[index];
}

bool OrderNoBegins(int index, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (Rec(index).Z3D_BTL.startsWith(QLatin1String(p)))
            return true;
    return false;
}

/// The list is refused: a box and a log line. The box goes through the
/// automation's suppressible wrapper, so a server whose machine switch hides
/// the boxes answers its client instead of waiting for someone to press OK;
/// the log line is written either way.
void RefuseList(const QString &text)
{
    InteropErrorMsg(text);
    LogWriter().Log(QStringLiteral("ERROR : ") + text);
}

// State shared by the steps of one list. The suffixes mark the frames: P at the pipe, S at the
// structure, R along the rod. OX, OY and OZ keep the axes of the upper part computed last and are
// used again for the nuts, which is valid once PlacedUpper is set.
struct TJointWalk
{
    TVector4 XP, YP, ZP;
    TVector4 XS, YS, ZS;
    TVector4 XR, YR, ZR;
    TVector4 OX, OY, OZ;
    bool PlacedUpper = false;
    ComPtr<IInternalPartCollection> Parts;

    void AddPart(const T_BTLE_rec &rec, const TVector4 &pos, const TVector4 &x, const TVector4 &y,
                 const TVector4 &z)
    {
        const TSupportSummary &s = SupportSummary;
        Parts->addPart2PartList(rec, MyOutputRound(pos.X), MyOutputRound(pos.Y), MyOutputRound(pos.Z),
                                MyOutputRound(x.X), MyOutputRound(x.Y), MyOutputRound(x.Z), MyOutputRound(y.X),
                                MyOutputRound(y.Y), MyOutputRound(y.Z), MyOutputRound(z.X), MyOutputRound(z.Y),
                                MyOutputRound(z.Z), rec.Z3D_E, rec.Z3D_E, s.SupportWidth, s.SupportWidth2,
                                s.BlockingValue, s.EffectiveTravel);
    }

    // The order of the cases matters: a 79 part takes the rod frame even at the top of its chain,
    // and a 72 part takes the structure frame wherever it stands. The part right below the top
    // keeps the structure's Y but points along the rod, and the rest follow the rod frame.
    void ComputeUpperPartAxes(int idx)
    {
        const T_BTLE_rec &rec = Rec(idx);
        if (OrderNoBegins(idx, {"79"})) {
            OX = RoundedAxis(XR);
            // The rod frame is left-handed (XR x YR = -ZR), so one sign has to change to give the
            // part a right-handed set of axes.
            OY = RoundedAxis(JointNegated(YR));
            OZ = RoundedAxis(ZR);
        } else if (rec.Prev_Idx == -1 || OrderNoBegins(idx, {"72"})) {
            OX = RoundedAxis(XS);
            OY = RoundedAxis(YS);
            OZ = RoundedAxis(ZS);
        } else if (Rec(rec.Prev_Idx).Prev_Idx == -1) {
            OX = RoundedAxis(JointCross(YS, ZR));
            OY = RoundedAxis(YS);
            OZ = RoundedAxis(ZR);
        } else {
            // X and Y of the rod frame are swapped here for the same reason: YR, XR, ZR form a
            // right-handed set.
            OX = RoundedAxis(YR);
            OY = RoundedAxis(XR);
            OZ = RoundedAxis(ZR);
        }
        // Negating X and Z together is a half turn about Y, so the axes stay right-handed.
        if (rec.Z3D_KIPP == 1) {
            OX = JointNegated(OX);
            OZ = JointNegated(OZ);
        }
        // Quarter turn about Z, applied after the tilt. X = (1, 0, 0) and Y = (0, 1, 0) become X =
        // (0, 1, 0) and Y = (-1, 0, 0). The copy is needed because OX is overwritten first.
        if (rec.Z3D_DREH90 == 1) {
            const TVector4 oldX = OX;
            OX = OY;
            OY = JointNegated(oldX);
        }
    }

    /// One part of the walk towards the structure (not the top part): placed,
    /// its joint when it meets the structure, and the walk point advanced.
    void PlaceUpper(int idx, int cur, TVector4 &P, IConnectionPointCollection &joints)
    {
        const T_BTLE_rec &rec = Rec(idx);
        TVector4 R;
        // The part directly above the start of the walk is still inserted in the pipe frame. Parts
        // further up use the rod frame, in the order YR, XR, ZR that ComputeUpperPartAxes uses
        // too.
        if (rec.Next_Idx == cur)
            calculateInsertPos2(idx, P, XP, YP, ZP, R);
        else
            calculateInsertPos2(idx, P, YR, XR, ZR, R);
        ComputeUpperPartAxes(idx);
        AddPart(rec, R, OX, OY, OZ);
        PlacedUpper = true;
        const double E = rec.Z3D_E;
        const TSupportSummary &s = SupportSummary;
        // The top of a chain meets the structure at its far end, E along its own Z axis from the
        // insert point. The origin is added because R is relative to the pipe centre, while joints
        // are absolute.
        if (rec.Prev_Idx == -1)
            joints.Add(s.OriginX + R.X + E * OZ.X, s.OriginY + R.Y + E * OZ.Y, s.OriginZ + R.Z + E * OZ.Z);
        // The next part up starts where this one ends. Below a part beginning with 71 the walk
        // point stays, so that part is inserted from the same point as this one.
        if (rec.Prev_Idx >= 0 && !OrderNoBegins(rec.Prev_Idx, {"71"}))
            P = JointSum(P, JointScaled(ZR, E));
    }
};

} // namespace

TPositionedObjects &Positioned()
{
    static TPositionedObjects objects;
    // The static initialiser registers the clean-up once, on the first call, however often the
    // function is used. Qt runs it when the application object is destroyed, before static objects
    // go.
    static const bool registered = [] {
        // Emptied while the log writer, which their destructors use, still exists.
        qAddPostRoutine([] { Positioned() = TPositionedObjects{}; });
        return true;
    }();
    Q_UNUSED(registered);
    return objects;
}

// Works on the global lists in place and expects them fresh from the placing step: a second run on
// the same records would convert their offsets again. D receives the support direction and stays
// as passed in when the list is refused.
void GeneratePartAndJointList(TVector4 &D)
{
    TSupportSummary &s = SupportSummary;
    TPositionedObjects &objects = Positioned();
    // 1. Offsets from the structure end, lateral offsets mirrored.
    for (T_BTLE_rec &rec : Z3D_BTLE) {
        rec.Z3D_Z_ORG = rec.Z3D_Z;
        // With a support height of 1000, an offset of 300 from the structure becomes 700 from the
        // pipe. The original value stays in Z3D_Z_ORG.
        rec.Z3D_Z = s.SupportHeight - rec.Z3D_Z;
        rec.Z3D_Y_ORG = rec.Z3D_Y;
        rec.Z3D_Y = -rec.Z3D_Y;
    }
    // 2./3. One or two building connection parts and last parts.
    int nBC = 0, iBC = -1, nLP = 0, iLP = -1;
    // The counters run over the whole list, but iBC and iLP keep the first match, because the
    // index is stored just while the count was still 0. An unlinked single part counts as both
    // kinds.
    for (int i = 0; i < Z3D_BTLE.size(); ++i) {
        if (Z3D_BTLE[i].Prev_Idx == -1 && nBC++ == 0)
            iBC = i;
        if (Z3D_BTLE[i].Next_Idx == -1 && nLP++ == 0)
            iLP = i;
    }
    if (nBC == 0)
        return RefuseList(QStringLiteral("GeneratePartAndJointList : No building connection parts in Z3D_BTLE array"));
    if (nBC > 2)
        return RefuseList(
            QStringLiteral("GeneratePartAndJointList : More than 2 building connection parts in Z3D_BTLE array"));
    if (nLP == 0)
        return RefuseList(QStringLiteral("GeneratePartAndJointList : No last part (clamp) in Z3D_BTLE array"));
    if (nLP > 2)
        return RefuseList(QStringLiteral("GeneratePartAndJointList : More than 2 last parts (clamps) in Z3D_BTLE array"));

    // 4. The client's building connection points.
    int nIn = 0;
    // A collection that is missing or fails to answer counts as having no points, and the geometry
    // below then falls back to the pipe and the world axes.
    if (objects.ConnectionPoints) {
        try {
            nIn = objects.ConnectionPoints->Get_ItemCount();
        } catch (const std::exception &) {
            nIn = 0;
        }
    }
    // A difference is logged and does not stop the list. From here nIn steers the geometry, while
    // nBC describes the records.
    if (nIn != nBC)
        LogWriter().Log50(QStringLiteral("INFO : GeneratePartAndJointList : Number of building connection points "
                                         "differs (Input = %1; Now = %2")
                              .arg(nIn)
                              .arg(nBC));
    else
        LogWriter().Log100(
            QStringLiteral("INFO : GeneratePartAndJointList : Number of building connection points are identical (= %1")
                .arg(nBC));
    // Reads the client's own points, so it may be used until step 14 clears the collection.
    const auto clientPoint = [&](int index) { return objects.ConnectionPoints->Get_Item(index); };

    // 5./6. Pipe centre and start point.
    TVector4 C = JointVec(s.OriginX, s.OriginY, s.OriginZ);
    LogWriter().Log100(VectorText("PipeCenterPoint", C));
    TVector4 S;
    // Takes the ICoorSys getter as a member pointer, so one lambda serves the different axes.
    // Without a pipe it returns a default vector, which the callers have to replace.
    const auto pipeAxis = [&](auto getter) -> TVector4 {
        if (!objects.Pipe)
            return {};
        return PointOf((objects.Pipe->Get_Orientation().get()->*getter)());
    };
    if (!KFields.K_ST_E_6) {
        S = JointVec(C.X, C.Y, C.Z + std::abs(s.SupportHeight));
        LogWriter().Log100(VectorText("StartPoint", S, " - 01"));
    } else if (nIn == 2) {
        // With two points the support hangs from their middle: (0, 0, 3000) and (400, 0, 3000)
        // give (200, 0, 3000).
        const TVector4 P0 = PointOf(clientPoint(0)), P1 = PointOf(clientPoint(1));
        S = JointVec(P0.X + (P1.X - P0.X) / 2, P0.Y + (P1.Y - P0.Y) / 2, P0.Z + (P1.Z - P0.Z) / 2);
        LogWriter().Log100(VectorText("StartPoint", S, " - 02"));
    } else if (nIn == 1) {
        S = PointOf(clientPoint(0));
        LogWriter().Log100(VectorText("StartPoint", S, " - 03"));
    } else {
        // Without a pipe object (a stored support) the pipe stands vertical.
        const TVector4 axis = objects.Pipe ? JointUnit(pipeAxis(&ICoorSys::Get_zDir)) : JointVec(0, 0, 1);
        S = JointSum(C, JointScaled(axis, s.SupportHeight));
        LogWriter().Log100(VectorText("StartPoint", S, " - 04"));
    }
    TVector4 Dir = JointVec(S.X - C.X, S.Y - C.Y, S.Z - C.Z);
    LogWriter().Log100(VectorText("Dir", Dir));
    NormalizeVector(Dir);
    // The point found above gives just the direction, the distance comes from the support height.
    // With the centre at the origin, a client point at (0, 0, 1200) and a height of 1000 the start
    // point becomes (0, 0, 1000). The height keeps its sign here, so a negative one turns to the
    // opposite side.
    S = JointSum(C, JointScaled(Dir, s.SupportHeight));
    LogWriter().Log100(VectorText("StartPoint", S, " - 05"));

    // 7. Pipe frame and support direction.
    TJointWalk w;
    // For a vertical pipe the frame is built from the pipe's X axis, which serves as ZP, and from
    // a direction in plan. In the other branch XP is the pipe's X axis and ZP follows the support
    // direction.
    if (!objects.PipeIsHorizontal && ConfigurationLetter(3) == u'V') {
        w.ZP = JointUnit(objects.Pipe ? pipeAxis(&ICoorSys::Get_xDir) : JointVec(1, 0, 0));
        D = SupportwardDirection(C, S);
        // Of the two senses of the axis, the one within 90 degrees of the support direction is
        // kept, so that adding lengths along ZP leads towards the structure.
        if (VectorAngle(w.ZP, D) * 180 / std::numbers::pi > 90)
            w.ZP = JointNegated(w.ZP);
        TVector4 Q = JointVec(0, -1, 0), P0 = JointVec(0, 0, 0);
        if (objects.Pipe) {
            Q = JointVec(objects.Pipe->Get_X(), objects.Pipe->Get_Y() - 1, 0);
            P0 = JointVec(objects.Pipe->Get_X(), objects.Pipe->Get_Y(), 0);
        }
        // Two client points override the default -Y direction: YP then runs in plan from the pipe
        // to the first of them.
        if (nIn == 2) {
            const TVector4 first = PointOf(clientPoint(0));
            Q = JointVec(first.X, first.Y, 0);
        }
        UnitDirection(P0, Q, w.YP);
        // Two cross products make the frame square even if YP was not perpendicular to ZP. ZP =
        // (1, 0, 0) and YP = (0, -1, 0) give XP = (0, 0, 1) and leave YP as it is.
        w.XP = JointUnit(JointCross(w.YP, w.ZP));
        w.YP = JointUnit(JointCross(w.ZP, w.XP));
    } else {
        w.XP = JointUnit(pipeAxis(&ICoorSys::Get_xDir));
        // A usable axis has length 1 after JointUnit, so a shorter one means that no axis was
        // available, and world X takes its place.
        if (VectorLength(w.XP) < 0.9)
            w.XP = JointVec(1, 0, 0);
        D = JointUnit(SupportwardDirection(C, S));
        // A zero direction would leave the cross products without a result, so the frame then uses
        // straight up. D itself is not replaced.
        TVector4 frame = D;
        if (std::abs(frame.X) < 0.000001 && std::abs(frame.Y) < 0.000001 && std::abs(frame.Z) < 0.000001)
            frame = JointVec(0, 0, 1);
        // A direction (0, 0, 1) with XP = (1, 0, 0) gives YP = (0, 1, 0) and ZP = (0, 0, 1). With
        // an oblique direction, ZP is its part square to the pipe.
        w.YP = JointUnit(JointCross(frame, w.XP));
        w.ZP = JointUnit(JointCross(w.XP, w.YP));
    }

    // 8. Top of the clamp group.
    int cur = iLP;
    double E = Rec(iLP).Z3D_E;
    // Climbs from the last part over the parts that belong to the clamp and adds up their lengths.
    // A last part of 150 below a 36 part of 40 gives E = 190, and cur ends at the 36 part.
    for (int j = Rec(iLP).Prev_Idx; j >= 0 && OrderNoBegins(j, {"4", "36", "37"}); j = Rec(j).Prev_Idx) {
        cur = j;
        E += Rec(j).Z3D_E;
    }
    // With two last parts the walks start at the part before the first of them, whatever the loop
    // above reached. That part must exist, since Rec throws on -1.
    if (nLP == 2) {
        cur = Rec(iLP).Prev_Idx;
        E += Rec(cur).Z3D_E;
    }
    // Both walks start at this point: step 13 goes down from it to the pipe, step 15 up to the
    // structure.
    TVector4 T = JointSum(C, JointScaled(w.ZP, E));

    // 9. Structure frame.
    if (nIn >= 1) {
        const ComPtr<ICoorSys> orientation = clientPoint(0)->Get_Orientation();
        w.XS = JointUnit(PointOf(orientation->Get_xDir()));
        w.YS = JointUnit(PointOf(orientation->Get_yDir()));
        w.ZS = JointUnit(PointOf(orientation->Get_zDir()));
        const TVector4 Ds = JointUnit(SupportwardDirection(T, S));
        // A negative cosine means that the client's Z axis points more than 90 degrees away from
        // the support. The support direction then replaces it, XS is kept, and the cross products
        // make the frame square again.
        if (std::cos(VectorAngle(w.ZS, Ds)) < 0) {
            w.ZS = Ds;
            w.YS = JointUnit(JointCross(w.ZS, w.XS));
            w.ZS = JointCross(w.XS, w.YS);
        }
    } else {
        w.XS = JointVec(1, 0, 0);
        w.YS = JointVec(0, 1, 0);
        w.ZS = JointVec(0, 0, 1);
    }
    // 10. Lower end of the building connection part; a tilted rod turns the
    // structure frame with it.
    const TVector4 B = JointSum(S, JointScaled(w.ZS, -static_cast<double>(Rec(iBC).Z3D_E)));
    w.ZR = SupportwardDirection(T, B);
    // Turns the frame about its own Z until XS shows where the rod leans. ZS = (0, 0, 1) and ZR =
    // (0.6, 0, 0.8) give YS = (0, 1, 0) and XS = (1, 0, 0). For nearly parallel axes the cross
    // product would have no stable direction, so small angles leave the frame alone.
    if (std::abs(VectorAngle(w.ZR, w.ZS)) >= 0.1045285) {
        w.XS = JointUnit(w.ZR);
        w.YS = JointUnit(JointCross(w.ZS, w.XS));
        w.XS = JointUnit(JointCross(w.YS, w.ZS));
    }
    // 11. Rod frame.
    w.XR = w.YP;
    w.YR = JointUnit(JointCross(w.XR, w.ZR));
    w.XR = JointUnit(JointCross(w.ZR, w.YR));
    // 12. Relative to the pipe centre.
    T = JointVec(T.X - C.X, T.Y - C.Y, T.Z - C.Z);

    if (!objects.PartList && objects.Support)
        objects.PartList = com::QueryInterface<IInternalPartCollection>(objects.Support->Get_PartList());
    if (!objects.PartList)
        throw std::logic_error("GeneratePartAndJointList: no part list to fill");
    w.Parts = objects.PartList;

    // 13. Towards the pipe.
    TVector4 P = T;
    // Each part is inserted at P, then P moves down by its length. A side chain starts at the
    // lower end of its part and runs on its own point P2, so it does not shift the main chain.
    for (int i = cur; i >= 0; i = Rec(i).Next_Idx) {
        TVector4 R;
        calculateInsertPos1(i, P, w.XP, w.YP, w.ZP, R);
        const bool turned = Rec(i).Z3D_KIPP == 1;
        w.AddPart(Rec(i), R, turned ? JointNegated(w.XP) : w.XP, w.YP, turned ? JointNegated(w.ZP) : w.ZP);
        P = JointSum(P, JointScaled(w.ZP, -static_cast<double>(Rec(i).Z3D_E)));
        TVector4 P2 = P;
        for (int j = Rec(i).Next_Idx2; j >= 0; j = Rec(j).Next_Idx) {
            TVector4 R2;
            calculateInsertPos1(j, P2, w.XP, w.YP, w.ZP, R2);
            w.AddPart(Rec(j), R2, w.XP, w.YP, w.ZP);
            P2 = JointSum(P2, JointScaled(w.ZP, -static_cast<double>(Rec(j).Z3D_E)));
        }
    }

    // 14. The joints replace the client's points.
    if (objects.ConnectionPoints)
        objects.ConnectionPoints->Clear();
    else
        objects.ConnectionPoints = com::CreateDirect<TConnectionPointCollection>();
    IConnectionPointCollection &joints = *objects.ConnectionPoints;
    // A single part that is both top and last is the start of the upward walk, which does not pass
    // it to PlaceUpper. Its joint is therefore added here.
    if (iBC == iLP && nBC == 1 && nLP == 1)
        joints.Add(s.OriginX + T.X, s.OriginY + T.Y, s.OriginZ + T.Z);

    // 15. Towards the structure.
    P = T;
    // The start part was already placed by step 13 and is skipped, but its side chain still has to
    // be followed. Side chains end before a 79 part and use their own point P2, like those on the
    // way down.
    for (int o = cur; o >= 0; o = Rec(o).Prev_Idx) {
        if (o != cur)
            w.PlaceUpper(o, cur, P, joints);
        TVector4 P2 = P;
        for (int j = Rec(o).Prev_Idx2; j >= 0 && !OrderNoBegins(j, {"79"}); j = Rec(j).Prev_Idx)
            w.PlaceUpper(j, cur, P2, joints);
    }

    // 16. Nuts, along the rod frame.
    for (T_Z3D_HXrec &nut : Z3D_HX) {
        // The nuts get the same conversion as the parts in step 1, so their offsets are measured
        // from the pipe centre too.
        nut.Z3D_Z_ORG = nut.Z3D_Z;
        nut.Z3D_Z = s.SupportHeight - nut.Z3D_Z;
        nut.Z3D_Y_ORG = nut.Z3D_Y;
        nut.Z3D_Y = -nut.Z3D_Y;
    }
    const TVector4 none{};
    for (const T_Z3D_HXrec &nut : Z3D_HX) {
        TVector4 at = JointVec(0, 0, 0);
        // X runs along YR and Y along XR, the same swap as for the parts. The sum starts at the
        // pipe centre and not at T, because the converted Z already covers the clamp.
        at = JointSum(at, JointScaled(JointUnit(w.ZR), nut.Z3D_Z));
        at = JointSum(at, JointScaled(JointUnit(w.YR), nut.Z3D_X));
        at = JointSum(at, JointScaled(JointUnit(w.XR), nut.Z3D_Y));
        T_BTLE_rec rec;
        rec.Z3D_BTL = nut.Z3D_BTL;
        rec.Z3D_X = nut.Z3D_X;
        rec.Z3D_Y = nut.Z3D_Y;
        rec.Z3D_Y_ORG = nut.Z3D_Y_ORG;
        rec.Z3D_Z = nut.Z3D_Z;
        rec.Z3D_Z_ORG = nut.Z3D_Z_ORG;
        // The links are set to -1 because a nut belongs to no chain.
        rec.Prev_Idx = -1;
        rec.Next_Idx = -1;
        rec.Prev_Idx2 = -1;
        rec.Next_Idx2 = -1;
        rec.No = nut.No;
        rec.OrderTyp = nut.Z3D_BTL;
        rec.Typ = nut.Z3D_BTL;
        rec.Description = nut.Description;
        rec.Qty = nut.Qty;
        rec.Weight = nut.Weight;
        rec.Material = nut.Material;
        rec.Dimension = nut.Dimension;
        // The nuts take the axes of the upper part placed last. Without such a part OX, OY and OZ
        // were not computed, and a default vector is passed instead.
        const TVector4 &ox = w.PlacedUpper ? w.OX : none;
        const TVector4 &oy = w.PlacedUpper ? w.OY : none;
        const TVector4 &oz = w.PlacedUpper ? w.OZ : none;
        w.Parts->addPart2PartList(rec, MyOutputRound(at.X), MyOutputRound(at.Y), MyOutputRound(at.Z),
                                  MyOutputRound(ox.X), MyOutputRound(ox.Y), MyOutputRound(ox.Z), MyOutputRound(oy.X),
                                  MyOutputRound(oy.Y), MyOutputRound(oy.Z), MyOutputRound(oz.X), MyOutputRound(oz.Y),
                                  MyOutputRound(oz.Z), 0, 0, 0, 0, 0, 0);
    }
}

void FillSupportFromPositionedList()
{
    TPositionedObjects &objects = Positioned();
    if (!objects.Support)
        throw std::logic_error("FillSupportFromPositionedList: no support being positioned");
    IInternalSupport &support = *objects.Support;
    const TSupportSummary &s = SupportSummary;
    TVector4 D{};
    // Must come before the setters: it fills or creates the connection points handed over below.
    // If the list is refused, D keeps its initial value and the other fields are still set.
    GeneratePartAndJointList(D);

    support.SetzDirection(com::CreateComObject<IPoint>(CLASS_Point));
    const ComPtr<IPoint> direction = support.Get_zDirection();
    direction->Set_X(D.X);
    direction->Set_Y(D.Y);
    direction->Set_Z(D.Z);

    support.SetPipe(objects.Pipe);
    support.SetUsedCatalog(s.CatalogueCode);
    support.SetBuildingConnectionPoints(objects.ConnectionPoints);
    // The flag decides which load is the input load, and the next call has to use the same flag so
    // that value and meaning agree.
    support.SetInputLoad(KFields.K_KALWAR_KZ ? s.OtherLoad : s.OperatingLoad);
    support.SetInputLoadIsHotLoad(!KFields.K_KALWAR_KZ);
    support.SetHotLoad(s.OperatingLoad);
    support.SetPresetLoad(s.BlockLoad);
    support.SetColdLoad(s.OtherLoad);
    support.SetHeight(s.SupportHeight);

    // The pipe's axes from the rotation about Z and the pipe's position.
    const double a = s.RotationZ * std::numbers::pi / 180;
    // Rounding removes the remainder of the floating point result: at 90 degrees the cosine
    // becomes 0 instead of about 6e-17.
    const double c = RoundTo3Decimals(std::cos(a)), sn = RoundTo3Decimals(std::sin(a));
    // Read back from the support, so SetPipe must have run before.
    const ComPtr<IPipe> pipe = support.Get_Pipe();
    const ComPtr<ICoorSys> axes = pipe->Get_Orientation();
    const auto setAxis = [](const ComPtr<IPoint> &axis, double x, double y, double z) {
        axis->Set_X(x);
        axis->Set_Y(y);
        axis->Set_Z(z);
    };
    // At 90 degrees a horizontal pipe gets X = (0, 1, 0), Y = (-1, 0, 0) and Z up. Otherwise X
    // points up, Y is the same and Z = (0, -1, 0). Both sets are right-handed.
    if (ConfigurationLetter(3) == u'H') {
        setAxis(axes->Get_xDir(), c, sn, 0);
        setAxis(axes->Get_yDir(), -sn, c, 0);
        setAxis(axes->Get_zDir(), 0, 0, 1);
    } else {
        setAxis(axes->Get_xDir(), 0, 0, 1);
        setAxis(axes->Get_yDir(), -sn, c, 0);
        setAxis(axes->Get_zDir(), -c, -sn, 0);
    }
    pipe->Set_Diameter(QVariant(s.MaxPipeDiameter));
    pipe->Set_Temperature(QVariant(s.Temperature));
    pipe->Set_Insulation(QVariant(s.Insulation));
    // Uses the input load chosen above, so it has to follow SetInputLoad.
    pipe->Set_Load(QVariant(support.Get_InputLoad()));
    setAxis(pipe->Get_Movement(), s.TravelX, s.TravelY, s.TravelZ);
    pipe->Set_X(s.OriginX);
    pipe->Set_Y(s.OriginY);
    pipe->Set_Z(s.OriginZ);

    support.SetHangerMarkNo(s.HangerMark);
    support.SetConfigurationNumber(KFields.K_A_NR);
    support.SetCustomerDrawingNumber(s.CustomerDrawingNo);
    support.SetMovement3D(s.EffectiveTravel);
    support.SetPresetPosition(s.BlockingValue);
    support.SetSpringRate(s.SpringRate);
    support.SetRevisionNumber(s.Revision);
    support.SetWidth(s.SupportWidth);
    support.SetWidthDB(s.SupportWidth2);
    support.SetZapraDrwNo(KFields.K_F_NR_AUS);
    support.SetForceDeviation(KFields.K_FDIFF_EFF);
    support.SetDYN_LOAD_Hnormal(s.Load);
    support.SetDYN_LOAD_Hemergency(s.LoadDyn2);
    support.SetDYN_LOAD_Hfaulted(s.LoadDyn3);
    support.SetDYN_WEG_POS(s.TravelX2);
    support.SetDYN_WEG_NEG(s.TravelY2);
    support.SetDYN_TRAVEL(s.WorkingTravel);
    support.SetDYN_BLOCKPOS(s.BlockingValue2);
}

} // namespace zapra::ole
