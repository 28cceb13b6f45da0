// sds_command and sds_cmd: items for the host-command interpreter.
#include "commands/interpreter.h"

#include "host/calllog.h"
#include "host/resbuf.h"

#include "standin/transcript.h"

#include <cstdarg>
#include <vector>

namespace host {

namespace {

// How one item reads in the call log: as the host's LISP prints a value.
std::string ItemText(const ResultBuffer& item) {
    // The copy is cut off from its chain, so that FormatList prints this one item and not those
    // that follow it.
    ResultBuffer single = item;
    single.next = nullptr;
    std::string text = FormatList(&single);
    // The first and last characters enclose the one-item list and are dropped; a shorter text is
    // returned whole.
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
}

// Both entry points end here. The whole list must turn into tokens before the interpreter gets any
// of it, so one unusable item refuses the call with STATUS_ERROR and its reason goes to the
// transcript.
int Run(const char* function, const ResultBuffer* items) {
    LogCall(function, [&] {
        std::vector<std::string> arguments;
        for (const ResultBuffer* item = items; item && item->type != 0 && item->type != TYPE_NONE;
             item = item->next)
            arguments.push_back(ItemText(*item));
        return arguments;
    });
    std::vector<Token> tokens;
    std::string why;
    if (!TokensFromList(items, tokens, &why)) {
        standin::Transcript::Get().StartLine();
        standin::Transcript::Get().Write(std::string(function) + ": " + why + "\n");
        return STATUS_ERROR;
    }
    return Interpreter::Get().RunItems(std::move(tokens));
}

} // namespace

} // namespace host

using namespace host;

extern "C" {

// The arguments are a type followed by its value, ended by 0 or TYPE_NONE. The caller must pass
// each value in the C type that its case reads, as va_arg cannot check it.
int sds_command(int type, ...) {
    // The items as one list on the stack: the list's strings, points and names stay the caller's.
    std::vector<ResultBuffer> items;
    std::va_list arguments;
    va_start(arguments, type);
    bool known = true;
    for (; type != 0 && type != TYPE_NONE && known; type = va_arg(arguments, int)) {
        ResultBuffer item{};
        item.type = static_cast<std::int16_t>(type);
        switch (type) {
        case TYPE_STRING: {
            const char* text = va_arg(arguments, const char*);
            item.value.string = const_cast<char*>(text ? text : "");
            break;
        }
        case TYPE_POINT:
        case TYPE_POINT3D:
            // A null pointer is still consumed, which keeps the arguments in step; the point then
            // stays 0,0,0 from the item's initialisation.
            if (const double* point = va_arg(arguments, const double*))
                for (int axis = 0; axis < 3; ++axis)
                    item.value.point[axis] = point[axis];
            break;
        case TYPE_REAL:
        case TYPE_ANGLE:
        case TYPE_ORIENT:
            item.value.real = va_arg(arguments, double);
            break;
        case TYPE_SHORT:
            // A short passed through "..." arrives promoted to int, so it is read as int and
            // narrowed.
            item.value.integer = static_cast<std::int16_t>(va_arg(arguments, int));
            break;
        case TYPE_LONG:
            item.value.longInteger = va_arg(arguments, std::int32_t);
            break;
        case TYPE_ENAME:
            if (const EntityName* name = va_arg(arguments, const EntityName*))
                item.value.name = *name;
            break;
        case TYPE_SELSET:
            if (const SelectionSetName* set = va_arg(arguments, const SelectionSetName*))
                item.value.selection = *set;
            break;
        default:
            // The value of an unknown type cannot be read: the list ends here, refused below.
            known = false;
            break;
        }
        // The unknown item is added too, so that TokensFromList meets its type and can name it.
        items.push_back(item);
        if (!known)
            break;
    }
    va_end(arguments);
    // The links are made only once the vector is complete: growing it may move the items, which
    // would leave earlier pointers dangling.
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        items[i].next = &items[i + 1];
    return Run("sds_command", items.empty() ? nullptr : items.data());
}

int sds_cmd(const ResultBuffer* items) { return Run("sds_cmd", items); }

} // extern "C"
