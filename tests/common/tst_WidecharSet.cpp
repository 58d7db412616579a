/*
 * Exercises sets of 16-bit characters that are all obtained from the factory behind
 * GetWidecharSets(). The factory builds sets from text or from bytes in a given encoding, combines
 * two sets into a new one, and hands out shared predefined sets that refuse changes. Operations on
 * a set itself change it in place. Arguments are passed as raw pointers taken from smart pointers,
 * so a temporary set is valid only until the end of the statement that creates it.
 */
#include "common/WidecharSetU.h"

#include <gtest/gtest.h>

namespace {

// The text is read up to its terminating zero, so a set containing U+0000 cannot be built with
// this helper.
IWidecharSetPtr set(const char16_t *text)
{
    return GetWidecharSets().Create(QString::fromUtf16(text));
}

} // namespace

TEST(WidecharSet, MembersAndCardinality)
{
    // The repeated letter counts once, so "aab" gives two members.
    const IWidecharSetPtr s = set(u"aab");
    EXPECT_EQ(s->Cardinality(), 2);
    EXPECT_TRUE(s->Contains(u'b'));
    EXPECT_FALSE(s->Contains(u'c'));
    EXPECT_TRUE(s->ContainsAll(QStringLiteral("baba")));
    // An empty string asks for no member at all, so the answer is true for whatever the set holds.
    EXPECT_TRUE(s->ContainsAll(QString()));
    // U+FFFF is the upper end of the range. Adding it and removing 'a' turns {a, b} into {b,
    // U+FFFF}, again two members.
    s->Include(u'\uFFFF');
    s->Exclude(u'a');
    EXPECT_EQ(s->Cardinality(), 2);
    s->IncludeAll();
    // The full set runs from 0x0000 to 0xFFFF. Its size of 65536 no longer fits in 16 bits, so the
    // count needs a wider type.
    EXPECT_EQ(s->Cardinality(), 65536);
    s->Invert();
    EXPECT_TRUE(s->IsEmpty());
}

TEST(WidecharSet, CompareWith)
{
    struct Case
    {
        const char16_t *a;
        const char16_t *b;
        int expected;
    };
    // The result codes are 0 for equal, 1 when the first set lies within the second, 2 when it
    // contains the second, 3 for a partial overlap and 4 for nothing in common. An empty set
    // against a filled one counts as contained (1), not as disjoint (4).
    const Case cases[] = {
        {u"a", u"ab", 1}, {u"ab", u"a", 2}, {u"a", u"b", 4}, {u"ab", u"bc", 3}, {u"", u"", 0},
        {u"", u"x", 1},   {u"x", u"", 2},   {u"xy", u"yx", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(set(c.a)->CompareWith(set(c.b).get()), c.expected)
            << QString::fromUtf16(c.a).toStdString() << " vs " << QString::fromUtf16(c.b).toStdString();
}

TEST(WidecharSet, OperationsInPlaceAndAsNewSets)
{
    IWidecharSets &sets = GetWidecharSets();
    const IWidecharSetPtr ab = set(u"ab");
    const IWidecharSetPtr bc = set(u"bc");
    EXPECT_TRUE(sets.Merge(ab.get(), bc.get())->IsEqualTo(set(u"abc").get()));
    EXPECT_TRUE(sets.Intersect(ab.get(), bc.get())->IsEqualTo(set(u"b").get()));
    EXPECT_TRUE(sets.Subtract(ab.get(), bc.get())->IsEqualTo(set(u"a").get()));
    EXPECT_TRUE(sets.ExclusiveOr(ab.get(), bc.get())->IsEqualTo(set(u"ac").get()));
    EXPECT_TRUE(ab->IsEqualTo(set(u"ab").get())); // arguments unchanged
    // Missing arguments: the rules of each operation.
    EXPECT_TRUE(sets.Merge(nullptr, bc.get())->IsEqualTo(bc.get()));
    // A missing operand acts as an empty set in these calls, so two missing ones merge to an empty
    // set and not to a null pointer.
    EXPECT_TRUE(sets.Merge(nullptr, nullptr)->IsEmpty());
    EXPECT_TRUE(sets.Intersect(ab.get(), nullptr)->IsEmpty());
    EXPECT_TRUE(sets.Subtract(nullptr, bc.get())->IsEmpty());
    // Merge of a set with itself is a clone, not the same object.
    const IWidecharSetPtr merged = sets.Merge(ab.get(), ab.get());
    EXPECT_NE(merged.get(), ab.get());
    EXPECT_TRUE(merged->IsEqualTo(ab.get()));
    // Inverting {a, b} leaves 65536 - 2 = 65534 members.
    EXPECT_EQ(sets.Invert(ab.get())->Cardinality(), 65534);
}

TEST(WidecharSet, PredefinedSetsAreSharedAndImmutable)
{
    IWidecharSets &sets = GetWidecharSets();
    // Comparing the raw pointers shows that repeated calls return the same object, which is why a
    // change through one caller must be impossible.
    EXPECT_EQ(sets.Digits().get(), sets.Digits().get());
    EXPECT_TRUE(sets.Digits()->IsImmutable());
    try {
        sets.Digits()->Include(u'x');
        FAIL() << "an immutable set was changed";
    } catch (const EWidecharSetError &e) {
        EXPECT_STREQ(e.what(), "Cannot modify an immutable WidecharSet");
    }
    EXPECT_THROW(sets.Whitespace()->Clear(), EWidecharSetError);
    // A clone of a predefined set may be changed.
    const IWidecharSetPtr copy = sets.Digits()->Clone();
    // The clone must not inherit the immutability, or this call would throw. Ten digits and 'x'
    // make 11.
    copy->Include(u'x');
    EXPECT_EQ(copy->Cardinality(), 11);

    EXPECT_EQ(sets.HexNumerals()->Cardinality(), 22);
    EXPECT_EQ(sets.IdentifierChars()->Cardinality(), 63);
    // These are the control codes of Ctrl+C, Backspace, Ctrl+V and Ctrl+X. Equality is tested, so
    // an additional member would fail too.
    EXPECT_TRUE(sets.EditCommands()->IsEqualTo(set(u"\u0003\u0008\u0016\u0018").get()));
    EXPECT_TRUE(sets.FloatChars()->ContainsAll(QStringLiteral("+-0123456789."))); // C locale
    EXPECT_TRUE(sets.SciFloatChars()->ContainsAll(QStringLiteral("1.5E-3e")));
    EXPECT_TRUE(sets.Whitespace()->ContainsAll(QString::fromUtf16(u"\t\r \u00A0\u2009\u3000")));
    EXPECT_FALSE(sets.Whitespace()->Contains(u'\u200B'));
    // Windows-1252 letters above 127: Š (0x8A), é (0xE9); not × (0xD7).
    EXPECT_TRUE(sets.Latin1Uppercase()->Contains(u'\u0160'));
    EXPECT_TRUE(sets.Latin1Lowercase()->Contains(u'\u00E9'));
    EXPECT_FALSE(sets.Latin1Letters()->Contains(u'\u00D7'));
    EXPECT_TRUE(sets.Latin1AlphaNum()->ContainsAll(QStringLiteral("a1Z")));
}

TEST(WidecharSet, ByteCharactersComeThroughTheirEncoding)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\xB4A"
    // would be read as one escape.
    const TSysCharSet bytes = SysCharSet("\xA7\xB4" "A\x80");
    const IWidecharSetPtr cp1252 = GetWidecharSets().Create(bytes, TByteEncoding::Windows1252);
    EXPECT_TRUE(cp1252->IsEqualTo(set(u"\u00A7\u00B4A\u20AC").get()));
    // The system code page of the program is Windows-1252.
    EXPECT_TRUE(GetWidecharSets().Create(bytes)->IsEqualTo(cp1252.get()));
    // Latin-1 maps byte 0x80 to U+0080, while Windows-1252 maps it to the euro sign, U+20AC.
    EXPECT_TRUE(GetWidecharSets().Create(bytes, TByteEncoding::Latin1)->Contains(u'\u0080'));
}

TEST(WidecharSet, MissingArgumentsAreRefused)
{
    const IWidecharSetPtr s = set(u"a");
    try {
        s->MergeWith(nullptr);
        FAIL();
    } catch (const EWidecharSetParameterError &e) {
        EXPECT_STREQ(e.what(), "Precondition violated: parameter cannot be nil.");
    }
    EXPECT_THROW(s->CompareWith(nullptr), EWidecharSetParameterError);
    EXPECT_THROW(s->IsEqualTo(nullptr), EWidecharSetParameterError);
    // Comparing and inverting through the factory refuse null, although its Merge, Intersect and
    // Subtract accept it in the cases above.
    EXPECT_THROW(GetWidecharSets().Compare(s.get(), nullptr), EWidecharSetParameterError);
    EXPECT_THROW(GetWidecharSets().Invert(nullptr), EWidecharSetParameterError);
}
