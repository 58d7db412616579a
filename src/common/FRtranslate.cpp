/*
 * Keeps one process-wide table that maps layout keys to resource strings and answers script calls
 * from it. AddTranslation fills it, CallMethod reads it through TranslateKey, and
 * ClearTranslations must run before the same keys can be added again.
 */
#include "common/FRtranslate.h"

#include "common/MultiLang.h"

#include <QHash>

#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<QHash<QString, TResStringRec>> &Dictionary()
{
    static std::unique_ptr<QHash<QString, TResStringRec>> dictionary;
    return dictionary;
}

} // namespace

void AddTranslation(const QString &key, const TResStringRec &rec)
{
    auto &dictionary = Dictionary();
    if (!dictionary)
        dictionary = std::make_unique<QHash<QString, TResStringRec>>();
    // QHash::insert would silently replace the earlier entry, so the check comes first.
    if (dictionary->contains(key))
        throw std::invalid_argument("Duplicates not allowed");
    dictionary->insert(key, rec);
}

void ClearTranslations()
{
    Dictionary().reset();
}

QString TranslateKey(const QString &key)
{
    const auto &dictionary = Dictionary();
    if (dictionary) {
        const auto it = dictionary->constFind(key);
        if (it != dictionary->constEnd())
            return LoadLanguageString(*it);
    }
    // Also reached without a dictionary: "Name" gives "#Name#".
    return QLatin1Char('#') + key + QLatin1Char('#');
}

QVariant TFunctions::CallMethod(const QString &methodName, const QVariantList &params) const
{
    if (methodName.toUpper() == QLatin1String("TRANSLATE"))
        return TranslateKey(params.value(0).toString());
    return {};
}
