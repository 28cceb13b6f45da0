/*
 * Builds blocks and references with attributes through entity lists, and reads entities, groups
 * and files back as plain text that tests can compare. The builders feed their lists to
 * sds_entmake in sequence, from the opening entity to ENDBLK or SEQEND. The readers fetch an
 * entity's list, turn the wanted nodes into strings and release the list before returning, so
 * callers own no list. A drawing session must be open for everything except the helpers for files
 * and node lists.
 */
#include "blocks_test_support.h"

#include "host/resbuf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace blocks_testing {

namespace {

// Chooses the member of the value union by the range of the group code, as reading the wrong one
// would be undefined. A point such as 10, 0, 0 becomes 10,0,0 and a real 1.0 becomes 1. A null
// node and a code outside the ranges, such as the pointer code 340, both give a question mark.
std::string NodeText(const ResultBuffer* node) {
    if (!node)
        return "?";
    int code = node->type;
    if ((code >= 0 && code <= 9) || (code >= 100 && code <= 102) || code == 300 || code == 301 ||
        (code >= 1000 && code <= 1009))
        return node->value.string ? node->value.string : "";
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289))
        return std::to_string(node->value.integer);
    if ((code >= 10 && code <= 39) || code == 210) {
        std::ostringstream text;
        text << node->value.point[0] << "," << node->value.point[1] << "," << node->value.point[2];
        return text.str();
    }
    if (code >= 40 && code <= 59) {
        std::ostringstream text;
        text << node->value.real;
        return text.str();
    }
    return "?";
}

} // namespace

// A null base puts the base point at the origin. The attribute definitions go below the line at y
// -1, -2 and so on, each using its tag as its prompt too.
void AttributedBlock(const char* name, std::vector<std::string> tags, const Point3 base) {
    Point3 origin = {0, 0, 0};
    Point3 from = {0, 0, 0}, to = {1, 0, 0};
    std::vector<ResultBuffer*> lists;
    lists.push_back(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 70, 0, 10, base ? base : origin, 0));
    lists.push_back(sds_buildlist(TYPE_GROUP0, "LINE", 8, "0", 10, from, 11, to, 0));
    double y = 0;
    for (const std::string& tag : tags) {
        Point3 at = {0, y -= 1, 0};
        lists.push_back(sds_buildlist(TYPE_GROUP0, "ATTDEF", 8, "0", 10, at, 40, 1.0, 1, "", 3, tag.c_str(),
                                      2, tag.c_str(), 70, 0, 0));
    }
    lists.push_back(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    // The order matters: the block takes in what is made between BLOCK and ENDBLK. A failed call
    // is reported with its list, but the loop goes on, so every list is released.
    for (ResultBuffer* list : lists) {
        EXPECT_EQ(sds_entmake(list), STATUS_OK) << host::FormatList(list);
        sds_relrb(list);
    }
}

// Group 66 announces attributes, and SEQEND closes the sequence even when there are none.
// Attributes stand at the reference's x, going down from y -1, and are not checked against the
// block's definitions.
EntityName AttributedInsert(const char* block, const char* layer, double x,
                            const std::vector<Attribute>& attributes) {
    Point3 at = {x, 0, 0};
    std::vector<ResultBuffer*> lists;
    lists.push_back(sds_buildlist(TYPE_GROUP0, "INSERT", 8, layer, 2, block, 66, 1, 10, at, 0));
    double y = 0;
    for (const Attribute& attribute : attributes) {
        Point3 place = {x, y -= 1, 0};
        lists.push_back(sds_buildlist(TYPE_GROUP0, "ATTRIB", 8, layer, 10, place, 40, 1.0, 1,
                                      attribute.second.c_str(), 2, attribute.first.c_str(), 70, 0, 0));
    }
    lists.push_back(sds_buildlist(TYPE_GROUP0, "SEQEND", 8, layer, 0));
    for (ResultBuffer* list : lists) {
        EXPECT_EQ(sds_entmake(list), STATUS_OK) << host::FormatList(list);
        sds_relrb(list);
    }
    EntityName made = {};
    // sds_entlast skips subentities, so it gives the INSERT and not its last attribute or the
    // SEQEND.
    EXPECT_EQ(sds_entlast(&made), STATUS_OK);
    return made;
}

// Walks on from the reference and stops at the first entity that is no ATTRIB, normally its
// SEQEND. Repeated tags are kept, in drawing order.
std::vector<Attribute> AttributesOf(const EntityName& insert) {
    std::vector<Attribute> attributes;
    EntityName current = insert, next;
    while (sds_entnext(&current, &next) == STATUS_OK) {
        current = next;
        if (GroupOf(current, 0) != "ATTRIB")
            break;
        attributes.emplace_back(GroupOf(current, 2), GroupOf(current, 1));
    }
    return attributes;
}

std::string GroupOf(const EntityName& entity, int code) {
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* node = list;
    while (node && node->type != code)
        node = node->next;
    // The text must be copied out before the release, because node points into the list. If a code
    // occurs several times, the first one counts.
    std::string text = NodeText(node);
    sds_relrb(list);
    return text;
}

std::vector<EntityName> EntitiesOfType(const char* type) {
    std::vector<EntityName> found;
    EntityName current, next;
    // A null start gives the first entity of the drawing. The walk also enters subentities, so
    // ATTRIB can be asked for as a type.
    if (sds_entnext(nullptr, &current) != STATUS_OK)
        return found;
    for (;;) {
        if (GroupOf(current, 0) == type)
            found.push_back(current);
        if (sds_entnext(&current, &next) != STATUS_OK)
            break;
        current = next;
    }
    return found;
}

// An erased entity has no list to fetch, which is what the null result shows.
bool IsErased(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    sds_relrb(list);
    return list == nullptr;
}

// Binary mode keeps CR LF as two bytes. A missing file gives an empty string, just like an empty
// one.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Replaces old content. The stream closes on return, so a command run afterwards sees all the
// bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// Moves along the links themselves, so an empty list needs no special case. The nodes become part
// of the list and are released with it.
void AppendNodes(ResultBuffer** list, ResultBuffer* nodes) {
    while (*list)
        list = &(*list)->next;
    *list = nodes;
}

// Maps each group's name to the handles of its members, in the order the group holds them.
std::map<std::string, std::vector<std::string>> Groups() {
    std::map<std::string, std::vector<std::string>> groups;
    EntityName dictionary;
    if (sds_namedobjdict(&dictionary) != STATUS_OK)
        return groups;
    ResultBuffer* entry = sds_dictsearch(&dictionary, "ACAD_GROUP", 0);
    EntityName groupDictionary = {};
    for (const ResultBuffer* node = entry; node; node = node->next)
        if (node->type == -1)
            groupDictionary = node->value.name;
    sds_relrb(entry);
    ResultBuffer* list = sds_entget(&groupDictionary);
    // An entry is a name in group 3 directly followed by its object in group 350, so each step
    // looks at two neighbouring nodes and the last node alone cannot start a pair.
    for (const ResultBuffer* node = list; node && node->next; node = node->next) {
        if (node->type != 3 || node->next->type != 350)
            continue;
        // Creates the map entry at once, so a group without members still appears, with an empty
        // list.
        std::vector<std::string>& members = groups[node->value.string];
        ResultBuffer* group = sds_entget(&node->next->value.name);
        for (const ResultBuffer* member = group; member; member = member->next)
            if (member->type == 340)
                members.push_back(Handle(member->value.name));
        sds_relrb(group);
    }
    sds_relrb(list);
    return groups;
}

} // namespace blocks_testing
