// Calculation contexts: two supports calculated by turns, each in a context
// of its own, give what each gives alone, and the program-wide support stays
// the one the windows show.

#include "EndToEndSupport.h"

#include "calc/uCalcContext.h"

#include <cstring>
#include <stdexcept>

using namespace zapra::test;

namespace {

/// Every field of a support record as text, one field a line, so that two
/// records compare field by field and a difference names the field.
QString KFieldsText(TKFields &record)
{
    QString out;
    for (const TKFieldInfo &field : KFieldList()) {
        out += QString::fromLatin1(field.Name) + QLatin1Char('=');
        void *address = field.Address(record);
        switch (field.Kind) {
        case TKFieldKind::SmallInt: out += QString::number(*static_cast<std::int16_t *>(address)); break;
        case TKFieldKind::Integer: out += QString::number(*static_cast<std::int32_t *>(address)); break;
        case TKFieldKind::LargeInt: out += QString::number(*static_cast<std::int64_t *>(address)); break;
        case TKFieldKind::Float:
        case TKFieldKind::DateTime: out += QString::number(*static_cast<double *>(address), 'g', 17); break;
        case TKFieldKind::Boolean: out += QString::number(*static_cast<bool *>(address)); break;
        case TKFieldKind::Text: out += *static_cast<QString *>(address); break;
        case TKFieldKind::FixedText: {
            const TCharsRef chars = field.FixedChars(record);
            out += QString(reinterpret_cast<const QChar *>(chars.data()), static_cast<qsizetype>(chars.size()));
            break;
        }
        case TKFieldKind::SlotKeys:
            for (double key : static_cast<::TSlots<double> *>(address)->Values)
                out += QString::number(key, 'f', 0) + QLatin1Char(' ');
            break;
        case TKFieldKind::SlotCounts:
            for (std::int16_t count : static_cast<::TSlots<std::int16_t> *>(address)->Values)
                out += QString::number(count) + QLatin1Char(' ');
            break;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

/// Every position of a parts list as text, one position a line.
QString PartListText(const TPartList &list)
{
    QString out = QStringLiteral("count %1 key %2\n").arg(list.Count).arg(list.KB_F_NR_AUS);
    for (int p = 1; p <= TPartPositions<int>::Count; ++p)
        out += QStringLiteral("%1 %2 %3 \"%4\" \"%5\" %6/%7 \"%8\" \"%9\" x%10 \"%11\" %12 %13 %14 %15\n")
                   .arg(p)
                   .arg(list.KB_POS[p])
                   .arg(list.KB_BTL_8[p])
                   .arg(list.KB_BTL[p], list.KB_BTL_ZUS[p])
                   .arg(list.KB_BREITE[p])
                   .arg(list.KB_BREITE_2[p])
                   .arg(list.KB_ZUS[p], list.KB_ZUS_I[p])
                   .arg(list.KB_ANZ[p])
                   .arg(list.KB_KBEZ[p])
                   .arg(QString::number(list.KB_PRS[p], 'g', 17))
                   .arg(list.KB_WST[p])
                   .arg(QString::number(list.KB_GEW[p], 'g', 17))
                   .arg(list.KB_HD_KZ[p]);
    return out;
}

/// What a calculation leaves for the drawing, the parts list and the store.
struct TCalculated
{
    int result = -1;
    QString fields;
    QString parts;
    TUebergabe1 u1{};
    TUebergabe2 u2{};
    TUebergabe3 u3{};
    TUebergabe4 u4{};

    /// The program-wide support as it stands.
    static TCalculated Now(int result)
    {
        TCalculated c;
        c.result = result;
        c.fields = KFieldsText(KFields);
        c.parts = PartListText(PartList);
        std::memcpy(static_cast<void *>(&c.u1), &Uebergabe1, sizeof c.u1);
        std::memcpy(static_cast<void *>(&c.u2), &Uebergabe2, sizeof c.u2);
        std::memcpy(static_cast<void *>(&c.u3), &Uebergabe3, sizeof c.u3);
        std::memcpy(static_cast<void *>(&c.u4), &Uebergabe4, sizeof c.u4);
        return c;
    }
};

void ExpectSame(const TCalculated &actual, const TCalculated &expected)
{
    EXPECT_EQ(actual.result, expected.result);
    EXPECT_EQ(actual.fields, expected.fields);
    EXPECT_EQ(actual.parts, expected.parts);
    EXPECT_EQ(std::memcmp(&actual.u1, &expected.u1, sizeof actual.u1), 0) << "Uebergabe1";
    EXPECT_EQ(std::memcmp(&actual.u2, &expected.u2, sizeof actual.u2), 0) << "Uebergabe2";
    EXPECT_EQ(std::memcmp(&actual.u3, &expected.u3, sizeof actual.u3), 0) << "Uebergabe3";
    EXPECT_EQ(std::memcmp(&actual.u4, &expected.u4, sizeof actual.u4), 0) << "Uebergabe4";
}

class CalcContext : public EndToEndCalcTest
{
public:
    /// The seated spring of the golden file support101.
    void Design101() { Design(101, 10.0, -20.0, 114.3, 2600.0); }

    /// The twin springs over a beam: each spring carries half the load.
    void Design103()
    {
        Design(103, 15.0, -30.0, 114.3, 4100.0);
        KFields.K_H_ZHL = 3;
        KFields.K_HM_Q_2 = 4100.0;
        KFields.K_HM_Q_3 = 0;
        KFields.K_BREITE = 400;
    }

    TCalculated Solo(void (CalcContext::*design)())
    {
        (this->*design)();
        const int result = CalculateAsImport();
        return TCalculated::Now(result);
    }
};

TEST_F(CalcContext, TwoSupportsInterleavedGiveTheirSoloResults)
{
    const TCalculated solo101 = Solo(&CalcContext::Design101);
    ASSERT_EQ(solo101.result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    const TCalculated solo103 = Solo(&CalcContext::Design103);
    ASSERT_EQ(solo103.result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    ASSERT_NE(solo101.fields, solo103.fields);

    // The support the windows show: a 120 designed, not calculated.
    Design(120, 10.0, 0.0, 114.3, 2600.0);
    KFields.K_AN_GEB = 78;
    const TCalculated shown = TCalculated::Now(-1);

    TCalcContext a, b;
    // A designs and calculates 101, B 103; A calculates its support again
    // from the inputs it kept, B too.
    const int first101 = RunInContext(a, [this] {
        Design101();
        return CalculateAsImport();
    });
    const int first103 = RunInContext(b, [this] {
        Design103();
        return CalculateAsImport();
    });
    EXPECT_EQ(first101, 0);
    EXPECT_EQ(first103, 0);
    ExpectSame(TCalculated::Now(-1), shown);

    TCalculated again101, again103;
    RunInContext(a, [&again101, this] { again101 = TCalculated::Now(CalculateAsImport()); });
    RunInContext(b, [&again103, this] { again103 = TCalculated::Now(CalculateAsImport()); });
    {
        SCOPED_TRACE("101 in context A");
        ExpectSame(again101, solo101);
    }
    {
        SCOPED_TRACE("103 in context B");
        ExpectSame(again103, solo103);
    }

    // The program-wide support is the one shown before, every field and record.
    ExpectSame(TCalculated::Now(-1), shown);
    // The contexts keep their supports between runs.
    EXPECT_EQ(a.KFields.K_A_NR, 101);
    EXPECT_EQ(b.KFields.K_A_NR, 103);
    EXPECT_EQ(RunInContext(a, [] { return TCalculated::Now(0).fields; }), solo101.fields);
}

TEST_F(CalcContext, AThrowInsideWorkLeavesTheProgramWideStateAsItWas)
{
    Design101();
    ASSERT_EQ(CalculateAsImport(), 0);
    const TCalculated shown = TCalculated::Now(-1);
    const QString message = LastMessageText;
    const auto calc = Calc.SelectedHangerKey;

    TCalcContext context;
    EXPECT_THROW(RunInContext(context,
                              [this] {
                                  Design103();
                                  ASSERT_EQ(CalculateAsImport(), 0);
                                  LastMessageText = QStringLiteral("left by the work");
                                  throw std::runtime_error("work failed");
                              }),
                 std::runtime_error);

    ExpectSame(TCalculated::Now(-1), shown);
    EXPECT_EQ(LastMessageText, message);
    EXPECT_EQ(Calc.SelectedHangerKey, calc);
    EXPECT_FALSE(context.IsSwappedIn());
    // The context keeps what the work left.
    EXPECT_EQ(context.KFields.K_A_NR, 103);
    EXPECT_EQ(context.LastMessageText, QStringLiteral("left by the work"));
}

TEST_F(CalcContext, ANewContextStartsAsTheProgramStartsAndRunsOnlyOnceAtATime)
{
    KFields.K_A_NR = 101;
    InteractiveMessages = false;
    ReadStatus = 4;
    TCalcContext context;
    RunInContext(context, [&context] {
        EXPECT_EQ(KFields.K_A_NR, 0);
        EXPECT_TRUE(InteractiveMessages);
        EXPECT_EQ(ReadStatus, 0);
        EXPECT_EQ(ReadMode, BlankChars<2>());
        EXPECT_EQ(CalcInputs.PreselectedHangerPartNo, QStringLiteral("000000"));
        EXPECT_TRUE(context.IsSwappedIn());
        // Run within itself: refused, the state stays swapped in.
        EXPECT_THROW(RunInContext(context, [] {}), std::logic_error);
        EXPECT_EQ(KFields.K_A_NR, 0);
        // Another context nests.
        TCalcContext inner;
        inner.KFields.K_A_NR = 120;
        RunInContext(inner, [] { EXPECT_EQ(KFields.K_A_NR, 120); });
        EXPECT_EQ(KFields.K_A_NR, 0);
        KFields.K_A_NR = 103;
    });
    EXPECT_EQ(KFields.K_A_NR, 101);
    EXPECT_FALSE(InteractiveMessages);
    EXPECT_EQ(ReadStatus, 4);
    EXPECT_EQ(context.KFields.K_A_NR, 103);
}

} // namespace
