// Value lists: the host's heap, nodes, sds_buildlist, and lists to and from groups.
#include "host/resbuf.h"

#include "host/calllog.h"
#include "host/entity_data.h"
#include "host/key_index.h"
#include "host/session.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

// The blocks handed out and not given back, by address.
class BlockSet {
public:
    // Only the key matters; the index is used as a set, and the 0 stored with it is not read.
    void Insert(void* block) { addresses_.Insert(KeyOf(block), 0); }
    // Whether the block was in the set; it is not any more.
    bool Remove(void* block) { return addresses_.Erase(KeyOf(block)); }
    std::size_t size() const { return addresses_.size(); }

private:
    static std::uint64_t KeyOf(void* block) { return reinterpret_cast<std::uintptr_t>(block); }

    KeyIndex addresses_;
};

struct HeapState {
    BlockSet live;
    HeapStats stats;
};

HeapState& State() {
    static HeapState state;
    return state;
}

void* Allocate(std::size_t size) {
    // malloc may return null for a size of 0, which would look like a failure, so at least one
    // byte is asked for. A failed request changes neither the set nor the counts.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        return nullptr;
    HeapState& state = State();
    state.live.Insert(block);
    ++state.stats.allocations;
    ++state.stats.live;
    return block;
}

// Gives a block back; a block the heap does not know is counted and left alone.
void GiveBack(void* block) {
    if (!block)
        return;
    HeapState& state = State();
    // The address leaves the set before the block is freed, so giving the same block back again
    // finds nothing, adds to badFrees and does not reach free.
    if (!state.live.Remove(block)) {
        ++state.stats.badFrees;
        return;
    }
    ++state.stats.frees;
    --state.stats.live;
    std::free(block);
}

// Writes the value alone, without its type. Reals keep the six significant digits of %g, so
// 0.1234567 comes out as 0.123457, and a node without a value adds nothing.
void AppendValue(std::string& text, const ResultBuffer& node) {
    char number[64];
    switch (NodeValueOf(node.type)) {
    case NodeValue::String:
        text += QuoteArgument(node.value.string);
        break;
    case NodeValue::Real:
        std::snprintf(number, sizeof number, "%g", node.value.real);
        text += number;
        break;
    case NodeValue::Point:
        text += FormatPoint(node.value.point);
        break;
    case NodeValue::Short:
        text += std::to_string(node.value.integer);
        break;
    case NodeValue::Long:
        text += std::to_string(node.value.longInteger);
        break;
    case NodeValue::Name:
        text += FormatName(&node.value.name);
        break;
    case NodeValue::Selection:
        std::snprintf(number, sizeof number, "<Selection set: %d,%d>", node.value.selection.word[0],
                      node.value.selection.word[1]);
        text += number;
        break;
    case NodeValue::None:
        break;
    }
}

// Accepts -5 to 4999. Types outside that range have to be known by their own constants in
// NodeValueOf.
bool IsGroupCode(int type) { return type < 5000 && type > -6; }

} // namespace

HeapStats Heap() { return State().stats; }

void FreeHeapBlock(void* block) { GiveBack(block); }

// GroupsFromList compares this result for exact equality, so a change in the order of the
// arithmetic could stop stored angles from being recognised.
double DegreesToRadians(double degrees) { return degrees * (M_PI / 180.0); }
double RadiansToDegrees(double radians) { return radians * (180.0 / M_PI); }

// Sorts the nodes into the name, the main groups and the xdata of given. On false, errnoValue says
// which part held the bad node, and given keeps what was read before it.
bool GroupsFromList(const Drawing& drawing, const ResultBuffer* list, std::string_view type,
                    const DbObject* stored, ListGroups& given, int& errnoValue) {
    bool inXdata = false;
    // How often each code came so far (few codes, many groups each at most), and where the stored
    // object has each code, sorted by code with each code's groups in order: the stored group at
    // the same occurrence gives a point its dimensions and an angle its exact degrees.
    std::vector<std::pair<int, int>> seen;
    // Returns how often the code came before this time: the codes 10, 40, 10 give 0, 0, 1.
    auto occurrenceOf = [&](int code) {
        for (auto& [known, count] : seen)
            if (known == code)
                return count++;
        seen.emplace_back(code, 1);
        return 0;
    };
    std::vector<std::pair<int, std::size_t>> storedAt;
    if (stored) {
        storedAt.reserve(stored->xdataStart());
        for (std::size_t i = 0; i < stored->xdataStart(); ++i)
            storedAt.emplace_back(stored->groups()[i].code(), i);
        // The sort must be stable, since an occurrence is found by counting on from the first
        // entry of its code. Stored codes 10, 40, 10 become (10,0), (10,2), (40,1), so occurrence
        // 1 of code 10 is group 2. Counting past the last entry of a code meets another code,
        // which storedMatch answers with null.
        std::stable_sort(storedAt.begin(), storedAt.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    auto storedMatch = [&](int code, int occurrence) -> const Group* {
        auto first = std::lower_bound(storedAt.begin(), storedAt.end(), code,
                                      [](const auto& entry, int wanted) { return entry.first < wanted; });
        auto at = first + occurrence;
        if (at >= storedAt.end() || at->first != code)
            return nullptr;
        return &stored->groups()[at->second];
    };
    for (const ResultBuffer* node = list; node; node = node->next) {
        // The object's name is kept apart from the groups. If it comes more than once, the last
        // one stays.
        if (node->type == -1) {
            given.name = node->value.name;
            given.hasName = true;
            continue;
        }
        // There is no way back from this marker: the nodes after it that are turned into groups
        // all go to the xdata, without occurrences or stored matches.
        if (node->type == -3) {
            inXdata = given.hasXdata = true;
            continue;
        }
        // Accepted but not passed on, so a list that contains it does not fail.
        if (node->type == -2)
            continue;
        // TYPE_GROUP0 stands for group code 0 in a list, because a plain 0 ends the arguments of
        // sds_buildlist.
        int code = node->type == TYPE_GROUP0 ? 0 : node->type;
        int occurrence = inXdata ? 0 : occurrenceOf(code);
        const Group* match = inXdata ? nullptr : storedMatch(code, occurrence);
        int dimensions = 3;
        // A node holds three coordinates and does not say whether two were meant. The stored group
        // at the same occurrence decides, and without one the object type and code do.
        if (KindOfCode(code) == ValueKind::Point && !inXdata)
            dimensions = match ? match->dimensions() : PointDimensions(type, code, occurrence);
        Group group;
        if (!GroupFromNode(drawing, *node, dimensions, group, nullptr)) {
            errnoValue = inXdata ? kErrnoBadXdataType : kErrnoBadField;
            return false;
        }
        // Lists carry these angles in radians and groups carry them in degrees. Converting there
        // and back can change the last digits, so when the stored degrees give exactly the radians
        // in the node, the angle was not edited and the stored group is taken as it is.
        if (!inXdata && group.kind() == ValueKind::Real && IsDegreeAngle(type, code)) {
            if (match && match->kind() == ValueKind::Real &&
                DegreesToRadians(match->real()) == node->value.real)
                group = *match;
            else
                group = Group::Real(code, RadiansToDegrees(node->value.real));
        }
        // Group 0 goes to the front wherever it stood in the list; the other main groups keep
        // their order.
        if (inXdata)
            given.xdata.push_back(group);
        else if (code == 0)
            given.main.insert(given.main.begin(), group);
        else
            given.main.push_back(group);
    }
    return true;
}

ResultBuffer* NewNode(int type) {
    auto* node = static_cast<ResultBuffer*>(Allocate(sizeof(ResultBuffer)));
    if (!node)
        return nullptr;
    // The zero fill ends the list at this node and leaves its pointers null, so a node whose value
    // has not been set can already be linked in and released.
    std::memset(node, 0, sizeof *node);
    node->type = static_cast<std::int16_t>(type);
    return node;
}

// Gives back the nodes and the strings they own. The type decides whether there is a string, so it
// must still fit the value when the list is released.
void ReleaseList(ResultBuffer* list) {
    while (list) {
        // Read first, because the node is gone after GiveBack.
        ResultBuffer* next = list->next;
        if (NodeValueOf(list->type) == NodeValue::String)
            GiveBack(list->value.string);
        GiveBack(list);
        list = next;
    }
}

void ResetHeapCounts() {
    HeapState& state = State();
    state.stats = HeapStats{};
    // Blocks still handed out stay in the set and will be given back later, so live starts from
    // their number and not from zero.
    state.stats.live = state.live.size();
}

// Takes the length from the view, so the text needs no terminator of its own. The copy comes from
// the counted heap and goes back through GiveBack, as ReleaseList does for strings in nodes.
char* HeapString(std::string_view text) {
    char* copy = static_cast<char*>(Allocate(text.size() + 1));
    if (!copy)
        return nullptr;
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Tells which member of a node's value is in use. Building, copying, printing and releasing lists
// all go by this answer, so a new type has to be added here before nodes can carry it.
NodeValue NodeValueOf(int type) {
    switch (type) {
    case TYPE_REAL:
    case TYPE_ANGLE:
    case TYPE_ORIENT:
        return NodeValue::Real;
    case TYPE_POINT:
    case TYPE_POINT3D:
        return NodeValue::Point;
    case TYPE_SHORT:
        return NodeValue::Short;
    case TYPE_LONG:
        return NodeValue::Long;
    case TYPE_STRING:
    case TYPE_GROUP0:
        return NodeValue::String;
    case TYPE_ENAME:
        return NodeValue::Name;
    case TYPE_SELSET:
        return NodeValue::Selection;
    default:
        break;
    }
    // These two lie within the range of group codes but carry no value.
    if (!IsGroupCode(type) || type == -3 || type == -5)
        return NodeValue::None;
    switch (KindOfCode(type)) {
    case ValueKind::Text:
        return NodeValue::String;
    case ValueKind::Point:
        return NodeValue::Point;
    case ValueKind::Real:
        return NodeValue::Real;
    case ValueKind::Int16:
        return NodeValue::Short;
    case ValueKind::Int32:
    case ValueKind::Int64:
        return NodeValue::Long;
    case ValueKind::Pointer:
        return NodeValue::Name;
    }
    return NodeValue::None;
}

// Makes one unlinked node, which the caller owns. Reals are copied as they stand, so an angle in
// degrees is not converted here.
ResultBuffer* NodeFromGroup(const Drawing& drawing, const Group& group) {
    ResultBuffer* node = NewNode(group.code());
    if (!node)
        return nullptr;
    switch (group.kind()) {
    case ValueKind::Text:
        node->value.string = HeapString(group.text());
        break;
    case ValueKind::Real:
        node->value.real = group.real();
        break;
    case ValueKind::Point:
        // All three coordinates are copied and the number of dimensions is lost, which is why
        // GroupFromNode has to be told it.
        for (int axis = 0; axis < 3; ++axis)
            node->value.point[axis] = group.point()[axis];
        break;
    case ValueKind::Int16:
        node->value.integer = static_cast<std::int16_t>(group.integer());
        break;
    case ValueKind::Int32:
    case ValueKind::Int64:
        node->value.longInteger = static_cast<std::int32_t>(group.integer());
        break;
    case ValueKind::Pointer: {
        // The group holds a handle as a number while its code calls for text, so the node gets a
        // string: handle 255 becomes "FF".
        if (KindOfCode(group.code()) == ValueKind::Text) {
            // An object's own handle, shown as the drawing format writes it.
            char text[24];
            std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(group.pointer()));
            node->value.string = HeapString(text);
            break;
        }
        // A handle that finds no object becomes the name {0, 0}, which GroupFromNode reads back as
        // a null pointer.
        Slot slot = drawing.FindHandle(group.pointer());
        node->value.name = slot ? Session::NameOf(drawing, slot) : EntityName{{0, 0}};
        break;
    }
    }
    return node;
}

// The way back from NodeFromGroup. On false the group is left untouched, and why, if given,
// receives the reason.
bool GroupFromNode(const Drawing& drawing, const ResultBuffer& node, int dimensions, Group& group,
                   std::string* why) {
    int code = node.type == TYPE_GROUP0 ? 0 : node.type;
    if (!IsGroupCode(code) || code == -3) {
        if (why)
            *why = "type " + std::to_string(node.type) + " is no group code";
        return false;
    }
    switch (KindOfCode(code)) {
    case ValueKind::Text:
        // A null string counts as empty text, so a node fresh from NewNode can be converted.
        group = Group::Text(code, node.value.string ? node.value.string : "");
        return true;
    case ValueKind::Real:
        group = Group::Real(code, node.value.real);
        return true;
    case ValueKind::Point:
        group = Group::Point(code, node.value.point[0], node.value.point[1], node.value.point[2], dimensions);
        return true;
    case ValueKind::Int16:
        group = Group::Integer(code, node.value.integer);
        return true;
    case ValueKind::Int32:
    case ValueKind::Int64:
        group = Group::Integer(code, node.value.longInteger);
        return true;
    case ValueKind::Pointer: {
        const EntityName& name = node.value.name;
        // Word 0 is the slot and word 1 the drawing. Slot 0 means no object, both with drawing 0,
        // as in a zeroed node, and with this drawing's own id.
        if (name.word[0] == 0 && (name.word[1] == 0 || name.word[1] == drawing.id())) {
            group = Group::Pointer(code, 0);
            return true;
        }
        // A slot means something only within its own drawing, so a name from another one is
        // refused and not looked up here.
        const DbObject* object =
            name.word[1] == drawing.id() ? drawing.Object(static_cast<Slot>(name.word[0])) : nullptr;
        if (!object) {
            if (why)
                *why = "group " + std::to_string(code) + " names no object of this drawing";
            return false;
        }
        group = Group::Pointer(code, object->handle());
        return true;
    }
    }
    return false;
}

std::string FormatName(const EntityName* name) {
    if (!name)
        return "nil";
    char text[48];
    std::snprintf(text, sizeof text, "<Entity name: %d,%d>", name->word[0], name->word[1]);
    return text;
}

std::string FormatPoint(const double* point) {
    if (!point)
        return "nil";
    char text[96];
    // FormatList cuts off the first and last character to put the numbers inside a group, so the
    // parentheses must stay the outermost characters.
    std::snprintf(text, sizeof text, "(%g %g %g)", point[0], point[1], point[2]);
    return text;
}

// Writes the list as nested text with one outer pair of parentheses. A list begin, the shorts 1
// and 2 and a list end give "((1 2))". A null list gives "nil" and not "()".
std::string FormatList(const ResultBuffer* list) {
    if (!list)
        return "nil";
    std::string text = "(";
    bool separate = false; // whether the next item needs a blank before it
    for (const ResultBuffer* node = list; node; node = node->next) {
        // Handled before the separator, so that no blank comes before a closing parenthesis.
        if (node->type == TYPE_LIST_END) {
            text += ')';
            separate = true;
            continue;
        }
        if (separate)
            text += ' ';
        separate = true;
        switch (node->type) {
        case TYPE_LIST_BEGIN:
            text += '(';
            // The first item after an opening parenthesis gets no blank.
            separate = false;
            continue;
        case TYPE_NIL:
            text += "nil";
            continue;
        case TYPE_T:
            text += 'T';
            continue;
        case TYPE_DOTTED:
            text += '.';
            continue;
        default:
            break;
        }
        // Plain values are written bare; only group codes get parentheses and a code in front.
        if (!IsGroupCode(node->type) && node->type != TYPE_GROUP0) {
            AppendValue(text, *node);
            continue;
        }
        // A real 2.5 under code 40 reads "(40 . 2.5)", and a point under code 10 reads "(10 1 2
        // 3)" without the dot. A code without a value stands alone, as in "(-3)".
        text += '(' + std::to_string(node->type == TYPE_GROUP0 ? 0 : node->type);
        NodeValue value = NodeValueOf(node->type);
        if (value == NodeValue::Point) {
            std::string point = FormatPoint(node->value.point);
            text += ' ' + point.substr(1, point.size() - 2);
        } else if (value != NodeValue::None) {
            text += " . ";
            AppendValue(text, *node);
        }
        text += ')';
    }
    return text + ")";
}

ResultBuffer* CopyList(const ResultBuffer* list) {
    ResultBuffer* head = nullptr;
    // Points at the link to fill next, first head and then the next field of the last copy, so the
    // first node needs no case of its own.
    ResultBuffer** tail = &head;
    for (const ResultBuffer* node = list; node; node = node->next) {
        ResultBuffer* copy = NewNode(node->type);
        if (!copy)
            break;
        copy->value = node->value;
        // Assigning the value copied only the pointer. Each list releases its own strings, so the
        // copy needs a block of its own. The other kinds are complete after the assignment.
        if (NodeValueOf(node->type) == NodeValue::String && node->value.string)
            copy->value.string = HeapString(node->value.string);
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

} // namespace host

using namespace host;

extern "C" {

// Uses the same heap as nodes and strings, so a block from here can be put into a node as its
// string and is given back with the list.
void* sds_malloc(size_t size) {
    LogCall("sds_malloc", [&] { return std::vector<std::string>{std::to_string(size)}; });
    return Allocate(size);
}

void sds_free(void* block) {
    LogCall("sds_free");
    GiveBack(block);
}

ResultBuffer* sds_newrb(int type) {
    LogCall("sds_newrb", [&] { return std::vector<std::string>{std::to_string(type)}; });
    return NewNode(type);
}

// The list is written to the log first, while its nodes still exist.
int sds_relrb(ResultBuffer* list) {
    LogCall("sds_relrb", [&] { return std::vector<std::string>{FormatList(list)}; });
    ReleaseList(list);
    return STATUS_OK;
}

// The arguments are pairs of type and value, ended by 0 or TYPE_NONE: TYPE_SHORT, 1, TYPE_STRING,
// "a", 0 makes two nodes. A type without a value must be followed directly by the next type, or
// the rest is read out of step.
ResultBuffer* sds_buildlist(int type, ...) {
    LogCall("sds_buildlist");
    std::va_list arguments;
    va_start(arguments, type);
    ResultBuffer* head = nullptr;
    ResultBuffer** tail = &head;
    bool failed = false;
    for (; type != 0 && type != TYPE_NONE; type = va_arg(arguments, int)) {
        ResultBuffer* node = NewNode(type);
        if (!node) {
            failed = true;
            break;
        }
        switch (NodeValueOf(type)) {
        case NodeValue::String: {
            const char* text = va_arg(arguments, const char*);
            // The text is copied, so the caller may pass a literal or a buffer it uses again.
            node->value.string = HeapString(text ? text : "");
            break;
        }
        case NodeValue::Real:
            // Has to be passed as a floating-point value: an integer such as 1 in place of 1.0 is
            // not converted in a variable argument list.
            node->value.real = va_arg(arguments, double);
            break;
        case NodeValue::Point: {
            const double* point = va_arg(arguments, const double*);
            // A null pointer leaves the zeros from NewNode, so the point is the origin. Null names
            // and selection sets below are treated the same way.
            if (point)
                std::memcpy(node->value.point, point, sizeof node->value.point);
            break;
        }
        case NodeValue::Short:
            // A short is widened to int when passed through the dots, so it must be read as int
            // and narrowed afterwards.
            node->value.integer = static_cast<std::int16_t>(va_arg(arguments, int));
            break;
        case NodeValue::Long:
            node->value.longInteger = va_arg(arguments, std::int32_t);
            break;
        case NodeValue::Name: {
            const EntityName* name = va_arg(arguments, const EntityName*);
            if (name)
                node->value.name = *name;
            break;
        }
        case NodeValue::Selection: {
            const SelectionSetName* selection = va_arg(arguments, const SelectionSetName*);
            if (selection)
                node->value.selection = *selection;
            break;
        }
        case NodeValue::None:
            break;
        }
        *tail = node;
        tail = &node->next;
    }
    // Comes before both returns. After a failed allocation the nodes built so far are released and
    // the caller gets null, not part of a list.
    va_end(arguments);
    if (failed) {
        ReleaseList(head);
        return nullptr;
    }
    return head;
}

} // extern "C"
