// The editor registers its window message while the program starts, before any test sets a stand-in
// root of its own: this program has a fresh root from its very start, removed when it ends, so that
// nothing is written under the user's home folder.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

struct ProgramRoot {
    ProgramRoot() {
        char folder[] = "/tmp/aliaseditor-tests-XXXXXX";
        if (mkdtemp(folder) != nullptr) {
            path = folder;
            setenv("PLATFORM_ROOT", folder, 1);
        }
    }
    ~ProgramRoot() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// Built before the objects of the editor's code, which have no priority of their own.
__attribute__((init_priority(101))) ProgramRoot g_programRoot;

} // namespace
