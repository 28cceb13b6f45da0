/*
 * Builds, reads and compares values that pair an integer code with a kind, and keeps their texts
 * in one pool for the whole process. Group::Text holds the pointer that InternText returns,
 * together with the length, so the caller's buffer may go away afterwards. The readers here check
 * the kind first and fall back to an empty text, the origin or zero. FirstGroup and XdataStart
 * share one boundary, the first group with code 1001.
 */
#include "host/group.h"

#include <cstring>
#include <memory>
#include <vector>

namespace host {

namespace {

// Texts live in large blocks that are never freed before the end of the process; an open-address
// table (linear probing, kept at most half full) finds them by hash. Equal texts are stored once.
class TextPool {
public:
    // The low hash bits pick the first slot. Masking works only while the table size is a power of
    // two: it starts at 4096 and doubles.
    const char* Intern(std::string_view text) {
        std::uint64_t hash = Hash(text);
        std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t mask = table_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Entry& entry = table_[i];
            // Entries are never removed, so a free slot proves that the text isn't stored yet.
            if (!entry.text) {
                entry = Entry{tag, static_cast<std::uint32_t>(text.size()), Store(text)};
                // Copied out before Grow, which replaces table_ and leaves the reference entry
                // dangling.
                const char* stored = entry.text;
                // With 4096 slots the 2049th text makes 4098 > 4096 and doubles the table to 8192.
                if (++count_ * 2 > table_.size())
                    Grow();
                return stored;
            }
            if (entry.tag == tag && entry.length == text.size() &&
                std::memcmp(entry.text, text.data(), text.size()) == 0)
                return entry.text;
        }
    }

private:
    struct Entry {
        std::uint32_t tag = 0; // the high half of the text's hash
        std::uint32_t length = 0;
        const char* text = nullptr;
    };

    // FNV-1a, then mixed so that the low bits (the table index) depend on every byte.
    static std::uint64_t Hash(std::string_view text) {
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : text)
            hash = (hash ^ c) * 1099511628211ull;
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9ull;
        return hash ^ (hash >> 32);
    }

    // The index is hashed anew because an entry keeps just the high half of its hash and the index
    // comes from the low bits. Only entries move; the texts stay in place, so pointers already
    // handed out remain valid.
    void Grow() {
        std::vector<Entry> old(table_.size() * 2);
        old.swap(table_);
        std::size_t mask = table_.size() - 1;
        for (const Entry& entry : old) {
            if (!entry.text)
                continue;
            std::size_t i = Hash(std::string_view(entry.text, entry.length)) & mask;
            while (table_[i].text)
                i = (i + 1) & mask;
            table_[i] = entry;
        }
    }

    // The closing zero takes a byte too, so even an empty text gets a non-null pointer, by which
    // Intern tells used slots from free ones.
    char* Store(std::string_view text) {
        std::size_t needed = text.size() + 1;
        // A text of 1048575 bytes still fits a block exactly; a longer one gets its own
        // allocation, and the current block goes on filling.
        if (needed > kBlockSize) {
            large_.push_back(std::make_unique<char[]>(needed));
            return Copy(large_.back().get(), text);
        }
        if (blocks_.empty() || used_ + needed > kBlockSize) {
            blocks_.push_back(std::make_unique<char[]>(kBlockSize));
            used_ = 0;
        }
        char* place = blocks_.back().get() + used_;
        used_ += needed;
        return Copy(place, text);
    }
    static char* Copy(char* place, std::string_view text) {
        // An empty view may hold a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (!text.empty())
            std::memcpy(place, text.data(), text.size());
        place[text.size()] = '\0';
        return place;
    }

    static constexpr std::size_t kBlockSize = 1 << 20;
    std::vector<Entry> table_ = std::vector<Entry>(1 << 12);
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::unique_ptr<char[]>> large_;
    std::size_t used_ = 0;
};

TextPool& Pool() {
    static TextPool pool;
    return pool;
}

const std::array<double, 3> kOrigin{0, 0, 0};

} // namespace

const char* InternText(std::string_view text) { return Pool().Intern(text); }

// Past the negative codes, each test gives only the upper end of a range, so the order must stay
// ascending: 210 fails code <= 209 and is caught by code <= 219 as a Point. Anything above 1071 is
// Text.
ValueKind KindOfCode(int code) {
    if (code < 0)
        return code == -4 ? ValueKind::Text : ValueKind::Pointer;
    if (code <= 9)
        return ValueKind::Text;
    if (code <= 18)
        return ValueKind::Point;
    if (code <= 59)
        return ValueKind::Real;
    if (code <= 79)
        return ValueKind::Int16;
    if (code <= 99)
        return ValueKind::Int32;
    if (code <= 109)
        return ValueKind::Text;
    if (code <= 112)
        return ValueKind::Point;
    if (code <= 149)
        return ValueKind::Real;
    if (code <= 159)
        return ValueKind::Real;
    if (code <= 169)
        return ValueKind::Int64;
    if (code <= 179)
        return ValueKind::Int16;
    if (code <= 209)
        return ValueKind::Real;
    if (code <= 219)
        return ValueKind::Point;
    if (code <= 269)
        return ValueKind::Real;
    if (code <= 299)
        return ValueKind::Int16;
    if (code <= 329)
        return ValueKind::Text;
    if (code <= 369)
        return ValueKind::Pointer;
    if (code <= 389)
        return ValueKind::Int16;
    if (code <= 399)
        return ValueKind::Pointer;
    if (code <= 409)
        return ValueKind::Int16;
    if (code <= 419)
        return ValueKind::Text;
    if (code <= 429)
        return ValueKind::Int32;
    if (code <= 439)
        return ValueKind::Text;
    if (code <= 459)
        return ValueKind::Int32;
    if (code <= 469)
        return ValueKind::Real;
    if (code <= 479)
        return ValueKind::Text;
    if (code <= 481)
        return ValueKind::Pointer;
    if (code <= 999)
        return ValueKind::Text;
    if (code <= 1009)
        return ValueKind::Text;
    if (code <= 1013)
        return ValueKind::Point;
    if (code <= 1059)
        return ValueKind::Real;
    if (code <= 1070)
        return ValueKind::Int16;
    if (code <= 1071)
        return ValueKind::Int32;
    return ValueKind::Text;
}

Group Group::Text(int code, std::string_view text) {
    Group group(code, ValueKind::Text);
    group.value_.text = InternText(text);
    group.textLength_ = static_cast<std::uint32_t>(text.size());
    return group;
}

Group Group::Real(int code, double value) {
    Group group(code, ValueKind::Real);
    group.value_.real = value;
    return group;
}

Group Group::Point(int code, double x, double y, double z, int dimensions) {
    Group group(code, ValueKind::Point);
    // z is zeroed for fewer than three dimensions, so that operator==, which compares all three
    // numbers, isn't swayed by a coordinate the point doesn't have.
    group.value_.point = {x, y, dimensions >= 3 ? z : 0.0};
    group.dimensions_ = static_cast<std::uint8_t>(dimensions);
    return group;
}

Group Group::Point(int code, const std::array<double, 3>& xyz, int dimensions) {
    return Point(code, xyz[0], xyz[1], xyz[2], dimensions);
}

// Code 70 gives Int16 and 160 gives Int64; a code whose kind is no integer, such as 40 (Real),
// becomes Int32, so that integer() can still read the value back.
Group Group::Integer(int code, std::int64_t value) {
    ValueKind kind = KindOfCode(code);
    if (kind != ValueKind::Int16 && kind != ValueKind::Int32 && kind != ValueKind::Int64)
        kind = ValueKind::Int32;
    Group group(code, kind);
    group.value_.integer = value;
    return group;
}

Group Group::Pointer(int code, Handle handle) {
    Group group(code, ValueKind::Pointer);
    group.value_.handle = handle;
    return group;
}

std::string_view Group::text() const {
    if (kind_ != ValueKind::Text || value_.text == nullptr)
        return {};
    return std::string_view(value_.text, textLength_);
}

const char* Group::c_str() const { return kind_ == ValueKind::Text && value_.text ? value_.text : ""; }

const std::array<double, 3>& Group::point() const {
    return kind_ == ValueKind::Point ? value_.point : kOrigin;
}

std::int64_t Group::integer() const {
    switch (kind_) {
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
        return value_.integer;
    default:
        return 0;
    }
}

// Code and kind must agree first, since value_ is read according to the kind. Reals and
// coordinates are compared exactly, without a tolerance.
bool Group::operator==(const Group& other) const {
    if (code_ != other.code_ || kind_ != other.kind_)
        return false;
    switch (kind_) {
    case ValueKind::Text:
        // Interned: equal texts share one pointer (a default group holds none).
        return text() == other.text();
    case ValueKind::Point:
        return dimensions_ == other.dimensions_ && value_.point == other.value_.point;
    case ValueKind::Real:
        return value_.real == other.value_.real;
    case ValueKind::Pointer:
        return value_.handle == other.value_.handle;
    default:
        return value_.integer == other.value_.integer;
    }
}

// The test for 1001 comes first, so a search for 1001 itself, or for a code found only in the
// xdata, gives null. The pointer leads into the list and holds only until the list changes.
const Group* FirstGroup(const GroupList& groups, int code) {
    for (const Group& group : groups) {
        if (group.code() == 1001)
            return nullptr;
        if (group.code() == code)
            return &group;
    }
    return nullptr;
}

// Without xdata the result is the list's size, so the groups before it are in either case the ones
// FirstGroup searches.
std::size_t XdataStart(const GroupList& groups) {
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].code() == 1001)
            return i;
    return groups.size();
}

} // namespace host
