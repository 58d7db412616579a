/*
 * Generates the accessors of the per-user settings from two lists of rows, so that key, value type
 * and accessor name are stated once. The lists are expanded twice: in ISettings each row becomes a
 * pure virtual getter and setter, in TSettings the matching overrides. ValueType turns the kind
 * named in a row into the C++ type that both expansions use, which keeps their signatures alike.
 * TSettings joins this interface to TStorablePropertiesCollection, whose Save it uses to answer
 * ISave.
 */
#pragma once

#include "data/config/uSave.h"

// The per-user settings: key, type, accessor name and whether the value
// follows a rule of its own (Special) or is read as stored (Plain), in
// storage order. The first 24 form the first group of the interface.
#define ZAPRA_SETTINGS_FIRST_GROUP(X)                                                                                  \
    X("BackupPath", ctString, BackupPath, Plain)                                                                       \
    X("Notations as Default", ctBoolean, NotationsAsDefault, Plain)                                                    \
    X("DateSeparator", ctString, DateSeparator, Special)                                                               \
    X("DXF_DIP_X", ctInteger, DXF_DIP_X, Plain)                                                                        \
    X("DXF_DIP_Y", ctInteger, DXF_DIP_Y, Plain)                                                                        \
    X("DXF_Filename", ctInteger, DXF_Filename, Plain)                                                                  \
    X("DXF_TEC_VER", ctInteger, DXF_TEC_VER, Special)                                                                  \
    X("DXFPath", ctString, DXFPath, Plain)                                                                             \
    X("FormStyle", ctInteger, FormStyle, Plain)                                                                        \
    X("Height", ctInteger, Height, Plain)                                                                              \
    X("Left", ctInteger, Left, Plain)                                                                                  \
    X("PATH", ctString, PATH, Plain)                                                                                   \
    X("Path3D", ctString, Path3D, Plain)                                                                               \
    X("PNote", ctBoolean, PNote, Plain)                                                                                \
    X("prc", ctInteger, prc, Plain)                                                                                    \
    X("ShortDateFormat", ctString, ShortDateFormat, Plain)                                                             \
    X("SHOW_SELECTION", ctBoolean, SHOW_SELECTION, Plain)                                                              \
    X("State", ctInteger, State, Plain)                                                                                \
    X("Top", ctInteger, Top, Plain)                                                                                    \
    X("TRVL_DECIMAL", ctInteger, TRVL_DECIMAL, Plain)                                                                  \
    X("Version", ctString, Version, Plain)                                                                             \
    X("Width", ctInteger, Width, Plain)                                                                                \
    X("WidthHelp", ctInteger, WidthHelp, Plain)                                                                        \
    X("WidthMain", ctInteger, WidthMain, Plain)

// These rows follow the first group in both classes, so their virtual functions are declared after
// those of the first group. A row needs a kind that ValueType knows and an accessor name that
// occurs in neither list, since both lists expand into the same class.
#define ZAPRA_SETTINGS_SECOND_GROUP(X)                                                                                 \
    X("Exlrbc", ctBoolean, Exlrbc, Plain)                                                                              \
    X("SelectCurrency", ctBoolean, SelectCurrency, Plain)                                                              \
    X("DrwBackgroundColor", ctInteger, DrwBackgroundColor, Plain)                                                      \
    X("OPWD", ctString, OPWD, Plain)                                                                                   \
    X("GuiStyle", ctString, GuiStyle, Special)                                                                         \
    X("TRAVIK_INTERN_USE", ctBoolean, TRAVIK_INTERN_USE, Plain)                                                        \
    X("ALLOW_ALL_MODIFY_DELETE", ctBoolean, ALLOW_ALL_MODIFY_DELETE, Plain)

namespace settings_detail {
// Declared but not defined on purpose of the lookup: a row whose kind has no specialization below
// stops the build instead of getting some default type.
template <TConfigTypeEnum> struct ValueType;
template <> struct ValueType<TConfigTypeEnum::ctInteger> { using type = int; };
template <> struct ValueType<TConfigTypeEnum::ctString> { using type = QString; };
template <> struct ValueType<TConfigTypeEnum::ctBoolean> { using type = bool; };
} // namespace settings_detail

// Works without typename because the kind is a fixed enumerator wherever a row is expanded, not a
// template parameter; ctInteger, for example, gives int.
#define ZAPRA_SETTING_TYPE(kind) settings_detail::ValueType<TConfigTypeEnum::kind>::type

/// The per-user settings of the current user.
class ISettings : public ISave
{
public:
// The row with the name prc and the kind ctInteger becomes "int Getprc() const" and "void
// Setprc(const int & value)". The name is pasted into identifiers and so must be a valid one,
// while the key may hold spaces, as "Notations as Default" does. Key and rule are not used in the
// declarations.
#define ZAPRA_DECLARE_SETTING(key, kind, name, rule)                                                                   \
    virtual ZAPRA_SETTING_TYPE(kind) Get##name() const = 0;                                                            \
    virtual void Set##name(const ZAPRA_SETTING_TYPE(kind) & value) = 0;
    // The helper macro is undefined right after the two expansions because TSettings defines it
    // again under the same name with another body.
    ZAPRA_SETTINGS_FIRST_GROUP(ZAPRA_DECLARE_SETTING)
    ZAPRA_SETTINGS_SECOND_GROUP(ZAPRA_DECLARE_SETTING)
#undef ZAPRA_DECLARE_SETTING
};

// Being final, the class has to provide every accessor the rows declare in ISettings, or it stays
// abstract and cannot be created.
class TSettings final : public TStorablePropertiesCollection, public ISettings
{
public:
    // The configuration singleton passes the number of the current user here; explicit keeps a
    // plain int from turning into a settings object by accident.
    explicit TSettings(int userNumber);

    // The class qualifier selects the inherited implementation; a bare Save() would call this
    // override again without end.
    void Save() override { TStorablePropertiesCollection::Save(); }

// Must give the same signatures as the macro in ISettings. The override keyword turns any
// difference, such as a missing const, into a build error instead of a second, unrelated function.
#define ZAPRA_DECLARE_SETTING(key, kind, name, rule)                                                                   \
    ZAPRA_SETTING_TYPE(kind) Get##name() const override;                                                               \
    void Set##name(const ZAPRA_SETTING_TYPE(kind) & value) override;
    ZAPRA_SETTINGS_FIRST_GROUP(ZAPRA_DECLARE_SETTING)
    ZAPRA_SETTINGS_SECOND_GROUP(ZAPRA_DECLARE_SETTING)
#undef ZAPRA_DECLARE_SETTING

private:
    // QVariant lets one pair of helpers carry all three value types of the rows: int, QString and
    // bool.
    QVariant value(const char *key) const;
    void setValue(const char *key, const QVariant &value);
};

/// The style a user without a stored one gets.
inline const char *const DefaultGuiStyle = "Cyan Dusk";
