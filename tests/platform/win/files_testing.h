// Helpers of the file tests: raw bytes on disk, folder listings and UTF-8 names.
#pragma once

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace files_testing {

// A UTF-8 literal as a plain string (file names on disk are UTF-8).
inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline void WriteBytes(const std::string& linuxPath, const std::string& bytes) {
    std::ofstream out(linuxPath, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& linuxPath) {
    std::ifstream in(linuxPath, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline bool Exists(const std::string& linuxPath) { return std::ifstream(linuxPath).good(); }

// Names in a folder, "." and ".." left out.
inline std::set<std::string> FolderEntries(const std::string& linuxPath) {
    std::set<std::string> names;
    if (DIR* folder = opendir(linuxPath.c_str())) {
        while (dirent* entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(folder);
    }
    return names;
}

} // namespace files_testing
