#pragma once

// Reference-counted objects with interface identities.
//
// Interfaces are abstract classes deriving virtually from IUnknown (and from
// the interface they extend), each with a static `IID`. An object answers
// QueryInterface only for the identities its class declares: the C++ type
// system may know that an object is also an instance of a base interface,
// but whether the object *answers* that identity is the class's decision.

#include "platform/com/ComTypes.h"

#include <QMetaType>

#include <cstdint>
#include <utility>

namespace zapra::com {

class IUnknown
{
public:
    static constexpr QUuid IID = Guid("{00000000-0000-0000-C000-000000000046}");

    /// When the object answers `iid`, stores its reference (already counted)
    /// in `*out` and returns S_OK; otherwise E_NOINTERFACE and null.
    virtual HRESULT QueryInterface(const QUuid &iid, IUnknown **out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

/// Owning reference: AddRef on copy, Release on reset and destruction.
template <class T>
class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    /// Takes a new reference to `p`.
    ComPtr(T *p) : fP(p)
    {
        if (fP)
            fP->AddRef();
    }
    ComPtr(const ComPtr &other) : ComPtr(other.fP) {}
    ComPtr(ComPtr &&other) noexcept : fP(std::exchange(other.fP, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U *, T *>
    ComPtr(const ComPtr<U> &other) : ComPtr(static_cast<T *>(other.get()))
    {
    }
    ~ComPtr() { reset(); }

    ComPtr &operator=(ComPtr other) noexcept
    {
        std::swap(fP, other.fP);
        return *this;
    }

    /// Forgets the reference before releasing it, so a Release that throws
    /// leaves this pointer empty.
    void reset()
    {
        if (T *p = std::exchange(fP, nullptr))
            p->Release();
    }
    /// Adopts a reference that is already counted.
    static ComPtr Attach(T *p)
    {
        ComPtr r;
        r.fP = p;
        return r;
    }
    T *detach() { return std::exchange(fP, nullptr); }

    T *get() const { return fP; }
    T *operator->() const { return fP; }
    T &operator*() const { return *fP; }
    explicit operator bool() const { return fP != nullptr; }
    friend bool operator==(const ComPtr &a, const ComPtr &b) { return a.fP == b.fP; }

private:
    T *fP = nullptr;
};

using TUnknownRef = ComPtr<IUnknown>;

/// Identity of an object: the reference it answers for IUnknown (null for
/// null). Two references denote one object when their identities are equal.
IUnknown *ObjectIdentity(IUnknown *p);

/// Asks `p` for interface `T`; null when it does not answer it.
template <class T>
ComPtr<T> QueryInterface(IUnknown *p)
{
    if (!p)
        return {};
    IUnknown *raw = nullptr;
    if (Failed(p->QueryInterface(T::IID, &raw)) || !raw)
        return {};
    TUnknownRef owner = TUnknownRef::Attach(raw);
    return ComPtr<T>(dynamic_cast<T *>(raw));
}

template <class T, class U>
ComPtr<T> QueryInterface(const ComPtr<U> &p)
{
    return QueryInterface<T>(static_cast<IUnknown *>(p.get()));
}

/// Same object, whatever interface each reference is typed as.
template <class A, class B>
bool SameObject(const ComPtr<A> &a, const ComPtr<B> &b)
{
    return ObjectIdentity(a.get()) == ObjectIdentity(b.get());
}

} // namespace zapra::com

Q_DECLARE_METATYPE(zapra::com::TUnknownRef)
