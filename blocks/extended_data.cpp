// XDATA and XDLIST: typed values entered one by one and added to an object's extended data inside
// the application's brace pair, and the extended data of one application (or of all) listed group
// by group with the room left.
#include "dimension_lists.h"

#include <strings_annotation.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <cstring>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Returning void keeps the command line free of a printed result, while the status still goes to
// the host.
int ReturnVoid(int status) {
    sds_retvoid();
    return status;
}

// The kind selects the input function and the value member in ReadXdataItem; several group codes
// share one kind.
enum class ItemKind { Point, Distance, Handle, Integer, Layer, Long, Real, String };

struct ItemKeyword {
    const char* keyword;
    int code;
    unsigned prompt;
    ItemKind kind;
};

// The capitals are the abbreviation the user may type. The input function hands back the keyword
// as spelled in kItemKeywordList, and the lookup is an exact comparison, so both spellings must
// stay identical.
constexpr ItemKeyword kItemKeywords[] = {
    {"3Real", 1010, IDS_XDATA_3REAL, ItemKind::Point},
    {"DIRection", 1013, IDS_XDATA_DIRECTION, ItemKind::Point},
    {"DISPlacement", 1012, IDS_XDATA_DISPLACEMENT, ItemKind::Point},
    {"DISTance", 1041, IDS_XDATA_DISTANCE, ItemKind::Distance},
    {"Handle", 1005, IDS_XDATA_HANDLE, ItemKind::Handle},
    {"Integer", 1070, IDS_XDATA_INTEGER, ItemKind::Integer},
    {"LAyer", 1003, IDS_XDATA_LAYER, ItemKind::Layer},
    {"LOng", 1071, IDS_XDATA_LONG, ItemKind::Long},
    {"Position", 1011, IDS_XDATA_POSITION, ItemKind::Point},
    {"Real", 1040, IDS_XDATA_REAL, ItemKind::Real},
    {"SCale", 1042, IDS_XDATA_SCALE, ItemKind::Real},
    {"STring", 1000, IDS_XDATA_STRING, ItemKind::String},
};

// "EXit" and "Xit" have no entry in the table above because they end the loop in ReadXdataItems.
constexpr const char* kItemKeywordList =
    "STring LAyer 3Real Position DISPlacement Handle DIRection Real DISTance SCale Integer LOng EXit Xit";

// The items entered so far: the chain newest first between its braces, their number and the
// summary that mirrors the chain.
struct XdataItems {
    ResultBuffer* chain = nullptr;
    int count = 0;
    CString summary;

    // Releases whatever the chain still holds on an early return. Code that hands the chain to an
    // entity list must set it to null, or the nodes are freed twice.
    ~XdataItems() { sds_relrb(chain); }

    // Used directly for the braces, which must not raise the count; entered values go through Add.
    // The line is put before the summary just as the node is put before the chain, so the two keep
    // the same order.
    void PutInFront(ResultBuffer* node, const CString& line) {
        node->next = chain;
        chain = node;
        summary = line + summary;
    }
    void Add(ResultBuffer* node, const CString& line) {
        PutInFront(node, line);
        ++count;
    }
};

ResultBuffer* StringNode(int code, const char* text) {
    ResultBuffer* node = nullptr;
    NewStringResultBuffer(code, text, &node);
    return node;
}

bool LayerExists(const char* name) {
    ResultBuffer* record = sds_tblsearch("layer", name, 0);
    sds_relrb(record);
    return record != nullptr;
}

// "0" is the null handle, which refers to no object and is accepted without a lookup.
bool HandleExists(const char* handle) {
    EntityName entity;
    return std::strcmp(handle, "0") == 0 || sds_handent(handle, &entity) == STATUS_OK;
}

// Asks for one item of the keyword and adds it. STATUS_OK when an item was taken or a handle was
// dropped; otherwise the input function's result (STATUS_ERROR for a layer that does not exist).
int ReadXdataItem(const ItemKeyword& item, XdataItems& items) {
    const CString prompt = Text(item.prompt);
    CString line;
    ResultBuffer* node = nullptr;
    int status = STATUS_OK;
    switch (item.kind) {
    case ItemKind::Point: {
        Point3 point;
        status = sds_getpoint(nullptr, prompt, point);
        // Enter or Esc leaves before a node is made, so nothing has to be released and the items
        // stay as they were.
        if (status != STATUS_OK)
            return status;
        node = sds_newrb(item.code);
        CopyPoint(node->value.point, point);
        line.Format("  (%d %.4f %.4f %.4f)", item.code, point[0], point[1], point[2]);
        break;
    }
    case ItemKind::Distance:
    case ItemKind::Real: {
        double value = 0;
        status = item.kind == ItemKind::Distance ? sds_getdist(nullptr, prompt, &value)
                                                 : sds_getreal(prompt, &value);
        if (status != STATUS_OK)
            return status;
        node = sds_newrb(item.code);
        node->value.real = value;
        line.Format("  (%d %.4f)", item.code, value);
        break;
    }
    case ItemKind::Integer:
    case ItemKind::Long: {
        int value = 0;
        // Bit 4 refuses negative numbers. It applies to the next input call alone, so the Long
        // kind, which skips it, accepts them.
        if (item.kind == ItemKind::Integer)
            sds_initget(4, nullptr);
        status = sds_getint(prompt, &value);
        if (status != STATUS_OK)
            return status;
        node = sds_newrb(item.code);
        if (item.kind == ItemKind::Integer)
            node->value.integer = static_cast<int16_t>(value);
        else
            node->value.longInteger = value;
        line.Format("  (%d %ld)", item.code, static_cast<long>(value));
        break;
    }
    case ItemKind::Handle:
    case ItemKind::Layer:
    case ItemKind::String: {
        char text[SDS_MAX_ANSWER] = "";
        // The 1 lets the answer contain blanks, so Enter is what ends it.
        status = sds_getstring(1, prompt, text);
        if (status != STATUS_OK)
            return status;
        // The layer has to exist in the drawing. The error does not end the entry: ReadXdataItems
        // stops on STATUS_CANCEL only and asks for the next keyword.
        if (item.kind == ItemKind::Layer && !LayerExists(text)) {
            sds_printf("%s", (const char*)Text(IDS_XDATA_NO_LAYER));
            return STATUS_ERROR;
        }
        // An unknown handle is dropped with a message, an empty answer without one; in both cases
        // the count stays unchanged.
        if (item.kind == ItemKind::Handle && !HandleExists(text)) {
            if (*text)
                sds_printf("%s", (const char*)Text(IDS_XDATA_NO_HANDLE));
            return STATUS_OK;
        }
        node = StringNode(item.code, text);
        if (!node)
            return STATUS_ERROR;
        line.Format("  (%d %s)", item.code, text);
        break;
    }
    }
    items.Add(node, line);
    return STATUS_OK;
}

// The keyword loop: items until "EXit", "Xit" or Enter, between a brace pair. STATUS_CANCEL on Esc.
int ReadXdataItems(XdataItems& items) {
    // Nodes are added in front, so the closing brace goes in first and the opening one last.
    // Entering the real 2.5 and then the integer 7 gives "{", 7, 2.5, "}". The extra ")" in this
    // line closes the parenthesis that C_xdata opens before the application name.
    items.PutInFront(StringNode(1002, "}"), "(1002 . \"}\") )");
    const CString prompt = Text(IDS_XDATA_ITEM_OPTION);
    for (;;) {
        char keyword[SDS_MAX_ANSWER] = "";
        // The keyword list holds for one input call, so it is set again in each round.
        sds_initget(0, kItemKeywordList);
        const int status = sds_getkword(prompt, keyword);
        // The chain has no opening brace yet at this point; the caller gives it up and the
        // destructor of XdataItems releases it.
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status != STATUS_OK || std::strcmp(keyword, "EXit") == 0 || std::strcmp(keyword, "Xit") == 0)
            break;
        // A failed or skipped item just leads back to the keyword prompt, whereas Esc inside an
        // item abandons the whole entry.
        for (const ItemKeyword& item : kItemKeywords)
            if (std::strcmp(keyword, item.keyword) == 0 && ReadXdataItem(item, items) == STATUS_CANCEL)
                return STATUS_CANCEL;
    }
    items.PutInFront(StringNode(1002, "{"), "(1002 . \"{\")");
    return STATUS_OK;
}

// The object and the application name: mode 1 insists on a name, mode 2 takes Enter as "*".
int AskXdataApplication(int mode, EntityName& entity, CString& name) {
    Point3 point;
    // A pick that hits nothing asks again; Esc is the way out without an object.
    for (;;) {
        const int status = sds_entsel(nullptr, &entity, point);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status == STATUS_OK)
            break;
    }
    // Mode 3 highlights the object while the name is asked for and mode 4 takes the highlight off,
    // so each exit below this line has to call it with 4.
    sds_redraw(&entity, 3);
    char text[SDS_MAX_ANSWER] = "";
    if (mode == 1) {
        const CString prompt = Text(IDS_XDATA_APPLICATION) + ":";
        for (;;) {
            // With 0 a blank ends the answer, so the name cannot contain one.
            const int status = sds_getstring(0, prompt, text);
            if (status == STATUS_CANCEL) {
                sds_redraw(&entity, 4);
                return STATUS_CANCEL;
            }
            if (status == STATUS_OK && *text)
                break;
        }
    } else {
        const int status = sds_getstring(0, Text(IDS_XDATA_APPLICATION) + "<*>", text);
        if (status == STATUS_CANCEL) {
            sds_redraw(&entity, 4);
            return STATUS_CANCEL;
        }
        // "*" asks for the extended data of all applications.
        if (status != STATUS_OK || !*text)
            std::strcpy(text, "*");
    }
    sds_redraw(&entity, 4);
    name = text;
    return STATUS_OK;
}

ResultBuffer* LastNode(ResultBuffer* list) {
    while (list && list->next)
        list = list->next;
    return list;
}

// The application's 1001 node in the object's extended data, or null when the object does not
// carry that application's data.
ResultBuffer* ApplicationNode(ResultBuffer* xdataStart, const CString& name) {
    // The walk may start at the -3 node or at null: the type check passes over the first, and the
    // loop does not run for the second. Case is ignored in the comparison.
    for (ResultBuffer* node = xdataStart; node; node = node->next)
        if (node->type == 1001 && node->value.string && name.CompareNoCase(node->value.string) == 0)
            return node;
    return nullptr;
}

// Puts the items (the chain without its braces) into the application's own data: right after its
// opening brace, or in a new brace pair at the end of its data when it has none.
void MergeIntoApplication(ResultBuffer* application, XdataItems& items) {
    ResultBuffer* last = application;
    // The next 1001 node begins another application's data, so the search for a brace must stop
    // there.
    for (ResultBuffer* node = application->next; node && node->type != 1001; node = node->next) {
        // The new items go before the existing contents: with "{", A, "}" in the object and "{",
        // c, b, "}" entered, the result is "{", c, b, A, "}".
        if (node->type == 1002 && node->value.string && std::strcmp(node->value.string, "{") == 0) {
            ResultBuffer* opening = items.chain;
            ResultBuffer* closing = LastNode(opening);
            ResultBuffer* beforeClosing = opening;
            // The list is linked one way, so the node before the closing brace has to be found by
            // walking.
            while (beforeClosing->next != closing)
                beforeClosing = beforeClosing->next;
            // When the two are equal the pair is empty and there is nothing to move.
            if (beforeClosing != opening) {
                // The last item must be linked to the old contents before node->next is
                // overwritten, or those contents would be lost. Joining the two entered braces
                // afterwards leaves a bare pair in items.chain, which its destructor releases.
                beforeClosing->next = node->next;
                node->next = opening->next;
                opening->next = closing;
            }
            return;
        }
        last = node;
    }
    // No brace was found, so last is the final node of this application's data, or its 1001 node
    // when that stands alone. The whole chain goes in behind it, and a following application stays
    // linked after the closing brace.
    LastNode(items.chain)->next = last->next;
    last->next = items.chain;
    items.chain = nullptr;
}

} // namespace

int C_xdata(ResultBuffer*) {
    EntityName entity;
    CString name;
    if (AskXdataApplication(1, entity, name) == STATUS_CANCEL)
        return ReturnVoid(STATUS_CANCEL);
    // The data of all applications is loaded, so that an existing entry for the name can be found
    // and extended in place.
    ResultBuffer* object = EntityWithXdata(entity, "*");
    if (!object)
        return ReturnVoid(STATUS_ERROR);
    ResultBuffer* xdataStart = FindGroup(object, -3);
    // Registration succeeds for a new name only. A failure can mean that the name is already
    // registered or that it is not acceptable; the table lookup below tells the two apart.
    const bool registeredNow = sds_regapp(name) == STATUS_OK;
    if (registeredNow) {
        sds_printf(Text(IDS_XDATA_NEW_APPLICATION), (const char*)name);
    } else {
        ResultBuffer* record = sds_tblsearch("APPID", name, 0);
        sds_relrb(record);
        if (!record) {
            sds_printf("%s", (const char*)Text(IDS_XDATA_NOTHING_ADDED));
            sds_relrb(object);
            return ReturnVoid(STATUS_NONE);
        }
        sds_printf(Text(IDS_XDATA_REGISTERED), (const char*)name);
    }
    if (xdataStart) {
        int32_t size = 0;
        sds_xdsize(xdataStart, &size);
        sds_printf(Text(IDS_XDATA_HAS_DATA), static_cast<long>(size));
    }
    // Declared after the object list was fetched but owned separately: the early returns release
    // the object by hand and leave the items to the destructor.
    XdataItems items;
    if (ReadXdataItems(items) == STATUS_CANCEL) {
        sds_relrb(object);
        return ReturnVoid(STATUS_CANCEL);
    }
    // A newly registered name goes on even without items, and then gets an empty brace pair.
    if (!registeredNow && items.count == 0) {
        sds_printf("%s", (const char*)Text(IDS_XDATA_NOTHING_ADDED));
        sds_relrb(object);
        return ReturnVoid(STATUS_NONE);
    }
    CString head;
    head.Format("(%s  ", (const char*)name);
    items.summary = head + items.summary;
    // The result also decides the shape of the chain: without an existing entry it needs a 1001
    // node in front, with one it is merged behind the node already there.
    ResultBuffer* application = ApplicationNode(xdataStart, name);
    if (!application) {
        ResultBuffer* named = StringNode(1001, name);
        named->next = items.chain;
        items.chain = named;
    }
    int32_t size = 0, room = 0;
    // The size includes the braces and, for a new entry, the name. When the items are merged into
    // an existing pair the entered braces are not stored, so the measure is then slightly higher
    // than what is added.
    sds_xdsize(items.chain, &size);
    sds_xdroom(&entity, &room);
    // A chain that would fill the room exactly is refused as well.
    if (size >= room) {
        sds_printf("%s", (const char*)Text(IDS_XDATA_NO_ROOM));
        sds_relrb(object);
        return ReturnVoid(STATUS_ERROR);
    }
    if (application) {
        MergeIntoApplication(application, items);
    } else {
        // The application groups have to follow a -3 node, so one is appended first if the object
        // had no extended data.
        if (!xdataStart)
            AppendResultBuffer(&object, sds_newrb(-3));
        AppendResultBuffer(&object, items.chain);
        // The nodes now belong to the object list and are released with it.
        items.chain = nullptr;
    }
    const bool modified = sds_entmod(object) == STATUS_OK;
    if (modified) {
        // The summary contains entered texts, so it is passed as an argument; used as the format,
        // a "%" in it would be taken for a conversion.
        sds_printf("%s", (const char*)items.summary);
        sds_printf("%s", (const char*)Text(IDS_XDATA_ADDED));
    } else {
        sds_printf("%s", (const char*)Text(IDS_XDATA_NOTHING_ADDED));
    }
    sds_relrb(object);
    return ReturnVoid(modified ? STATUS_OK : STATUS_ERROR);
}

namespace {

void PrintXdataLine(const ResultBuffer& node) {
    // The resource text serves as the format string, so the type of each value passed must agree
    // with the conversion in that text; the casts below fix the integer types for this reason.
    const auto print = [](unsigned id, auto... values) { sds_printf(Text(id), values...); };
    const auto printPoint = [&](unsigned id) {
        print(id, node.value.point[0], node.value.point[1], node.value.point[2]);
    };
    switch (node.type) {
    case 1000:
        print(IDS_XDATA_LIST_1000, node.value.string);
        break;
    case 1001:
        print(IDS_XDATA_LIST_1001, node.value.string);
        break;
    case 1002:
        print(IDS_XDATA_LIST_1002, node.value.string);
        break;
    case 1003:
        print(IDS_XDATA_LIST_1003, node.value.string);
        break;
    case 1004:
        // For binary data just the label is printed, without the bytes.
        sds_printf("%s", (const char*)Text(IDS_XDATA_LIST_1004));
        break;
    case 1005:
        print(IDS_XDATA_LIST_1005, node.value.string);
        break;
    case 1010:
        printPoint(IDS_XDATA_LIST_1010);
        break;
    case 1011:
        printPoint(IDS_XDATA_LIST_1011);
        break;
    case 1012:
        printPoint(IDS_XDATA_LIST_1012);
        break;
    case 1013:
        printPoint(IDS_XDATA_LIST_1013);
        break;
    case 1040:
        print(IDS_XDATA_LIST_1040, node.value.real);
        break;
    case 1041:
        print(IDS_XDATA_LIST_1041, node.value.real);
        break;
    case 1042:
        print(IDS_XDATA_LIST_1042, node.value.real);
        break;
    case 1070:
        print(IDS_XDATA_LIST_1070, static_cast<int>(node.value.integer));
        break;
    case 1071:
        print(IDS_XDATA_LIST_1071, static_cast<long>(node.value.longInteger));
        break;
    default:
        // A code without a case of its own is listed by its number, with no attempt to read a
        // value whose type is not known here.
        print(IDS_XDATA_LIST_UNKNOWN, static_cast<int>(node.type));
        break;
    }
}

} // namespace

int C_XDLIST(ResultBuffer*) {
    EntityName entity;
    CString name;
    if (AskXdataApplication(2, entity, name) == STATUS_CANCEL)
        return ReturnVoid(STATUS_CANCEL);
    // The entered name, or "*", restricts which applications' data is fetched, so no filtering is
    // needed while printing.
    ResultBuffer* object = EntityWithXdata(entity, name);
    const ResultBuffer* xdataStart = FindGroup(object, -3);
    if (!xdataStart)
        sds_printf("%s", (const char*)Text(IDS_XDATA_NONE));
    // Starts behind the -3 node, which carries no value and would otherwise be listed as unknown.
    for (const ResultBuffer* node = xdataStart ? xdataStart->next : nullptr; node; node = node->next)
        PrintXdataLine(*node);
    int32_t room = 0;
    // The room belongs to the object, not to the chosen application, and is reported even when no
    // data was found.
    sds_xdroom(&entity, &room);
    sds_printf(Text(IDS_XDATA_ROOM), static_cast<long>(room));
    sds_relrb(object);
    return ReturnVoid(STATUS_OK);
}
