/*
 * Compiles a selection filter, given as a chain of result buffers, into a tree of nodes and tests
 * entities against it. Compile runs the Compiler, a recursive descent over the chain that stops at
 * the first error and reports its number. The nodes lie in one vector and refer to each other by
 * index, with the root at 0. Matches then walks the tree from the root: clause nodes combine their
 * children's answers, the other nodes compare the entity's groups or its extended data. String
 * tests may keep their results in a cache that later calls to Matches reuse.
 */
#include "selection/filter.h"

#include "database/default_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

// Bounds the recursion of Operand and Clause while compiling and of Evaluate later. A clause at
// depth 64 is accepted, one at 65 fails with kFilterTooDeep.
constexpr int kMaxNesting = 64;
constexpr double kAbsoluteTolerance = 1e-6;
constexpr double kRelativeTolerance = 1e-12;

// The kind of value a filter tests for a group code, or nothing for codes a filter cannot test.
std::optional<ValueKind> FilterKindOfCode(int code) {
    // Negative codes give nothing as well, so the -3 and -4 nodes have to be handled before a
    // group test is built.
    if (code < 0 || code >= 1000 || code == 999) {
        return std::nullopt;
    }
    // The y and z parts of points are no groups of their own.
    if ((code >= 20 && code <= 37) || (code >= 120 && code <= 139) || (code >= 220 && code <= 239)) {
        return std::nullopt;
    }
    if (code >= 482) {
        return std::nullopt;
    }
    const ValueKind kind = KindOfCode(code);
    if (kind == ValueKind::Pointer || kind == ValueKind::Int64) {
        return std::nullopt;
    }
    return kind;
}

enum class Bracket { None, OpenAnd, OpenOr, OpenXor, OpenNot, CloseAnd, CloseOr, CloseXor, CloseNot };

std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

Bracket BracketOf(std::string_view text) {
    static const struct {
        const char* text;
        Bracket bracket;
    } kBrackets[] = {{"<AND", Bracket::OpenAnd},  {"<OR", Bracket::OpenOr},    {"<XOR", Bracket::OpenXor},
                     {"<NOT", Bracket::OpenNot},  {"AND>", Bracket::CloseAnd}, {"OR>", Bracket::CloseOr},
                     {"XOR>", Bracket::CloseXor}, {"NOT>", Bracket::CloseNot}};
    // Trimming and folding come first because the table is compared exactly: " <and " becomes
    // "<AND".
    const std::string folded = FoldCase(Trimmed(text));
    for (const auto& entry : kBrackets) {
        if (folded == entry.text) {
            return entry.bracket;
        }
    }
    return Bracket::None;
}

bool IsOpening(Bracket b) {
    return b == Bracket::OpenAnd || b == Bracket::OpenOr || b == Bracket::OpenXor || b == Bracket::OpenNot;
}

Bracket ClosingOf(Bracket opening) {
    switch (opening) {
    case Bracket::OpenAnd:
        return Bracket::CloseAnd;
    case Bracket::OpenOr:
        return Bracket::CloseOr;
    case Bracket::OpenXor:
        return Bracket::CloseXor;
    default:
        return Bracket::CloseNot;
    }
}

// Grows with the larger magnitude so that rounding in big coordinates is tolerated: for values
// near 1000000 it is 0.000001 + 0.000001 = 0.000002, near zero about 0.000001.
double Tolerance(double a, double b) {
    return kAbsoluteTolerance + kRelativeTolerance * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

// A small table from interned texts (equal texts share one pointer) to the result of a string test,
// so that a test on a layer name is matched once per layer, not once per entity.
struct SelectionFilter::StringCache {
    static constexpr std::size_t kSize = 4096;
    // A text whose place is not found within these many probes is matched without the table, so a
    // drawing with more layers than the table holds does not search the whole table per entity.
    static constexpr std::size_t kProbes = 8;
    // A null text marks a free place. Entries are not removed, so a search may stop at the first
    // free one.
    struct Entry {
        const char* text = nullptr;
        bool result = false;
    };
    std::array<Entry, kSize> entries{};

    // Hashes the address, not the characters, which works only because equal interned texts share
    // one pointer. The shift drops the low bits, which alignment tends to make alike.
    static std::size_t Hash(const char* text) {
        return (reinterpret_cast<std::uintptr_t>(text) >> 3) * 0x9E3779B1u;
    }

    // The slot of the text, or of the empty place to keep it in; null when neither is near.
    Entry* Find(const char* text) {
        // Probing wraps around, so 4095 is followed by 0. The caller tells a hit from a free place
        // by comparing the entry's text.
        std::size_t index = Hash(text) % kSize;
        for (std::size_t probe = 0; probe < kProbes; ++probe, index = (index + 1) % kSize) {
            Entry& entry = entries[index];
            if (entry.text == text || entry.text == nullptr) {
                return &entry;
            }
        }
        return nullptr;
    }
};

// Reads the chain through a pointer passed by reference: a successful parse leaves rb on the first
// buffer it did not use. Nodes are named by index since nodes_ may reallocate whenever one is
// added.
class SelectionFilter::Compiler {
public:
    explicit Compiler(std::vector<Node>& nodes) : nodes_(nodes) {}

    // Compiles the whole chain into the children of nodes_[0].
    bool CompileChain(const ResultBuffer* chain) {
        // Added before any operand, so that the root has index 0, where Matches starts.
        nodes_.emplace_back();
        const ResultBuffer* rb = chain;
        while (rb) {
            const std::optional<std::size_t> operand = Operand(rb, 0);
            if (!operand) {
                return false;
            }
            nodes_[0].children.push_back(*operand);
        }
        return true;
    }

    int error() const { return error_; }

private:
    // Records the error and gives the empty result, so a caller can fail in one return statement;
    // callers further up pass that result on and leave the number as it is.
    std::optional<std::size_t> Failed(int error) {
        error_ = error;
        return std::nullopt;
    }

    std::size_t Add(Node node) {
        nodes_.push_back(std::move(node));
        return nodes_.size() - 1;
    }

    // One operand starting at rb; rb moves past it.
    std::optional<std::size_t> Operand(const ResultBuffer*& rb, int depth) {
        if (rb->type == -4) {
            if (!rb->value.string || Trimmed(rb->value.string).empty()) {
                return Failed(kFilterMissingOperator);
            }
            const Bracket bracket = BracketOf(rb->value.string);
            if (IsOpening(bracket)) {
                return Clause(rb, bracket, depth + 1);
            }
            if (bracket != Bracket::None) {
                // Clause consumes its own closing brackets, so one that arrives here stands at the
                // top level with no clause open.
                return Failed(kFilterEmptyClause);
            }
            std::array<Compare, 3> compare{};
            int count = 0;
            if (!ParseOperator(rb->value.string, compare, count)) {
                return Failed(kFilterBadOperator);
            }
            rb = rb->next;
            if (!rb) {
                return Failed(kFilterPrematureEnd);
            }
            if (rb->type == -4 || rb->type == -3) {
                return Failed(kFilterMissingOperator);
            }
            return GroupTest(rb, compare, count);
        }
        if (rb->type == -3) {
            return XdataTest(rb);
        }
        return GroupTest(rb, {Compare::Equal, Compare::Equal, Compare::Equal}, 1);
    }

    std::optional<std::size_t> Clause(const ResultBuffer*& rb, Bracket opening, int depth) {
        if (depth > kMaxNesting) {
            return Failed(kFilterTooDeep);
        }
        Node clause;
        clause.kind = opening == Bracket::OpenAnd   ? NodeKind::All
                      : opening == Bracket::OpenOr  ? NodeKind::Any
                      : opening == Bracket::OpenXor ? NodeKind::OneOf
                                                    : NodeKind::Not;
        // The clause gets its node before its operands are read. Its index is kept rather than a
        // reference, because adding the operands can move the vector's contents.
        const std::size_t index = Add(std::move(clause));
        rb = rb->next;
        while (true) {
            if (!rb) {
                return Failed(kFilterPrematureEnd);
            }
            if (rb->type == -4 && rb->value.string) {
                const Bracket bracket = BracketOf(rb->value.string);
                if (bracket != Bracket::None && !IsOpening(bracket)) {
                    if (bracket != ClosingOf(opening)) {
                        return Failed(kFilterMismatchedClause);
                    }
                    rb = rb->next;
                    return Close(index, opening);
                }
            }
            const std::optional<std::size_t> operand = Operand(rb, depth);
            if (!operand) {
                return std::nullopt;
            }
            nodes_[index].children.push_back(*operand);
        }
    }

    // Evaluate reads children[0] and children[1] of an XOR and children[0] of a NOT without
    // checking, so these counts must hold for every compiled tree.
    std::optional<std::size_t> Close(std::size_t index, Bracket opening) {
        const std::size_t count = nodes_[index].children.size();
        if ((opening == Bracket::OpenAnd || opening == Bracket::OpenOr) && count == 0) {
            return Failed(kFilterEmptyClause);
        }
        if ((opening == Bracket::OpenXor && count != 2) || (opening == Bracket::OpenNot && count != 1)) {
            return Failed(kFilterOperandCount);
        }
        return index;
    }

    static bool ParseCompare(std::string_view text, Compare& compare) {
        static const struct {
            const char* text;
            Compare compare;
        } kOperators[] = {
            {"=", Compare::Equal},     {"!=", Compare::NotEqual},     {"/=", Compare::NotEqual},
            {"<>", Compare::NotEqual}, {"<", Compare::Less},          {"<=", Compare::LessEqual},
            {">", Compare::Greater},   {">=", Compare::GreaterEqual}, {"*", Compare::Any}};
        const std::string trimmed = Trimmed(text);
        for (const auto& entry : kOperators) {
            if (trimmed == entry.text) {
                compare = entry.compare;
                return true;
            }
        }
        return false;
    }

    static bool ParseOperator(std::string_view text, std::array<Compare, 3>& compare, int& count) {
        count = 0;
        while (true) {
            // Splits at commas and accepts one or three parts. For ">,>,*" the loop fills three
            // places; a single "<=" is copied to all three; "=,=" ends with a count of 2 and is
            // refused. The test of count comes first so that a fourth part never indexes past the
            // array.
            const std::size_t comma = text.find(',');
            if (count == 3 ||
                !ParseCompare(text.substr(0, comma), compare[static_cast<std::size_t>(count)])) {
                return false;
            }
            ++count;
            if (comma == std::string_view::npos) {
                break;
            }
            text.remove_prefix(comma + 1);
        }
        if (count == 1) {
            compare[1] = compare[2] = compare[0];
        }
        return count == 1 || count == 3;
    }

    static bool IsOrdered(Compare compare) {
        return compare == Compare::Less || compare == Compare::LessEqual || compare == Compare::Greater ||
               compare == Compare::GreaterEqual;
    }

    std::optional<std::size_t> GroupTest(const ResultBuffer*& rb, const std::array<Compare, 3>& compare,
                                         int count) {
        // Code 0 can arrive under the type TYPE_GROUP0; it becomes 0 here, the value TestGroups
        // looks for.
        const int code = rb->type == TYPE_GROUP0 ? 0 : rb->type;
        const std::optional<ValueKind> kind = FilterKindOfCode(code);
        if (!kind) {
            return Failed(kFilterBadGroupCode);
        }
        Node test;
        test.kind = NodeKind::Test;
        test.code = code;
        test.valueKind = *kind;
        test.compare = compare;
        // Three-part operators are for points alone. Texts have no order here, so they take only
        // =, != with its synonyms, and *. A point takes an ordering only in three parts, as in
        // ">,>,*", which compares x and y and lets z be anything.
        switch (*kind) {
        case ValueKind::Text:
            if (count == 3 || IsOrdered(compare[0]) || !rb->value.string) {
                return Failed(kFilterBadStringTest);
            }
            test.patterns.emplace_back(rb->value.string, WildcardPattern::Case::Insensitive);
            // One cache for each test, since a stored result holds for this pattern alone. Copies
            // of the filter share it through the pointer.
            test.cache = std::make_shared<StringCache>();
            break;
        case ValueKind::Point:
            if (count == 1 && IsOrdered(compare[0])) {
                return Failed(kFilterBadVectorTest);
            }
            test.point = {rb->value.point[0], rb->value.point[1], rb->value.point[2]};
            break;
        case ValueKind::Real:
            if (count == 3) {
                return Failed(kFilterBadRealTest);
            }
            test.real = rb->value.real;
            break;
        default:
            if (count == 3) {
                return Failed(kFilterBadIntegerTest);
            }
            test.integer = *kind == ValueKind::Int16 ? rb->value.integer : rb->value.longInteger;
            break;
        }
        rb = rb->next;
        return Add(std::move(test));
    }

    // Collects application names from the -3 node itself, if it has text, and from the 1001 nodes
    // right after it. The first node of another code ends the list and is read as the next
    // operand; if its code is 1000 or above, GroupTest refuses it.
    std::optional<std::size_t> XdataTest(const ResultBuffer*& rb) {
        Node test;
        test.kind = NodeKind::Xdata;
        if (rb->value.string && *rb->value.string) {
            test.patterns.emplace_back(rb->value.string, WildcardPattern::Case::Insensitive);
        }
        rb = rb->next;
        while (rb && rb->type == 1001) {
            if (!rb->value.string) {
                return Failed(kFilterBadStringTest);
            }
            test.patterns.emplace_back(rb->value.string, WildcardPattern::Case::Insensitive);
            rb = rb->next;
        }
        if (test.patterns.empty()) {
            return Failed(kFilterBadStringTest);
        }
        return Add(std::move(test));
    }

    std::vector<Node>& nodes_;
    int error_ = 0;
};

// On success errorNumber is 0; on failure it holds the first error and no filter is returned.
std::optional<SelectionFilter> SelectionFilter::Compile(const ResultBuffer* chain, int& errorNumber) {
    SelectionFilter filter;
    Compiler compiler(filter.nodes_);
    if (!compiler.CompileChain(chain)) {
        errorNumber = compiler.error();
        return std::nullopt;
    }
    errorNumber = 0;
    return filter;
}

bool SelectionFilter::Matches(const DbObject& entity) const { return Evaluate(0, entity); }

bool SelectionFilter::Evaluate(std::size_t index, const DbObject& entity) const {
    const Node& node = nodes_[index];
    switch (node.kind) {
    case NodeKind::All:
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](std::size_t child) { return Evaluate(child, entity); });
    case NodeKind::Any:
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](std::size_t child) { return Evaluate(child, entity); });
    case NodeKind::OneOf:
        return Evaluate(node.children[0], entity) != Evaluate(node.children[1], entity);
    case NodeKind::Not:
        return !Evaluate(node.children[0], entity);
    case NodeKind::Test:
        return TestGroups(node, entity);
    case NodeKind::Xdata:
        return TestXdata(node, entity);
    }
    return false;
}

bool SelectionFilter::TestGroups(const Node& node, const DbObject& entity) const {
    // The type and the layer are kept with the object, so their tests do not read its groups.
    if (node.code == 0) {
        return TestString(node, entity.typeText());
    }
    if (node.code == 8) {
        return TestString(node, entity.layer());
    }
    const GroupList& groups = entity.groups();
    const std::size_t end = entity.xdataStart();
    bool present = false;
    // A code may occur several times, and one passing group is enough. With != the test therefore
    // succeeds as soon as one of them differs, even if another is equal.
    for (std::size_t i = 1; i < end; ++i) {
        const Group& group = groups[i];
        if (group.code() == node.code) {
            present = true;
            if (TestValue(node, group)) {
                return true;
            }
        }
    }
    // Defaults stand in only for a group that is absent; one that is present and fails is final.
    return !present && TestDefault(node, entity);
}

// An absent group is tested as if it held its default value, by the same operators: an entity
// without group 62 passes 62 = 256 and also 62 != 1. Where there is no default the test fails,
// whatever the operator, even *.
bool SelectionFilter::TestDefault(const Node& node, const DbObject& entity) const {
    switch (node.code) {
    case 6:
        return TestString(node, "BYLAYER");
    case 39:
        return TestValue(node, Group::Real(39, 0.0));
    case 62:
        return TestValue(node, Group::Integer(62, 256));
    case 67:
        return TestValue(node, Group::Integer(67, 0));
    default: {
        // The value lists give for the group the entity's type defaults.
        std::optional<Group> absent = DefaultGroup(nullptr, entity.type(), node.code);
        return absent && TestValue(node, *absent);
    }
    }
}

namespace {

// The case numbers follow the order of Compare's values, which TestValue casts to int, so the two
// must change together.
template <typename T>
bool CompareNumbers(T value, T wanted, int compare, double tolerance) {
    // Equality within the tolerance is settled first and the orderings respect it. With value
    // 10.0000005 and wanted 10 the difference is below the tolerance, so > is false and >= is
    // true.
    const bool equal = std::fabs(static_cast<double>(value) - static_cast<double>(wanted)) <= tolerance;
    switch (compare) {
    case 0:
        return equal;
    case 1:
        return !equal;
    case 2:
        return value < wanted && !equal;
    case 3:
        return value < wanted || equal;
    case 4:
        return value > wanted && !equal;
    case 5:
        return value > wanted || equal;
    default:
        return true;
    }
}

} // namespace

bool SelectionFilter::TestValue(const Node& node, const Group& group) const {
    const auto op = [&](std::size_t i) { return static_cast<int>(node.compare[i]); };
    switch (node.valueKind) {
    case ValueKind::Text:
        if (group.kind() == ValueKind::Pointer) {
            // An object's own handle is kept as its value and tested as the hexadecimal text lists show.
            char handle[24];
            std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(group.pointer()));
            // The buffer is on the stack and its address can return with other text in it, so it
            // must not serve as a cache key; false keeps the cache out.
            return TestString(node, handle, false);
        }
        return TestString(node, group.c_str());
    case ValueKind::Real:
        return CompareNumbers(group.real(), node.real, op(0), Tolerance(group.real(), node.real));
    case ValueKind::Point: {
        const std::array<double, 3>& p = group.point();
        // The number of parts written is not kept, so "!=,!=,!=" is treated like a lone "!=". For
        // (1,2,3) against (1,2,4) a test of each axis would fail at x although the points differ,
        // hence the separate rule.
        const bool single = node.compare[0] == node.compare[1] && node.compare[1] == node.compare[2];
        if (single && node.compare[0] == Compare::NotEqual) {
            // Not equal as a whole: some coordinate differs.
            for (std::size_t i = 0; i < 3; ++i) {
                if (!CompareNumbers(p[i], node.point[i], 0, Tolerance(p[i], node.point[i]))) {
                    return true;
                }
            }
            return false;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (!CompareNumbers(p[i], node.point[i], op(i), Tolerance(p[i], node.point[i]))) {
                return false;
            }
        }
        return true;
    }
    default:
        return CompareNumbers(group.integer(), node.integer, op(0), 0.0);
    }
}

// The ordering operators do not get this far, as GroupTest refuses them for text; what is left is
// equality, its negation and *.
bool SelectionFilter::TestString(const Node& node, const char* text, bool stable) const {
    if (node.compare[0] == Compare::Any) {
        return true;
    }
    bool matches = false;
    StringCache::Entry* entry = node.cache && stable ? node.cache->Find(text) : nullptr;
    if (entry && entry->text == text) {
        matches = entry->result;
    } else {
        matches = node.patterns[0].Matches(text);
        // An entry that gets here was free, so writing displaces nothing. It stores the plain
        // match; the negation for != is applied afterwards, to cached and fresh results alike.
        if (entry) {
            *entry = {text, matches};
        }
    }
    return node.compare[0] == Compare::NotEqual ? !matches : matches;
}

bool SelectionFilter::TestXdata(const Node& node, const DbObject& entity) const {
    const GroupList& groups = entity.groups();
    // Every pattern needs a 1001 group that it matches, searched from xdataStart on; one group may
    // satisfy several patterns.
    for (const WildcardPattern& pattern : node.patterns) {
        bool found = false;
        for (std::size_t i = entity.xdataStart(); i < groups.size() && !found; ++i) {
            found = groups[i].code() == 1001 && pattern.Matches(groups[i].text());
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace host
