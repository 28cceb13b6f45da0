/*
 * Prepares sessions for the layer-state tests and turns records of the host's drawing into plain
 * text that a test can compare. The readers fetch a result-buffer chain, copy what they need into
 * strings and release the chain before they return, so callers own no host memory. ChangeLayer
 * goes the other way: it edits the fetched chain and writes it back. These helpers work on the
 * host's current drawing, so a session has to exist before they are called.
 */
#include "layer_states_support.h"

#include "host/calllog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace layers_testing {

// The session members are set up before this body runs, so both paths exist by the time the
// linetype file is copied.
StateSession::StateSession() {
    WriteFileBytes(session.WorkPath("vorl.lin"), FileBytes(session.HostPath("vorl.lin")));
}

std::vector<std::string> StateGroups(const char* layer) {
    std::vector<std::string> groups;
    EntityName record = {};
    if (sds_tblobjname("LAYER", layer, &record) != STATUS_OK)
        return {"missing"};
    // The list of application names makes sds_entgetx return extended data, restricted here to
    // "ZTQ".
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "ZTQ", 0);
    ResultBuffer* list = sds_entgetx(&record, applications);
    sds_relrb(applications);
    bool extended = false;
    for (const ResultBuffer* node = list; node; node = node->next) {
        // Once -3 is met the flag stays set, so the layer's ordinary groups in front are left out
        // and -3 itself becomes the first entry.
        extended = extended || node->type == -3;
        if (!extended)
            continue;
        std::string text = std::to_string(node->type);
        if (node->type == 1000 || node->type == 1001)
            text += std::string(" ") + node->value.string;
        else if (node->type == 1070)
            text += " " + std::to_string(node->value.integer);
        else if (node->type == 1071)
            text += " " + std::to_string(node->value.longInteger);
        groups.push_back(text);
    }
    sds_relrb(list);
    return groups;
}

// A group the record lacks shows as "?", so a missing value cannot pass for a zero.
std::string LayerValues(const char* layer) {
    ResultBuffer* record = sds_tblsearch("LAYER", layer, 0);
    if (!record)
        return "missing";
    std::string flags = "?", colour = "?", linetype = "?", weight = "?";
    for (const ResultBuffer* node = record; node; node = node->next) {
        if (node->type == 70)
            flags = std::to_string(node->value.integer);
        if (node->type == 62)
            colour = std::to_string(node->value.integer);
        if (node->type == 6)
            linetype = node->value.string;
        if (node->type == 370)
            weight = std::to_string(node->value.integer);
    }
    sds_relrb(record);
    return flags + " " + colour + " " + linetype + " " + weight;
}

void ChangeLayer(const char* layer, int flags, int colour) {
    EntityName record = {};
    ASSERT_EQ(sds_tblobjname("LAYER", layer, &record), STATUS_OK) << layer;
    ResultBuffer* list = sds_entget(&record);
    // Only groups already in the record are changed; a 70 or 62 that is absent is not added.
    for (ResultBuffer* node = list; node; node = node->next) {
        if (node->type == 70)
            node->value.integer = static_cast<int16_t>(flags);
        if (node->type == 62)
            node->value.integer = static_cast<int16_t>(colour);
    }
    EXPECT_EQ(sds_entmod(list), STATUS_OK) << layer;
    sds_relrb(list);
}

Commands CmdRuns(const host::TestSession& session) {
    Commands runs;
    for (const host::CallRecord& call : session.Calls().Calls("sds_cmd")) {
        std::vector<std::string> items;
        for (const std::string& argument : call.arguments) {
            // The size check keeps a lone quote character from being cut as if it were a pair.
            bool quoted = argument.size() >= 2 && argument.front() == '"' && argument.back() == '"';
            items.push_back(quoted ? argument.substr(1, argument.size() - 2) : argument);
        }
        runs.push_back(items);
    }
    return runs;
}

// Binary mode keeps line ends as they are; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& linuxPath) {
    std::ifstream file(linuxPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& linuxPath, const std::string& bytes) {
    std::ofstream file(linuxPath, std::ios::binary);
    file << bytes;
}

} // namespace layers_testing
