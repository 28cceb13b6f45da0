/*
 * Reads a LISP call typed as text, works out its arguments, answers a few functions from the
 * session, and prints values as LISP text. Reader builds a tree of Form, AppendArguments and
 * AppendValue turn it into a chain of ResultBuffer nodes, running nested host calls on the way,
 * and HostValue answers one function. Chain owns the nodes until Take hands them on, so an error
 * part-way releases them. ReadLispCall fills the call that EvaluateHostCall then runs, and the
 * caller has to check the name with IsHostFunction in between.
 */
#include "commands/lisp.h"

#include "host/resbuf.h"
#include "host/session.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace host {

namespace {

// Sets *error (when asked for) and gives false.
bool Fail(std::string message, std::string* error) {
    if (error)
        *error = std::move(message);
    return false;
}

// A form as read: an atom or a list.
struct Form {
    enum class Kind { Integer, Real, String, Symbol, List, Quoted };
    Kind kind = Kind::Symbol;
    long long integer = 0;
    double real = 0;
    std::string text;        // String, Symbol
    std::vector<Form> items; // List; Quoted holds one
    bool dotted = false;     // List: the last item stands after a "."
};

// Lists and quotes nest at most this deep in a call line; deeper ones are refused rather than
// read by a recursion that could run out of stack.
constexpr int kDeepestNesting = 200;

// A recursive-descent reader over one text, moving at_ forward only. It keeps a view, so the text
// has to outlive it. After a failure at_ stays where the fault was found, and the reader is not
// meant to go on from there.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Every nested form comes through here: list items, the item after a dot, and what a quote
    // stands before. An atom takes a level too, so 199 lists around one atom still read and 200 do
    // not.
    bool ReadForm(Form& form, std::string* error) {
        if (depth_ >= kDeepestNesting)
            return Fail("the call nests deeper than " + std::to_string(kDeepestNesting) + " levels", error);
        ++depth_;
        // The result is held so that depth_ goes down again on failure as well as on success.
        const bool read = ReadNested(form, error);
        --depth_;
        return read;
    }

    // Blanks and comments are skipped first, so a comment after the call does not count as extra
    // text.
    bool AtEnd() {
        SkipBlanks();
        return at_ >= text_.size();
    }

private:
    bool ReadNested(Form& form, std::string* error) {
        SkipBlanks();
        if (at_ >= text_.size())
            return Fail("malformed list on input", error);
        char c = text_[at_];
        if (c == '(')
            return ReadList(form, error);
        // ReadList takes the paren that closes its own list, so one seen here stands where a form
        // should start: at the top level, after a quote or after a dot.
        if (c == ')')
            return Fail("extra right paren on input", error);
        if (c == '\'') {
            // 'x becomes a Quoted form whose single item is x, and ''x nests one in another.
            ++at_;
            form.kind = Form::Kind::Quoted;
            form.items.resize(1);
            return ReadForm(form.items[0], error);
        }
        if (c == '"')
            return ReadString(form, error);
        return ReadAtom(form, error);
    }

    void SkipBlanks() {
        while (at_ < text_.size()) {
            char c = text_[at_];
            // A comment runs to the end of its line. The newline itself is left for the next
            // round, which skips it as a blank.
            if (c == ';') {
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++at_;
            else
                return;
        }
    }

    // The characters that end an atom. The dot is not one of them, so "1.5" stays in one piece.
    static bool Delimits(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == '\'' ||
               c == '"' || c == ';';
    }

    bool ReadList(Form& form, std::string* error) {
        ++at_;
        form.kind = Form::Kind::List;
        for (;;) {
            SkipBlanks();
            if (at_ >= text_.size())
                return Fail("malformed list on input", error);
            if (text_[at_] == ')') {
                ++at_;
                return true;
            }
            // A dot marks a dotted pair only when a delimiter follows it. In "(1 .5)" it starts
            // the number .5, and the list has two plain items.
            if (text_[at_] == '.' && at_ + 1 < text_.size() && Delimits(text_[at_ + 1])) {
                ++at_;
                if (form.items.empty() || form.dotted)
                    return Fail("misplaced dot on input", error);
                Form last;
                if (!ReadForm(last, error))
                    return false;
                form.items.push_back(std::move(last));
                form.dotted = true;
                // Exactly one form may follow the dot. The closing paren is only checked here, and
                // the next round of the loop takes it.
                SkipBlanks();
                if (at_ >= text_.size() || text_[at_] != ')')
                    return Fail("misplaced dot on input", error);
                continue;
            }
            Form item;
            if (!ReadForm(item, error))
                return false;
            form.items.push_back(std::move(item));
        }
    }

    bool ReadString(Form& form, std::string* error) {
        ++at_;
        form.kind = Form::Kind::String;
        while (at_ < text_.size()) {
            char c = text_[at_++];
            if (c == '"')
                return true;
            // The character after a backslash is taken along with it, so an escaped quote does not
            // end the string. Characters without a special meaning, the quote and the backslash
            // among them, stand for themselves.
            if (c == '\\' && at_ < text_.size()) {
                char escaped = text_[at_++];
                switch (escaped) {
                case 'n':
                    form.text += '\n';
                    break;
                case 'r':
                    form.text += '\r';
                    break;
                case 't':
                    form.text += '\t';
                    break;
                case 'e':
                    form.text += '\x1b';
                    break;
                default:
                    form.text += escaped;
                    break;
                }
                continue;
            }
            // A two-byte character is copied whole: its trail byte may be a backslash or a quote.
            form.text += c;
            if (static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) <= 0xFE &&
                at_ < text_.size())
                form.text += text_[at_++];
        }
        return Fail("malformed string on input", error);
    }

    bool ReadAtom(Form& form, std::string* error) {
        std::size_t begin = at_;
        while (at_ < text_.size() && !Delimits(text_[at_]))
            ++at_;
        std::string_view atom = text_.substr(begin, at_ - begin);
        if (atom.empty())
            return Fail("malformed list on input", error);
        long long integer = 0;
        auto [end, fault] = std::from_chars(atom.data(), atom.data() + atom.size(), integer);
        // from_chars has to use up the whole atom, so "12a" and "1.5" fall through to the steps
        // below. So does an integer too large for long long, which then reads as a real.
        if (fault == std::errc() && end == atom.data() + atom.size()) {
            form.kind = Form::Kind::Integer;
            form.integer = integer;
            return true;
        }
        std::string copy(atom);
        char* stop = nullptr;
        double real = std::strtod(copy.c_str(), &stop);
        // strtod also accepts words such as "inf" and "nan". The test of the first character keeps
        // those as symbols. A lone "-" stays a symbol too, because strtod stops at its start and
        // not at its end.
        bool numeric = (std::isdigit(static_cast<unsigned char>(copy[0])) || copy[0] == '.' ||
                        copy[0] == '-' || copy[0] == '+') &&
                       stop == copy.c_str() + copy.size();
        if (numeric) {
            form.kind = Form::Kind::Real;
            form.real = real;
            return true;
        }
        form.kind = Form::Kind::Symbol;
        form.text = std::move(copy);
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

// A chain of nodes being built.
class Chain {
public:
    // Releases whatever was not taken, which is what frees half-built lists when a function
    // returns early with an error. Chains are passed by reference: a copy would release the same
    // nodes again.
    ~Chain() { ReleaseList(head_); }
    // Links in a node together with everything that hangs on it, and moves the tail to the last of
    // them. A null node adds nothing.
    void Append(ResultBuffer* node) {
        for (ResultBuffer* last = node; last; last = last->next)
            if (!last->next) {
                *tail_ = node;
                // tail_ is the address of the link to fill next: head_ itself while the chain is
                // empty, then the last node's next. This makes the first append no special case.
                tail_ = &last->next;
                return;
            }
    }
    void Append(int type) { Append(NewNode(type)); }
    // Hands the nodes to the caller, who has to release them. The chain is empty afterwards and
    // its destructor has nothing left to free.
    ResultBuffer* Take() {
        ResultBuffer* head = head_;
        head_ = nullptr;
        tail_ = &head_;
        return head;
    }
    const ResultBuffer* head() const { return head_; }

private:
    ResultBuffer* head_ = nullptr;
    ResultBuffer** tail_ = &head_;
};

// Letter case is ignored, so NIL and nil are the same. The kind is tested as well, so the string
// "nil" does not match.
bool IsSymbol(const Form& form, std::string_view name) {
    return form.kind == Form::Kind::Symbol && EqualNoCase(form.text, name);
}

bool IsNumber(const Form& form) { return form.kind == Form::Kind::Integer || form.kind == Form::Kind::Real; }

double NumberOf(const Form& form) {
    return form.kind == Form::Kind::Integer ? static_cast<double>(form.integer) : form.real;
}

ResultBuffer* IntegerNode(long long value) {
    // The node type depends on the value: 32767 gives a TYPE_SHORT node and 32768 a TYPE_LONG one.
    if (value >= -32768 && value <= 32767) {
        ResultBuffer* node = NewNode(TYPE_SHORT);
        node->value.integer = static_cast<std::int16_t>(value);
        return node;
    }
    ResultBuffer* node = NewNode(TYPE_LONG);
    node->value.longInteger = static_cast<std::int32_t>(value);
    return node;
}

ResultBuffer* StringNode(std::string_view text) {
    ResultBuffer* node = NewNode(TYPE_STRING);
    node->value.string = HeapString(text);
    return node;
}

// Appends a form as data, running nothing, so a call inside a quoted list is not evaluated. On
// failure the nodes appended so far stay in the chain, and the Chain's owner frees them.
bool AppendLiteral(const Form& form, Chain& chain, std::string* error) {
    switch (form.kind) {
    case Form::Kind::Integer:
        chain.Append(IntegerNode(form.integer));
        return true;
    case Form::Kind::Real: {
        ResultBuffer* node = NewNode(TYPE_REAL);
        node->value.real = form.real;
        chain.Append(node);
        return true;
    }
    case Form::Kind::String:
        chain.Append(StringNode(form.text));
        return true;
    case Form::Kind::Symbol:
        if (IsSymbol(form, "nil")) {
            chain.Append(TYPE_NIL);
            return true;
        }
        if (IsSymbol(form, "T")) {
            chain.Append(TYPE_T);
            return true;
        }
        // Symbols other than nil and T have no value here, so they are refused.
        return Fail("bad argument type: symbol " + form.text, error);
    case Form::Kind::Quoted:
        // The quote mark is dropped and only what it stands before is appended.
        return AppendLiteral(form.items[0], chain, error);
    case Form::Kind::List:
        break;
    }
    // The empty list and nil are the same value.
    if (form.items.empty()) {
        chain.Append(TYPE_NIL);
        return true;
    }
    // A plain list of two or three numbers becomes one point node, its integers turned into reals:
    // (1 2) gives the point 1.0, 2.0. The dotted (1 . 2), the list (1 2 3 4) and a list holding a
    // string stay lists.
    bool point = !form.dotted && (form.items.size() == 2 || form.items.size() == 3);
    for (const Form& item : form.items)
        point = point && IsNumber(item);
    if (point) {
        ResultBuffer* node = NewNode(form.items.size() == 2 ? TYPE_POINT : TYPE_POINT3D);
        for (std::size_t axis = 0; axis < form.items.size(); ++axis)
            node->value.point[axis] = NumberOf(form.items[axis]);
        chain.Append(node);
        return true;
    }
    chain.Append(TYPE_LIST_BEGIN);
    for (const Form& item : form.items)
        if (!AppendLiteral(item, chain, error))
            return false;
    // The closing marker tells the two kinds of list apart, and TYPE_DOTTED stands in place of
    // TYPE_LIST_END. (0 . "LINE") becomes TYPE_LIST_BEGIN, 0, "LINE", TYPE_DOTTED, which PrintOne
    // reads back the same way.
    chain.Append(form.dotted ? TYPE_DOTTED : TYPE_LIST_END);
    return true;
}

// The value of a host function as one node (TYPE_NIL when it gives nil), or null with *error.
ResultBuffer* HostValue(std::string_view name, const ResultBuffer* arguments, std::string* error) {
    // Gives the text of the only argument, or null with the error set when there is none, when it
    // is not a string or when more follow. A string node without text counts as "", so null means
    // an error and nothing else.
    auto oneString = [&]() -> const char* {
        if (!arguments || arguments->type != TYPE_STRING || arguments->next) {
            if (error)
                *error = arguments ? "bad argument type" : "too few arguments";
            return nullptr;
        }
        return arguments->value.string ? arguments->value.string : "";
    };
    Session& session = Session::Get();
    // There may be no active drawing, in which case entlast and handent give nil.
    Drawing* drawing = session.active();
    if (EqualNoCase(name, "entlast")) {
        if (arguments) {
            if (error)
                *error = "too many arguments";
            return nullptr;
        }
        // Slot 0 stands for no entity, and that is an answer of nil, not an error.
        Slot last = drawing ? drawing->LastEntity() : 0;
        if (!last)
            return NewNode(TYPE_NIL);
        ResultBuffer* node = NewNode(TYPE_ENAME);
        node->value.name = Session::NameOf(*drawing, last);
        return node;
    }
    if (EqualNoCase(name, "handent")) {
        const char* handle = oneString();
        if (!handle)
            return nullptr;
        char* end = nullptr;
        Handle value = std::strtoull(handle, &end, 16);
        // The whole text has to be hexadecimal: "1F" looks up 31, while "1G" and "" give nil.
        // Handles from kHiddenHandles upwards are treated as not found.
        Slot slot = drawing && *handle && *end == '\0' && value < Drawing::kHiddenHandles
                        ? drawing->FindHandle(value)
                        : 0;
        if (!slot)
            return NewNode(TYPE_NIL);
        ResultBuffer* node = NewNode(TYPE_ENAME);
        node->value.name = Session::NameOf(*drawing, slot);
        return node;
    }
    // getvar
    const char* variable = oneString();
    if (!variable)
        return nullptr;
    // Every name not tested above ends up here as getvar, so callers have to pass the name through
    // IsHostFunction first.
    const VarValue* value = session.Variable(variable);
    // An unknown variable gives nil and no error.
    if (!value)
        return NewNode(TYPE_NIL);
    ResultBuffer* node = nullptr;
    switch (value->type) {
    case VarType::Short:
    case VarType::Long:
        return IntegerNode(value->integer);
    case VarType::Real:
        node = NewNode(TYPE_REAL);
        node->value.real = value->real;
        return node;
    case VarType::Text:
        return StringNode(value->text);
    case VarType::Point2:
    case VarType::Point3:
        node = NewNode(value->type == VarType::Point2 ? TYPE_POINT : TYPE_POINT3D);
        // All three axes are copied for a 2D point too. The node's type tells readers such as
        // PrintOne how many of them count.
        for (int axis = 0; axis < 3; ++axis)
            node->value.point[axis] = value->point[axis];
        return node;
    }
    return NewNode(TYPE_NIL);
}

// Declared ahead because AppendArguments and AppendValue call each other, once for each level of
// nested calls. The depth limit in Reader bounds this recursion too.
bool AppendValue(const Form& form, Chain& chain, std::string* error);

// The values of the call form's items after its head, in order.
bool AppendArguments(const Form& form, Chain& arguments, std::string* error) {
    // Starts at 1 because item 0 is the name of the function.
    for (std::size_t i = 1; i < form.items.size(); ++i)
        if (!AppendValue(form.items[i], arguments, error))
            return false;
    return true;
}

bool AppendValue(const Form& form, Chain& chain, std::string* error) {
    // Only a list that starts with a symbol is a call. Anything else is data, so (1 2) passes as a
    // point without a quote.
    if (form.kind != Form::Kind::List || form.items.empty() || form.items[0].kind != Form::Kind::Symbol)
        return AppendLiteral(form, chain, error);
    const Form& head = form.items[0];
    // Tested before the host functions because its item must not be evaluated: (quote x) gives the
    // same as 'x.
    if (IsSymbol(head, "quote")) {
        if (form.items.size() != 2)
            return Fail("bad argument type", error);
        return AppendLiteral(form.items[1], chain, error);
    }
    if (!IsHostFunction(head.text) || form.dotted)
        return Fail("no function definition: " + FoldCase(head.text), error);
    // The inner call's arguments get their own chain, which is freed on return whether or not the
    // call succeeds. For (foo (handent "1F")) it holds "1F", and only the resulting entity name or
    // nil reaches foo's chain.
    Chain arguments;
    if (!AppendArguments(form, arguments, error))
        return false;
    ResultBuffer* value = HostValue(head.text, arguments.head(), error);
    if (!value)
        return false;
    chain.Append(value);
    return true;
}

// Writes the text so that ReadString gives the same string back. A null text prints as an empty
// string.
void PrintString(std::string& out, const char* text) {
    out += '"';
    for (const char* c = text ? text : ""; *c; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        // A two-byte character is copied whole, because its second byte may equal a backslash or a
        // quote and must not be escaped. The test of c[1] keeps a lead byte at the very end from
        // stepping over the terminator.
        if (byte >= 0x81 && byte <= 0xFE && c[1]) {
            out += *c;
            out += *++c;
            continue;
        }
        switch (*c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += *c;
            break;
        }
    }
    out += '"';
}

std::string RealText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string result = text;
    // A real has to look different from an integer, so "2" becomes "2.0". Text with a dot or an
    // exponent stays as it is, 1234567 printing as 1.23457e+06, and the "n" keeps "inf" and "nan"
    // from getting a suffix.
    if (result.find_first_of(".en") == std::string::npos)
        result += ".0";
    return result;
}

// One value: a node, or a list from TYPE_LIST_BEGIN to its end. Gives the node after it.
const ResultBuffer* PrintOne(std::string& out, const ResultBuffer* node) {
    switch (node->type) {
    case TYPE_LIST_BEGIN: {
        std::vector<std::string> items;
        const ResultBuffer* next = node->next;
        // Each round prints one whole item, nested lists included, and moves on to the node after
        // it. The loop also ends where the chain does, so a list without its closing marker still
        // prints.
        while (next && next->type != TYPE_LIST_END && next->type != TYPE_DOTTED) {
            items.emplace_back();
            next = PrintOne(items.back(), next);
        }
        // The marker that shows a list is dotted comes last, so the items are collected first and
        // joined afterwards. With fewer than two items there is nothing to put a dot between, and
        // the list prints as a plain one.
        bool dotted = next && next->type == TYPE_DOTTED && items.size() >= 2;
        out += '(';
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The dot goes only before the last item, so the items 1, 2, 3 of a dotted list print
            // as (1 2 . 3).
            if (i)
                out += dotted && i + 1 == items.size() ? " . " : " ";
            out += items[i];
        }
        out += ')';
        // Steps over the closing marker, so that the caller goes on with the value after the list.
        return next ? next->next : nullptr;
    }
    case TYPE_NIL:
    case TYPE_NONE:
        out += "nil";
        break;
    case TYPE_T:
        out += 'T';
        break;
    case TYPE_SHORT:
        out += std::to_string(node->value.integer);
        break;
    case TYPE_LONG:
        out += std::to_string(node->value.longInteger);
        break;
    case TYPE_REAL:
    case TYPE_ANGLE:
    case TYPE_ORIENT:
        out += RealText(node->value.real);
        break;
    case TYPE_STRING:
        PrintString(out, node->value.string);
        break;
    case TYPE_POINT:
        out += '(' + RealText(node->value.point[0]) + ' ' + RealText(node->value.point[1]) + ')';
        break;
    case TYPE_POINT3D:
        out += '(' + RealText(node->value.point[0]) + ' ' + RealText(node->value.point[1]) + ' ' +
               RealText(node->value.point[2]) + ')';
        break;
    case TYPE_ENAME:
        out += FormatName(&node->value.name);
        break;
    default: {
        // The copy has its link cut so that FormatList gets this one value and not the rest of the
        // chain. The original node is left untouched.
        ResultBuffer copy = *node;
        copy.next = nullptr;
        out += FormatList(&copy);
        break;
    }
    }
    return node->next;
}

} // namespace

// Has to agree with HostValue, which takes any name it does not test for as getvar. A function
// added there needs its name here as well.
bool IsHostFunction(std::string_view name) {
    return EqualNoCase(name, "handent") || EqualNoCase(name, "entlast") || EqualNoCase(name, "getvar");
}

// Nested host calls run while the arguments are read, before the outer function does. The call is
// filled only on success, and the outer name is not checked against the host functions here. The
// argument nodes then belong to the call.
bool ReadLispCall(std::string_view text, LispCall& call, std::string* error) {
    Reader reader(text);
    Form form;
    if (!reader.ReadForm(form, error))
        return false;
    if (!reader.AtEnd())
        return Fail("extra text after the call", error);
    if (form.kind != Form::Kind::List || form.items.empty() || form.items[0].kind != Form::Kind::Symbol ||
        form.dotted)
        return Fail("bad function", error);
    Chain arguments;
    if (!AppendArguments(form, arguments, error))
        return false;
    call.name = form.items[0].text;
    call.arguments = arguments.Take();
    return true;
}

std::string EvaluateHostCall(const LispCall& call) {
    std::string error;
    ResultBuffer* value = HostValue(call.name, call.arguments, &error);
    // A null value means failure. A function that gives nil returns a TYPE_NIL node, so the two
    // are not mixed up.
    if (!value)
        return "; error: " + error;
    // The value is turned into text before its nodes are released. The call's arguments are not
    // released here and stay with whoever owns the call.
    std::string text = PrintLispValue(value);
    ReleaseList(value);
    return text;
}

std::string PrintLispValue(const ResultBuffer* value) {
    if (!value)
        return "nil";
    std::string out;
    const ResultBuffer* next = PrintOne(out, value);
    // A single value, which may itself be a whole list, prints without further parens.
    if (!next)
        return out;
    // More than one value: the chain is a list.
    std::string list = "(" + out;
    // Two separate nodes 1 and 2 come out as "(1 2)", the first being already in the text when the
    // loop starts.
    while (next) {
        list += ' ';
        std::string item;
        next = PrintOne(item, next);
        list += item;
    }
    return list + ")";
}

} // namespace host
