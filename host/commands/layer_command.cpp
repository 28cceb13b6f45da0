// -LAYER (also LAYER): the command-line form of the layer command. Each option changes the layer
// records at once and returns to the option prompt; Enter there ends the command.
#include "commands/commands.h"

#include "commands/layer_records.h"

#include "host/entity_data.h"
#include "host/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace host {

namespace {

// Shown to the user only; the words that are accepted come from kOptions, so a new option needs an
// entry in both.
constexpr const char* kOptionPrompt =
    "Enter an option [?/Make/Set/New/ON/OFF/Color/Ltype/LWeight/Plot/Freeze/Thaw/LOck/Unlock]: ";
// RunLayer compares the reply with these spellings case by case, so "OFf" and "LOck" must keep
// their capitals in both places.
constexpr const char* kOptions = "? Make Set New ON OFf Color Ltype LWeight Plot Freeze Thaw LOck Unlock";

// Lineweights in hundredths of a millimetre that a layer may take.
constexpr int kLineweights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// The slot must hold an object, as the result is dereferenced unchecked; callers pass slots that
// came from a record lookup.
const DbObject& Record(const Drawing& drawing, Slot slot) { return *drawing.Object(slot); }

// Gives the fallback when the record has no such group. Readers of colour (62) pass 7, while flags
// (70) count as 0.
std::int64_t Integer(const DbObject& record, int code, std::int64_t fallback = 0) {
    const Group* group = record.Find(code);
    return group ? group->integer() : fallback;
}

// The layers a name list names, each once, in the order the list names them; the names that match
// nothing are reported.
std::vector<Slot> LayersOfList(Context& context, std::string_view list) {
    std::vector<Slot> layers;
    std::unordered_set<Slot> taken;
    for (const std::string& name : SplitNameList(list)) {
        std::vector<Slot> matched = MatchRecords(context.drawing(), Table::Layer, name);
        if (matched.empty())
            context.Print("No matching layer names found for \"" + name + "\".");
        for (Slot slot : matched)
            if (taken.insert(slot).second)
                layers.push_back(slot);
    }
    return layers;
}

// Asks for a name list; Enter gives the current layer when `toCurrent`, else nothing (back to the
// option prompt).
Task<std::optional<std::vector<Slot>>> AskLayers(Context& context, std::string prompt, bool toCurrent) {
    // The result has three forms: nullopt for Enter without `toCurrent`, an empty vector when no
    // layer was found, and otherwise the layers to change. With `toCurrent` set nullopt does not
    // occur.
    std::string current = CurrentLayer(context.drawing());
    if (toCurrent)
        prompt += " <" + current + ">";
    Reply names = co_await context.Ask({prompt + ": ", "", kWantText});
    if (names.kind == Reply::Kind::Enter) {
        if (!toCurrent)
            co_return std::nullopt;
        Slot slot = context.drawing().FindRecord(Table::Layer, current);
        co_return slot ? std::vector<Slot>{slot} : std::vector<Slot>{};
    }
    co_return LayersOfList(context, names.text);
}

// Clearing comes after setting, so a bit in both masks ends up clear. With flags 4, setting 1
// gives 5; clearing 1 from 5 gives 4 again, so locking and freezing do not disturb each other.
void SetFlags(Drawing& drawing, Slot slot, std::int64_t set, std::int64_t clear) {
    std::int64_t flags = Integer(Record(drawing, slot), 70);
    ChangeObject(drawing, slot, {Group::Integer(70, (flags | set) & ~clear)});
}

// A layer is off when its colour number is negative, so the colour survives being turned off.
// Colour 3 turned off is stored as -3, and turned on again as 3. Going through the magnitude makes
// a repeated "off" leave -3 instead of flipping it back.
void SetColourSign(Drawing& drawing, Slot slot, bool on) {
    std::int64_t colour = Integer(Record(drawing, slot), 62, 7);
    std::int64_t magnitude = colour < 0 ? -colour : colour;
    ChangeObject(drawing, slot, {Group::Integer(62, on ? magnitude : -magnitude)});
}

// Letter case is ignored because CLAYER may hold the name in another case than the record does.
bool IsCurrent(const Drawing& drawing, Slot slot) {
    return EqualNoCase(Record(drawing, slot).Text(2), CurrentLayer(drawing));
}

// Makes a layer current: it must exist and not be frozen.
bool SetCurrent(Context& context, std::string_view name) {
    Drawing& drawing = context.drawing();
    Slot slot = drawing.FindRecord(Table::Layer, name);
    if (!slot) {
        context.Print("Cannot find layer \"" + std::string(name) + "\".");
        return false;
    }
    // Bit 1 of group 70 marks a frozen layer, the same bit that Freeze sets and Thaw clears.
    if (Integer(Record(drawing, slot), 70) & 1) {
        context.Print(FrozenCurrentRefusal(Record(drawing, slot).Text(2)));
        return false;
    }
    // Stores the name as the record spells it, not as the user typed it.
    Session::Get().SetVariable("CLAYER", VarValue::Text(Record(drawing, slot).Text(2)));
    return true;
}

// Empty patterns list everything, as "*" does. A layer that several patterns match is listed once,
// at its first match.
void ListLayers(Context& context, std::string_view patterns) {
    const Drawing& drawing = context.drawing();
    std::vector<Slot> layers;
    std::unordered_set<Slot> taken;
    for (const std::string& pattern : SplitNameList(patterns.empty() ? "*" : patterns))
        for (Slot slot : MatchRecords(drawing, Table::Layer, pattern))
            if (taken.insert(slot).second)
                layers.push_back(slot);
    context.Print("Layer name                      State            Color        Linetype");
    for (Slot slot : layers) {
        const DbObject& layer = Record(drawing, slot);
        std::int64_t flags = Integer(layer, 70);
        std::int64_t colour = Integer(layer, 62, 7);
        std::string state = colour < 0 ? "Off" : "On";
        if (flags & 1)
            state += " Frozen";
        if (flags & 4)
            state += " Locked";
        char line[512];
        // The widths pad short fields but do not cut long ones, so a long name shifts the columns
        // after it. snprintf cuts the whole line at 511 characters.
        std::snprintf(line, sizeof line, "%-31s %-16s %-12s %s", std::string(layer.Text(2)).c_str(),
                      state.c_str(), ColourName(static_cast<int>(std::abs(colour))).c_str(),
                      std::string(layer.Text(6)).c_str());
        context.Print(line);
    }
    context.Print("Current layer:  \"" + CurrentLayer(drawing) + "\"");
}

} // namespace

// Suspends at each Ask until an answer is there, and otherwise runs straight through. Within an
// option, `continue` drops what was begun and asks for the next option; layers changed by earlier
// options stay changed. Enter at the option prompt is the one way the body itself returns.
CommandTask RunLayer(Context& context) {
    Drawing& drawing = context.drawing();
    if (context.echoing())
        context.Print("Current layer:  \"" + CurrentLayer(drawing) + "\"");
    for (;;) {
        Reply option = co_await context.Ask({kOptionPrompt, kOptions});
        if (option.kind == Reply::Kind::Enter)
            co_return STATUS_OK;
        const std::string& chosen = option.text;

        if (chosen == "?") {
            Reply names = co_await context.Ask({"Enter layer name(s) to list <*>: ", "", kWantText});
            // Enter stands for the default "*" in the prompt.
            ListLayers(context, names.kind == Reply::Kind::Enter ? "*" : names.text);
        } else if (chosen == "Make") {
            Reply name = co_await context.Ask(
                {"Enter name for new layer (becomes the current layer) <" + CurrentLayer(drawing) + ">: ", "",
                 kWantText});
            if (name.kind == Reply::Kind::Enter)
                continue;
            if (!IsValidSymbolName(name.text, false)) {
                context.Print("Invalid layer name \"" + name.text + "\".");
                continue;
            }
            // An existing layer is not made again, only made current. If it is frozen, SetCurrent
            // prints the refusal and the current layer stays as it was.
            if (!drawing.FindRecord(Table::Layer, name.text))
                MakeLayer(drawing, name.text);
            SetCurrent(context, name.text);
        } else if (chosen == "Set") {
            Reply name = co_await context.Ask({"Enter layer name to make current: ", "", kWantText});
            if (name.kind != Reply::Kind::Enter)
                SetCurrent(context, name.text);
        } else if (chosen == "New") {
            Reply names = co_await context.Ask({"Enter name list for new layer(s): ", "", kWantText});
            if (names.kind == Reply::Kind::Enter)
                continue;
            // Names are handled one by one, so an invalid one is reported and the rest are still
            // made. In "A,A" the second A finds the record the first one made and is passed over.
            // The current layer does not change.
            for (const std::string& name : SplitNameList(names.text)) {
                if (!IsValidSymbolName(name, false))
                    context.Print("Invalid layer name \"" + name + "\".");
                else if (!drawing.FindRecord(Table::Layer, name))
                    MakeLayer(drawing, name);
            }
        } else if (chosen == "ON" || chosen == "OFf") {
            bool on = chosen == "ON";
            std::optional<std::vector<Slot>> layers = co_await AskLayers(
                context,
                on ? "Enter name list of layer(s) to turn On" : "Enter name list of layer(s) to turn Off",
                false);
            if (!layers)
                continue;
            // After the block below this means "leave the current layer on". It starts as "the
            // list holds the current layer" and stays true only when the user declines to turn
            // that layer off.
            bool current = false;
            if (!on) {
                for (Slot slot : *layers)
                    current = current || IsCurrent(drawing, slot);
                // With EXPERT at anything but 0 the question is skipped and the current layer is
                // turned off like the others.
                if (current && Session::Get().Variable("EXPERT")->integer == 0) {
                    Reply answer = co_await context.Ask(
                        {"Really want layer " + CurrentLayer(drawing) + " (the CURRENT layer) off? <N> ",
                         "Yes No", kWantKeyword | kWantText});
                    // Any answer but Yes keeps the layer on, which matches the default <N>. If
                    // layer 0 is current and the list is "0,A", Enter here turns off only A.
                    current = !answer.IsKeyword("Yes");
                } else
                    current = false;
            }
            for (Slot slot : *layers)
                if (!(current && IsCurrent(drawing, slot)))
                    SetColourSign(drawing, slot, on);
        } else if (chosen == "Freeze" || chosen == "Thaw" || chosen == "LOck" || chosen == "Unlock") {
            const char* prompt = chosen == "Freeze" ? "Enter name list of layer(s) to freeze"
                                 : chosen == "Thaw" ? "Enter name list of layer(s) to thaw"
                                 : chosen == "LOck" ? "Enter name list of layer(s) to lock"
                                                    : "Enter name list of layer(s) to unlock";
            // Enter at the name list returns to the option prompt without a change, as no
            // current-layer default is offered for these four options.
            std::optional<std::vector<Slot>> layers = co_await AskLayers(context, prompt, false);
            if (!layers)
                continue;
            for (Slot slot : *layers) {
                // The current layer must not become frozen, the counterpart of the check in
                // SetCurrent. Only this layer is skipped; the others in the list are still frozen.
                if (chosen == "Freeze" && IsCurrent(drawing, slot)) {
                    context.Print(FreezeCurrentRefusal(Record(drawing, slot).Text(2)));
                    continue;
                }
                // Bit 1 of group 70 is frozen and bit 4 is locked. Each call names one bit to set
                // or clear, and SetFlags keeps the others.
                if (chosen == "Freeze")
                    SetFlags(drawing, slot, 1, 0);
                else if (chosen == "Thaw")
                    SetFlags(drawing, slot, 0, 1);
                else if (chosen == "LOck")
                    SetFlags(drawing, slot, 4, 0);
                else
                    SetFlags(drawing, slot, 0, 4);
            }
        } else if (chosen == "Color") {
            Reply value = co_await context.Ask(
                {"Enter color name or number (1-255): ", "", kWantInteger | kWantText, false});
            // A number must lie in 1 to 255; other replies go through ColourFromText with
            // `byValues` false, so BYLAYER and BYBLOCK are refused for a layer.
            std::optional<int> colour = value.kind == Reply::Kind::Number
                                            ? (value.number >= 1 && value.number <= 255
                                                   ? std::optional<int>(static_cast<int>(value.number))
                                                   : std::nullopt)
                                            : ColourFromText(value.text, false);
            if (!colour) {
                context.Print("Invalid color.");
                continue;
            }
            std::optional<std::vector<Slot>> layers = co_await AskLayers(
                context, "Enter name list of layer(s) for color " + ColourName(*colour), true);
            // Enter at the name list means the current layer here, so value_or only unwraps the
            // result.
            for (Slot slot : layers.value_or(std::vector<Slot>{})) {
                // The sign carries the on/off state, so it is read before the colour is replaced.
                // A layer that is off with -7 and gets colour 3 is stored as -3 and stays off.
                bool off = Integer(Record(drawing, slot), 62, 7) < 0;
                ChangeObject(drawing, slot, {Group::Integer(62, off ? -*colour : *colour)});
            }
        } else if (chosen == "Ltype") {
            Reply name = co_await context.Ask({"Enter a loaded linetype name <Continuous>: ", "", kWantText});
            std::string linetype = name.kind == Reply::Kind::Enter ? "Continuous" : name.text;
            // The linetype must exist in the drawing before layers are asked for, so group 6 is
            // not given a name without a record.
            Slot record = drawing.FindRecord(Table::Ltype, linetype);
            if (!record) {
                context.Print("Linetype \"" + linetype + "\" not found.  Use LINETYPE command to load it.");
                continue;
            }
            // From here on the record's own spelling is used, both in the prompt and in the
            // layers' group 6.
            linetype = std::string(Record(drawing, record).Text(2));
            std::optional<std::vector<Slot>> layers = co_await AskLayers(
                context, "Enter name list of layer(s) for linetype \"" + linetype + "\"", true);
            for (Slot slot : layers.value_or(std::vector<Slot>{}))
                ChangeObject(drawing, slot, {Group::Text(6, linetype)});
        } else if (chosen == "LWeight") {
            Reply value = co_await context.Ask({"Enter lineweight (0.0mm - 2.11mm): ", "", kWantReal});
            // A reply that is not a number leaves this value, shown to the user as "Default".
            int weight = -3;
            std::string shown = "Default";
            if (value.kind == Reply::Kind::Number) {
                // Millimetres become hundredths, rounded because the product may be slightly off a
                // whole number. 0.25 gives 25, which is in the table. 0.251 also rounds to 25, but
                // lies 0.1 away from it, so the tolerance test refuses it.
                weight = static_cast<int>(std::lround(value.number * 100.0));
                if (std::find(std::begin(kLineweights), std::end(kLineweights), weight) ==
                        std::end(kLineweights) ||
                    std::fabs(value.number * 100.0 - weight) > 1e-6) {
                    context.Print("Invalid lineweight.");
                    continue;
                }
                char text[32];
                std::snprintf(text, sizeof text, "%.2fmm", weight / 100.0);
                shown = text;
            }
            std::optional<std::vector<Slot>> layers =
                co_await AskLayers(context, "Enter name list of layers(s) for lineweight " + shown, true);
            for (Slot slot : layers.value_or(std::vector<Slot>{}))
                ChangeObject(drawing, slot, {Group::Integer(370, weight)});
        } else if (chosen == "Plot") {
            // "Yes" and "No" answer too, as the layer-state restore sends them.
            Reply value =
                co_await context.Ask({"Enter a plotting preference [Plot/No plot] <Plot>: ", "Plot No Yes"});
            // Only No gives 0; Plot, Yes and Enter all give 1.
            int plot = value.IsKeyword("No") ? 0 : 1;
            std::optional<std::vector<Slot>> layers =
                co_await AskLayers(context, "Enter layer name(s) for this plot preference", true);
            for (Slot slot : layers.value_or(std::vector<Slot>{}))
                ChangeObject(drawing, slot, {Group::Integer(290, plot)});
        }
    }
}

} // namespace host
