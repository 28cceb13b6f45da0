// The command environment guard: a command handler builds one on its stack first. It saves the
// host settings that commands change while they work, silences command echo and opens the host's
// undo grouping; on every way out of the handler it closes the grouping, puts the settings back and
// tells the host that the command returns no value.
#pragma once

#include <sds.h>

class CCommandGuard {
public:
    CCommandGuard();
    virtual ~CCommandGuard();
    CCommandGuard(const CCommandGuard&) = delete;
    CCommandGuard& operator=(const CCommandGuard&) = delete;

    // The saved variables, in the order they are read and restored.
    static constexpr int kSavedCount = 8;
    static const char* const kSavedNames[kSavedCount];

private:
    ResultBuffer m_saved[kSavedCount] = {};
    bool m_wasRead[kSavedCount] = {};
};
