// Control of the registry stand-in for tests.
#pragma once

#include <windef.h>

#include <string>

namespace standin {

enum class RegistryCall {
    Any,
    CreateKey,
    OpenKey,
    SetValue,
    QueryValue,
    DeleteKey,
    DeleteValue,
    Enumerate,
};

// The next count calls of the given kind (Any: of every kind) fail with error and change nothing.
// A refused write of the hive file itself is injected on RegistryHivePath() with
// standin::InjectFileFailure (standin/filefaults.h): the changing call then fails with
// ERROR_REGISTRY_IO_FAILED and the hive stays as it was.
void FailRegistryCalls(RegistryCall call, LONG error, int count = 1);
void ClearRegistryFailures();

// The Linux path of the hive file (under the stand-in root).
std::string RegistryHivePath();

} // namespace standin
