#include "platform/db/EngineLibrarySearch.h"

#include <array>
#include <atomic>
#include <cstddef>

#include <link.h>

namespace zapra::db {

namespace {

constexpr std::string_view IcuPrefix = "libicu";
constexpr std::string_view IcuCommon = "libicuuc.so.";
constexpr std::string_view SharedObject = ".so.";

/// The version part of an ICU library's file name ("72" of
/// "libicuuc.so.72"), empty for any other name.
std::string_view icuVersionOf(std::string_view fileName)
{
    if (fileName.substr(0, IcuPrefix.size()) != IcuPrefix)
        return {};
    const std::size_t so = fileName.find(SharedObject);
    return so == std::string_view::npos ? std::string_view() : fileName.substr(so + SharedObject.size());
}

/// Whether `loaded` (e.g. "72.1") is the version `asked` names ("72").
bool sameVersion(std::string_view asked, std::string_view loaded)
{
    return loaded == asked || (loaded.size() > asked.size() && loaded.substr(0, asked.size()) == asked
                               && loaded[asked.size()] == '.');
}

std::atomic<int> &notSearchedCount()
{
    static std::atomic<int> count{0};
    return count;
}

/// File names of the libraries in the process, gathered without allocating
/// (the caller may be inside the loader's own callers).
struct TLoadedNames
{
    std::array<std::string_view, 512> names{};
    std::size_t count = 0;
    bool complete = true;
};

int addLoadedName(dl_phdr_info *info, std::size_t, void *data)
{
    auto *loaded = static_cast<TLoadedNames *>(data);
    const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return 0;
    if (loaded->count == loaded->names.size()) {
        loaded->complete = false;
        return 1;
    }
    loaded->names[loaded->count++] = name;
    return 0;
}

} // namespace

TLibrarySearch librarySearchFor(std::string_view file, std::span<const std::string_view> loadedFileNames)
{
    // A path is the caller's own choice; only the bare names of the
    // version search are answered here.
    if (file.find('/') != std::string_view::npos)
        return TLibrarySearch::AsAsked;
    const std::string_view asked = icuVersionOf(file);
    if (asked.empty())
        return TLibrarySearch::AsAsked;
    bool icuInProcess = false;
    for (const std::string_view loaded : loadedFileNames) {
        const std::string_view version = icuVersionOf(loaded);
        if (version.empty())
            continue;
        // The other ICU library of the version in the process is looked for
        // as asked, also when it is not loaded yet.
        if (sameVersion(asked, version))
            return TLibrarySearch::AsAsked;
        if (loaded.substr(0, IcuCommon.size()) == IcuCommon)
            icuInProcess = true;
    }
    // Without an ICU of its own in the process the engine must search.
    return icuInProcess ? TLibrarySearch::NotFound : TLibrarySearch::AsAsked;
}

TLibrarySearch librarySearchInProcess(const char *file) noexcept
{
    if (file == nullptr)
        return TLibrarySearch::AsAsked;
    const std::string_view name(file);
    if (name.substr(0, IcuPrefix.size()) != IcuPrefix)
        return TLibrarySearch::AsAsked;
    // The file names point into the loader's list; libraries are not
    // unloaded while the engine searches.
    TLoadedNames loaded;
    dl_iterate_phdr(addLoadedName, &loaded);
    if (!loaded.complete)
        return TLibrarySearch::AsAsked;
    const TLibrarySearch search = librarySearchFor(name, std::span(loaded.names.data(), loaded.count));
    if (search == TLibrarySearch::NotFound)
        notSearchedCount().fetch_add(1, std::memory_order_relaxed);
    return search;
}

int libraryNamesNotSearched() noexcept
{
    return notSearchedCount().load(std::memory_order_relaxed);
}

} // namespace zapra::db
