/*
 * Gives tests facts about DXF files from an external Python reader, and the draw order from a
 * drawing in memory. The two functions that run the reader first ask HaveAuditor and return
 * nothing when its library cannot be imported; otherwise they turn the command's output into their
 * result.
 */
#include "host_test_support.h"
#include "standin/testfiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace host::testing {

std::string FixtureFolder() { return std::string(VORL_SHARED_DIR) + "/fixtures/dxf"; }

bool HaveFixtures() {
    struct stat info {};
    return stat(FixtureFolder().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

// The Debian package installs for the system interpreter, not for others that may come first on PATH.
constexpr const char* kPython = "/usr/bin/python3";

std::string Script() { return std::string(VORL_SOURCE_DIR) + "/tests/host/dxf_audit.py"; }

} // namespace

bool HaveAuditor() {
    // The static keeps the first answer for the whole process, so the probe starts Python only
    // once.
    static const bool available = [] {
        std::string command = std::string(kPython) + " -c 'import ezdxf' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }();
    return available;
}

std::optional<std::string> ReadLayerNames(const std::string& path) {
    if (!HaveAuditor())
        return std::nullopt;
    const std::string command = std::string(kPython) +
                                " -c 'import ezdxf, sys; print(\"\\n\".join(layer.dxf.name for layer in "
                                "ezdxf.readfile(sys.argv[1]).layers))' '" +
                                path + "' 2>&1";
    return standin::RunCommand(command).output;
}

std::optional<Audit> AuditDxf(const std::string& path) {
    if (!HaveAuditor())
        return std::nullopt;
    std::string command = std::string(kPython) + " '" + Script() + "' '" + path + "' 2>&1";
    const std::string output = standin::RunCommand(command).output;
    Audit audit;
    // <path>\t<errors>\t<fixes>\t<messages>
    std::size_t first = output.find('\t');
    // Without a tab the script never reached its report: everything it printed becomes the
    // message, and it counts as one error so that the failure shows.
    if (first == std::string::npos) {
        audit.errors = 1;
        audit.messages = output;
        return audit;
    }
    std::size_t second = output.find('\t', first + 1);
    std::size_t third = output.find('\t', second + 1);
    // For "a\t1\t2\tm" the tabs are at 1, 3 and 5, which gives errors 1, fixes 2 and messages "m".
    audit.errors = std::atoi(output.substr(first + 1, second - first - 1).c_str());
    audit.fixes = std::atoi(output.substr(second + 1, third - second - 1).c_str());
    audit.messages = third == std::string::npos ? std::string() : output.substr(third + 1);
    return audit;
}

std::vector<Handle> DrawOrder(const Drawing& drawing) {
    std::map<Handle, Handle> keys;
    Slot record = drawing.FindRecord(Table::BlockRecord, "*Model_Space");
    const GroupList& recordGroups = drawing.Object(record)->groups();
    for (std::size_t i = 0; i + 1 < recordGroups.size(); ++i)
        if (recordGroups[i].code() == 102 && recordGroups[i].text() == "{ACAD_XDICTIONARY") {
            Slot dictionary = drawing.FindHandle(recordGroups[i + 1].pointer());
            Slot table = drawing.DictionaryEntry(dictionary, "ACAD_SORTENTS");
            const GroupList& groups = drawing.Object(table)->groups();
            // A 331 group names an entity and the group after it holds the sort handle, so the
            // loop stops one short of the end.
            for (std::size_t j = 0; j + 1 < groups.size(); ++j)
                if (groups[j].code() == 331)
                    keys[groups[j].pointer()] = groups[j + 1].pointer();
        }
    std::vector<Handle> order;
    for (Slot slot = drawing.FirstEntity(); slot; slot = drawing.NextEntity(slot))
        order.push_back(drawing.Object(slot)->handle());
    // The count comes first because keys[h] alone would insert an empty entry.
    auto key = [&](Handle h) { return keys.count(h) ? keys[h] : h; };
    // With 20 sorted as 22 and 22 as 20, entities 20, 21, 22 come out as 22, 21, 20. Equal keys
    // keep the drawing's own order.
    std::stable_sort(order.begin(), order.end(), [&](Handle a, Handle b) { return key(a) < key(b); });
    return order;
}

} // namespace host::testing
