/*
 * Builds small drawings through the host's entity calls, runs the library over typed lines and
 * reads back what happened. Entities start as result-buffer chains; the block helpers gather
 * several chains and create them in order. After a run, one group of helpers reads the drawing's
 * records and variables, and another filters the session's recorded calls and requests. Many
 * helpers reach the host through its current session, so a test has to create its session first
 * and keep it alive while it uses them.
 */
#include "layer_test_support.h"

#include "input/selection_sets.h"

#include "host/dxf.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace layers_testing {

using runtime_testing::Make;
using runtime_testing::MakeBlock;

namespace {

// The caller takes over the chain and has to release it or pass it to Make.
ResultBuffer* LineList(const char* layer, double x) {
    Point3 from = {x, 0, 0}, to = {x + 1, 0, 0};
    return sds_buildlist(TYPE_GROUP0, "LINE", 8, layer, 10, from, 11, to, 0);
}

// Collects the chains in the order in which a block has to be created: header, contents, ENDBLK.
// The lines lie at x = 0, 1, 2 and so on, in the order of the layer names. The chains belong to
// the caller through lists.
ResultBuffer* Definition(const char* name, int flags, std::initializer_list<const char*> layers,
                         const char* reference, std::vector<ResultBuffer*>& lists) {
    Point3 origin = {0, 0, 0};
    lists.push_back(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 70, flags, 10, origin, 0));
    double x = 0;
    for (const char* layer : layers)
        lists.push_back(LineList(layer, x++));
    // An empty name means no nested reference. The pointer itself is read here, so it must not be
    // null.
    if (*reference) {
        Point3 at = {0, 5, 0};
        lists.push_back(sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, reference, 10, at, 0));
    }
    lists.push_back(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    return lists.front();
}

void MakeDefinition(const char* name, int flags, std::initializer_list<const char*> layers,
                    const char* reference) {
    std::vector<ResultBuffer*> lists;
    Definition(name, flags, layers, reference, lists);
    // The chain is released after the check, because the failure message still formats it.
    for (ResultBuffer* list : lists) {
        EXPECT_EQ(sds_entmake(list), STATUS_OK) << host::FormatList(list);
        sds_relrb(list);
    }
}

// The first node of the entity's list with the code, through a callback, the list released after.
template <typename Read>
auto ReadGroup(const EntityName& entity, int code, Read read) {
    // The callback gets a null node when the code is absent and has to handle that itself. It must
    // return a copy, not a pointer into the chain, which is released before the value goes back.
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* node = list;
    while (node && node->type != code)
        node = node->next;
    auto value = read(node);
    sds_relrb(list);
    return value;
}

// Takes off one pair of quotes at most, and only when both ends have one.
std::string Unquoted(const std::string& item) {
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        return item.substr(1, item.size() - 2);
    return item;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of Chinese text can be where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

EntityName Line(const char* layer, double x, int colour) {
    ResultBuffer* list = LineList(layer, x);
    // Colour 0 counts as a colour of its own; only a negative value leaves group 62 out. The group
    // is hung on the end of the finished chain, so Make receives one list.
    if (colour >= 0) {
        ResultBuffer* end = list;
        while (end->next)
            end = end->next;
        end->next = sds_buildlist(62, colour, 0);
    }
    return Make(list);
}

void Block(const char* name, std::initializer_list<const char*> layers, const char* reference) {
    MakeDefinition(name, 0, layers, reference);
}

// Flag 4 is all that sets this definition apart from the ones Block makes.
void Xref(const char* name, std::initializer_list<const char*> layers) {
    MakeDefinition(name, 4, layers, "");
}

EntityName Insert(const char* block, const char* layer, double x) {
    Point3 at = {x, 0, 0};
    return Make(sds_buildlist(TYPE_GROUP0, "INSERT", 8, layer, 2, block, 10, at, 0));
}

void ReopenRenamed(host::TestSession& session, const std::string& from, const std::string& to) {
    std::string text = host::WriteDxf(session.drawing());
    // The search goes on behind the replacement, so a new text that contains the old one is not
    // replaced again. The replacement covers the whole file, so the old name should not occur in
    // it with another meaning.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    std::string path = session.WorkPath("renamed.dxf");
    // The temporary stream is closed at the end of this statement, which puts the whole text on
    // disk before Open reads it.
    std::ofstream(path, std::ios::binary) << text;
    std::string error;
    ASSERT_NE(session.Open(path, &error), nullptr) << error;
}

std::string Handle(const EntityName& entity) {
    return ReadGroup(entity, 5, [](const ResultBuffer* node) {
        return node && node->value.string ? std::string(node->value.string) : std::string("?");
    });
}

std::string Pick(const EntityName& entity) { return "::pick " + Handle(entity); }

std::string Select(std::initializer_list<EntityName> entities) {
    std::string line = "::select";
    for (const EntityName& entity : entities)
        line += " " + Handle(entity);
    return line;
}

std::string LayerOf(const EntityName& entity) {
    return ReadGroup(entity, 8, [](const ResultBuffer* node) {
        return node && node->value.string ? std::string(node->value.string) : std::string("?");
    });
}

// An entity without group 62 takes its colour from its layer, which is colour number 256.
int ColourOf(const EntityName& entity) {
    return ReadGroup(entity, 62,
                     [](const ResultBuffer* node) { return node ? int(node->value.integer) : 256; });
}

// The huge negative value for a missing point cannot be mistaken for a coordinate a test uses.
double XOf(const EntityName& entity) {
    return ReadGroup(entity, 10,
                     [](const ResultBuffer* node) { return node ? node->value.point[0] : -1e99; });
}

// A negative colour means the layer is off; flag bits 1 and 4 mean frozen and locked. Colour -3
// with flags 5 gives "off frozen locked".
std::string LayerState(const char* name) {
    ResultBuffer* record = sds_tblsearch("LAYER", name, 0);
    if (!record)
        return "missing";
    int colour = 0, flags = 0;
    for (const ResultBuffer* node = record; node; node = node->next) {
        if (node->type == 62)
            colour = node->value.integer;
        if (node->type == 70)
            flags = node->value.integer;
    }
    sds_relrb(record);
    std::string state = colour < 0 ? "off" : "on";
    if (flags & 1)
        state += " frozen";
    if (flags & 4)
        state += " locked";
    return state;
}

int LayerColour(const char* name) { return runtime_testing::LayerColour(name); }

std::string CurrentLayer() { return TextVariable("CLAYER"); }

// An unknown variable gives -99999, so a test that expects 0 or 1 fails instead of passing by
// chance.
int Variable(const char* name) {
    const host::VarValue* value = host::Session::Get().Variable(name);
    return value ? static_cast<int>(value->integer) : -99999;
}

Commands CommandsNamed(const host::TestSession& session, std::initializer_list<const char*> names) {
    std::vector<std::vector<std::string>> commands;
    for (const host::CallRecord& call : session.Calls().Calls("sds_command")) {
        if (call.arguments.empty())
            continue;
        bool named = false;
        // Only the first item is compared, without its quotes, so a name that appears later as an
        // answer does not select the call.
        for (const char* name : names)
            named = named || EqualNoCase(Unquoted(call.arguments[0]), name);
        if (!named)
            continue;
        std::vector<std::string> items;
        for (const std::string& argument : call.arguments)
            items.push_back(Unquoted(argument));
        commands.push_back(items);
    }
    return commands;
}

Commands LayerCommands(const host::TestSession& session) {
    return CommandsNamed(session, {"-LAYER", "_.-layer"});
}

void RunLines(host::TestSession& session, const std::vector<std::string>& lines) {
    // Each line gets its own line end, so an empty string in the list is a bare Enter.
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    session.TypeScript(script);
    host::RunOutcome run = session.RunLibrary(ToolbeltPath());
    // The assertion leaves only this helper, not the test that called it, so the caller's later
    // checks still run.
    ASSERT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(session.UserFailed()) << session.UserFailure();
}

int AnswerOf(const host::TestSession& session, const std::string& name) {
    int answer = 0;
    // Later requests overwrite earlier ones, so the last call of the name counts. A call the
    // library left unanswered gives -1, which sets it apart from 0 for no call.
    for (const host::RequestRecord& request : session.Requests())
        if (request.code == REQUEST_CALL && EqualNoCase(request.name, name))
            answer = request.answered ? request.answer : -1;
    return answer;
}

std::vector<int> RedrawModes(const host::TestSession& session, const EntityName& entity) {
    std::vector<int> modes;
    // The call record holds entity names as text, so the entity is formatted the same way before
    // the comparison.
    std::string name = host::FormatName(&entity);
    for (const host::CallRecord& call : session.Calls().Calls("sds_redraw"))
        if (call.arguments.size() == 2 && call.arguments[0] == name)
            modes.push_back(std::stoi(call.arguments[1]));
    return modes;
}

std::size_t LiveSelectionSets() { return host::SelectionSets::Get().liveCount(); }

void SetVariable(const char* name, const char* text) {
    EXPECT_EQ(host::SetVariableChecked(name, host::VarValue::Text(text)), 0) << name;
}

// The value is handed over as a short, so it has to fit into 16 bits.
void SetVariable(const char* name, int value) {
    EXPECT_EQ(host::SetVariableChecked(name, host::VarValue::Short(value)), 0) << name;
}

std::string UseOwnIniFile(host::TestSession& session) {
    std::string folder = runtime_testing::WindowsPath(session.WorkPath(""));
    host::Session::Get().SetExeDir(folder);
    // The folder is read back from the variable instead of reused, and no separator is added, so
    // the path depends on EXEDIR ending with one.
    return TextVariable("EXEDIR") + "vorl.ini";
}

std::string IniValue(const std::string& iniPath, const char* key) {
    // A value longer than 255 characters comes back cut to the buffer.
    char value[256] = {};
    GetPrivateProfileStringA("VORLEXCMD", key, "(none)", value, sizeof value, iniPath.c_str());
    return value;
}

void SetIniValue(const std::string& iniPath, const char* key, const char* value) {
    EXPECT_TRUE(WritePrivateProfileStringA("VORLEXCMD", key, value, iniPath.c_str()));
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    // The search moves on by one character only, so overlapping places count: "aa" is found twice
    // in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string TextVariable(const char* name) {
    const host::VarValue* value = host::Session::Get().Variable(name);
    return value ? value->text : "?";
}

} // namespace layers_testing
