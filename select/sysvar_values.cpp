// System-variable values and their texts by catalogued type.
#include "sysvar_values.h"

#include <toolbelt/sysvars.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

enum class Kind { Text, Integer, Switch, Real, Point3, Point2, Vector3, Other };

// The name is matched against the table without regard to case. A type the table lacks becomes
// Other: ReadSysVarText then goes by the record the host returns, TextToSysVar refuses it, and
// SameSysVarValue compares it as text.
Kind KindOf(const CString& type) {
    struct Name {
        const char* type;
        Kind kind;
    };
    static const Name kNames[] = {
        {"String", Kind::Text},       {"Single character", Kind::Text}, {"Integer", Kind::Integer},
        {"Enum", Kind::Integer},      {"Short", Kind::Integer},         {"Switch", Kind::Switch},
        {"Real", Kind::Real},         {"3D Point", Kind::Point3},       {"2D Point", Kind::Point2},
        {"3D vector", Kind::Vector3},
    };
    for (const Name& name : kNames) {
        if (type.CompareNoCase(name.type) == 0)
            return name.kind;
    }
    return Kind::Other;
}

CString Decimal(double value, int places) {
    char text[SDS_MAX_ANSWER] = {};
    sds_rtos(value, 2, places, text);
    return text;
}

// A real as a file keeps it: at the drawing's precision when that text reads back as the same
// value, else at 15 places with trailing zeros dropped.
CString KeptDecimal(double value) {
    CString text = Decimal(value, -1);
    double back = 0;
    // The reading must equal the value exactly, with no tolerance. At two places 0.125 prints with
    // two decimals, reads back as another number and so goes on to 15 places, while 2.5 keeps its
    // short text.
    if (sds_distof(text, 2, &back) == STATUS_OK && back == value)
        return text;
    int dimzin = GetSysVarInt("DIMZIN");
    // Bit 8 of DIMZIN suppresses trailing zeros in decimal text. The OR keeps the bits already
    // set, so 3 becomes 11, and a variable that cannot be read counts as 0. The scope object has
    // to live until Decimal has formatted the value.
    CSysVarIntScope zeros("DIMZIN", static_cast<short>((dimzin == STATUS_ERROR ? 0 : dimzin) | 8));
    return Decimal(value, 15);
}

CString Number(double value, SysVarForm form) {
    return form == SysVarForm::Kept ? KeptDecimal(value) : Decimal(value, -1);
}

CString Coordinates(const Point3 point, int count, SysVarForm form) {
    CString text;
    for (int axis = 0; axis < count; ++axis) {
        if (axis > 0)
            text += ",";
        text += Number(point[axis], form);
    }
    return text;
}

// The texts between the commas.
std::vector<CString> SplitAtCommas(const CString& text) {
    std::vector<CString> parts;
    int start = 0;
    // Empty parts are kept, so n commas give n + 1 parts: "1,,3" gives "1", "" and "3", and an
    // empty text gives one empty part.
    for (int comma; (comma = text.Find(',', start)) >= 0; start = comma + 1)
        parts.push_back(text.Mid(start, comma - start));
    parts.push_back(text.Mid(start));
    return parts;
}

// The leading decimal integer (a sign allowed) of a 16-bit value; false when there is none.
bool LeadingShort(const CString& text, short& value) {
    const char* start = text;
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(start, &end, 10);
    // strtol sets errno on overflow but does not clear it on success, hence the reset before the
    // call. Text after the digits is ignored, so "12abc" gives 12, while "abc" and 40000 are
    // turned down and leave value untouched.
    if (end == start || errno == ERANGE || number < SHRT_MIN || number > SHRT_MAX)
        return false;
    value = static_cast<short>(number);
    return true;
}

// On false, numbers may already hold the parts before the bad one, so the vector is meaningful
// only after true.
bool Numbers(const CString& text, std::vector<double>& numbers) {
    for (const CString& part : SplitAtCommas(text)) {
        double number = 0;
        if (sds_distof(part, 2, &number) != STATUS_OK)
            return false;
        numbers.push_back(number);
    }
    return true;
}

// The tolerance scales with b and has a floor of 1e-9 near zero: for b = 5000 it is 5e-6, for b =
// 0 it is 1e-9.
bool Near(double a, double b) { return std::fabs(a - b) <= std::max(1e-9 * std::fabs(b), 1e-9); }

} // namespace

bool ReadSysVarText(const char* name, const CString& type, SysVarForm form, CString& text) {
    ResultBuffer record = {};
    if (sds_getvar(name, &record) != STATUS_OK)
        return false;
    Kind kind = KindOf(type);
    switch (record.type) {
    case TYPE_STRING:
        text = record.value.string;
        // sds_getvar allocates the string and leaves it to the caller to free. The assignment
        // above has already copied it into text.
        sds_free(record.value.string);
        return true;
    case TYPE_SHORT:
    case TYPE_LONG: {
        long value = record.type == TYPE_SHORT ? record.value.integer : record.value.longInteger;
        text = kind == Kind::Switch ? CString(value == 0 ? "Off" : "On")
                                    : Decimal(static_cast<double>(value), 0);
        return true;
    }
    case TYPE_REAL:
    case TYPE_ANGLE:
        text = Number(record.value.real, form);
        return true;
    case TYPE_POINT:
    case TYPE_POINT3D: {
        // The catalogued type decides first, and the record's own type matters only for a type the
        // table does not know. A catalogued 3D point or vector therefore gets three coordinates
        // even from a TYPE_POINT record.
        bool flat = kind == Kind::Point2 || (kind == Kind::Other && record.type == TYPE_POINT);
        text = Coordinates(record.value.point, flat ? 2 : 3, form);
        return true;
    }
    default:
        return false;
    }
}

SysVarConversion TextToSysVar(const CString& type, const CString& text, ResultBuffer& record) {
    record = {};
    switch (KindOf(type)) {
    case Kind::Text:
        record.type = TYPE_STRING;
        // The record borrows text's buffer. It must be used before text changes or goes away, and
        // its string must not be passed to sds_free.
        record.value.string = const_cast<char*>(static_cast<LPCTSTR>(text));
        return SysVarConversion::Converted;
    case Kind::Integer:
        record.type = TYPE_SHORT;
        return LeadingShort(text, record.value.integer) ? SysVarConversion::Converted
                                                        : SysVarConversion::Refused;
    case Kind::Switch:
        record.type = TYPE_SHORT;
        record.value.integer = text.CompareNoCase("On") == 0 ? 1 : 0;
        return SysVarConversion::Converted;
    case Kind::Real:
        record.type = TYPE_REAL;
        return sds_distof(text, -1, &record.value.real) == STATUS_OK ? SysVarConversion::Converted
                                                                     : SysVarConversion::Refused;
    case Kind::Point3:
    case Kind::Point2: {
        if (text.IsEmpty())
            return SysVarConversion::Nothing;
        // From here on there is at least one comma, which guarantees the two parts indexed below.
        if (text.Find(',') < 0)
            return SysVarConversion::Malformed;
        std::vector<CString> parts = SplitAtCommas(text);
        bool flat = KindOf(type) == Kind::Point2;
        record.type = flat ? TYPE_POINT : TYPE_POINT3D;
        // A 3D point given with one comma lies at z 0.
        record.value.point[0] = std::atof(parts[0]);
        record.value.point[1] = std::atof(parts[1]);
        record.value.point[2] = !flat && parts.size() > 2 ? std::atof(parts[2]) : 0.0;
        return SysVarConversion::Converted;
    }
    case Kind::Vector3:
    case Kind::Other:
        break;
    }
    return SysVarConversion::Refused;
}

bool SameSysVarValue(const CString& type, const CString& fileText, const CString& currentText) {
    Kind kind = KindOf(type);
    if (kind == Kind::Real || kind == Kind::Point3 || kind == Kind::Point2 || kind == Kind::Vector3) {
        std::vector<double> file;
        std::vector<double> current;
        // Texts that do not parse, or that differ in their number of coordinates, fall through to
        // the text comparison. "1,2" and "1,2,0" are therefore different values.
        if (Numbers(fileText, file) && Numbers(currentText, current) && file.size() == current.size()) {
            for (size_t i = 0; i < file.size(); ++i) {
                if (!Near(file[i], current[i]))
                    return false;
            }
            return true;
        }
    }
    return fileText.CompareNoCase(currentText) == 0;
}
