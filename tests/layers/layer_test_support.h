// Helpers of the layer tools' tests: drawings made through the host interface, the user's picks
// by handle, the "-LAYER" commands the library sent, and the state of layer records.
#pragma once

#include "runtime_test_support.h"

#include <sds.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace layers_testing {

using runtime_testing::MakeLayer;
using runtime_testing::ToolbeltPath;

// A line from (x, 0) to (x + 1, 0) on the layer; with colour >= 0 the line has a colour of its
// own (group 62).
EntityName Line(const char* layer, double x, int colour = -1);
// A block definition holding one line on each layer given, and a reference to another block
// (empty: none).
void Block(const char* name, std::initializer_list<const char*> layers, const char* reference = "");
// A reference to the block, on the layer, at (x, 0).
EntityName Insert(const char* block, const char* layer, double x);
// An external reference: a block definition flagged as one (70 bit 4) holding one line on each
// layer given.
void Xref(const char* name, std::initializer_list<const char*> layers);

// Reopens the session's drawing through a DXF file in which every `from` reads `to`, handles kept:
// a layer named as an external reference's layer ("XREF1|WALLS") comes only from a file.
void ReopenRenamed(host::TestSession& session, const std::string& from, const std::string& to);

// The entity's handle as the script's actions name it ("2F"), and a pick of it.
std::string Handle(const EntityName& entity);
std::string Pick(const EntityName& entity);
// "::select" of the entities.
std::string Select(std::initializer_list<EntityName> entities);

// The layer the entity lies on, its own colour (group 62, or 256 without one), its first point.
std::string LayerOf(const EntityName& entity);
int ColourOf(const EntityName& entity);
double XOf(const EntityName& entity);

// A layer record's state as a word list: "on" or "off", then "frozen" and "locked" when they
// apply ("off frozen"); "missing" for no record.
std::string LayerState(const char* name);
int LayerColour(const char* name);
std::string CurrentLayer();
int Variable(const char* name);

// The items of each command the library sent, one list a command.
using Commands = std::vector<std::vector<std::string>>;

// The items of each "-LAYER" command the library sent (any spelling of the command), strings
// without their quotes, in order.
Commands LayerCommands(const host::TestSession& session);
// The items of every sds_command call whose first item is one of the names (any letter case).
Commands CommandsNamed(const host::TestSession& session, std::initializer_list<const char*> names);

// How often part stands in text (overlapping places counted).
int CountOf(const std::string& text, const std::string& part);

// Runs the library over the user's lines (code page 936); fails the test when the library is not
// loaded or the lines went astray (an answer that does not fit its prompt).
void RunLines(host::TestSession& session, const std::vector<std::string>& lines);
// The answer the host got for the last call of the registered name (LINK_OK or LINK_ERROR), or 0
// when it was not called.
int AnswerOf(const host::TestSession& session, const std::string& name);

// The sds_redraw modes the library used on the entity, in order (3 highlights, 4 shows normally).
std::vector<int> RedrawModes(const host::TestSession& session, const EntityName& entity);

// Selection sets still alive after a run (none should be).
std::size_t LiveSelectionSets();

// Points "EXEDIR" at the session's own working folder, so that the library's ini file "vorl.ini"
// lies there; gives that file's Windows path.
std::string UseOwnIniFile(host::TestSession& session);
// The value of a key of section "VORLEXCMD" in the ini file, "(none)" when it has none; and a write.
std::string IniValue(const std::string& iniPath, const char* key);
void SetIniValue(const std::string& iniPath, const char* key, const char* value);

// Sets a system variable as sds_setvar would (the test fails when the host refuses it).
void SetVariable(const char* name, const char* text);
void SetVariable(const char* name, int value);
std::string TextVariable(const char* name);

} // namespace layers_testing
