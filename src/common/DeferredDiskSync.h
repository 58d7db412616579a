#pragma once

// Files saved through SaveFileBytes / SaveTextFileLines are each put in place
// whole (written beside the target, then renamed over it) and synced to the
// disk before the save returns. A run that saves many files (the exports of
// many drawings) holds a TDeferredDiskSync: its saves keep the whole-file
// guarantee but skip the wait for the disk, and the file systems written to
// are synced once when the last such scope ends. Scopes nest; one thread.

namespace zapra {

class TDeferredDiskSync
{
public:
    TDeferredDiskSync();
    ~TDeferredDiskSync();
    TDeferredDiskSync(const TDeferredDiskSync &) = delete;
    TDeferredDiskSync &operator=(const TDeferredDiskSync &) = delete;
};

/// True while a TDeferredDiskSync is held.
bool DiskSyncDeferred();

} // namespace zapra
