// Test helpers for the files a test program writes or reads back.
#pragma once

#include <string>

namespace standin {

// The whole file, byte for byte; empty when it cannot be read.
std::string FileText(const std::string& path);

// A line of a DXF file without its line end and the blanks around it.
std::string TrimmedDxfLine(std::string line);

} // namespace standin
