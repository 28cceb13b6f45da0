// The selection-filter language of sds_ssget, compiled once and then tested on each entity.
//
// A filter is a chain of value nodes whose types are group codes. Each group node tests the entity's
// groups of that code; the nodes of the chain must all pass (an implied AND).
// - Strings (0 or TYPE_GROUP0 for the type, 1-9, 100-109, 300-329, 410-419, 430-439, 470-479): a
//   wild-card match without regard to letter case.
// - Numbers and points: equal within 1e-6 (plus 1e-12 of the value) for reals and coordinates, exactly
//   for integers.
// - A relational operator (-4 node) before a group node changes its test: "=", "!=" (also "/=" and "<>"),
//   "<", "<=", ">", ">=" and "*" (anything); for points also a triple "op,op,op", one operator per
//   coordinate, all of which must hold. Strings take "=", the not-equal forms and "*" only; points take
//   a single "=", not-equal or "*" (an ordered test needs a triple).
// - Logical clauses: "<AND" ... "AND>" and "<OR" ... "OR>" (one operand or more), "<XOR" ... "XOR>"
//   (exactly two), "<NOT" ... "NOT>" (exactly one); an operand is a group test, an operator with its
//   group test, an extended-data test or a clause; clauses nest up to 64 deep.
// - Extended data: a -3 node, whose text (when it has one) and the 1001 nodes right after it are
//   application-name patterns (wild cards, "," between alternatives, no regard to letter case); the
//   entity passes when it carries extended data of an application matching each of them.
// A group the entity lacks fails every test, except that these have the values the host gives an entity
// without them: 8 "0", 6 "BYLAYER", 39 0.0, 62 256 (by layer) and 67 0 (model space). A group that
// occurs more than once (the vertices of a lightweight polyline) passes when one occurrence passes.
//
// The value that "ERRNO" takes for a chain that cannot be compiled (the first fault in chain order):
//   56 the chain ends where an operand is due: after a relational operator or inside an open clause
//   57 a relational operator is followed by no group test (another -4 node or a -3 node), or a -4 node
//      has no text
//   58 a -4 text that is neither a clause bracket nor a relational operator nor a triple of them
//   59 a clause closes with nothing in it ("<AND" "AND>", "<OR" "OR>"), or a bracket closes no open clause
//   60 a bracket closes a clause of another kind ("<AND" ... "OR>")
//   61 "<XOR" without exactly two operands, "<NOT" without exactly one
//   62 clauses nested more than 64 deep
//   63 a node type that names no group a filter tests (-1, -2, pointers 330-369, 390-399, 480, 481,
//      160-169, 999, 1000 and above but a 1001 after -3, the TYPE_ codes other than TYPE_GROUP0)
//   64 a string test with an ordered or a triple operator, a string node without text, or a -3 node
//      with no application name at all
//   65 a point test with a single ordered operator ("<", "<=", ">", ">=")
//   66 a real test with a triple operator
//   67 an integer test with a triple operator
#pragma once

#include "host/database.h"
#include "selection/wildcard.h"

#include <sds.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

enum FilterError {
    kFilterPrematureEnd = 56,
    kFilterMissingOperator = 57,
    kFilterBadOperator = 58,
    kFilterEmptyClause = 59,
    kFilterMismatchedClause = 60,
    kFilterOperandCount = 61,
    kFilterTooDeep = 62,
    kFilterBadGroupCode = 63,
    kFilterBadStringTest = 64,
    kFilterBadVectorTest = 65,
    kFilterBadRealTest = 66,
    kFilterBadIntegerTest = 67,
};

class SelectionFilter {
public:
    // An empty chain compiles to a filter that every entity passes. On failure errorNumber holds the
    // value for "ERRNO" and nothing is returned.
    static std::optional<SelectionFilter> Compile(const ResultBuffer* chain, int& errorNumber);

    // Whether the entity passes. A filter caches its string tests by text and is meant for one thread.
    bool Matches(const DbObject& entity) const;

private:
    enum class Compare : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Any };
    enum class NodeKind : std::uint8_t { All, Any, OneOf, Not, Test, Xdata };

    struct StringCache;

    struct Node {
        NodeKind kind = NodeKind::All;
        ValueKind valueKind = ValueKind::Text;
        int code = 0;
        std::array<Compare, 3> compare{Compare::Equal, Compare::Equal, Compare::Equal};
        double real = 0.0;
        std::array<double, 3> point{};
        std::int64_t integer = 0;
        std::vector<WildcardPattern> patterns; // a string test's one pattern, or the xdata patterns
        std::shared_ptr<StringCache> cache;
        std::vector<std::size_t> children;
    };

    class Compiler;

    bool Evaluate(std::size_t index, const DbObject& entity) const;
    bool TestGroups(const Node& node, const DbObject& entity) const;
    bool TestValue(const Node& node, const Group& group) const;
    bool TestDefault(const Node& node, const DbObject& entity) const;
    // A zero-terminated text. A stable one (the database's interned texts, literals) is cached by its
    // pointer; a text in a buffer that will hold other texts is not.
    bool TestString(const Node& node, const char* text, bool stable = true) const;
    bool TestXdata(const Node& node, const DbObject& entity) const;

    std::vector<Node> nodes_; // nodes_[0] is the implied AND of the whole chain
};

} // namespace host
