// BLOCK: makes a block definition of the selected objects, based at the point given, and erases the
// objects. A name in use is redefined only when the user confirms it.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "host/entity_data.h"

namespace host {

namespace {

// Whether one of the objects is a reference of the block, which its own definition cannot hold.
bool RefersTo(const Drawing& drawing, const std::vector<Slot>& objects, std::string_view name) {
    for (Slot slot : objects) {
        const DbObject& object = *drawing.Object(slot);
        if (object.type() == "INSERT" && EqualNoCase(object.Text(2), name))
            return true;
    }
    return false;
}

} // namespace

CommandTask RunBlock(Context& context) {
    Drawing& drawing = context.drawing();
    Reply name = co_await context.Ask({"Enter block name: ", "", kWantText, false});
    if (!IsValidSymbolName(name.text, false)) {
        context.Print("Invalid block name.");
        co_return STATUS_ERROR;
    }
    if (drawing.FindBlock(name.text)) {
        Reply redefine = co_await context.Ask(
            {"Block \"" + name.text + "\" already exists. Redefine it? [Yes/No] <N>: ", "Yes No"});
        if (!redefine.IsKeyword("Yes"))
            co_return STATUS_ERROR;
    }
    Reply base = co_await context.Ask({"Specify insertion base point: ", "", kWantPoint, false});
    std::vector<Slot> objects = LeaveOutLocked(context, co_await SelectObjects(context));
    if (objects.empty()) {
        context.Print("No objects selected.");
        co_return STATUS_ERROR;
    }
    if (RefersTo(drawing, objects, name.text)) {
        context.Print("Block \"" + name.text + "\" references itself.");
        co_return STATUS_ERROR;
    }

    GroupList block{Group::Text(0, "BLOCK"),
                    Group::Text(8, "0"),
                    Group::Text(2, name.text),
                    Group::Integer(70, 0),
                    Group::Point(10, base.point.x, base.point.y, base.point.z),
                    Group::Text(3, name.text),
                    Group::Text(1, "")};
    GroupList endblk{Group::Text(0, "ENDBLK"), Group::Text(8, "0")};
    for (GroupList* groups : {&block, &endblk})
        if (std::optional<Refusal> refusal = CompleteNewObject(drawing, *groups, 0)) {
            context.Print("Invalid block definition.");
            co_return STATUS_ERROR;
        }
    Handle owner = 0;
    ContainerId container = BeginBlockDefinition(drawing, std::move(block), std::move(endblk), &owner);
    for (Slot slot : objects) {
        CopyEntity(drawing, slot, container, owner);
        drawing.SetErased(slot, true);
    }
    co_return STATUS_OK;
}

} // namespace host
