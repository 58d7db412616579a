#pragma once

// Homogeneous 4-vectors and 4x4 matrices for placing parts in space.
// Plain C++, no state. Lengths in the caller's units, angles in radians.
// Arguments taken by value are copied on entry, so a result may be the same
// variable as such an argument.

#include <array>

namespace zapra::ole {

/// X, Y, Z, W (W: the homogeneous coordinate).
struct TVector4
{
    double X = 0;
    double Y = 0;
    double Z = 0;
    double W = 0;
};

/// Four rows of four; element [r][c]. Acts on column vectors (M × V), so a
/// translation sits in the last column.
using TMatrix4 = std::array<std::array<double, 4>, 4>;

void ZeroVector(TVector4 &V);
void ZeroMatrix(TMatrix4 &M);
void IdentityMatrix(TMatrix4 &M);
void TranslationMatrix(TMatrix4 &M, double X, double Y, double Z);
/// Counter-clockwise turn about the Z axis.
void RotationZMatrix(TMatrix4 &M, double Angle);
/// C := A × B.
void MatrixMultiply(const TMatrix4 &A, const TMatrix4 &B, TMatrix4 &C);
/// R := M × V over all four rows (W included).
void MatrixTimesVector(const TMatrix4 &M, TVector4 V, TVector4 &R);
/// R := A × B (X, Y, Z), W := 1.
void CrossProduct(TVector4 A, TVector4 B, TVector4 &R);
double DotProduct(TVector4 A, TVector4 B);
double VectorLength(TVector4 V);
double PointDistance(TVector4 A, TVector4 B);
/// The angle between A and B in 0..π. The cosine is clamped to −1..1
/// first, so antiparallel vectors give π even when rounding pushes the
/// quotient past −1; a zero-length argument gives 0.
double VectorAngle(TVector4 A, TVector4 B);
/// Divides X, Y, Z by the length and sets W := 1; a zero-length vector is
/// left unchanged.
void NormalizeVector(TVector4 &V);
/// R := To − From, W := 1, normalised.
void UnitDirection(TVector4 From, TVector4 To, TVector4 &R);
/// R := P + Dist · (Dir normalised), W := 1; the caller's Dir is not changed.
void PointAlongDirection(const TVector4 &P, TVector4 Dir, TVector4 &R, double Dist);
/// World → frame with origin Origin whose X axis is the horizontal
/// projection of Direction (Z stays vertical).
void HorizontalFrameMatrix(TVector4 Origin, TVector4 Direction, TMatrix4 &M);

} // namespace zapra::ole
