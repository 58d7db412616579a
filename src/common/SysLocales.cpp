/*
 * Answers questions about languages and locales from two constant tables, one keyed by locale id
 * and one by primary language id. The lookups try the language table first and then the locale
 * table; the two id ranges, 1 to 56 and 1025 upwards, do not overlap, so an id can match in one
 * table only. A language reaches its abbreviation through its default locale. The locale list
 * handed to callers is built from the table once and then shared.
 */
#include "common/SysLocales.h"

#include <algorithm>
#include <map>

namespace {

// One supported locale. The id combines language and country: 3079 is 3072 + 7, where 7 is the
// German of the language table and 3072 the part for Austria.
struct LocaleRow
{
    int id;
    // Converted with fromLatin1, like the names, so text in these tables has to stay within
    // Latin-1.
    const char *abbreviation;
    const char *name;
};

// Locale identifiers and abbreviated language names as the platform numbers
// them; the name is the program's display text of the locale.
constexpr LocaleRow Locales[] = {
    {1025, "ARA", "Arabic - (Saudi Arabia)"},
    {1026, "BGR", "Bulgarian - (Bulgaria)"},
    {1027, "CAT", "Catalan - (Spain)"},
    {1028, "CHT", "Chinese - (Taiwan)"},
    {1029, "CSY", "Czech - (Czech Republic)"},
    {1030, "DAN", "Danish - (Denmark)"},
    {1031, "DEU", "German - (Germany)"},
    {1032, "ELL", "Greek - (Greece)"},
    {1033, "ENU", "English - (United States)"},
    {1034, "ESP", "Spanish - (Spain, Traditional Sort)"},
    {1035, "FIN", "Finnish - (Finland)"},
    {1036, "FRA", "French - (France)"},
    {1037, "HEB", "Hebrew - (Israel)"},
    {1038, "HUN", "Hungarian - (Hungary)"},
    {1039, "ISL", "Icelandic - (Iceland)"},
    {1040, "ITA", "Italian - (Italy)"},
    {1041, "JPN", "Japanese - (Japan)"},
    {1042, "KOR", "Korean - (Korea)"},
    {1043, "NLD", "Dutch - (Netherlands)"},
    {1044, "NOR", "Norwegian, Bokmal - (Norway)"},
    {1045, "PLK", "Polish - (Poland)"},
    {1046, "PTB", "Portuguese - (Brazil)"},
    {1047, "RMC", "Romansh - (Switzerland)"},
    {1048, "ROM", "Romanian - (Romania)"},
    {1049, "RUS", "Russian - (Russia)"},
    {1050, "HRV", "Croatian - (Croatia)"},
    {1051, "SKY", "Slovak - (Slovakia)"},
    {1052, "SQI", "Albanian - (Albania)"},
    {1053, "SVE", "Swedish - (Sweden)"},
    {1054, "THA", "Thai - (Thailand)"},
    {1055, "TRK", "Turkish - (Turkey)"},
    {1056, "URD", "Urdu - (Pakistan)"},
    {1057, "IND", "Indonesian - (Indonesia)"},
    {1058, "UKR", "Ukrainian - (Ukraine)"},
    {1059, "BEL", "Belarusian - (Belarus)"},
    {1060, "SLV", "Slovenian - (Slovenia)"},
    {1061, "ETI", "Estonian - (Estonia)"},
    {1062, "LVI", "Latvian - (Latvia)"},
    {1063, "LTH", "Lithuanian - (Lithuania)"},
    {1065, "FAR", "Persian - (Iran)"},
    {1066, "VIT", "Vietnamese - (Vietnam)"},
    {1067, "HYE", "Armenian - (Armenia)"},
    {1068, "AZE", "Azeri (Latin) - (Azerbaijan)"},
    {1069, "EUQ", "Basque - (Spain)"},
    {1071, "MKI", "Macedonian - (North Macedonia)"},
    {1078, "AFK", "Afrikaans - (South Africa)"},
    {1079, "KAT", "Georgian - (Georgia)"},
    {1080, "FOS", "Faroese - (Faroe Islands)"},
    {1081, "HIN", "Hindi - (India)"},
    {1086, "MSL", "Malay - (Malaysia)"},
    {2052, "CHS", "Chinese - (People's Republic of China)"},
    {2055, "DES", "German - (Switzerland)"},
    {2057, "ENG", "English - (United Kingdom)"},
    {2058, "ESM", "Spanish - (Mexico)"},
    {2060, "FRB", "French - (Belgium)"},
    {2064, "ITS", "Italian - (Switzerland)"},
    {2067, "NLB", "Dutch - (Belgium)"},
    {2068, "NON", "Norwegian, Nynorsk - (Norway)"},
    {2070, "PTG", "Portuguese - (Portugal)"},
    {2077, "SVF", "Swedish - (Finland)"},
    {3076, "ZHH", "Chinese - (Hong Kong S.A.R.)"},
    {3079, "DEA", "German - (Austria)"},
    {3081, "ENA", "English - (Australia)"},
    {3082, "ESN", "Spanish - (Spain, International Sort)"},
    {3084, "FRC", "French - (Canada)"},
    {4100, "ZHI", "Chinese - (Singapore)"},
    {4103, "DEL", "German - (Luxembourg)"},
    {4105, "ENC", "English - (Canada)"},
    {4108, "FRS", "French - (Switzerland)"},
    {5127, "DEC", "German - (Liechtenstein)"},
    {5129, "ENZ", "English - (New Zealand)"},
    {5132, "FRL", "French - (Luxembourg)"},
    {6153, "ENI", "English - (Ireland)"},
    {7177, "ENS", "English - (South Africa)"},
    {8201, "ENJ", "English - (Jamaica)"},
    {10249, "ENL", "English - (Belize)"},
    {11273, "ENT", "English - (Trinidad and Tobago)"},
    {16393, "ENN", "English - (India)"},
    {21514, "EST", "Spanish - (United States)"},
};

// Primary language ids 1 to 56, and the locale whose abbreviated name the
// language itself carries.
struct LanguageRow
{
    int id;
    const char *name;
    // Has to be the id of a row in Locales, or 0 for a language without one. In most rows it is
    // 1024 plus the language id; Chinese points to 2052 and Spanish to 3082 instead.
    int defaultLocale;
};

// Not every locale has its language here: Hindi (1081) and Malay (1086) would be languages 57 and
// 62, which have no row, so they are known by locale id only.
constexpr LanguageRow Languages[] = {
    {1, "Arabic", 1025},      {2, "Bulgarian", 1026},  {3, "Catalan", 1027},      {4, "Chinese", 2052},
    {5, "Czech", 1029},       {6, "Danish", 1030},     {7, "German", 1031},       {8, "Greek", 1032},
    {9, "English", 1033},     {10, "Spanish", 3082},   {11, "Finnish", 1035},     {12, "French", 1036},
    {13, "Hebrew", 1037},     {14, "Hungarian", 1038}, {15, "Icelandic", 1039},   {16, "Italian", 1040},
    {17, "Japanese", 1041},   {18, "Korean", 1042},    {19, "Dutch", 1043},       {20, "Norwegian", 1044},
    {21, "Polish", 1045},     {22, "Portuguese", 1046}, {23, "Romansh", 1047},    {24, "Romanian", 1048},
    {25, "Russian", 1049},    {26, "Croatian", 1050},  {27, "Slovak", 1051},      {28, "Albanian", 1052},
    {29, "Swedish", 1053},    {30, "Thai", 1054},      {31, "Turkish", 1055},     {32, "Urdu", 1056},
    {33, "Indonesian", 1057}, {34, "Ukrainian", 1058}, {35, "Belarusian", 1059},  {36, "Slovenian", 1060},
    {37, "Estonian", 1061},   {38, "Latvian", 1062},   {39, "Lithuanian", 1063},  {40, "Tajik", 0},
    {41, "Persian", 1065},    {42, "Vietnamese", 1066}, {43, "Armenian", 1067},   {44, "Azeri", 1068},
    {45, "Basque", 1069},     {46, "Sorbian", 0},      {47, "Macedonian", 1071},  {48, "Sesotho", 0},
    {49, "Xitsonga", 0},      {50, "Setswana", 0},     {51, "Tshivenda", 0},      {52, "isiXhosa", 0},
    {53, "isiZulu", 0},       {54, "Afrikaans", 1078}, {55, "Georgian", 1079},    {56, "Faroese", 1080},
};

// A linear search, so the row order does not matter to it. The pointer refers to the constant
// table and stays valid for the whole run; null means the id is unknown.
const LocaleRow *findLocale(int id)
{
    const auto it = std::find_if(std::begin(Locales), std::end(Locales), [id](const LocaleRow &r) { return r.id == id; });
    return it == std::end(Locales) ? nullptr : it;
}

// Works like findLocale, for primary language ids. It does not reduce a locale id to its language,
// so 1031 finds nothing here while 7 finds German.
const LanguageRow *findLanguage(int id)
{
    const auto it =
        std::find_if(std::begin(Languages), std::end(Languages), [id](const LanguageRow &r) { return r.id == id; });
    return it == std::end(Languages) ? nullptr : it;
}

} // namespace

const QList<TSysLocaleEntry> &SupportedSysLocales()
{
    // Built at the first call, with initialization that is thread-safe by the language rules.
    // Callers get a reference to this one list, so it must not change afterwards.
    static const QList<TSysLocaleEntry> list = [] {
        QList<TSysLocaleEntry> result;
        for (const LocaleRow &row : Locales)
            result.append({row.id, QString::fromLatin1(row.abbreviation)});
        // Guarantees the ascending order promised to callers even if a row is added to the table
        // out of sequence.
        std::sort(result.begin(), result.end(),
                  [](const TSysLocaleEntry &a, const TSysLocaleEntry &b) { return a.LocaleId < b.LocaleId; });
        return result;
    }();
    return list;
}

// Turns a language id into its default locale and then looks up the locale: 7 becomes 1031 and
// gives "DEU", 4 becomes 2052 and gives "CHS". A locale id skips the first step, so 3079 gives
// "DEA" directly.
QString AbbreviatedLanguageName(int localeOrLanguageId)
{
    int localeId = localeOrLanguageId;
    if (const LanguageRow *language = findLanguage(localeOrLanguageId))
        localeId = language->defaultLocale;
    // A default locale of 0 matches no row, so a language such as Tajik (40) gives an empty
    // abbreviation although it has a name.
    const LocaleRow *row = findLocale(localeId);
    return row ? QString::fromLatin1(row->abbreviation) : QString();
}

// The kind of id decides the form of the name: 10 gives "Spanish", while 2058 gives "Spanish -
// (Mexico)". An unknown country of a known language is not reduced to the language; the answer is
// empty.
QString BuiltInLanguageName(int id)
{
    if (const LanguageRow *language = findLanguage(id))
        return QString::fromLatin1(language->name);
    if (const LocaleRow *row = findLocale(id))
        return QString::fromLatin1(row->name);
    return {};
}
