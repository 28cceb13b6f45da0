// Helpers of the block tools' tests: blocks with attribute definitions, references with their
// attributes, the attributes of a reference as the host keeps them, and files read whole.
#pragma once

#include "layer_test_support.h"

#include <sds.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace blocks_testing {

using namespace layers_testing;
using runtime_testing::LayerFlags;

// Tag and value of one attribute.
using Attribute = std::pair<std::string, std::string>;

// A block definition based at base holding one line from (0, 0) to (1, 0) on layer "0" and an
// ATTDEF per tag (flags 0).
void AttributedBlock(const char* name, std::vector<std::string> tags, const Point3 base = nullptr);
// A reference to the block at (x, 0) on the layer, with 66 1, the attributes given (ATTRIBs on the
// reference's layer, in order) and its SEQEND. An empty list still gives 66 1 and the SEQEND.
EntityName AttributedInsert(const char* block, const char* layer, double x,
                            const std::vector<Attribute>& attributes);

// The reference's attributes in order.
std::vector<Attribute> AttributesOf(const EntityName& insert);
// The entity's group as text ("?" when missing): strings as they are, integers and reals printed.
std::string GroupOf(const EntityName& entity, int code);
// The entities of the drawing's entity list of a type, in order.
std::vector<EntityName> EntitiesOfType(const char* type);
bool IsErased(const EntityName& entity);
// The drawing's groups by name, each with the handles of its members.
std::map<std::string, std::vector<std::string>> Groups();

// Links the nodes after the last node of *list, or makes them the list when it is empty.
void AppendNodes(ResultBuffer** list, ResultBuffer* nodes);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

} // namespace blocks_testing
