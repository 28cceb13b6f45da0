// The properties that CHANGE and CHPROP set on objects.
#include "commands/commands.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"

#include "host/entity_data.h"

namespace host {

namespace {

// Sets groups on an entity and on its sub-entities (vertices and attributes go with their owner).
void SetOnEntity(Drawing& drawing, Slot slot, const GroupList& data) {
    // The owner is changed first, then its direct children get the same groups; children of
    // children are not visited.
    ChangeObject(drawing, slot, data);
    // This is a copy of the list, so the loop does not depend on the owner's own list while the
    // children are being changed.
    std::vector<Slot> children = drawing.Object(slot)->children();
    for (Slot child : children)
        ChangeObject(drawing, child, data);
}

} // namespace

// Each choice is applied to every object before the next prompt, so a value rejected later leaves
// earlier changes in place; Enter at the property prompt ends the loop. The objects are taken by
// value because the coroutine still needs them after it suspends at a prompt.
CommandTask ChangeProperties(Context& context, std::vector<Slot> objects, bool withElevation) {
    Drawing& drawing = context.drawing();
    // LInetype is accepted although the prompt does not show it; it and LType both reach the final
    // else below.
    Query property =
        withElevation
            ? Query{"Enter property to change [Color/Elev/LAyer/LType]: ", "Color Elev LAyer LType LInetype"}
            : Query{"Enter property to change [Color/LAyer/LType]: ", "Color LAyer LType LInetype"};
    for (;;) {
        Reply chosen = co_await context.Ask(property);
        if (chosen.kind == Reply::Kind::Enter)
            co_return STATUS_OK;
        if (chosen.IsKeyword("Color")) {
            Reply value = co_await context.Ask(
                {"Enter new color [ByLayer/ByBlock] <BYLAYER>: ", "", kWantInteger | kWantText});
            // Enter means 256, which is BYLAYER. A number counts only from 0 to 256, so 256 is
            // kept and 257 gives no colour; other text goes to ColourFromText.
            std::optional<int> colour = value.kind == Reply::Kind::Enter ? std::optional<int>(256)
                                        : value.kind == Reply::Kind::Number
                                            ? (value.number >= 0 && value.number <= 256
                                                   ? std::optional<int>(static_cast<int>(value.number))
                                                   : std::nullopt)
                                            : ColourFromText(value.text, true);
            if (!colour) {
                context.Print("Invalid color.");
                // A rejected value leads back to the choice of property, not to the colour prompt.
                continue;
            }
            for (Slot slot : objects)
                SetOnEntity(drawing, slot, {Group::Integer(62, *colour)});
        } else if (chosen.IsKeyword("Elev")) {
            Reply value = co_await context.Ask({"Specify new elevation: ", "", kWantReal, false});
            // Elevation goes through SetElevation for each object, not through SetOnEntity and its
            // walk over the children.
            for (Slot slot : objects)
                SetElevation(drawing, slot, value.number);
        } else if (chosen.IsKeyword("LAyer")) {
            std::string current = CurrentLayer(drawing);
            Reply value = co_await context.Ask({"Enter new layer name <" + current + ">: ", "", kWantText});
            std::string name = value.kind == Reply::Kind::Enter ? current : value.text;
            // The check precedes the lookup because an unknown name is used to create a layer.
            if (!IsValidSymbolName(name, true)) {
                context.Print("Invalid layer name \"" + name + "\".");
                continue;
            }
            Slot layer = drawing.FindRecord(Table::Layer, name);
            if (!layer)
                layer = MakeLayer(drawing, name);
            // The objects get the name as the layer's record spells it, which may differ from what
            // was typed.
            name = std::string(drawing.Object(layer)->Text(2));
            for (Slot slot : objects)
                SetOnEntity(drawing, slot, {Group::Text(8, name)});
        } else {
            Reply value = co_await context.Ask({"Enter new linetype name <BYLAYER>: ", "", kWantText});
            std::string name = value.kind == Reply::Kind::Enter ? "BYLAYER" : value.text;
            // These two names need no linetype record, so they skip the lookup and are only
            // brought to one case.
            if (EqualNoCase(name, "BYLAYER") || EqualNoCase(name, "BYBLOCK"))
                name = FoldCase(name);
            else if (Slot linetype = drawing.FindRecord(Table::Ltype, name))
                name = std::string(drawing.Object(linetype)->Text(2));
            else {
                // Unlike a layer, a missing linetype is not created, and the objects stay as they
                // were.
                context.Print("Linetype \"" + name + "\" is not loaded.");
                continue;
            }
            for (Slot slot : objects)
                SetOnEntity(drawing, slot, {Group::Text(6, name)});
        }
    }
}

} // namespace host
