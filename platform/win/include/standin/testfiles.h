// Test helpers for the files a test program writes or reads back.
#pragma once

#include <string>
#include <vector>

namespace standin {

// The whole file, byte for byte; empty when it cannot be read.
std::string FileText(const std::string& path);

// A line of a DXF file without its line end and the blanks around it.
std::string TrimmedDxfLine(std::string line);

// What a shell command printed on its standard output, and its exit status (-1 when it could not be
// started or did not exit).
struct CommandRun {
    std::string output;
    int status = -1;
};
CommandRun RunCommand(const std::string& command);

// The lines of a text without their line ends, each cut at its TABs.
std::vector<std::vector<std::string>> TabFields(const std::string& text);

} // namespace standin
