// A system variable's name typed as a command: shows its value and asks for a new one ("CECOLOR"
// "BYLAYER", "BLIPMODE" "OFF"). Switches (16-bit variables) take "ON" and "OFF" as 1 and 0.
#include "commands/commands.h"

#include "commands/layer_records.h"

#include "geometry/view_frames.h"
#include "host/calllog.h"
#include "host/session.h"

namespace host {

namespace {

// Gives the value as the prompt and the read-only line show it: texts in quotes, point coordinates
// joined by commas.
std::string ValueText(const VarValue& value) {
    switch (value.type) {
    case VarType::Short:
    case VarType::Long:
        return std::to_string(value.integer);
    case VarType::Real:
        return NumberArgument(value.real);
    case VarType::Text:
        return "\"" + value.text + "\"";
    case VarType::Point2:
        return NumberArgument(value.point[0]) + "," + NumberArgument(value.point[1]);
    case VarType::Point3:
        return NumberArgument(value.point[0]) + "," + NumberArgument(value.point[1]) + "," +
               NumberArgument(value.point[2]);
    }
    return {};
}

// Colours may be typed by name ("yellow"); the variable keeps the number.
void NormaliseColour(std::string_view name, VarValue& value) {
    if (name != "CECOLOR")
        return;
    // Colour 256 becomes "BYLAYER", 0 becomes "BYBLOCK" and 2 becomes "2". A text that is no
    // colour stays unchanged, for SetVariableChecked to judge.
    if (std::optional<int> colour = ColourFromText(value.text, true))
        value.text = *colour == 256 ? "BYLAYER" : *colour == 0 ? "BYBLOCK" : std::to_string(*colour);
}

} // namespace

// The command's name must be that of a known variable, as both lookups are dereferenced untested.
// The value's type is chosen by the definition, first for the question and again for the answer.
CommandTask RunSetVariable(Context& context) {
    const VarDef& def = *FindVarDef(context.name());
    const VarValue& current = *Session::Get().Variable(def.name);
    // A read-only variable is shown without a question, and this counts as success.
    if (def.flags & kVarReadOnly) {
        context.Print(std::string(def.name) + " = " + ValueText(current) + " (read only)");
        co_return STATUS_OK;
    }
    Query query{"Enter new value for " + std::string(def.name) + " <" + ValueText(current) + ">: ", ""};
    switch (def.type) {
    case VarType::Short:
    case VarType::Long:
        // Long variables are offered the two keywords as well as Short ones.
        query.keywords = "ON OFF";
        query.wants = kWantKeyword | kWantInteger;
        break;
    case VarType::Real:
        query.wants = kWantReal;
        break;
    case VarType::Text:
        query.wants = kWantText;
        break;
    case VarType::Point2:
    case VarType::Point3:
        query.wants = kWantPoint;
        break;
    }
    Reply reply = co_await context.Ask(query);
    VarValue value;
    switch (reply.kind) {
    // Enter keeps the present value: nothing is set, so no check runs either.
    case Reply::Kind::Enter:
        co_return STATUS_OK;
    case Reply::Kind::Keyword:
        // The comparison itself is the value: true is stored as 1 and false, for "OFF", as 0.
        value = def.type == VarType::Short ? VarValue::Short(reply.text == "ON")
                                           : VarValue::Long(reply.text == "ON");
        break;
    case Reply::Kind::Number:
        // The variable's type decides, not the way the number was typed: 5 for a Real variable is
        // stored as a real.
        value = def.type == VarType::Short  ? VarValue::Short(static_cast<int>(reply.number))
                : def.type == VarType::Long ? VarValue::Long(static_cast<std::int32_t>(reply.number))
                                            : VarValue::Real(reply.number);
        break;
    case Reply::Kind::Point: {
        // The reply holds a world point while the variable takes coordinates of the user's system;
        // a Point2 drops the z.
        Vec3 ucs = CurrentUcs().PointFromWorld(reply.point);
        value = def.type == VarType::Point2 ? VarValue::Point2(ucs.x, ucs.y)
                                            : VarValue::Point3(ucs.x, ucs.y, ucs.z);
        break;
    }
    default:
        value = VarValue::Text(reply.text);
        break;
    }
    // This has to come before the check, so that the value checked and stored is already in its
    // number or BYLAYER form.
    NormaliseColour(def.name, value);
    // Any result but 0 means the value was refused, and the command fails.
    if (SetVariableChecked(def.name, std::move(value)) != 0) {
        context.Print("Invalid value for " + std::string(def.name) + ".");
        co_return STATUS_ERROR;
    }
    co_return STATUS_OK;
}

} // namespace host
