// Test helpers of the COM layer: wide texts, the test program's own path, and registry dumps.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

namespace testcom {

std::u16string Wide(const std::string& text);

// The Windows paths of the test modules: ComServer.dll (test_server.cpp) and NoServer.dll.
std::string ServerPath();
std::string NoServerPath();

// Every key and value under HKEY_CLASSES_ROOT\root, one line each, in the hive's order:
// "key" for a key, "key = text" for its default value, "key [name] = text" for a named value
// (a DWORD as #number). Keys are relative to root; root's own values show as "(root) = text".
std::vector<std::string> Dump(const std::string& root);

} // namespace testcom
