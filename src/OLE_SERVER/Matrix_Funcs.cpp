/*
 * Builds homogeneous 4x4 transforms and does the vector arithmetic that goes with them, writing
 * results through reference parameters. Translation and rotation start from the identity and
 * overwrite only the elements they need; HorizontalFrameMatrix then combines the two with
 * MatrixMultiply. Lengths, angles and unit vectors all go back to DotProduct, which ignores W.
 */
#include "OLE_SERVER/Matrix_Funcs.h"

#include <algorithm>
#include <cmath>

namespace zapra::ole {

void ZeroVector(TVector4 &V)
{
    V = TVector4{};
}

void ZeroMatrix(TMatrix4 &M)
{
    for (auto &row : M)
        row.fill(0.0);
}

void IdentityMatrix(TMatrix4 &M)
{
    ZeroMatrix(M);
    for (int i = 0; i < 4; ++i)
        M[i][i] = 1.0;
}

void TranslationMatrix(TMatrix4 &M, double X, double Y, double Z)
{
    IdentityMatrix(M);
    // MatrixTimesVector multiplies this column by W, so a point with W = 1 is shifted and a vector
    // with W = 0 is not.
    M[0][3] = X;
    M[1][3] = Y;
    M[2][3] = Z;
}

void RotationZMatrix(TMatrix4 &M, double Angle)
{
    IdentityMatrix(M);
    M[0][0] = std::cos(Angle);
    M[0][1] = -std::sin(Angle);
    M[1][0] = std::sin(Angle);
    M[1][1] = std::cos(Angle);
}

void MatrixMultiply(const TMatrix4 &A, const TMatrix4 &B, TMatrix4 &C)
{
    // Copies, so that C may be A or B.
    const TMatrix4 a = A;
    const TMatrix4 b = B;
    ZeroMatrix(C);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                C[i][j] += a[i][k] * b[k][j];
}

void MatrixTimesVector(const TMatrix4 &M, TVector4 V, TVector4 &R)
{
    const double v[4] = {V.X, V.Y, V.Z, V.W};
    double r[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            r[i] += M[i][k] * v[k];
    R = TVector4{r[0], r[1], r[2], r[3]};
}

void CrossProduct(TVector4 A, TVector4 B, TVector4 &R)
{
    R = TVector4{A.Y * B.Z - B.Y * A.Z, B.X * A.Z - A.X * B.Z, A.X * B.Y - B.X * A.Y, 1.0};
}

double DotProduct(TVector4 A, TVector4 B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

double VectorLength(TVector4 V)
{
    return std::sqrt(DotProduct(V, V));
}

double PointDistance(TVector4 A, TVector4 B)
{
    const double dx = A.X - B.X;
    const double dy = A.Y - B.Y;
    const double dz = A.Z - B.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double VectorAngle(TVector4 A, TVector4 B)
{
    const double lengths = VectorLength(A) * VectorLength(B);
    if (lengths == 0.0)
        return 0.0;
    const double quotient = DotProduct(A, B) / lengths;
    // Infinite or overflowing components can give infinity over infinity; clamp would hand that
    // NaN on to acos.
    if (std::isnan(quotient))
        return 0.0;
    return std::acos(std::clamp(quotient, -1.0, 1.0));
}

void NormalizeVector(TVector4 &V)
{
    const double L = VectorLength(V);
    if (L != 0.0) {
        V.X /= L;
        V.Y /= L;
        V.Z /= L;
        V.W = 1.0;
    }
}

void UnitDirection(TVector4 From, TVector4 To, TVector4 &R)
{
    R = TVector4{To.X - From.X, To.Y - From.Y, To.Z - From.Z, 1.0};
    NormalizeVector(R);
}

void PointAlongDirection(const TVector4 &P, TVector4 Dir, TVector4 &R, double Dist)
{
    const TVector4 p = P; // R may be P
    NormalizeVector(Dir);
    // A zero Dir is still zero after NormalizeVector, so R is then P itself with W = 1.
    R = TVector4{p.X + Dist * Dir.X, p.Y + Dist * Dir.Y, p.Z + Dist * Dir.Z, 1.0};
}

void HorizontalFrameMatrix(TVector4 Origin, TVector4 Direction, TMatrix4 &M)
{
    TMatrix4 T;
    TranslationMatrix(T, -Origin.X, -Origin.Y, -Origin.Z);
    const double phi = std::atan2(Direction.Y, Direction.X);
    TMatrix4 Rz;
    // Turning by -phi lays the direction on X: for (0, 1, 0), phi is π/2 and the direction becomes
    // (1, 0, 0). A vertical direction gives phi = 0, hence no turn.
    RotationZMatrix(Rz, -phi);
    MatrixMultiply(Rz, T, M);
}

} // namespace zapra::ole
