/*
 * Keeps sets of UTF-16 code units as bitmaps and offers a factory for new and predefined ones.
 * Byte characters enter through ByteToWidechar, which maps them by code page before their bits are
 * set. TWidecharSet does the set arithmetic in place, word by word; TWidecharSets builds on it by
 * cloning the first operand and changing the clone, so its arguments stay as they were. The
 * predefined sets are built on first use, made immutable and then shared by their callers, who
 * need a clone to change one.
 */
#include "common/WidecharSetU.h"

#include <QLocale>

#include <bit>

namespace {

const char *const ImmutableText = "Cannot modify an immutable WidecharSet";
const char *const NilParameterText = "Precondition violated: parameter cannot be nil.";

// Windows-1252 for bytes 0x80..0x9F; the five bytes it leaves undefined map
// to the C1 control of the same value, as the system conversion does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Turns a null argument into EWidecharSetParameterError before it is dereferenced.
void requireSet(const IWidecharSet *set)
{
    if (!set)
        throw EWidecharSetParameterError(NilParameterText);
}

// The single-byte character classes, by the Windows-1252 meaning of each
// byte, built once.
struct ByteClasses
{
    TSysCharSet lower, upper, letters, alphaNum, digits, floatChars, sciFloatChars;

    // Classifies each byte by the character it stands for, so 0x8A counts as the capital letter Š
    // (U+0160). immutableFrom must use the same code page, or the bits would come out as other
    // characters.
    ByteClasses()
    {
        for (int b = 1; b < 256; ++b) {
            const QChar c(ByteToWidechar(static_cast<unsigned char>(b), TByteEncoding::Windows1252));
            if (c.isLetter() && c.isLower())
                lower.set(b);
            if (c.isLetter() && c.isUpper())
                upper.set(b);
            // Wider than letters plus digits: it also takes letters without case, such as ª, and
            // number signs such as ² and ¼.
            if (c.isLetterOrNumber())
                alphaNum.set(b);
        }
        letters = lower | upper;
        digits = SysCharSet("0123456789");
        floatChars = digits | SysCharSet("+-");
        // The decimal point of the default locale at the time of first use; as the classes are
        // built once, a later change of locale has no effect. A point outside ASCII is left out,
        // because the bitset is indexed by byte and only values below 128 are the same in both.
        const QString point = QLocale().decimalPoint();
        if (!point.isEmpty() && point.at(0).unicode() < 128)
            floatChars.set(point.at(0).unicode());
        // Has to follow the decimal point, which it takes over from floatChars.
        sciFloatChars = floatChars | SysCharSet("Ee");
    }
};

const ByteClasses &byteClasses()
{
    static const ByteClasses classes;
    return classes;
}

// The order matters: after MakeImmutable the Include would raise EWidecharSetError.
IWidecharSetPtr immutableFrom(const TSysCharSet &chars)
{
    auto set = std::make_shared<TWidecharSet>();
    set->Include(chars, TByteEncoding::Windows1252);
    set->MakeImmutable();
    return set;
}

IWidecharSetPtr immutableFrom(const QString &text)
{
    auto set = std::make_shared<TWidecharSet>(text);
    set->MakeImmutable();
    return set;
}

class TWidecharSets final : public IWidecharSets
{
public:
    int Compare(const IWidecharSet *set1, const IWidecharSet *set2) const override
    {
        requireSet(set1);
        requireSet(set2);
        return set1->CompareWith(set2);
    }
    IWidecharSetPtr Create() const override { return std::make_shared<TWidecharSet>(); }
    IWidecharSetPtr Create(const QString &text) const override { return std::make_shared<TWidecharSet>(text); }
    // A null set gives a new empty one. The copy can be changed even if the source is immutable,
    // since Clone leaves that mark behind.
    IWidecharSetPtr Create(const IWidecharSet *set) const override
    {
        return set ? set->Clone() : Create();
    }
    IWidecharSetPtr Create(const TSysCharSet &chars, TByteEncoding encoding) const override
    {
        auto set = std::make_shared<TWidecharSet>();
        set->Include(chars, encoding);
        return set;
    }
    IWidecharSetPtr Digits() const override
    {
        static const IWidecharSetPtr s = immutableFrom(byteClasses().digits);
        return s;
    }
    IWidecharSetPtr EditCommands() const override
    {
        // The control characters that Ctrl+C, Backspace, Ctrl+V and Ctrl+X produce.
        static const IWidecharSetPtr s = immutableFrom(QString::fromUtf16(u"\u0003\u0008\u0016\u0018"));
        return s;
    }
    IWidecharSetPtr ExclusiveOr(const IWidecharSet *set1, const IWidecharSet *set2) const override
    {
        // A missing first set counts as empty, so the result is a copy of the second, or an empty
        // set if that is missing too.
        if (!set1)
            return Create(set2);
        IWidecharSetPtr result = set1->Clone();
        if (set2 && set2 != set1)
            result->ExclusiveOr(set2);
        return result;
    }
    IWidecharSetPtr FloatChars() const override
    {
        static const IWidecharSetPtr s = immutableFrom(byteClasses().floatChars);
        return s;
    }
    IWidecharSetPtr HexNumerals() const override
    {
        static const IWidecharSetPtr s = immutableFrom(SysCharSet("0123456789ABCDEFabcdef"));
        return s;
    }
    IWidecharSetPtr IdentifierChars() const override
    {
        static const IWidecharSetPtr s =
            immutableFrom(SysCharSet("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"));
        return s;
    }
    IWidecharSetPtr Intersect(const IWidecharSet *set1, const IWidecharSet *set2) const override
    {
        // A missing set counts as empty, and so does the intersection with it.
        if (!set1 || !set2)
            return Create();
        IWidecharSetPtr result = set1->Clone();
        result->IntersectWith(set2);
        return result;
    }
    IWidecharSetPtr Invert(const IWidecharSet *set) const override
    {
        // Here a missing set is an error and not an empty set, unlike in Merge or Intersect.
        requireSet(set);
        IWidecharSetPtr result = set->Clone();
        result->Invert();
        return result;
    }
    IWidecharSetPtr Latin1Letters() const override
    {
        static const IWidecharSetPtr s = immutableFrom(byteClasses().letters);
        return s;
    }
    IWidecharSetPtr Latin1AlphaNum() const override
    {
        static const IWidecharSetPtr s = immutableFrom(byteClasses().alphaNum);
        return s;
    }
    IWidecharSetPtr Latin1Lowercase() const override
    {
        static const IWidecharSetPtr s = immutableFrom(byteClasses().lower);
        return s;
    }
    IWidecharSetPtr Latin1Uppercase() const override
    {
        static const IWidecharSetPtr s = immutableFrom(byteClasses().upper);
        return s;
    }
    IWidecharSetPtr Merge(const IWidecharSet *set1, const IWidecharSet *set2) const override
    {
        // As with an empty set: the union is then a copy of the other operand. Merging a set with
        // itself adds nothing and is skipped.
        if (!set1)
            return Create(set2);
        IWidecharSetPtr result = set1->Clone();
        if (set2 && set2 != set1)
            result->MergeWith(set2);
        return result;
    }
    IWidecharSetPtr SciFloatChars() const override
    {
        static const IWidecharSetPtr s = immutableFrom(byteClasses().sciFloatChars);
        return s;
    }
    IWidecharSetPtr Subtract(const IWidecharSet *set1, const IWidecharSet *set2) const override
    {
        // Nothing can be taken from a missing set, so the result is empty; a missing second set
        // takes nothing away.
        if (!set1)
            return Create();
        IWidecharSetPtr result = set1->Clone();
        if (set2)
            result->Subtract(set2);
        return result;
    }
    IWidecharSetPtr Whitespace() const override
    {
        // A fixed list of 26 code units, so membership does not depend on the Unicode tables of
        // the Qt in use. The range ends at U+200A, which keeps the zero width space U+200B out.
        static const IWidecharSetPtr s = [] {
            QString text;
            for (char16_t c = 0x09; c <= 0x0D; ++c)
                text += QChar(c);
            for (char16_t c : {u' ', u'\u0085', u'\u00A0', u'\u1680', u'\u180E'})
                text += QChar(c);
            for (char16_t c = 0x2000; c <= 0x200A; ++c)
                text += QChar(c);
            for (char16_t c : {u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000'})
                text += QChar(c);
            return immutableFrom(text);
        }();
        return s;
    }
};

} // namespace

TSysCharSet SysCharSet(std::string_view chars)
{
    TSysCharSet set;
    // The cast is needed where char is signed: byte 0xE9 would be -23 there and, as an index, far
    // outside the 256 bits.
    for (char c : chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

char16_t ByteToWidechar(unsigned char b, TByteEncoding encoding)
{
    // SystemAnsi shares the Windows-1252 path. Byte 0x80 gives U+20AC there but U+0080 in Latin1;
    // outside 0x80 to 0x9F the encodings agree.
    if (b < 0x80 || encoding == TByteEncoding::Latin1 || b >= 0xA0)
        return b;
    return Cp1252High[b - 0x80];
}

TWidecharSet::TWidecharSet(const QString &text)
{
    // std::array does not clear itself, so without this the set would start with random members.
    FMap.fill(0);
    // The upper 11 bits choose the word and the lower 5 the bit: "A" is 65, so word 2, bit 1. A
    // character beyond U+FFFF enters as its two surrogates.
    for (QChar c : text)
        FMap[c.unicode() >> 5] |= 1u << (c.unicode() & 31);
}

void TWidecharSet::CheckMutable() const
{
    if (FImmutable)
        throw EWidecharSetError(ImmutableText);
}

// The cast is unchecked, so a second class derived from IWidecharSet must not be passed in here.
// The reference points into the other set and is valid as long as that set lives.
const TWidecharSet::Map &TWidecharSet::MapOf(const IWidecharSet *other)
{
    requireSet(other);
    // Every set of the program is a TWidecharSet; the interface exists so
    // that callers hold sets without knowing their storage.
    return static_cast<const TWidecharSet *>(other)->FMap;
}

int TWidecharSet::Cardinality() const
{
    int n = 0;
    for (std::uint32_t w : FMap)
        n += std::popcount(w);
    return n;
}

void TWidecharSet::Clear()
{
    CheckMutable();
    FMap.fill(0);
}

IWidecharSetPtr TWidecharSet::Clone() const
{
    auto copy = std::make_shared<TWidecharSet>();
    // Copies the members but not FImmutable; the factory relies on this to change clones of
    // predefined sets.
    copy->FMap = FMap;
    return copy;
}

// Works on the difference D = this minus other. For {A,B,C} and {A}, D has 2 members and 2 + 1 =
// 3, the size of this set, so the other lies inside it: 2. For {A} and {B}, D is the whole of this
// set: 4. For {A,B} and {B,C}, neither holds: 3.
int TWidecharSet::CompareWith(const IWidecharSet *other) const
{
    const Map &o = MapOf(other);
    if (FMap == o)
        return 0;
    // The sets differ at this point, so this one has members. An empty set is reported as a
    // subset, not as disjoint.
    if (other->IsEmpty())
        return 2;
    if (IsEmpty())
        return 1;
    int dCount = 0;       // |this minus other|
    bool dEqualsThis = true;
    for (size_t i = 0; i < FMap.size(); ++i) {
        const std::uint32_t d = FMap[i] & ~o[i];
        dCount += std::popcount(d);
        if (d != FMap[i])
            dEqualsThis = false;
    }
    if (dCount == 0)
        return 1;
    // The sizes add up only if each member of the other set is also in this one.
    if (dCount + other->Cardinality() == Cardinality())
        return 2;
    if (dEqualsThis)
        return 4;
    return 3;
}

void TWidecharSet::Exclude(char16_t c)
{
    CheckMutable();
    FMap[c >> 5] &= ~(1u << (c & 31));
}

void TWidecharSet::ExclusiveOr(const IWidecharSet *other)
{
    // The argument is checked before the mutability, so a null set raises the parameter error even
    // on an immutable set. Passing the set itself is allowed and empties it, as each word is read
    // before it is written.
    const Map &o = MapOf(other);
    CheckMutable();
    for (size_t i = 0; i < FMap.size(); ++i)
        FMap[i] ^= o[i];
}

// The bits are byte values, not code units: with Windows-1252, bit 0x80 adds U+20AC and not
// U+0080.
void TWidecharSet::Include(const TSysCharSet &chars, TByteEncoding encoding)
{
    CheckMutable();
    for (int b = 0; b < 256; ++b)
        if (chars.test(static_cast<size_t>(b)))
            Include(ByteToWidechar(static_cast<unsigned char>(b), encoding));
}

void TWidecharSet::Include(char16_t c)
{
    CheckMutable();
    FMap[c >> 5] |= 1u << (c & 31);
}

void TWidecharSet::IncludeAll()
{
    CheckMutable();
    FMap.fill(0xFFFFFFFFu);
}

void TWidecharSet::IntersectWith(const IWidecharSet *other)
{
    const Map &o = MapOf(other);
    CheckMutable();
    for (size_t i = 0; i < FMap.size(); ++i)
        FMap[i] &= o[i];
}

void TWidecharSet::Invert()
{
    CheckMutable();
    // The 2048 words hold exactly 65536 bits with none to spare, so flipping them gives the exact
    // complement: one member becomes 65535.
    for (std::uint32_t &w : FMap)
        w = ~w;
}

bool TWidecharSet::IsEmpty() const
{
    for (std::uint32_t w : FMap)
        if (w)
            return false;
    return true;
}

bool TWidecharSet::IsEqualTo(const IWidecharSet *other) const
{
    if (other == this)
        return true;
    return FMap == MapOf(other);
}

// An empty text gives true, as there is no character to fail the test.
bool TWidecharSet::ContainsAll(const QString &text) const
{
    for (QChar c : text)
        if (!Contains(c.unicode()))
            return false;
    return true;
}

void TWidecharSet::MergeWith(const IWidecharSet *other)
{
    const Map &o = MapOf(other);
    CheckMutable();
    for (size_t i = 0; i < FMap.size(); ++i)
        FMap[i] |= o[i];
}

void TWidecharSet::Subtract(const IWidecharSet *other)
{
    const Map &o = MapOf(other);
    CheckMutable();
    // Clears the bits that the other set has; members found only there have no effect.
    for (size_t i = 0; i < FMap.size(); ++i)
        FMap[i] &= ~o[i];
}

IWidecharSets &GetWidecharSets()
{
    static TWidecharSets sets;
    return sets;
}
