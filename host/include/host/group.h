// The host's representation of drawing data: every object of a drawing (entity, table record,
// block entity, dictionary, any other object) is an ordered list of groups in the drawing format's
// group codes, as a DXF file holds it: group 0 (the type) first, then the object's own groups in
// the file's order, then its extended data (from the first 1001 group to the end).
//
// A point is one group (10 with its 20 and 30 read together); it remembers whether the file gave
// it two or three coordinates. Pointers to other objects (330 to 369, 390 to 399, 480, 481) hold
// the handle of the object; the host turns them into entity names where lists leave the host.
//
// Groups are small values that copy cheaply: texts are interned for the whole process, so that
// lists can be copied for undo and compared by value without allocating.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// The handle of a drawing object; 0 names no object.
using Handle = std::uint64_t;

// The index of an object in its drawing; 0 names no object. The first word of an entity name.
using Slot = std::uint32_t;

// What the value of a group is. The kind follows from the group code (KindOfCode).
enum class ValueKind : std::uint8_t {
    Text,    // 0-9, 100-109, 300-329, 410-419, 430-439, 470-479, 999, 1000-1009, and -4
    Point,   // 10-18, 110-112, 210-219, 1010-1013: x with its y (+10) and z (+20)
    Real,    // 19-59, 113-149, 220-239, 460-469, 1014-1059
    Int16,   // 60-79, 170-179, 270-299, 370-389, 400-409, 1060-1070
    Int32,   // 80-99, 420-429, 440-459, 1071
    Int64,   // 160-169
    Pointer, // 330-369, 390-399, 480-481, and -1, -2
};

ValueKind KindOfCode(int code);

class Group {
public:
    Group() = default; // group 0 with an empty text

    // A group of the code's own kind. Integer groups keep the value as given (the file's ranges are
    // checked by the readers, not here).
    static Group Text(int code, std::string_view text);
    static Group Real(int code, double value);
    static Group Point(int code, double x, double y, double z, int dimensions = 3);
    static Group Point(int code, const std::array<double, 3>& xyz, int dimensions = 3);
    static Group Integer(int code, std::int64_t value);
    static Group Pointer(int code, Handle handle);

    int code() const { return code_; }
    ValueKind kind() const { return kind_; }

    // The value; each accessor is meant for groups of its kind (the others give a neutral value:
    // an empty text, 0, the origin).
    std::string_view text() const;
    const char* c_str() const; // zero-terminated, the same bytes as text()
    double real() const { return kind_ == ValueKind::Real ? value_.real : 0.0; }
    const std::array<double, 3>& point() const;
    int dimensions() const { return dimensions_; } // 2 or 3 for points as written; 0 otherwise
    std::int64_t integer() const;
    Handle pointer() const { return kind_ == ValueKind::Pointer ? value_.handle : 0; }

    // Same code, kind and value (texts byte for byte, numbers exactly, point dimensions included).
    bool operator==(const Group& other) const;

private:
    Group(int code, ValueKind kind) : code_(static_cast<std::int16_t>(code)), kind_(kind) {}

    std::int16_t code_ = 0;
    ValueKind kind_ = ValueKind::Text;
    std::uint8_t dimensions_ = 0;
    std::uint32_t textLength_ = 0;
    union Value {
        double real;
        std::array<double, 3> point;
        std::int64_t integer;
        Handle handle;
        const char* text;
    } value_{.point = {0, 0, 0}};
};

using GroupList = std::vector<Group>;

// The first group with `code` before the extended data, or null.
const Group* FirstGroup(const GroupList& groups, int code);

// Index of the first extended-data group (the first 1001), or groups.size() when there is none.
std::size_t XdataStart(const GroupList& groups);

// A text of the process-wide pool: zero-terminated, stable for the rest of the process. Equal
// texts give the same pointer.
const char* InternText(std::string_view text);

} // namespace host
