// sds_tblsearch, sds_tblnext, sds_tblobjname, sds_namedobjdict, sds_dictsearch, sds_regapp,
// sds_xdsize, sds_xdroom, sds_snvalid, sds_xstrcase.
#include "host/calllog.h"

#include "commands/undo.h"

#include "host/entity_data.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <sds.h>

#include <map>
#include <optional>

namespace host {

namespace {

// Functions that return a pointer call this for the errno alone and return null themselves.
int Fail(int errnoValue) {
    Session::Get().SetErrno(errnoValue);
    return STATUS_ERROR;
}

// A table as sds_ functions name it: one of the symbol tables, or "BLOCK" for block definitions.
struct TableRef {
    bool blocks = false;
    Table table = Table::Layer;
};

// Only the name BLOCK, in either case, selects block definitions; a name that resolves to the
// BlockRecord table is refused like an unknown one, so callers have one failure to handle.
std::optional<TableRef> TableOf(const char* name) {
    if (!name)
        return std::nullopt;
    if (EqualNoCase(name, "BLOCK"))
        return TableRef{true, Table::BlockRecord};
    std::optional<Table> table = TableFromName(name);
    if (!table || *table == Table::BlockRecord)
        return std::nullopt;
    return TableRef{false, *table};
}

// Model and paper space (and further layouts) are block definitions that the BLOCK table does
// not show.
bool IsLayoutBlock(std::string_view name) {
    // A prefix test on the folded name, so that *Paper_Space0 counts as a layout as well as
    // *Paper_Space.
    std::string folded = FoldCase(name);
    return folded.rfind("*MODEL_SPACE", 0) == 0 || folded.rfind("*PAPER_SPACE", 0) == 0;
}

// The entries of a table are the live records after the head of its container, or the BLOCK
// entities of the definitions that are not layouts, in the order of the BLOCKS section. An entry
// is found by its index there; entries are only ever added at the end, so indexes stay.
std::size_t EntryCount(const Drawing& drawing, const TableRef& table) {
    if (table.blocks)
        return drawing.blocks().size();
    // A missing container counts as empty. EntryAt relies on this: it uses the container unchecked
    // and must only be given an index below this count.
    const Container* records = drawing.TableContainer(table.table);
    return records ? records->slots.size() : 0;
}

// The entry at `index`, or 0 when the index holds none (the head, an erased record, a layout).
Slot EntryAt(const Drawing& drawing, const TableRef& table, std::size_t index) {
    if (table.blocks) {
        const BlockDef& block = drawing.blocks()[index];
        const DbObject* begin = drawing.Object(block.block);
        return begin && !begin->erased() && !IsLayoutBlock(begin->Text(2)) ? block.block : 0;
    }
    if (index == 0)
        return 0;
    Slot slot = drawing.TableContainer(table.table)->slots[index];
    const DbObject* record = drawing.Object(slot);
    return record && !record->erased() ? slot : 0;
}

// The slot must come from FindEntry. For a symbol table the record's own position is the index;
// for blocks it is the distance of the definition from the start of the vector, so the third
// definition gives 2.
std::size_t IndexOfEntry(const Drawing& drawing, const TableRef& table, Slot slot) {
    if (!table.blocks)
        return drawing.Object(slot)->position();
    const std::vector<BlockDef>& blocks = drawing.blocks();
    const BlockDef* block = drawing.BlockOfContainer(drawing.Object(slot)->container());
    return static_cast<std::size_t>(block - blocks.data());
}

// Gives 0 for a null name, an unknown one and a layout block, which keeps searches in step with
// what EntryAt lets sds_tblnext show.
Slot FindEntry(const Drawing& drawing, const TableRef& table, const char* name) {
    if (!name)
        return 0;
    if (table.blocks) {
        const BlockDef* block = drawing.FindBlock(name);
        return block && !IsLayoutBlock(name) ? block->block : 0;
    }
    return drawing.FindRecord(table.table, name);
}

ResultBuffer* ListOfEntry(const Drawing& drawing, Slot slot) { return ObjectList(drawing, slot); }

// Where sds_tblnext stands in each table of each drawing: one past the index of the entry it
// gave last (0: before the first).
std::map<std::pair<std::int32_t, int>, std::size_t>& Cursors() {
    static std::map<std::pair<std::int32_t, int>, std::size_t> cursors;
    return cursors;
}

// Blocks get -1 as their key instead of the number of the table stored in the TableRef.
int CursorKey(const TableRef& table) { return table.blocks ? -1 : static_cast<int>(table.table); }

// Extended data of a list for sds_xdsize: the groups after -3 (or from the first 1001).
bool XdataOfList(const Drawing& drawing, const ResultBuffer* list, GroupList& xdata) {
    // A -3 node is skipped wherever it stands, and an empty list gives empty data and succeeds.
    // Codes outside the listed ranges end the conversion: 1005 is taken, 1006 is refused.
    for (const ResultBuffer* node = list; node; node = node->next) {
        if (node->type == -3)
            continue;
        int code = node->type;
        bool known = (code >= 1000 && code <= 1005) || (code >= 1010 && code <= 1013) ||
                     (code >= 1040 && code <= 1042) || code == 1070 || code == 1071;
        if (!known)
            return false;
        Group group;
        if (!GroupFromNode(drawing, *node, 3, group, nullptr))
            return false;
        xdata.push_back(group);
    }
    return true;
}

} // namespace

} // namespace host

using namespace host;

extern "C" {

ResultBuffer* sds_tblsearch(const char* table, const char* name, int setNext) {
    LogCall("sds_tblsearch", [&] {
        return std::vector<std::string>{QuoteArgument(table), QuoteArgument(name), std::to_string(setNext)};
    });
    Drawing* drawing = Session::Get().active();
    std::optional<TableRef> ref = TableOf(table);
    if (!drawing || !ref) {
        Fail(kErrnoInvalidTableName);
        return nullptr;
    }
    // A name that is not found returns null without Fail being called; only a bad table name or
    // the lack of a drawing leads there.
    Slot slot = FindEntry(*drawing, *ref, name);
    if (!slot)
        return nullptr;
    // The cursor goes one past the entry found: with the entry at index 4 it becomes 5, and the
    // next sds_tblnext without rewind looks from 5 on.
    if (setNext)
        Cursors()[{drawing->id(), CursorKey(*ref)}] = IndexOfEntry(*drawing, *ref, slot) + 1;
    return ListOfEntry(*drawing, slot);
}

ResultBuffer* sds_tblnext(const char* table, int rewind) {
    LogCall("sds_tblnext", [&] {
        return std::vector<std::string>{QuoteArgument(table), std::to_string(rewind)};
    });
    Drawing* drawing = Session::Get().active();
    std::optional<TableRef> ref = TableOf(table);
    if (!drawing || !ref) {
        Fail(kErrnoInvalidTableName);
        return nullptr;
    }
    std::size_t& cursor = Cursors()[{drawing->id(), CursorKey(*ref)}];
    if (rewind)
        cursor = 0;
    std::size_t count = EntryCount(*drawing, *ref);
    // Starts at the cursor and steps over indexes that hold no entry. After a rewind on a symbol
    // table, index 0 is the head and is skipped; a live record at 1 is returned and the cursor is
    // left at 2. At the end the cursor stays at the count, so an entry added later is still found
    // by a further call.
    for (; cursor < count; ++cursor)
        if (Slot slot = EntryAt(*drawing, *ref, cursor)) {
            // The return leaves the loop before its own increment, so the cursor is advanced here;
            // otherwise the same entry would be given again.
            ++cursor;
            return ListOfEntry(*drawing, slot);
        }
    return nullptr;
}

int sds_tblobjname(const char* table, const char* name, EntityName* result) {
    LogCall("sds_tblobjname", [&] {
        return std::vector<std::string>{QuoteArgument(table), QuoteArgument(name)};
    });
    Drawing* drawing = Session::Get().active();
    std::optional<TableRef> ref = TableOf(table);
    if (!drawing || !ref)
        return Fail(kErrnoInvalidTableName);
    // Unlike in sds_tblsearch, a missing name is an error here with its own errno. A null result
    // pointer is allowed and turns the call into a test for existence.
    Slot slot = FindEntry(*drawing, *ref, name);
    if (!slot)
        return Fail(kErrnoInvalidTableArgument);
    if (result)
        *result = Session::NameOf(*drawing, slot);
    return STATUS_OK;
}

int sds_namedobjdict(EntityName* result) {
    LogCall("sds_namedobjdict");
    Drawing* drawing = Session::Get().active();
    Slot slot = drawing ? drawing->NamedObjectDictionary() : 0;
    if (!slot)
        return Fail(kErrnoInvalidName);
    if (result)
        *result = Session::NameOf(*drawing, slot);
    return STATUS_OK;
}

ResultBuffer* sds_dictsearch(const EntityName* dictionary, const char* key, int setNext) {
    LogCall("sds_dictsearch", [&] {
        return std::vector<std::string>{FormatName(dictionary), QuoteArgument(key), std::to_string(setNext)};
    });
    ObjectRef ref = Session::Get().Resolve(dictionary);
    // Erased dictionaries and null keys share one errno, while a key that is simply absent returns
    // null without a call to Fail.
    if (!ref || ref.object->erased() || !key) {
        Fail(kErrnoInvalidName);
        return nullptr;
    }
    Slot entry = ref.drawing->DictionaryEntry(ref.slot, key);
    if (!entry)
        return nullptr;
    return ListOfEntry(*ref.drawing, entry);
}

int sds_regapp(const char* application) {
    LogCall("sds_regapp", [&] { return std::vector<std::string>{QuoteArgument(application)}; });
    Drawing* drawing = Session::Get().active();
    if (!drawing || !application || !IsValidSymbolName(application, false))
        return Fail(kErrnoInvalidSymbolName);
    if (drawing->FindRecord(Table::Appid, application))
        return Fail(kErrnoDuplicateApplication);
    // Opened after the checks, so that an invalid or duplicate name makes no undo step; it stays
    // in scope while MakeRecord adds the record.
    UndoStep step(*drawing, "REGAPP");
    GroupList record{Group::Text(0, "APPID"), Group::Text(2, application), Group::Integer(70, 0)};
    if (std::optional<Refusal> refusal = MakeRecord(*drawing, std::move(record), nullptr))
        return Fail(refusal->errnoValue);
    return STATUS_OK;
}

int sds_xdsize(const ResultBuffer* list, int32_t* size) {
    LogCall("sds_xdsize", [&] { return std::vector<std::string>{FormatList(list)}; });
    GroupList xdata;
    Drawing* drawing = Session::Get().active();
    // The conversion needs the drawing, so the call fails without an active one even for a list
    // that would be valid.
    if (!drawing || !XdataOfList(*drawing, list, xdata))
        return Fail(kErrnoBadXdataType);
    if (size)
        *size = XdataSize(xdata);
    return STATUS_OK;
}

int sds_xdroom(const EntityName* entity, int32_t* room) {
    LogCall("sds_xdroom", [&] { return std::vector<std::string>{FormatName(entity)}; });
    ObjectRef ref = Session::Get().Resolve(entity);
    if (!ref || ref.object->erased())
        return Fail(kErrnoInvalidName);
    if (room)
        *room = kXdataRoom - XdataSize(ref.object->groups(), ref.object->xdataStart());
    return STATUS_OK;
}

int sds_snvalid(const char* name, int allowPipe) {
    LogCall("sds_snvalid", [&] {
        return std::vector<std::string>{QuoteArgument(name), std::to_string(allowPipe)};
    });
    if (!name || !IsValidSymbolName(name, allowPipe != 0))
        return Fail(kErrnoInvalidSymbolName);
    return STATUS_OK;
}

char* sds_xstrcase(char* text) {
    LogCall("sds_xstrcase", [&] { return std::vector<std::string>{QuoteArgument(text)}; });
    if (!text)
        return nullptr;
    // The folded text is copied over the caller's buffer without a terminator; the old one still
    // ends the string, which holds as long as folding keeps the length.
    std::string folded = FoldCase(text);
    std::copy(folded.begin(), folded.end(), text);
    return text;
}

} // extern "C"
