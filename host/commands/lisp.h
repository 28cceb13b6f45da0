// The LISP call form of the command line: "(name argument ...)". Arguments are literals (strings,
// integers, reals, nil, T, lists, quoted or not: a list whose first element is no symbol is a
// literal) or calls of the host functions handent, entlast and getvar. The host evaluates those
// itself; any other name is a registered function of the library, called with the arguments as a
// value list: integers as TYPE_SHORT (TYPE_LONG beyond 16 bits), lists of two or three numbers as
// points, other lists between TYPE_LIST_BEGIN and TYPE_LIST_END (a dotted pair ends with TYPE_DOTTED).
#pragma once

#include <sds.h>

#include <string>
#include <string_view>

namespace host {

struct LispCall {
    std::string name;                  // as typed, "c:layiso"
    ResultBuffer* arguments = nullptr; // on the host's heap, owned by whoever takes the call
};

// Reads a call form. False with *error (the host's message after "; error: ") for text that is no
// call, an argument that cannot be evaluated, or a host function given wrong arguments.
bool ReadLispCall(std::string_view text, LispCall& call, std::string* error);

// Whether `name` is a host function that the command line evaluates itself; then EvaluateHostCall
// gives its value printed in LISP notation.
bool IsHostFunction(std::string_view name);
std::string EvaluateHostCall(const LispCall& call);

// A value list printed as LISP prints one value (a single node as itself, a chain as a list).
std::string PrintLispValue(const ResultBuffer* value);

} // namespace host
