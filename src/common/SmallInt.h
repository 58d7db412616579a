#pragma once

// A 16-bit signed field that refuses values outside −32768..32767 with a
// range error instead of wrapping (the records the automation server and
// the model-file writer fill from wider numbers).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zapra {

class TSmallInt
{
public:
    constexpr TSmallInt() = default;
    /// Throws std::out_of_range ("Range check error: ...") outside the range.
    constexpr TSmallInt(long long value) : fValue(Checked(value)) {}
    constexpr TSmallInt &operator=(long long value)
    {
        fValue = Checked(value);
        return *this;
    }
    constexpr operator std::int16_t() const { return fValue; }
    constexpr std::int16_t Value() const { return fValue; }

private:
    static constexpr std::int16_t Checked(long long value)
    {
        if (value < -32768 || value > 32767)
            throw std::out_of_range("Range check error: " + std::to_string(value) + " is outside -32768..32767");
        return static_cast<std::int16_t>(value);
    }
    std::int16_t fValue = 0;
};

} // namespace zapra
