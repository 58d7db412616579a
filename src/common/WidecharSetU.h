#pragma once

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

/// A set of single-byte characters (the byte values 0..255).
using TSysCharSet = std::bitset<256>;

/// The byte characters of `chars` as a set.
TSysCharSet SysCharSet(std::string_view chars);

/// Raised when a set is changed that may not be, or is used wrongly.
class EWidecharSetError : public std::runtime_error
{
public:
    explicit EWidecharSetError(const char *message) : std::runtime_error(message) {}
};

/// Raised when a set argument is missing.
class EWidecharSetParameterError : public EWidecharSetError
{
public:
    explicit EWidecharSetParameterError(const char *message) : EWidecharSetError(message) {}
};

/// Code pages for turning byte characters 128..255 into UTF-16. The
/// program's "system ANSI code page" is Windows-1252 on every machine, so
/// that input checks behave the same everywhere.
enum class TByteEncoding { SystemAnsi, Windows1252, Latin1 };

/// The UTF-16 character of byte `b` in `encoding`.
char16_t ByteToWidechar(unsigned char b, TByteEncoding encoding = TByteEncoding::SystemAnsi);

class IWidecharSet;
using IWidecharSetPtr = std::shared_ptr<IWidecharSet>;

/// A set over all 65536 UTF-16 code units.
class IWidecharSet
{
public:
    virtual ~IWidecharSet() = default;

    virtual int Cardinality() const = 0;
    virtual void Clear() = 0;
    virtual IWidecharSetPtr Clone() const = 0;
    /// 0 equal; 1 proper subset of other; 2 proper superset; 4 disjoint;
    /// 3 overlapping otherwise.
    virtual int CompareWith(const IWidecharSet *other) const = 0;
    virtual bool Contains(char16_t c) const = 0;
    virtual void Exclude(char16_t c) = 0;
    virtual void ExclusiveOr(const IWidecharSet *other) = 0;
    virtual void Include(const TSysCharSet &chars, TByteEncoding encoding = TByteEncoding::SystemAnsi) = 0;
    virtual void Include(char16_t c) = 0;
    virtual void IncludeAll() = 0;
    virtual void IntersectWith(const IWidecharSet *other) = 0;
    virtual void Invert() = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool IsEqualTo(const IWidecharSet *other) const = 0;
    virtual bool IsImmutable() const = 0;
    virtual bool ContainsAll(const QString &text) const = 0;
    virtual void MergeWith(const IWidecharSet *other) = 0;
    virtual void Subtract(const IWidecharSet *other) = 0;

    bool Contains(QChar c) const { return Contains(c.unicode()); }
};

/// The set implementation: one bit per code unit in 2048 32-bit words.
class TWidecharSet final : public IWidecharSet
{
public:
    using Map = std::array<std::uint32_t, 2048>;

    TWidecharSet() { FMap.fill(0); }
    explicit TWidecharSet(const QString &text);

    int Cardinality() const override;
    void Clear() override;
    IWidecharSetPtr Clone() const override;
    int CompareWith(const IWidecharSet *other) const override;
    bool Contains(char16_t c) const override { return (FMap[c >> 5] >> (c & 31)) & 1u; }
    using IWidecharSet::Contains;
    void Exclude(char16_t c) override;
    void ExclusiveOr(const IWidecharSet *other) override;
    void Include(const TSysCharSet &chars, TByteEncoding encoding = TByteEncoding::SystemAnsi) override;
    void Include(char16_t c) override;
    void IncludeAll() override;
    void IntersectWith(const IWidecharSet *other) override;
    void Invert() override;
    bool IsEmpty() const override;
    bool IsEqualTo(const IWidecharSet *other) const override;
    bool IsImmutable() const override { return FImmutable; }
    bool ContainsAll(const QString &text) const override;
    void MergeWith(const IWidecharSet *other) override;
    void Subtract(const IWidecharSet *other) override;

    /// Marks the set immutable; every later change raises EWidecharSetError.
    void MakeImmutable() { FImmutable = true; }

private:
    void CheckMutable() const;
    static const Map &MapOf(const IWidecharSet *other);

    Map FMap;
    bool FImmutable = false;
};

/// Factory of sets and of the predefined, immutable sets.
class IWidecharSets
{
public:
    virtual ~IWidecharSets() = default;

    virtual int Compare(const IWidecharSet *set1, const IWidecharSet *set2) const = 0;
    virtual IWidecharSetPtr Create() const = 0;
    virtual IWidecharSetPtr Create(const QString &text) const = 0;
    virtual IWidecharSetPtr Create(const IWidecharSet *set) const = 0;
    virtual IWidecharSetPtr Create(const TSysCharSet &chars, TByteEncoding encoding = TByteEncoding::SystemAnsi) const = 0;
    virtual IWidecharSetPtr Digits() const = 0;
    virtual IWidecharSetPtr EditCommands() const = 0;
    virtual IWidecharSetPtr ExclusiveOr(const IWidecharSet *set1, const IWidecharSet *set2) const = 0;
    virtual IWidecharSetPtr FloatChars() const = 0;
    virtual IWidecharSetPtr HexNumerals() const = 0;
    virtual IWidecharSetPtr IdentifierChars() const = 0;
    virtual IWidecharSetPtr Intersect(const IWidecharSet *set1, const IWidecharSet *set2) const = 0;
    virtual IWidecharSetPtr Invert(const IWidecharSet *set) const = 0;
    virtual IWidecharSetPtr Latin1Letters() const = 0;
    virtual IWidecharSetPtr Latin1AlphaNum() const = 0;
    virtual IWidecharSetPtr Latin1Lowercase() const = 0;
    virtual IWidecharSetPtr Latin1Uppercase() const = 0;
    virtual IWidecharSetPtr Merge(const IWidecharSet *set1, const IWidecharSet *set2) const = 0;
    virtual IWidecharSetPtr SciFloatChars() const = 0;
    virtual IWidecharSetPtr Subtract(const IWidecharSet *set1, const IWidecharSet *set2) const = 0;
    virtual IWidecharSetPtr Whitespace() const = 0;
};

/// The process-wide factory, created on first use (thread-safe).
IWidecharSets &GetWidecharSets();
