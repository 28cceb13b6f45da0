// Helpers of the runtime's tests: the built library, drawings made through the host interface,
// argument lists on the host's heap, and the numbers of a LISP value.
#pragma once

#include "host/harness.h"

#include <sds.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace runtime_testing {

// The library and its resource module in the build's host folder (Linux paths).
std::string ToolbeltPath();
std::string ResourceModulePath();
// The Windows path the program sees for a Linux path.
std::string WindowsPath(const std::string& linuxPath);

// Makes an entity (or table record) from a list built with sds_buildlist, releases the list and
// gives the entity's name; fails the test when the host refuses it.
EntityName Make(ResultBuffer* list);
// Makes a block definition of the lists given (BLOCK first, ENDBLK last).
void MakeBlock(std::initializer_list<ResultBuffer*> lists);
// A layer record.
void MakeLayer(const char* name, int flags, int colour = 7);
// The group 70 and 62 of a layer record, as the host keeps it.
int LayerFlags(const char* name);
int LayerColour(const char* name);

// Argument lists on the host's heap, owned by whoever they are handed to.
ResultBuffer* TextArguments(std::initializer_list<const char*> texts);
ResultBuffer* EntityArgument(const EntityName& entity);
ResultBuffer* ShortArgument(short value);

// The requests of a session that called `name`, in order.
std::vector<host::RequestRecord> CallsOf(const host::TestSession& session, const std::string& name);

// The numbers of a value the host prints in LISP notation: "((1 2 3) (4 5 6))" gives 1 .. 6.
std::vector<double> Numbers(const std::string& value);

} // namespace runtime_testing
