/*
 * Small helpers that each stand alone: reading a file, stripping a line, running a shell command,
 * and cutting text into tab-separated fields.
 */
#include "standin/testfiles.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace standin {

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string TrimmedDxfLine(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), read);
    int status = pclose(pipe);
    // A command ended by a signal has no exit code, so it gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::vector<std::string>> TabFields(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string>& fields = lines.emplace_back();
        std::istringstream cut(line);
        // Empty fields between tabs are kept, but nothing follows a final tab: "a\t\tb" gives
        // three fields, "a\t" gives one and an empty line gives none.
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
    }
    return lines;
}

} // namespace standin
