// Injected failures of file operations, for tests.
#include "standin/filefaults.h"

#include <mutex>
#include <vector>

namespace standin {
namespace {

struct Injection {
    std::string path;
    FileOperation operation;
    DWORD error;
    int skip;
};

struct Injections {
    std::mutex mutex;
    std::vector<Injection> pending;
};

// Never destroyed: handles still open at exit may ask while statics go away.
Injections& All() {
    static Injections& injections = *new Injections;
    return injections;
}

} // namespace

void InjectFileFailure(const std::string& linuxPath, FileOperation operation, DWORD error, int skip) {
    Injections& all = All();
    std::lock_guard lock(all.mutex);
    all.pending.push_back({linuxPath, operation, error, skip < 0 ? 0 : skip});
}

void ClearFileFailures() {
    Injections& all = All();
    std::lock_guard lock(all.mutex);
    all.pending.clear();
}

int PendingFileFailures() {
    Injections& all = All();
    std::lock_guard lock(all.mutex);
    return static_cast<int>(all.pending.size());
}

DWORD TakeFileFailure(const std::string& linuxPath, FileOperation operation) {
    Injections& all = All();
    std::lock_guard lock(all.mutex);
    // Only the oldest injection of a path and operation counts down; the later ones wait their turn.
    for (auto it = all.pending.begin(); it != all.pending.end(); ++it) {
        if (it->operation != operation || it->path != linuxPath)
            continue;
        if (it->skip > 0) {
            --it->skip;
            return 0;
        }
        DWORD error = it->error;
        all.pending.erase(it);
        return error;
    }
    return 0;
}

} // namespace standin
