// Vectors and matrices: the documented cases, and 1,000 seeded random cases
// compared with numpy.
#include "OLE_SERVER/Matrix_Funcs.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace zapra::ole;

namespace {

constexpr double Pi = std::numbers::pi;

// Compares W as well, because the functions under test set it to a definite value. A tolerance of
// 0 demands exact equality, used where the arithmetic has no rounding.
void ExpectVector(const TVector4 &v, double x, double y, double z, double w, double tolerance = 1e-12)
{
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
    EXPECT_NEAR(v.W, w, tolerance);
}

} // namespace

TEST(MatrixFuncs, DocumentedCases)
{
    // A vector without length is left as it is, W included. Otherwise the length comes from X, Y
    // and Z alone: {3, 0, 4, 7} has length 5 and becomes {0.6, 0, 0.8}, with W set to 1.
    TVector4 v{0, 0, 0, 0};
    NormalizeVector(v);
    ExpectVector(v, 0, 0, 0, 0, 0);
    v = {3, 0, 4, 7};
    NormalizeVector(v);
    ExpectVector(v, 0.6, 0, 0.8, 1);

    // The nines make a component that was never written show up. The two points differ only in W,
    // which does not count, so the direction is zero and its W is 1.
    TVector4 r{9, 9, 9, 9};
    UnitDirection({5, 6, 7, 1}, {5, 6, 7, 0}, r);
    ExpectVector(r, 0, 0, 0, 1, 0);

    TVector4 a{1, 0, 0, 1}, b{0, 1, 0, 1};
    CrossProduct(a, b, r);
    ExpectVector(r, 0, 0, 1, 1, 0);
    CrossProduct(a, b, a); // the result may be an argument
    ExpectVector(a, 0, 0, 1, 1, 0);

    // A vector of length zero gives the angle 0 instead of a division by zero. The tolerance of
    // 1e-7 used below is needed because acos is steep near -1 and 1: an error of 1e-16 in the
    // quotient already moves the angle by about 1.4e-8.
    struct AngleRow
    {
        TVector4 a, b;
        double angle;
    } angles[] = {
        {{0, 0, 0, 1}, {1, 2, 3, 1}, 0},
        {{1, 2, 3, 1}, {0, 0, 0, 0}, 0},
        {{1, 0, 0, 1}, {0, 1, 0, 1}, Pi / 2},
        {{1, 0, 0, 1}, {-1, 0, 0, 1}, Pi},
        // Rounding pushes the quotient below -1: still pi, never 0.
        {{0.1, 0.1, 0.3, 1}, {-0.03, -0.03, -0.09, 1}, Pi},
        {{1, 1, 0, 1}, {1, 1, 0, 1}, 0},
    };
    for (const AngleRow &row : angles)
        EXPECT_NEAR(VectorAngle(row.a, row.b), row.angle, 1e-7) << row.a.X << " " << row.b.X;
    // The quotient of this pair rounds below -1: unclamped, acos would fail.
    const TVector4 p{0.1, 0.1, 0.3, 1}, q{-0.03, -0.03, -0.09, 1};
    // Guards the row above: if this quotient no longer fell below -1, that row would pass without
    // testing the clamp.
    EXPECT_LT(DotProduct(p, q) / (VectorLength(p) * VectorLength(q)), -1.0);

    TMatrix4 m;
    // W decides whether the translation applies: a point with W = 1 moves, a direction with W = 0
    // stays. The third call passes one vector as both input and result, so the product must not
    // overwrite components it still has to read.
    TranslationMatrix(m, 10, 20, 30);
    MatrixTimesVector(m, {1, 2, 3, 1}, r);
    ExpectVector(r, 11, 22, 33, 1, 0);
    MatrixTimesVector(m, {1, 2, 3, 0}, r);
    ExpectVector(r, 1, 2, 3, 0, 0);
    TVector4 same{1, 2, 3, 1};
    MatrixTimesVector(m, same, same);
    ExpectVector(same, 11, 22, 33, 1, 0);

    // The frame puts its origin at the given point and its X axis along the horizontal part of the
    // direction. From {100, 0, 0} along +Y, the point {100, 50, 7} lies 50 ahead, 0 aside and 7
    // up.
    HorizontalFrameMatrix({100, 0, 0, 1}, {0, 1, 0, 1}, m);
    MatrixTimesVector(m, {100, 50, 7, 1}, r);
    ExpectVector(r, 50, 0, 7, 1);
    HorizontalFrameMatrix({1, 2, 3, 1}, {0, 0, 5, 1}, m); // vertical direction: a pure translation
    MatrixTimesVector(m, {1, 2, 3, 1}, r);
    ExpectVector(r, 0, 0, 0, 1, 0);

    // A positive angle turns X towards Y. The cosine of the rounded Pi / 2 is not quite zero,
    // hence a tolerance of 1e-15 and not 0.
    RotationZMatrix(m, Pi / 2);
    MatrixTimesVector(m, {1, 0, 0, 1}, r);
    ExpectVector(r, 0, 1, 0, 1, 1e-15);

    // The direction is normalized first, so its length of 2 does not stretch the distance: Z
    // becomes 1 + 10 = 11, not 21. A zero direction returns the start point, with W set to 1.
    TVector4 dir{0, 0, 2, 5};
    PointAlongDirection({1, 1, 1, 0}, dir, r, 10);
    ExpectVector(r, 1, 1, 11, 1, 0);
    ExpectVector(dir, 0, 0, 2, 5, 0); // the caller's direction stays
    PointAlongDirection({1, 1, 1, 0}, {0, 0, 0, 0}, r, 10);
    ExpectVector(r, 1, 1, 1, 1, 0);
    EXPECT_EQ(PointDistance({1, 2, 3, 9}, {4, 6, 3, 0}), 5.0);

    TMatrix4 i, t, c;
    IdentityMatrix(i);
    TranslationMatrix(t, 1, 2, 3);
    MatrixMultiply(t, i, c);
    EXPECT_EQ(c, t);
    // The translation sits in the fourth column, so multiplying t by itself doubles it: 1 becomes
    // 2 and 3 becomes 6.
    MatrixMultiply(t, t, t); // the result may be an argument
    EXPECT_EQ(t[0][3], 2);
    EXPECT_EQ(t[2][3], 6);
}

TEST(MatrixFuncs, AgreesWithNumpy)
{
    // Debian's interpreter first: python3-numpy belongs to it, whatever
    // else stands first on the PATH.
    QString python;
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        if (zapra::test::runProcess(candidate, {QStringLiteral("-c"), QStringLiteral("import numpy")}).exitCode == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty())
        GTEST_SKIP() << "python3-numpy is not installed (scripts/install-deps.sh installs it)";

    // The fixed seed makes a failing case number repeatable with the same standard library; the
    // distributions may yield other numbers in another one. Braced initializers are evaluated from
    // left to right, so the order of the draws is fixed too. An added draw changes all the values
    // after it.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> value(-1000, 1000);
    std::uniform_real_distribution<double> tiny(-1e-9, 1e-9);
    const auto randomVector = [&] { return TVector4{value(random), value(random), value(random), value(random)}; };
    const auto randomMatrix = [&] {
        TMatrix4 m;
        for (auto &row : m)
            for (double &e : row)
                e = value(random);
        return m;
    };

    struct Case
    {
        TVector4 a, b;
        TMatrix4 A, B;
        TVector4 p, dir;
        double dist;
        TVector4 origin, direction;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 1000; ++i) {
        Case c{randomVector(), randomVector(), randomMatrix(), randomMatrix(), randomVector(), randomVector(),
               value(random), randomVector(), randomVector()};
        // Lies between 0.01 and about 10 and is never zero or negative, so case 0 really is
        // antiparallel and case 1 really points the same way.
        const double k = std::abs(value(random)) / 100 + 0.01;
        // Of the 1,000 cases, 100 go to each of the four special kinds and 600 stay fully random.
        switch (i % 10) {
        case 0: // antiparallel
            c.b = {-k * c.a.X, -k * c.a.Y, -k * c.a.Z, 1};
            break;
        case 1: // near-parallel
            c.b = {k * c.a.X + tiny(random), k * c.a.Y + tiny(random), k * c.a.Z + tiny(random), 1};
            break;
        case 2: // zero vectors
            c.a = {0, 0, 0, value(random)};
            c.dir = {0, 0, 0, 1};
            // Keeping only Z makes the direction vertical, which takes HorizontalFrameMatrix down
            // its pure translation path.
            c.direction = {0, 0, c.direction.Z, 1};
            break;
        case 3: // parallel and tiny
            // Components of at most 1e-147 have squares of at most 1e-294, which a double can
            // still hold. Multiplying the two squared lengths before taking the root would
            // underflow to zero.
            c.a = {c.a.X * 1e-150, c.a.Y * 1e-150, c.a.Z * 1e-150, 1};
            c.b = c.a;
            break;
        default:
            break;
        }
        cases.push_back(c);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("cases.txt"));
    const QString out = dir.filePath(QStringLiteral("numpy.txt"));
    {
        // The block ends before Python starts, so the stream is flushed and the file closed by
        // then. Seventeen significant digits are enough to read back exactly the same double.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream s(&f);
        s.setRealNumberPrecision(17);
        const auto put = [&](double d) { s << d << ' '; };
        const auto putV = [&](const TVector4 &v) {
            put(v.X);
            put(v.Y);
            put(v.Z);
            put(v.W);
        };
        // Each case is one line of 57 bare numbers. Position alone tells them apart, so a change
        // of order here needs the same change in the script.
        for (const Case &c : cases) {
            putV(c.a);
            putV(c.b);
            for (const auto &row : c.A)
                for (double e : row)
                    put(e);
            for (const auto &row : c.B)
                for (double e : row)
                    put(e);
            putV(c.p);
            putV(c.dir);
            put(c.dist);
            putV(c.origin);
            putV(c.direction);
            s << '\n';
        }
    }
    const auto py = zapra::test::runProcess(
        python,
        {zapra::test::sourceDir() + QStringLiteral("/tests/OLE_SERVER/matrix_numpy.py"), in, out});
    ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1000);

    int compared = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const QStringList fields = lines[static_cast<qsizetype>(i)].split(QLatin1Char(' '));
        // 51 results per case: cross product 4, dot product 1, length 1, angle 1, normalized
        // vector 4, matrix product 16, matrix times vector 4, point 4, frame 16. The pushes below
        // must follow the order in which the script writes them.
        ASSERT_EQ(fields.size(), 51);
        std::vector<double> expected;
        for (const QString &field : fields)
            expected.push_back(field.toDouble());

        std::vector<double> got;
        std::vector<double> scale; // the operands' magnitude, for the relative bound
        const auto push = [&](double v, double s) {
            got.push_back(v);
            scale.push_back(s);
        };
        const auto pushV = [&](const TVector4 &v, double s) {
            push(v.X, s);
            push(v.Y, s);
            push(v.Z, s);
            push(v.W, s);
        };
        const double la = VectorLength(c.a), lb = VectorLength(c.b);
        TVector4 r;
        CrossProduct(c.a, c.b, r);
        // Nearly parallel vectors have a cross product close to zero, left over from the
        // subtraction of large products. Its error follows the operands, so the bound is scaled by
        // their lengths and not by the result.
        pushV(r, la * lb);
        push(DotProduct(c.a, c.b), la * lb);
        push(la, la);
        push(VectorAngle(c.a, c.b), -1); // absolute bound
        TVector4 n = c.a;
        NormalizeVector(n);
        pushV(n, 1);
        TMatrix4 m;
        MatrixMultiply(c.A, c.B, m);
        for (const auto &row : m)
            for (double e : row)
                push(e, 4 * 1000 * 1000);
        MatrixTimesVector(c.A, c.a, r);
        // VectorLength leaves W out, yet W takes part in this product, so the larger of the two
        // sets the scale.
        pushV(r, 4 * 1000 * std::max(la, std::abs(c.a.W)));
        PointAlongDirection(c.p, c.dir, r, c.dist);
        pushV(r, VectorLength(c.p) + std::abs(c.dist));
        HorizontalFrameMatrix(c.origin, c.direction, m);
        for (const auto &row : m)
            for (double e : row)
                push(e, 1 + VectorLength(c.origin));

        for (size_t k = 0; k < got.size(); ++k) {
            // A negative scale marks the angle, which is checked against a fixed 1e-7 because acos
            // magnifies rounding near 0 and pi.
            if (scale[k] < 0) {
                EXPECT_NEAR(got[k], expected[k], 1e-7) << "case " << i << " value " << k;
            } else {
                const double bound = 1e-12 * std::max(std::abs(expected[k]), scale[k]);
                EXPECT_LE(std::abs(got[k] - expected[k]), bound)
                    << "case " << i << " value " << k << ": " << got[k] << " vs numpy " << expected[k];
            }
            ++compared;
        }
        // Checks against pi itself, independently of numpy. Zero lengths are left out because
        // their angle is defined as 0.
        if (i % 10 == 0 && la != 0 && lb != 0) {
            EXPECT_NEAR(VectorAngle(c.a, c.b), Pi, 1e-7) << "antiparallel case " << i;
        }
    }
    // The inner loop runs over the computed values, so a push missing at the end would go
    // unnoticed without this total of 51,000.
    EXPECT_EQ(compared, 1000 * 51);
}
