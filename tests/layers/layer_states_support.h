// Helpers of the layer-state tests: the layer tools compiled into the test program run inside a
// host session with the library's texts loaded and the ini file in the session's folder.
#pragma once

#include "layer_test_support.h"

#include "host/session.h"

#include <toolbelt/module_handle.h>

#include <string>
#include <vector>

namespace layers_testing {

// A host session whose drawing holds only layer 0, the library's texts loaded, "vorl.ini" and a
// copy of the host's linetype file in the session's folder.
struct StateSession {
    host::TestSession session{VORL_HOST_DIR};
    CLibraryLoader loader;
    std::string ini = UseOwnIniFile(session);

    StateSession();
    ~StateSession() { g_hResModule.Set(NULL); }
};

// The layer's "ZTQ" groups from -3 on, one "code value" text each ("1000 {Plan", "1070 7").
std::vector<std::string> StateGroups(const char* layer);
// The layer record's groups 70, 62, 6, 370 as "flags colour linetype lineweight".
std::string LayerValues(const char* layer);
// Gives an existing layer record the flags and colour (the test fails when the host refuses).
void ChangeLayer(const char* layer, int flags, int colour);
// The items of each sds_cmd the library ran, strings without their quotes.
Commands CmdRuns(const host::TestSession& session);
// A file's bytes; and a file written with the bytes.
std::string FileBytes(const std::string& linuxPath);
void WriteFileBytes(const std::string& linuxPath, const std::string& bytes);

} // namespace layers_testing
