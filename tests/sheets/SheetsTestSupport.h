#pragma once

// What the drawing-side tests share: per-user settings held in memory, a
// scripted stand-in of the drawing library that keeps what each call got,
// and the program-wide records reset per test.

#include "data/catalogue/ABHGNR.h"
#include "data/config/uSettings.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "platform/gdi/DeviceContext.h"
#include "sheets/DrawLibraryCall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zapra::test {

/// ISettings on a map, nothing stored.
class TMemorySettings final : public ISettings
{
public:
    void Save() override {}
#define ZAPRA_MEMORY_SETTING(key, kind, name, rule)                                                                    \
    ZAPRA_SETTING_TYPE(kind) Get##name() const override                                                                \
    {                                                                                                                  \
        const auto found = fValues.find(key);                                                                          \
        return found == fValues.end() ? ZAPRA_SETTING_TYPE(kind){} : found->second.value<ZAPRA_SETTING_TYPE(kind)>();  \
    }                                                                                                                  \
    void Set##name(const ZAPRA_SETTING_TYPE(kind) & value) override { fValues[key] = QVariant::fromValue(value); }
    ZAPRA_SETTINGS_FIRST_GROUP(ZAPRA_MEMORY_SETTING)
    ZAPRA_SETTINGS_SECOND_GROUP(ZAPRA_MEMORY_SETTING)
#undef ZAPRA_MEMORY_SETTING

private:
    std::map<std::string, QVariant> fValues;
};

/// One call the stand-in saw.
struct TLibraryCall
{
    TUebergabe2 View{};
    TUebergabe3 Dimensions{};
    bool HadCanvas = false;
    bool ScaleGiven = false;
    double ScaleIn = 0.0;
    bool ExtentsGiven = false;
    std::int32_t MessageSize = 0;
    bool BufferZeroed = false;
    std::optional<gdi::Rect> Clip;
};

/// The library replaced by a script: each call answers `Code` with `Text`
/// in the buffer and is kept in `Calls`.
class TScriptedLibrary
{
public:
    std::int32_t Code = 0;
    std::u16string Text;
    double ScaleOut = 0.0;
    bool Throw = false;
    std::vector<TLibraryCall> Calls;

    sheets::TDrawLibraryEntry Entry()
    {
        return [this](gdi::DeviceContext *dc, const TUebergabe4 *, TUebergabe3 dimensions, TUebergabe2 view,
                      const TUebergabe1 *, double *scale, char16_t *message, std::int32_t messageSize,
                      TDrwRect *extents) -> std::int32_t {
            TLibraryCall call;
            call.View = view;
            call.Dimensions = dimensions;
            call.HadCanvas = dc != nullptr;
            call.ScaleGiven = scale != nullptr;
            call.ScaleIn = scale ? *scale : 0.0;
            call.ExtentsGiven = extents != nullptr;
            call.MessageSize = messageSize;
            call.BufferZeroed = true;
            for (std::int32_t i = 0; i < messageSize / 2; ++i)
                call.BufferZeroed = call.BufferZeroed && message[i] == u'\0';
            if (dc)
                call.Clip = dc->clipRect();
            Calls.push_back(call);
            if (Throw)
                throw std::runtime_error("scripted failure");
            std::memcpy(message, Text.c_str(), (Text.size() + 1) * sizeof(char16_t));
            if (scale && *scale == 0.0)
                *scale = ScaleOut;
            return Code;
        };
    }
};

/// The records and support state of a plain support: a parts list of
/// three, configuration 101 "SXHRSLXH", angle 0.
inline void ResetDrawingState()
{
    Uebergabe1 = {};
    Uebergabe2 = {};
    Uebergabe3 = {};
    Uebergabe4 = {};
    Uebergabe2.Zoom = 1.0F;
    Uebergabe2.ShowPositions = 1;
    Uebergabe2.ShowNutPositions = 1;
    Uebergabe2.ShowDimensions = 1;
    KFields = TKFields{};
    KFields.K_A_NR = 101;
    KFields.K_KONST_KZ[0] = u' ';
    PartList.Count = 3;
    const char16_t name[] = u"SXHRSLXH";
    std::memcpy(T_ABHG_Rec.A_NAME.data(), name, 8 * sizeof(char16_t));
}

/// A fixed-width field of the support record set to a text, blank-padded.
template <std::size_t N>
void SetChars(TFixedChars<N> &field, const QString &text)
{
    field = BlankChars<N>();
    for (qsizetype i = 0; i < text.size() && i < static_cast<qsizetype>(N); ++i)
        field[static_cast<std::size_t>(i)] = text[i].unicode();
}

/// A fixed-width field as text, blanks included.
template <std::size_t N>
QString CharsText(const TFixedChars<N> &field)
{
    return QString::fromUtf16(field.data(), static_cast<qsizetype>(N));
}

inline bool SameBytes(const TUebergabe2 &a, const TUebergabe2 &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameBytes(const TUebergabe3 &a, const TUebergabe3 &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace zapra::test
