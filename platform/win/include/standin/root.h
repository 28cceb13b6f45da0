// The stand-in root: the folder of the layer's shared state (registry hive, window list, message
// names). The environment variable PLATFORM_ROOT names it; when it is unset or empty the folder is
// ~/.local/share/vorl-platform. The variable is read on every call, so a test may change it.
#pragma once

#include <string>

namespace standin {

// The root as a Linux path, made (with its parents) when it does not exist yet. When it cannot be
// made the path is returned all the same; the callers' own file operations then fail.
std::string PlatformRoot();

} // namespace standin
