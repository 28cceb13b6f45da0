// System variables: the catalogue of every variable the host knows (name, type, initial value,
// whether it is read-only, whether a drawing keeps it and under which HEADER group), and stores
// of values. Names are compared without regard to letter case.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class VarType : std::uint8_t { Short, Long, Real, Text, Point2, Point3 };

struct VarValue {
    VarType type = VarType::Short;
    std::int32_t integer = 0;      // Short (16 bits) and Long
    double real = 0;               // Real
    std::array<double, 3> point{}; // Point2 (z 0) and Point3
    std::string text;              // Text, code page 936

    static VarValue Short(int value);
    static VarValue Long(std::int32_t value);
    static VarValue Real(double value);
    static VarValue Text(std::string_view value);
    static VarValue Point2(double x, double y);
    static VarValue Point3(double x, double y, double z);

    bool operator==(const VarValue& other) const;
};

enum VarFlag : std::uint8_t {
    kVarReadOnly = 1, // sds_setvar refuses it
    kVarDrawing = 2,  // each drawing has its own value (else one value for the session)
};

struct VarDef {
    const char* name; // upper case, without the "$" of the HEADER section
    VarType type;
    const char* initial; // a new drawing's value as text: "0", "2.5", "0,0,0", "STANDARD"
    std::uint8_t flags;
    std::int16_t headerCode; // the group of its HEADER entry ("$NAME"), 0 when not saved there
};

// The definition of `name` in any letter case ("$" prefix not accepted), or null.
const VarDef* FindVarDef(std::string_view name);
// The definition behind a HEADER entry name such as "$CLAYER", or null.
const VarDef* FindHeaderVarDef(std::string_view headerName);
const std::vector<VarDef>& AllVarDefs();
std::size_t VarIndex(const VarDef& def);
VarValue InitialValue(const VarDef& def);

// Values of every catalogued variable, starting at their initial values.
class VariableStore {
public:
    VariableStore();
    const VarValue& Get(const VarDef& def) const { return values_[VarIndex(def)]; }
    const VarValue& Get(std::size_t index) const { return values_[index]; }
    void Set(const VarDef& def, VarValue value);
    void Set(std::size_t index, VarValue value);
    // Whether the value was set since the store was made (the DXF writer adds such variables to
    // the HEADER section of a file that lacked them).
    bool Changed(std::size_t index) const { return changed_[index]; }

private:
    std::vector<VarValue> values_;
    std::vector<bool> changed_;
};

} // namespace host
