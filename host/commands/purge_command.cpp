// PURGE (-PURGE): removes unreferenced layers or blocks by name, asking for each when told to verify.
// Layer "0", "DEFPOINTS", the current layer and anything referenced stay, and the host says so.
#include "commands/commands.h"

#include "commands/layer_records.h"

#include "selection/wildcard.h"

#include <unordered_set>

namespace host {

namespace {

// An object with a parent counts too, so that children such as vertices and attributes are seen
// whatever container they are in.
bool InDrawingSpace(const Drawing& drawing, const DbObject& object) {
    ContainerKind kind = drawing.container(object.container()).kind;
    return kind == ContainerKind::Entities || kind == ContainerKind::Block || object.parent();
}

// The names (folded) that live entities use as layer (group 8) or as block (group 2 of INSERT and
// DIMENSION), in model space, paper space and block definitions.
std::unordered_set<std::string> UsedNames(const Drawing& drawing, bool layers) {
    // Contents of block definitions count even if the block itself is never inserted. If unused
    // block A holds an INSERT of B, the first run can purge A but reports B as in use; once A's
    // contents are erased, a second run can purge B.
    std::unordered_set<std::string> used;
    for (Slot slot = 1; slot < drawing.slotLimit(); ++slot) {
        const DbObject* object = drawing.Object(slot);
        if (!object || object->erased() || !InDrawingSpace(drawing, *object))
            continue;
        if (layers)
            used.insert(FoldCase(object->Text(8)));
        else if (object->type() == "INSERT" || object->type() == "DIMENSION")
            used.insert(FoldCase(object->Text(2)));
    }
    return used;
}

struct Candidate {
    std::string name;
    Slot record = 0; // the LAYER record, or the block's BLOCK_RECORD (0 in releases without one)
    // Null for a layer. For a block it points to the entry in the drawing's block list, from which
    // EraseBlock takes the container.
    const BlockDef* block = nullptr;
};

// Erases the live objects of the block's container and then the record, if there is one. The slot
// list is copied first, so the loop does not depend on the container's own list while objects are
// being erased.
void EraseBlock(Drawing& drawing, const Candidate& candidate) {
    std::vector<Slot> slots = drawing.container(candidate.block->container).slots;
    for (Slot slot : slots)
        if (!drawing.Object(slot)->erased())
            drawing.SetErased(slot, true);
    if (candidate.record)
        drawing.SetErased(candidate.record, true);
}

} // namespace

// Gathers the matching names, reports those that must stay, and erases the rest one by one. The
// result is an error when nothing was purged, also when the user declined each name.
CommandTask RunPurge(Context& context) {
    Drawing& drawing = context.drawing();
    Reply type =
        co_await context.Ask({"Enter type of unused objects to purge [Blocks/LAyers]: ", "Blocks LAyers"});
    if (type.kind == Reply::Kind::Enter)
        co_return STATUS_OK;
    // Any reply other than the LAyers keyword that gets this far means blocks.
    bool layers = type.IsKeyword("LAyers");
    const char* kind = layers ? "layer" : "block";
    Reply names = co_await context.Ask({"Enter name(s) to purge <*>: ", "", kWantText});
    std::string list = names.kind == Reply::Kind::Enter ? "*" : names.text;
    Reply verify = co_await context.Ask({"Verify each name to be purged? [Yes/No] <Y>: ", "Yes No"});
    // Enter takes the default, so only an explicit No turns the questions off.
    bool ask = !verify.IsKeyword("No");

    std::vector<Candidate> candidates;
    // Holds folded names, so a record matched by two patterns, such as "WALL1" and "W*", is
    // offered once.
    std::unordered_set<std::string> seen;
    for (const std::string& pattern : SplitNameList(list)) {
        if (layers) {
            for (Slot slot : MatchRecords(drawing, Table::Layer, pattern)) {
                std::string name(drawing.Object(slot)->Text(2));
                if (seen.insert(FoldCase(name)).second)
                    candidates.push_back({name, slot, nullptr});
            }
            continue;
        }
        WildcardPattern wildcard(pattern, WildcardPattern::Case::Insensitive);
        for (const BlockDef& block : drawing.blocks()) {
            const DbObject* begin = drawing.Object(block.block);
            if (!begin || begin->erased())
                continue;
            std::string name(begin->Text(2));
            // Names that begin with "*" belong to anonymous and layout blocks, which are not
            // offered or reported even when the pattern is "*".
            if (!name.empty() && name[0] != '*' && wildcard.Matches(name) &&
                seen.insert(FoldCase(name)).second)
                candidates.push_back({name, block.record, &block});
        }
    }

    // Usage is collected once, before anything is erased, so erasures in this run do not free
    // further names.
    std::unordered_set<std::string> used = UsedNames(drawing, layers);
    std::string current = FoldCase(CurrentLayer(drawing));
    std::vector<Candidate> purgeable;
    for (const Candidate& candidate : candidates) {
        std::string folded = FoldCase(candidate.name);
        std::string quoted = std::string(layers ? "Layer" : "Block") + " \"" + candidate.name + "\"";
        // The order of the tests picks the message: layer "0" gets the fixed refusal even when it
        // is also current or in use. Names are compared folded, but printed as stored.
        if (layers && (folded == "0" || folded == "DEFPOINTS"))
            context.Print(quoted + " cannot be purged.");
        else if (layers && folded == current)
            context.Print(quoted + " is the current layer and cannot be purged.");
        else if (used.count(folded))
            context.Print(quoted + " is in use and cannot be purged.");
        else
            purgeable.push_back(candidate);
    }
    if (purgeable.empty()) {
        context.Print(std::string("No unreferenced ") + kind + "s found.");
        co_return STATUS_ERROR;
    }
    int purged = 0;
    for (const Candidate& candidate : purgeable) {
        if (ask) {
            Reply answer =
                co_await context.Ask({std::string("Purge ") + kind + " \"" + candidate.name + "\"? <N> ",
                                      "Yes No", kWantKeyword | kWantText});
            // The default is No: Enter, or any text other than Yes, keeps this item and moves on
            // to the next.
            if (!answer.IsKeyword("Yes"))
                continue;
        }
        context.Print(std::string("Deleting ") + kind + " \"" + candidate.name + "\".");
        if (layers)
            drawing.SetErased(candidate.record, true);
        else
            EraseBlock(drawing, candidate);
        ++purged;
    }
    context.Print(std::to_string(purged) + " " + kind + (purged == 1 ? "" : "s") + " deleted.");
    co_return purged ? STATUS_OK : STATUS_ERROR;
}

} // namespace host
