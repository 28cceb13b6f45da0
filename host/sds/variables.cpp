// sds_getvar and sds_setvar.
#include "host/calllog.h"
#include "host/entity_data.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <sds.h>

#include <cstdlib>
#include <ctime>

namespace host {

namespace {

int Fail(int errnoValue) {
    Session::Get().SetErrno(errnoValue);
    return STATUS_ERROR;
}

// The Julian date with the fraction of the day (DATE), and the calendar form YYYYMMDD.HHMMSS (CDATE).
double JulianNow() { return static_cast<double>(std::time(nullptr)) / 86400.0 + 2440587.5; }

// Works in local time. tm_year counts from 1900 and tm_mon from 0, hence the added 1900 and 1. For
// 14 March 2009 at 15:09:26 the date part is 20090314 and the time part 150926, which divided by
// 1000000 gives 20090314.150926.
double CalendarNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    double date = (local.tm_year + 1900) * 10000.0 + (local.tm_mon + 1) * 100.0 + local.tm_mday;
    double time = local.tm_hour * 10000.0 + local.tm_min * 100.0 + local.tm_sec;
    return date + time / 1000000.0;
}

// Values the host computes when asked.
VarValue LiveValue(const VarDef& def, const VarValue& stored) {
    std::string_view name = def.name;
    if (name == "DATE")
        return VarValue::Real(JulianNow());
    if (name == "CDATE")
        return VarValue::Real(CalendarNow());
    if (name == "MILLISECS") {
        timespec now{};
        // The monotonic clock is not moved when the system time is set, so such a change does not
        // disturb an interval being measured.
        clock_gettime(CLOCK_MONOTONIC, &now);
        return VarValue::Long(static_cast<std::int32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000));
    }
    return stored;
}

bool IsColourText(std::string_view text) {
    if (EqualNoCase(text, "BYLAYER") || EqualNoCase(text, "BYBLOCK"))
        return true;
    char* end = nullptr;
    // strtol needs a terminated string, which a string_view does not promise. The end check
    // demands that the text be a number to its last character: 7 and 255 pass, 0, 256 and 7x do
    // not.
    std::string copy(text);
    long colour = std::strtol(copy.c_str(), &end, 10);
    return !copy.empty() && *end == '\0' && colour >= 1 && colour <= 255;
}

// What the host checks before it takes a new value: names that must exist, colours in range.
bool Acceptable(const Drawing* drawing, std::string_view name, const VarValue& value) {
    // Without a drawing there are no tables to look names up in, so every value passes, colours
    // included.
    if (!drawing)
        return true;
    if (name == "CLAYER") {
        Slot layer = drawing->FindRecord(Table::Layer, value.text);
        if (!layer)
            return false;
        // Bit 1 of group 70 marks a frozen layer in DXF, and such a layer cannot become current. A
        // layer without the group passes.
        const Group* flags = drawing->Object(layer)->Find(70);
        return !(flags && (flags->integer() & 1));
    }
    if (name == "TEXTSTYLE" || name == "DIMTXSTY")
        return drawing->FindRecord(Table::Style, value.text) != 0;
    if (name == "CELTYPE")
        return EqualNoCase(value.text, "BYLAYER") || EqualNoCase(value.text, "BYBLOCK") ||
               drawing->FindRecord(Table::Ltype, value.text) != 0;
    if (name == "CECOLOR")
        return IsColourText(value.text);
    return true;
}

// The value of a node for a variable of `type`, or false when the node's type does not fit.
bool ValueFromNode(VarType type, const ResultBuffer& node, VarValue& value) {
    switch (type) {
    // A long goes into a short variable only when it fits: 32767 is stored, 32768 is refused.
    case VarType::Short:
        if (node.type == TYPE_SHORT)
            value = VarValue::Short(node.value.integer);
        else if (node.type == TYPE_LONG && node.value.longInteger >= -32768 &&
                 node.value.longInteger <= 32767)
            value = VarValue::Short(node.value.longInteger);
        else
            return false;
        return true;
    case VarType::Long:
        if (node.type == TYPE_LONG)
            value = VarValue::Long(node.value.longInteger);
        else if (node.type == TYPE_SHORT)
            value = VarValue::Long(node.value.integer);
        else
            return false;
        return true;
    // Angles and orientations carry their number in the same real member, and integers widen to a
    // real.
    case VarType::Real:
        if (node.type == TYPE_REAL || node.type == TYPE_ANGLE || node.type == TYPE_ORIENT)
            value = VarValue::Real(node.value.real);
        else if (node.type == TYPE_SHORT)
            value = VarValue::Real(node.value.integer);
        else if (node.type == TYPE_LONG)
            value = VarValue::Real(node.value.longInteger);
        else
            return false;
        return true;
    case VarType::Text:
        if (node.type != TYPE_STRING || !node.value.string)
            return false;
        value = VarValue::Text(node.value.string);
        return true;
    // Either kind of point node fits either kind of variable; a Point2 variable leaves the third
    // coordinate out.
    case VarType::Point2:
    case VarType::Point3:
        if (node.type != TYPE_POINT && node.type != TYPE_POINT3D)
            return false;
        value = type == VarType::Point2
                    ? VarValue::Point2(node.value.point[0], node.value.point[1])
                    : VarValue::Point3(node.value.point[0], node.value.point[1], node.value.point[2]);
        return true;
    }
    return false;
}

// The definition of a variable the library may reach by name; null for an unknown or hidden one.
const VarDef* ReachableDef(const char* name) {
    // Hidden variables look just like unknown ones to the callers, which report both with the same
    // errno.
    const VarDef* def = name ? FindVarDef(name) : nullptr;
    return def && !Session::Get().IsHidden(*def) ? def : nullptr;
}

} // namespace

// Returns 0 or the errno it has also set in the session. The type must already match exactly,
// since conversion is left to the caller, as sds_setvar does with ValueFromNode. Hidden variables
// are not filtered here; sds_setvar does that beforehand through ReachableDef.
int SetVariableChecked(std::string_view name, VarValue value) {
    Session& session = Session::Get();
    const VarDef* def = FindVarDef(name);
    int refusal = 0;
    if (!def || def->type != value.type)
        refusal = kErrnoUnknownVariable;
    else if (def->flags & kVarReadOnly)
        refusal = kErrnoReadOnlyVariable;
    else if (!Acceptable(session.active(), def->name, value))
        refusal = kErrnoOutOfRange;
    if (refusal) {
        session.SetErrno(refusal);
        return refusal;
    }
    // Stores the name as the layer record spells it, not as the caller wrote it. The lookup
    // succeeds because Acceptable has just found the same layer in the same active drawing.
    if (std::string_view(def->name) == "CLAYER" && session.active()) {
        Slot layer = session.active()->FindRecord(Table::Layer, value.text);
        value.text = std::string(session.active()->Object(layer)->Text(2));
    }
    if (!session.SetVariable(def->name, std::move(value))) {
        session.SetErrno(kErrnoUnknownVariable);
        return kErrnoUnknownVariable;
    }
    return 0;
}

} // namespace host

using namespace host;

extern "C" {

int sds_getvar(const char* name, ResultBuffer* result) {
    LogCall("sds_getvar", [&] { return std::vector<std::string>{QuoteArgument(name)}; });
    const VarDef* def = ReachableDef(name);
    const VarValue* stored = def ? Session::Get().Variable(name) : nullptr;
    if (!stored || !result)
        return Fail(kErrnoUnknownVariable);
    VarValue value = LiveValue(*def, *stored);
    switch (value.type) {
    case VarType::Short:
        result->type = TYPE_SHORT;
        result->value.integer = static_cast<std::int16_t>(value.integer);
        break;
    case VarType::Long:
        result->type = TYPE_LONG;
        result->value.longInteger = value.integer;
        break;
    case VarType::Real:
        result->type = TYPE_REAL;
        result->value.real = value.real;
        break;
    case VarType::Text:
        result->type = TYPE_STRING;
        // HeapString supplies the text instead of a pointer into value, a local that is gone once
        // the call returns.
        result->value.string = HeapString(value.text);
        break;
    case VarType::Point2:
    case VarType::Point3:
        result->type = value.type == VarType::Point2 ? TYPE_POINT : TYPE_POINT3D;
        for (int axis = 0; axis < 3; ++axis)
            result->value.point[axis] = value.point[axis];
        break;
    }
    return STATUS_OK;
}

int sds_setvar(const char* name, const ResultBuffer* value) {
    LogCall("sds_setvar", [&] {
        ResultBuffer copy = value ? *value : ResultBuffer{};
        // Cuts the copy off from the rest of the chain, so that only the node that is used gets
        // logged.
        copy.next = nullptr;
        return std::vector<std::string>{QuoteArgument(name), value ? FormatList(&copy) : "nil"};
    });
    const VarDef* def = ReachableDef(name);
    if (!def || !value)
        return Fail(kErrnoUnknownVariable);
    VarValue converted;
    // A value of the wrong type for a read-only variable is reported as read-only, so the kind of
    // value passed does not hide the real obstacle.
    if (!ValueFromNode(def->type, *value, converted))
        return Fail((def->flags & kVarReadOnly) ? kErrnoReadOnlyVariable : kErrnoUnknownVariable);
    // SetVariableChecked has set the errno by now, so only the status is translated.
    return SetVariableChecked(def->name, std::move(converted)) == 0 ? STATUS_OK : STATUS_ERROR;
}

} // extern "C"
