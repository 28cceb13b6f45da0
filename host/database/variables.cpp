/*
 * Defines the host's named variables as one constant table of name, type, initial text, flags and
 * header code, and turns its rows into typed values. A row's position ties the parts together:
 * FindVarDef goes from a name through a hash index to a row, VarIndex goes from a row back to its
 * position, and VariableStore keeps a value and a changed mark at that position. InitialValue
 * parses the rows' texts when a store is constructed, so a new store has a value for every row and
 * no marks. Positions follow the order of the table, so a row inserted in the middle shifts all
 * the later ones.
 */
#include "host/variables.h"

#include "host/database.h"

#include <cstdlib>
#include <unordered_map>

namespace host {

namespace {

// One-letter names keep each catalogue row on one line. The two flags are bits joined with |, so D
// | R is a read-only variable of the drawing and 0 means neither flag is set.
constexpr std::uint8_t R = kVarReadOnly;
constexpr std::uint8_t D = kVarDrawing;
constexpr VarType S = VarType::Short;
constexpr VarType L = VarType::Long;
constexpr VarType F = VarType::Real;
constexpr VarType T = VarType::Text;
// The type chosen for a row decides how InitialValue reads its text: points are comma-separated
// numbers such as "420,297", and texts are taken as they stand.
constexpr VarType P2 = VarType::Point2;
constexpr VarType P3 = VarType::Point3;

// A new drawing's values follow the metric template of a host set up for code page 936.
const std::vector<VarDef> kCatalogue = {
    // Kept in the drawing and in its HEADER section.
    {"DWGCODEPAGE", T, "ANSI_936", D | R, 3},
    {"INSBASE", P3, "0,0,0", D, 10},
    {"EXTMIN", P3, "1e+20,1e+20,1e+20", D | R, 10},
    {"EXTMAX", P3, "-1e+20,-1e+20,-1e+20", D | R, 10},
    {"LIMMIN", P2, "0,0", D, 10},
    {"LIMMAX", P2, "420,297", D, 10},
    {"ORTHOMODE", S, "0", D, 70},
    {"REGENMODE", S, "1", D, 70},
    {"FILLMODE", S, "1", D, 70},
    {"QTEXTMODE", S, "0", D, 70},
    {"MIRRTEXT", S, "0", D, 70},
    {"LTSCALE", F, "1", D, 40},
    {"ATTMODE", S, "1", D, 70},
    {"TEXTSIZE", F, "2.5", D, 40},
    {"TRACEWID", F, "1", D, 40},
    {"TEXTSTYLE", T, "Standard", D, 7},
    {"CLAYER", T, "0", D, 8},
    {"CELTYPE", T, "ByLayer", D, 6},
    {"CECOLOR", T, "BYLAYER", D, 62},
    {"CELTSCALE", F, "1", D, 40},
    {"DISPSILH", S, "0", D, 70},
    {"DIMSCALE", F, "1", D, 40},
    {"DIMASZ", F, "2.5", D, 40},
    {"DIMEXO", F, "0.625", D, 40},
    {"DIMDLI", F, "3.75", D, 40},
    {"DIMEXE", F, "1.25", D, 40},
    {"DIMRND", F, "0", D, 40},
    {"DIMDLE", F, "0", D, 40},
    {"DIMTP", F, "0", D, 40},
    {"DIMTM", F, "0", D, 40},
    {"DIMTXT", F, "2.5", D, 40},
    {"DIMCEN", F, "2.5", D, 40},
    {"DIMTSZ", F, "0", D, 40},
    {"DIMTOL", S, "0", D, 70},
    {"DIMLIM", S, "0", D, 70},
    {"DIMTIH", S, "0", D, 70},
    {"DIMTOH", S, "0", D, 70},
    {"DIMSE1", S, "0", D, 70},
    {"DIMSE2", S, "0", D, 70},
    {"DIMTAD", S, "1", D, 70},
    {"DIMZIN", S, "8", D, 70},
    {"DIMBLK", T, "", D, 1},
    {"DIMASO", S, "1", D, 70},
    {"DIMSHO", S, "1", D, 70},
    {"DIMPOST", T, "", D, 1},
    {"DIMAPOST", T, "", D, 1},
    {"DIMALT", S, "0", D, 70},
    {"DIMALTD", S, "3", D, 70},
    {"DIMALTF", F, "0.0393700787", D, 40},
    {"DIMLFAC", F, "1", D, 40},
    {"DIMTOFL", S, "1", D, 70},
    {"DIMTVP", F, "0", D, 40},
    {"DIMTIX", S, "0", D, 70},
    {"DIMSOXD", S, "0", D, 70},
    {"DIMSAH", S, "0", D, 70},
    {"DIMBLK1", T, "", D, 1},
    {"DIMBLK2", T, "", D, 1},
    {"DIMSTYLE", T, "Standard", D | R, 2},
    {"DIMCLRD", S, "0", D, 70},
    {"DIMCLRE", S, "0", D, 70},
    {"DIMCLRT", S, "0", D, 70},
    {"DIMTFAC", F, "1", D, 40},
    {"DIMGAP", F, "0.625", D, 40},
    {"DIMJUST", S, "0", D, 70},
    {"DIMSD1", S, "0", D, 70},
    {"DIMSD2", S, "0", D, 70},
    {"DIMTOLJ", S, "0", D, 70},
    {"DIMTZIN", S, "8", D, 70},
    {"DIMALTZ", S, "0", D, 70},
    {"DIMALTTZ", S, "0", D, 70},
    {"DIMFIT", S, "3", D, 70},
    {"DIMUPT", S, "0", D, 70},
    {"DIMUNIT", S, "2", D, 70},
    {"DIMDEC", S, "2", D, 70},
    {"DIMTDEC", S, "2", D, 70},
    {"DIMALTU", S, "2", D, 70},
    {"DIMALTTD", S, "2", D, 70},
    {"DIMTXSTY", T, "Standard", D, 7},
    {"DIMAUNIT", S, "0", D, 70},
    {"DIMADEC", S, "0", D, 70},
    {"DIMALTRND", F, "0", D, 40},
    {"DIMAZIN", S, "0", D, 70},
    {"DIMDSEP", T, ",", D, 70},
    {"DIMATFIT", S, "3", D, 70},
    {"DIMFRAC", S, "0", D, 70},
    {"DIMLDRBLK", T, "", D, 1},
    {"DIMLUNIT", S, "2", D, 70},
    {"DIMLWD", S, "-2", D, 70},
    {"DIMLWE", S, "-2", D, 70},
    {"DIMTMOVE", S, "0", D, 70},
    {"DIMASSOC", S, "2", D, 280},
    {"LUNITS", S, "2", D, 70},
    {"LUPREC", S, "4", D, 70},
    {"SKETCHINC", F, "1", D, 40},
    {"FILLETRAD", F, "0", D, 40},
    {"AUNITS", S, "0", D, 70},
    {"AUPREC", S, "0", D, 70},
    {"MENU", T, ".", D, 1},
    {"ELEVATION", F, "0", D, 40},
    {"PELEVATION", F, "0", D, 40},
    {"THICKNESS", F, "0", D, 40},
    {"LIMCHECK", S, "0", D, 70},
    {"CHAMFERA", F, "0", D, 40},
    {"CHAMFERB", F, "0", D, 40},
    {"CHAMFERC", F, "0", D, 40},
    {"CHAMFERD", F, "0", D, 40},
    {"SKPOLY", S, "0", D, 70},
    {"TDCREATE", F, "2454832.5", D | R, 40},
    {"TDUPDATE", F, "2454832.5", D | R, 40},
    {"TDINDWG", F, "0", D | R, 40},
    {"TDUSRTIMER", F, "0", D | R, 40},
    {"USRTIMER", S, "1", D, 70},
    {"ANGBASE", F, "0", D, 50},
    {"ANGDIR", S, "0", D, 70},
    {"PDMODE", S, "0", D, 70},
    {"PDSIZE", F, "0", D, 40},
    {"PLINEWID", F, "0", D, 40},
    {"SPLFRAME", S, "0", D, 70},
    {"SPLINETYPE", S, "6", D, 70},
    {"SPLINESEGS", S, "8", D, 70},
    {"SURFTAB1", S, "6", D, 70},
    {"SURFTAB2", S, "6", D, 70},
    {"SURFTYPE", S, "6", D, 70},
    {"SURFU", S, "6", D, 70},
    {"SURFV", S, "6", D, 70},
    {"UCSNAME", T, "", D | R, 2},
    {"UCSORG", P3, "0,0,0", D | R, 10},
    {"UCSXDIR", P3, "1,0,0", D | R, 10},
    {"UCSYDIR", P3, "0,1,0", D | R, 10},
    {"USERI1", S, "0", D, 70},
    {"USERI2", S, "0", D, 70},
    {"USERI3", S, "0", D, 70},
    {"USERI4", S, "0", D, 70},
    {"USERI5", S, "0", D, 70},
    {"USERR1", F, "0", D, 40},
    {"USERR2", F, "0", D, 40},
    {"USERR3", F, "0", D, 40},
    {"USERR4", F, "0", D, 40},
    {"USERR5", F, "0", D, 40},
    {"WORLDVIEW", S, "1", D, 70},
    {"SHADEDGE", S, "3", D, 70},
    {"SHADEDIF", S, "70", D, 70},
    {"TILEMODE", S, "1", D, 70},
    {"MAXACTVP", S, "64", D, 70},
    {"PLIMCHECK", S, "0", D, 70},
    {"UNITMODE", S, "0", D, 70},
    {"VISRETAIN", S, "1", D, 70},
    {"PLINEGEN", S, "0", D, 70},
    {"PSLTSCALE", S, "1", D, 70},
    {"TREEDEPTH", S, "3020", D, 70},
    {"CMLSTYLE", T, "Standard", D, 2},
    {"CMLJUST", S, "0", D, 70},
    {"CMLSCALE", F, "20", D, 40},
    {"PROXYGRAPHICS", S, "1", D, 70},
    {"MEASUREMENT", S, "1", D, 70},
    {"CELWEIGHT", S, "-1", D, 370},
    {"ENDCAPS", S, "0", D, 280},
    {"JOINSTYLE", S, "0", D, 280},
    {"LWDISPLAY", S, "0", D, 290},
    {"INSUNITS", S, "4", D, 70},
    {"HYPERLINKBASE", T, "", D, 1},
    {"STYLESHEET", T, "", D, 1},
    {"XEDIT", S, "1", D, 290},
    {"CEPSNTYPE", S, "0", D, 380},
    {"PSTYLEMODE", S, "1", D, 290},
    {"EXTNAMES", S, "1", D, 290},
    {"PSVPSCALE", F, "0", D, 40},
    {"OLESTARTUP", S, "0", D, 290},
    {"SORTENTS", S, "127", D, 280},
    {"INDEXCTL", S, "0", D, 280},
    {"HIDETEXT", S, "1", D, 280},
    {"XCLIPFRAME", S, "0", D, 280},
    {"HALOGAP", S, "0", D, 280},
    {"OBSCOLOR", S, "257", D, 70},
    {"OBSLTYPE", S, "0", D, 280},
    {"INTERSECTIONDISPLAY", S, "0", D, 280},
    {"INTERSECTIONCOLOR", S, "257", D, 70},
    {"PROJECTNAME", T, "", D, 1},

    // Kept in the drawing, not in its HEADER section.
    {"DWGNAME", T, "Drawing1.dwg", D | R, 0},
    {"DWGPREFIX", T, "", D | R, 0},
    {"DWGTITLED", S, "0", D | R, 0},
    {"CTAB", T, "Model", D, 0},
    {"VIEWCTR", P3, "210,148.5,0", D | R, 0},
    {"VIEWSIZE", F, "297", D | R, 0},
    {"VIEWDIR", P3, "0,0,1", D | R, 0},
    {"VIEWTWIST", F, "0", D | R, 0},
    {"TARGET", P3, "0,0,0", D | R, 0},
    {"SNAPANG", F, "0", D, 0},
    {"SNAPBASE", P2, "0,0", D, 0},
    {"SNAPMODE", S, "0", D, 0},
    {"SNAPUNIT", P2, "10,10", D, 0},
    {"SNAPSTYL", S, "0", D, 0},
    {"SNAPTYPE", S, "0", 0, 0},
    {"GRIDMODE", S, "0", D, 0},
    {"GRIDUNIT", P2, "10,10", D, 0},
    {"UCSFOLLOW", S, "0", D, 0},
    {"UCSICON", S, "3", D, 0},
    {"WORLDUCS", S, "1", D | R, 0},
    {"LASTPOINT", P3, "0,0,0", D, 0},
    {"LASTANGLE", F, "0", D | R, 0},
    {"AREA", F, "0", R, 0},
    {"PERIMETER", F, "0", R, 0},
    {"FULLOPEN", S, "1", D | R, 0},

    // The session's own.
    {"ACADVER", T, "17.2s", R, 0},
    {"PRODUCT", T, "Vorl", R, 0},
    {"PROGRAM", T, "vorl", R, 0},
    {"PLATFORM", T, "Linux", R, 0},
    {"LOCALE", T, "CHS", R, 0},
    {"SYSCODEPAGE", T, "ANSI_936", R, 0},
    {"LOGINNAME", T, "user", R, 0},
    {"EXEDIR", T, "", R, 0},
    {"SRCHPATH", T, "", 0, 0},
    {"ERRNO", S, "0", 0, 0},
    {"CMDNAMES", T, "", R, 0},
    {"CMDACTIVE", S, "0", R, 0},
    {"CMDECHO", S, "1", 0, 0},
    {"CMDDIA", S, "1", 0, 0},
    {"FILEDIA", S, "1", 0, 0},
    {"MENUECHO", S, "0", 0, 0},
    {"NOMUTT", S, "0", 0, 0},
    {"EXPERT", S, "0", 0, 0},
    {"HIGHLIGHT", S, "1", 0, 0},
    {"BLIPMODE", S, "0", 0, 0},
    {"DRAGMODE", S, "2", 0, 0},
    {"OSMODE", S, "4133", 0, 0},
    {"AUTOSNAP", S, "63", 0, 0},
    {"APERTURE", S, "10", 0, 0},
    {"PICKBOX", S, "3", 0, 0},
    {"PICKFIRST", S, "1", 0, 0},
    {"PICKADD", S, "1", 0, 0},
    {"PICKAUTO", S, "1", 0, 0},
    {"PICKSTYLE", S, "1", 0, 0},
    {"GRIPS", S, "1", 0, 0},
    {"ATTDIA", S, "0", 0, 0},
    {"ATTREQ", S, "1", 0, 0},
    {"PLINETYPE", S, "2", 0, 0},
    {"DELOBJ", S, "1", 0, 0},
    {"EXPLMODE", S, "1", 0, 0},
    {"PEDITACCEPT", S, "0", 0, 0},
    {"OFFSETDIST", F, "-1", 0, 0},
    {"OFFSETGAPTYPE", S, "0", 0, 0},
    {"TEXTEVAL", S, "0", 0, 0},
    {"TEXTFILL", S, "1", 0, 0},
    {"TEXTQLTY", S, "50", 0, 0},
    {"MEASUREINIT", S, "1", 0, 0},
    {"LWUNITS", S, "1", 0, 0},
    {"LWDEFAULT", S, "25", 0, 0},
    {"PSTYLEPOLICY", S, "1", 0, 0},
    {"INSNAME", T, "", 0, 0},
    {"SCREENSIZE", P2, "1200,800", R, 0},
    {"SDI", S, "0", 0, 0},
    {"SAVETIME", S, "10", 0, 0},
    {"SHORTCUTMENU", S, "11", 0, 0},
    {"ZOOMFACTOR", S, "60", 0, 0},
    {"POLARMODE", S, "0", 0, 0},
    {"POLARANG", F, "0.523598775598", 0, 0},
    {"DATE", F, "2454832.5", R, 0},
    {"CDATE", F, "20090101.000000", R, 0},
    {"MILLISECS", L, "0", R, 0},
};

// Maps each name to its row number. The keys are the names exactly as the catalogue spells them,
// while FindVarDef folds the name it is asked for, so a new row must be spelled in the form
// FoldCase produces or it cannot be found.
const std::unordered_map<std::string, std::size_t>& Index() {
    // A function-local static is built on the first call, exactly once even when several threads
    // arrive together, and is only read afterwards.
    static const std::unordered_map<std::string, std::size_t> index = [] {
        std::unordered_map<std::string, std::size_t> built;
        // emplace leaves an existing key alone, so if two rows had the same name the lookup would
        // give the first one.
        for (std::size_t i = 0; i < kCatalogue.size(); ++i)
            built.emplace(kCatalogue[i].name, i);
        return built;
    }();
    return index;
}

// Splits a comma-separated list into numbers. For "420,297" strtod stops at the comma with 420,
// the scan steps over it, and the second round reads 297 and ends at the terminator. An empty text
// gives an empty list.
std::vector<double> Numbers(const char* text) {
    std::vector<double> numbers;
    const char* at = text;
    while (*at) {
        char* end = nullptr;
        numbers.push_back(std::strtod(at, &end));
        // Only a comma is stepped over. With anything else left behind, the position equals end
        // and the scan stops, which also prevents an endless loop on text that strtod cannot
        // consume.
        at = *end == ',' ? end + 1 : end;
        if (end == at && *end != '\0')
            break;
    }
    return numbers;
}

} // namespace

// The argument is an int, but the value kept is cut to 16 bits: 40000 is stored as -25536. Callers
// that must refuse such numbers have to check the range before calling.
VarValue VarValue::Short(int value) {
    VarValue v;
    v.type = VarType::Short;
    v.integer = static_cast<std::int16_t>(value);
    return v;
}
// Shares the integer member with Short; only the type tells the two apart, and no narrowing takes
// place here.
VarValue VarValue::Long(std::int32_t value) {
    VarValue v;
    v.type = VarType::Long;
    v.integer = value;
    return v;
}
VarValue VarValue::Real(double value) {
    VarValue v;
    v.type = VarType::Real;
    v.real = value;
    return v;
}
// Copies the characters, so the view passed in need not outlive the call.
VarValue VarValue::Text(std::string_view value) {
    VarValue v;
    v.type = VarType::Text;
    v.text = std::string(value);
    return v;
}
// The third coordinate is set to 0 so that operator==, which compares the whole point for both
// point types, is not affected by it.
VarValue VarValue::Point2(double x, double y) {
    VarValue v;
    v.type = VarType::Point2;
    v.point = {x, y, 0};
    return v;
}
VarValue VarValue::Point3(double x, double y, double z) {
    VarValue v;
    v.type = VarType::Point3;
    v.point = {x, y, z};
    return v;
}

// Values of different types are unequal even when their numbers agree: Short 1 is not Long 1.
// After that only the member belonging to the type is compared, so the unused ones do not matter.
bool VarValue::operator==(const VarValue& other) const {
    if (type != other.type)
        return false;
    switch (type) {
    case VarType::Short:
    case VarType::Long:
        return integer == other.integer;
    case VarType::Real:
        // An exact comparison without tolerance: 0.1 + 0.2 differs from 0.3 here.
        return real == other.real;
    case VarType::Text:
        return text == other.text;
    case VarType::Point2:
    case VarType::Point3:
        return point == other.point;
    }
    return false;
}

// Gives null for an unknown name. Otherwise the pointer leads into the catalogue itself, which is
// what VarIndex requires, and it stays valid because the catalogue is constant.
const VarDef* FindVarDef(std::string_view name) {
    const auto& index = Index();
    auto found = index.find(FoldCase(name));
    return found == index.end() ? nullptr : &kCatalogue[found->second];
}

// Takes the spelling used in the HEADER section, with its leading dollar sign: "$INSBASE" finds
// the row INSBASE, while "INSBASE" gives null. The size test refuses an empty name before its
// first character is read, and a lone "$" as well.
const VarDef* FindHeaderVarDef(std::string_view headerName) {
    if (headerName.size() < 2 || headerName[0] != '$')
        return nullptr;
    const VarDef* def = FindVarDef(headerName.substr(1));
    // Header code 0 marks a row that has no place in the HEADER section, so "$CTAB" gives null
    // although FindVarDef knows CTAB.
    return def && def->headerCode != 0 ? def : nullptr;
}

const std::vector<VarDef>& AllVarDefs() { return kCatalogue; }

// Subtracts addresses, so def must be a reference to an element of the catalogue, as FindVarDef
// and AllVarDefs hand out. For a copied VarDef the result would be meaningless.
std::size_t VarIndex(const VarDef& def) { return static_cast<std::size_t>(&def - kCatalogue.data()); }

// Parses the row's text according to its type. The texts are not checked: one that atoi or strtod
// cannot read becomes 0, so a typing slip in the catalogue shows up as a zero and not as an error.
VarValue InitialValue(const VarDef& def) {
    switch (def.type) {
    case VarType::Short:
        return VarValue::Short(std::atoi(def.initial));
    case VarType::Long:
        return VarValue::Long(std::atoi(def.initial));
    case VarType::Real:
        return VarValue::Real(std::strtod(def.initial, nullptr));
    case VarType::Text:
        return VarValue::Text(def.initial);
    case VarType::Point2: {
        std::vector<double> n = Numbers(def.initial);
        // Forces exactly two numbers before they are indexed: missing ones become 0 and surplus
        // ones are dropped.
        n.resize(2, 0.0);
        return VarValue::Point2(n[0], n[1]);
    }
    case VarType::Point3: {
        std::vector<double> n = Numbers(def.initial);
        n.resize(3, 0.0);
        return VarValue::Point3(n[0], n[1], n[2]);
    }
    }
    // Reached only if the type holds a value outside the cases above; the result is then a
    // default-constructed VarValue.
    return {};
}

// Both vectors get one element per catalogue row in catalogue order, which is the invariant the
// index-based Set relies on. The marks start false because initial values do not count as changes.
VariableStore::VariableStore() : changed_(kCatalogue.size(), false) {
    values_.reserve(kCatalogue.size());
    for (const VarDef& def : kCatalogue)
        values_.push_back(InitialValue(def));
}

// Only translates the row into its position, so def must come from the catalogue.
void VariableStore::Set(const VarDef& def, VarValue value) { Set(VarIndex(def), std::move(value)); }

// The index must be below the catalogue's size, as it is not checked. Neither the value's type nor
// the read-only flag is looked at, so a caller that has to respect them tests the VarDef first.
void VariableStore::Set(std::size_t index, VarValue value) {
    values_[index] = std::move(value);
    // The mark is set on every call, even when the new value equals the old one; it records that a
    // value was set, not that it differs from the initial one.
    changed_[index] = true;
}

} // namespace host
