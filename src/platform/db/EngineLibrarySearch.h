#pragma once

// The embedded engine finds its ICU libraries by trying every version number
// it knows, one bare library name after the other ("libicuuc.so.5_2",
// "libicuuc.so.419", ... "libicuuc.so.72"): some 480 names, each a failed
// search of the loader's cache and of every system library folder with its
// hardware-capability subfolders (about 40 file opens a name). That search
// was most of the CPU of the engine's first attachment, so of the start.
// The program's Qt has already loaded one ICU into the process, and that is
// the version the search ends with; the program answers the names of other
// versions "not found" at once (src/app/EngineLibrarySearch.cpp puts this in
// front of the loader's dlopen).

#include <span>
#include <string_view>

namespace zapra::db {

enum class TLibrarySearch {
    /// Searched as asked: not a bare ICU name, an ICU version the process
    /// holds, or no ICU in the process at all.
    AsAsked,
    /// A bare name of an ICU version other than the one in the process: not
    /// looked for on disk.
    NotFound,
};

/// How a library name handed to dlopen is searched, given the file names
/// (without folder) of the libraries in the process.
TLibrarySearch librarySearchFor(std::string_view file, std::span<const std::string_view> loadedFileNames);

/// `librarySearchFor` over the libraries in this process; counts the names
/// answered `NotFound`. Safe on any thread; throws nothing.
TLibrarySearch librarySearchInProcess(const char *file) noexcept;

/// How many names `librarySearchInProcess` answered `NotFound` so far.
int libraryNamesNotSearched() noexcept;

} // namespace zapra::db
