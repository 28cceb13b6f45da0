// The DXF reader: the file is read whole, then walked pair by pair (a group code line and a value
// line). Groups become host groups of their code's kind; sections, tables, block definitions and
// complex entities go into their containers. Any fault ends the reading with the line and the
// reason, and the half-built drawing is dropped.
#include "host/dxf.h"

#include "text_codec.h"

#include "standin/replacefile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

// Thrown by Pairs, ScanEncoding and Reader and caught in ReadDxf, which formats it as source:line:
// reason. Unwinding destroys the Reader, and the drawing it owns goes with it. Lines count from 1.
struct ReadError {
    std::size_t line;
    std::string reason;
};

// Returns a view into the same characters, so nothing is copied. A CR is removed only at the end,
// where a CR LF line leaves it; FindHeaderValue depends on this because its lines still carry the
// CR.
std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

// A value from the file as a message quotes it: control characters escaped (a NUL must not end
// the message), at most 80 characters.
std::string Shown(std::string_view value) {
    // The limit counts bytes taken from the value, not characters written: an escaped control
    // character such as \x1B takes four places in the message but counts as one.
    constexpr std::size_t kLongest = 80;
    std::string shown = "'";
    std::size_t taken = 0;
    for (; taken < value.size() && taken < kLongest; ++taken) {
        const unsigned char c = static_cast<unsigned char>(value[taken]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            // The format for NUL contains no conversion, so the extra argument is ignored. The
            // longest escape is four characters and its terminator, which fits the buffer.
            std::snprintf(escaped, sizeof escaped, c == 0 ? "\\0" : "\\x%02X", c);
            shown += escaped;
        } else
            shown += static_cast<char>(c);
    }
    // A cut between the bytes of a character drops the character's first bytes too.
    if (taken < value.size()) {
        // Removes trailing UTF-8 continuation bytes (binary 10xxxxxx), and the next test removes
        // the lead byte before them. A complete multi-byte character right at the cut goes too, as
        // its length is not examined. The opening quote is ASCII and stops the loop.
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80)
            shown.pop_back();
        if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0)
            shown.pop_back();
        shown += "...";
    }
    return shown + "'";
}

// Accepts a number only if it fills the whole trimmed text: "12" passes, while "12a", "1.0" and an
// empty text fail, as does a number too large for 64 bits. The plus sign is removed first because
// from_chars does not accept one.
bool ParseInteger(std::string_view text, std::int64_t& value) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A finite number: "nan" and "inf" are no coordinates or sizes.
bool ParseReal(std::string_view text, double& value) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    // from_chars ignores the locale, so the decimal separator is a point whatever the process has
    // set. It does accept "inf" and "nan", which is why the result is tested with isfinite below.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

// Reads hexadecimal digits without a prefix: "1F" is 31, while "0x1F" stops at the x and fails.
// Zero is accepted here; whether it is allowed is decided in ReadGroup.
bool ParseHandle(std::string_view text, Handle& value) {
    text = Trim(text);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The pairs of the file, with one pair of look-ahead.
class Pairs {
public:
    // Only the view is kept, so the bytes must outlive this object and all values taken from it.
    explicit Pairs(std::string_view bytes) : bytes_(bytes) {}

    // Has to read ahead to answer, so it can throw a ReadError when the next pair is malformed.
    bool AtEnd() {
        Fill();
        return !hasNext_;
    }
    // The next pair without taking it; AtEnd must be false.
    int PeekCode() {
        Fill();
        return code_;
    }
    // The view points into the file's bytes and not into a buffer of this class, so it stays good
    // after Take and after later pairs are read.
    std::string_view PeekValue() {
        Fill();
        return value_;
    }
    // The number of the group code's line. The value stands one line below, which is why ReadGroup
    // reports faulty values at line + 1.
    std::size_t PeekLine() {
        Fill();
        return codeLine_;
    }
    // Only drops the look-ahead; the next pair is read when somebody asks for it.
    void Take() { hasNext_ = false; }
    // The last line read, not the last one taken: after a peek it is the value line of the pair
    // still waiting at the head.
    std::size_t line() const { return line_; }

private:
    // Lines end at LF, and one CR before it is removed. A last line without LF runs to the end of
    // the bytes and leaves the position one past the size, hence the >= test. A final LF does not
    // produce an extra empty line.
    bool NextLine(std::string_view& text) {
        if (position_ >= bytes_.size())
            return false;
        std::size_t end = bytes_.find('\n', position_);
        if (end == std::string_view::npos)
            end = bytes_.size();
        text = bytes_.substr(position_, end - position_);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        position_ = end + 1;
        ++line_;
        return true;
    }
    void Fill() {
        if (hasNext_)
            return;
        std::string_view codeText;
        // Leaving with hasNext_ still false is how the end of the file is reported; AtEnd turns it
        // into true.
        if (!NextLine(codeText))
            return;
        // Saved now because reading the value line moves line_ on by one.
        codeLine_ = line_;
        std::int64_t code = 0;
        if (!ParseInteger(codeText, code) || code < -32768 || code > 32767) {
            // The last line of a file may be empty.
            if (Trim(codeText).empty() && position_ >= bytes_.size())
                return;
            throw ReadError{line_, "a group code was expected, not " + Shown(Trim(codeText))};
        }
        // An empty value line is a valid value; only a missing one is a fault. The value is not
        // trimmed here, so leading and trailing blanks of texts survive, and callers trim where
        // blanks do not matter.
        if (!NextLine(value_))
            throw ReadError{line_, "the file ends after group code " + std::to_string(code)};
        code_ = static_cast<int>(code);
        hasNext_ = true;
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
    std::size_t line_ = 0;
    bool hasNext_ = false;
    int code_ = 0;
    std::string_view value_;
    std::size_t codeLine_ = 0;
};

// The release and code page, found in the HEADER section (wherever it stands) before the texts
// are read.
struct Encoding {
    // A file without a $ACADVER entry is taken as R12; the code page stays empty when $DWGCODEPAGE
    // is absent.
    Release release = Release::R12;
    std::string codePage;
};

// The value of a header variable (`name` on a line of its own after group code 9) and the number
// of its value line; nothing when the file has no such variable.
struct HeaderValue {
    std::string_view value;
    std::size_t line = 0;
};

// Searches the raw bytes instead of going through Pairs, since the codec must be chosen before any
// group can be decoded. The name may also occur inside other text, so a hit counts only if it
// fills its line and the line above is group code 9; otherwise the search goes on one byte
// further.
std::optional<HeaderValue> FindHeaderValue(std::string_view bytes, std::string_view name,
                                           std::string_view code) {
    auto lineAt = [&](std::size_t start) {
        std::size_t end = bytes.find('\n', start);
        return bytes.substr(start, (end == std::string_view::npos ? bytes.size() : end) - start);
    };
    for (std::size_t at = bytes.find(name); at != std::string_view::npos; at = bytes.find(name, at + 1)) {
        const std::size_t start =
            bytes.rfind('\n', at) == std::string_view::npos ? 0 : bytes.rfind('\n', at) + 1;
        if (start < 2 || Trim(lineAt(start)) != name)
            continue;
        // start - 1 is the LF that ends the previous line, so the search for that line's beginning
        // starts one byte before it. The start < 2 test above keeps this subtraction from wrapping
        // around.
        const std::size_t previous = bytes.rfind('\n', start - 2);
        if (Trim(lineAt(previous == std::string_view::npos ? 0 : previous + 1)) != "9")
            continue;
        // The line's size still includes a CR if there is one, so adding 1 steps over just the LF.
        const std::size_t codeStart = start + lineAt(start).size() + 1;
        if (codeStart >= bytes.size() || Trim(lineAt(codeStart)) != code)
            return std::nullopt;
        const std::size_t valueStart = codeStart + lineAt(codeStart).size() + 1;
        // Equality is allowed: the code line then ends in the file's last LF and the value is
        // empty. A larger position means that the code line had no LF and no value line follows.
        if (valueStart > bytes.size())
            return std::nullopt;
        const std::size_t line =
            static_cast<std::size_t>(
                std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(valueStart), '\n')) +
            1;
        return HeaderValue{Trim(lineAt(valueStart)), line};
    }
    return std::nullopt;
}

Encoding ScanEncoding(std::string_view bytes) {
    Encoding encoding;
    if (std::optional<HeaderValue> version = FindHeaderValue(bytes, "$ACADVER", "1")) {
        std::string name(version->value);
        // Only ASCII letters are raised, independent of the locale, so "ac1015" is looked up as
        // "AC1015".
        for (char& c : name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        // A release that is named but not known ends the reading, unlike a missing one, because
        // the way texts are decoded depends on it.
        std::optional<Release> release = ReleaseFromName(name);
        if (!release)
            throw ReadError{version->line, "unknown release " + Shown(version->value)};
        encoding.release = *release;
    }
    if (std::optional<HeaderValue> codePage = FindHeaderValue(bytes, "$DWGCODEPAGE", "3"))
        encoding.codePage = std::string(codePage->value);
    return encoding;
}

// Each Read method starts with its first pair at the head and leaves the next unread one there.
// The section methods take their own ENDSEC; ReadEntities called for a block leaves the ENDBLK to
// ReadBlocks. Run moves the drawing out, so a Reader serves for one run.
class Reader {
public:
    Reader(std::string_view bytes, std::unique_ptr<Drawing> drawing, TextCodec codec)
        : pairs_(bytes), drawing_(std::move(drawing)), codec_(std::move(codec)) {
        // An object takes some 150 bytes of a file.
        drawing_->Reserve(bytes.size() / 150);
    }

    std::unique_ptr<Drawing> Run() {
        bool sawEof = false;
        while (!pairs_.AtEnd()) {
            // Group 999 is a DXF comment. It is skipped here between sections and in ReadHeader;
            // inside an object ReadObject keeps it like any other group.
            if (pairs_.PeekCode() == 999) {
                pairs_.Take();
                continue;
            }
            std::string_view word = ExpectCode(0, "SECTION or EOF");
            if (Trim(word) == "EOF") {
                sawEof = true;
                break;
            }
            if (Trim(word) != "SECTION")
                Fail("SECTION was expected, not " + Shown(Trim(word)));
            std::string name(Trim(ExpectCode(2, "the section name")));
            if (name == "HEADER")
                ReadHeader();
            else if (name == "TABLES")
                ReadTables();
            else if (name == "BLOCKS")
                ReadBlocks();
            else if (name == "ENTITIES")
                ReadEntities(Drawing::kEntities, "ENDSEC");
            else if (name == "OBJECTS")
                ReadObjects();
            else
                ReadRaw(name);
        }
        // A file cut after a section would otherwise open with whole sections gone.
        if (!sawEof)
            Fail("the file ends without EOF (truncated?)");
        // Raw sections are not consulted, so a file holding nothing but those is refused as well.
        if (drawing_->header().empty() && drawing_->blocks().empty() && drawing_->slotLimit() <= 1)
            throw ReadError{1, "the file holds no drawing (no header, tables, blocks or objects)"};
        drawing_->FinishLoading();
        VariablesFromHeader(*drawing_);
        return std::move(drawing_);
    }

private:
    // Reports the last line read. Code that must point at an earlier line, such as the start of an
    // object, throws ReadError itself.
    [[noreturn]] void Fail(std::string reason) { throw ReadError{pairs_.line(), std::move(reason)}; }

    // Takes the pair only if its code matches; a wrong code is reported at the code's own line.
    // The text in what becomes the beginning of the message.
    std::string_view ExpectCode(int code, const char* what) {
        if (pairs_.AtEnd())
            Fail(std::string("the file ends where ") + what + " was expected");
        if (pairs_.PeekCode() != code)
            throw ReadError{pairs_.PeekLine(), std::string(what) + " (group " + std::to_string(code) +
                                                   ") was expected, not group " +
                                                   std::to_string(pairs_.PeekCode())};
        std::string_view value = pairs_.PeekValue();
        pairs_.Take();
        return value;
    }

    // One group from the pair at the head (a point takes its y and z pairs too). The object's own
    // handle (group `handleCode`) is kept as the handle's value.
    Group ReadGroup(int handleCode = -1) {
        int code = pairs_.PeekCode();
        std::string_view value = pairs_.PeekValue();
        std::size_t line = pairs_.PeekLine();
        pairs_.Take();
        // Captures value and line by reference, so after the point case has moved on to y or z the
        // message quotes that pair, though the group code named is still that of x.
        auto bad = [&](const char* what) {
            throw ReadError{line + 1,
                            Shown(Trim(value)) + " is not " + what + " for group " + std::to_string(code)};
        };
        // Tested before the code's kind, so the object's own handle is parsed as a handle whatever
        // KindOfCode says. Zero is refused here, while an ordinary pointer group below may be
        // zero.
        if (code == handleCode) {
            Handle handle = 0;
            if (!ParseHandle(value, handle) || handle == 0)
                bad("a handle");
            return Group::Pointer(code, handle);
        }
        switch (KindOfCode(code)) {
        case ValueKind::Text: {
            std::string error;
            if (!codec_.Decode(value, text_, &error))
                throw ReadError{line + 1, error + " in group " + std::to_string(code)};
            return Group::Text(code, text_);
        }
        case ValueKind::Real: {
            double real = 0;
            if (!ParseReal(value, real))
                bad("a number");
            return Group::Real(code, real);
        }
        case ValueKind::Point: {
            double xyz[3] = {0, 0, 0};
            if (!ParseReal(value, xyz[0]))
                bad("a number");
            int dimensions = 1;
            // The y and z pairs must follow directly, with codes 10 and 20 higher: 10, 20, 30 make
            // one point of three dimensions. If 20 is followed by something else, the point has
            // two dimensions and z stays 0; a 30 directly after the 10 is not joined.
            for (int axis = 1; axis < 3 && !pairs_.AtEnd() && pairs_.PeekCode() == code + 10 * axis; ++axis) {
                value = pairs_.PeekValue();
                line = pairs_.PeekLine();
                pairs_.Take();
                if (!ParseReal(value, xyz[axis]))
                    bad("a number");
                dimensions = axis + 1;
            }
            return Group::Point(code, xyz[0], xyz[1], xyz[2], dimensions);
        }
        case ValueKind::Pointer: {
            Handle handle = 0;
            if (!ParseHandle(value, handle))
                bad("a handle");
            return Group::Pointer(code, handle);
        }
        default: {
            std::int64_t integer = 0;
            // "1.0" fails as an integer, reads as the real 1 and is accepted because the cast
            // leaves it unchanged; "1.5" becomes 1, differs and is refused.
            if (!ParseInteger(value, integer)) {
                // Some writers give integers with a fraction of zero.
                double real = 0;
                if (!ParseReal(value, real) || real != static_cast<double>(static_cast<std::int64_t>(real)))
                    bad("an integer");
                integer = static_cast<std::int64_t>(real);
            }
            return Group::Integer(code, integer);
        }
        }
    }

    // An object: its group 0 and every group up to the next group 0.
    GroupList ReadObject() {
        GroupList groups;
        // The first group is read without a handle code, because which code carries the handle
        // depends on the type this group names. The caller must have group 0 at the head.
        groups.push_back(ReadGroup());
        int handleCode = HandleCode(groups.front().text());
        while (!pairs_.AtEnd() && pairs_.PeekCode() != 0)
            groups.push_back(ReadGroup(handleCode));
        return groups;
    }

    // Looks without taking, so that callers can branch on the type and still read the object
    // whole. Anything but a group 0 at this point is a fault.
    std::string_view PeekType() {
        if (pairs_.AtEnd())
            Fail("the file ends inside a section (ENDSEC missing)");
        if (pairs_.PeekCode() != 0)
            throw ReadError{pairs_.PeekLine(),
                            "group 0 was expected, not group " + std::to_string(pairs_.PeekCode())};
        return Trim(pairs_.PeekValue());
    }

    void ExpectEnd(std::string_view word) {
        if (PeekType() != word)
            Fail(std::string(word) + " was expected");
        pairs_.Take();
        // An end marker carries no groups of its own in the sections the host reads.
        while (!pairs_.AtEnd() && pairs_.PeekCode() != 0)
            pairs_.Take();
    }

    // Returns 0 if the object gives no handle. It has to run before the object is loaded: the test
    // asks whether something already in the drawing has the handle, and the object would otherwise
    // find itself.
    Handle OwnHandle(const GroupList& groups, std::size_t line) {
        const Group* group = FirstGroup(groups, HandleCode(groups.front().text()));
        if (!group)
            return 0;
        Handle handle = group->pointer();
        if (handle != 0 && drawing_->FindHandle(handle) != 0) {
            char text[24];
            std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
            throw ReadError{line, std::string("the handle ") + text + " is given twice"};
        }
        return handle;
    }

    Slot LoadObject(ContainerId container, Slot parent) {
        // Noted before the object is read, so that a duplicate handle is reported where the object
        // begins and not where it ends.
        std::size_t line = pairs_.PeekLine();
        GroupList groups = ReadObject();
        Handle handle = OwnHandle(groups, line);
        return drawing_->Load(container, parent, std::move(groups), handle);
    }

    void ReadHeader() {
        std::vector<HeaderEntry>& header = drawing_->mutableHeader();
        for (;;) {
            if (pairs_.AtEnd())
                Fail("the file ends inside the HEADER section");
            if (pairs_.PeekCode() == 0)
                break;
            if (pairs_.PeekCode() == 999) {
                pairs_.Take();
                continue;
            }
            HeaderEntry entry{std::string(Trim(ExpectCode(9, "a variable name"))), {}};
            // A variable owns all groups up to the next 9 or 0. A point arrives as one group,
            // since ReadGroup joins its coordinates. Names are not checked against the variable
            // catalogue here, so unknown ones are kept too.
            while (!pairs_.AtEnd() && pairs_.PeekCode() != 9 && pairs_.PeekCode() != 0)
                entry.values.push_back(ReadGroup());
            header.push_back(std::move(entry));
        }
        ExpectEnd("ENDSEC");
    }

    void ReadTables() {
        while (PeekType() == "TABLE") {
            std::size_t line = pairs_.PeekLine();
            GroupList head = ReadObject();
            const Group* nameGroup = FirstGroup(head, 2);
            std::optional<Table> table = nameGroup ? TableFromName(Trim(nameGroup->text())) : std::nullopt;
            if (!table)
                throw ReadError{line, "unknown table " + Shown(nameGroup ? nameGroup->text() : "")};
            if (drawing_->TableContainer(*table))
                throw ReadError{line, "the table " + std::string(TableName(*table)) + " is given twice"};
            // Read while head still holds the groups; the next statement moves them into the
            // drawing, and nameGroup must not be used after that.
            Handle handle = OwnHandle(head, line);
            ContainerId id = drawing_->LoadTable(*table, std::move(head), handle);
            while (PeekType() != "ENDTAB") {
                // Without this test a missing ENDTAB would let the end of the section, or the next
                // table, be loaded as an entry of this one.
                if (PeekType() == "ENDSEC" || PeekType() == "TABLE")
                    Fail("ENDTAB missing");
                LoadObject(id, 0);
            }
            ExpectEnd("ENDTAB");
        }
        ExpectEnd("ENDSEC");
    }

    void ReadBlocks() {
        while (PeekType() == "BLOCK") {
            std::size_t line = pairs_.PeekLine();
            GroupList block = ReadObject();
            Handle handle = OwnHandle(block, line);
            ContainerId id = drawing_->LoadBlock(std::move(block), handle);
            // Stops with the ENDBLK still at the head, so the ReadObject below reads it as an
            // object with its own groups and handle, which FinishBlock then receives.
            ReadEntities(id, "ENDBLK");
            line = pairs_.PeekLine();
            GroupList endblk = ReadObject();
            Handle endHandle = OwnHandle(endblk, line);
            drawing_->FinishBlock(id, std::move(endblk), endHandle);
        }
        ExpectEnd("ENDSEC");
    }

    // Entities up to (not including) the object `end`, sub-entities under their main entity.
    void ReadEntities(ContainerId container, std::string_view end) {
        for (;;) {
            std::string_view type = PeekType();
            if (type == end)
                break;
            // These words mean that the container's end was missed. Stopping here keeps them from
            // being loaded as entities, for example when an ENDSEC comes before a block's ENDBLK.
            if (type == "ENDSEC" || type == "ENDBLK" || type == "BLOCK" || type == "EOF")
                Fail(std::string(end) + " was expected before " + std::string(type));
            // Sub-entities are taken by ReadChildren right after their main entity, so one met
            // here has no parent to go under.
            if (type == "VERTEX" || type == "ATTRIB" || type == "SEQEND")
                Fail(std::string(type) + " outside a POLYLINE or an INSERT with attributes");
            Slot main = LoadObject(container, 0);
            const DbObject* object = drawing_->Object(main);
            bool complex = object->type() == "POLYLINE";
            // A POLYLINE is followed by its vertices and a SEQEND in any case. An INSERT has
            // attributes only if its group 66 is 1; without that group the next object is an
            // entity of its own.
            if (object->type() == "INSERT") {
                const Group* follow = object->Find(66);
                complex = follow && follow->integer() == 1;
            }
            if (complex)
                ReadChildren(container, main, object->type() == "POLYLINE" ? "VERTEX" : "ATTRIB");
        }
        // Only the ENTITIES section ends here; an ENDBLK stays at the head for the caller.
        if (end == "ENDSEC")
            ExpectEnd("ENDSEC");
    }

    // Loads the children in file order with main as their parent. The SEQEND is loaded under it as
    // well, so its groups and handle are kept. It may come at once, which gives a main entity
    // without other children.
    void ReadChildren(ContainerId container, Slot main, std::string_view childType) {
        for (;;) {
            std::string_view type = PeekType();
            if (type == "SEQEND") {
                LoadObject(container, main);
                return;
            }
            if (type != childType)
                Fail("SEQEND was expected before " + std::string(type));
            LoadObject(container, main);
        }
    }

    // All objects go into one container without a parent; links between them remain pointer
    // groups.
    void ReadObjects() {
        while (PeekType() != "ENDSEC")
            LoadObject(Drawing::kObjects, 0);
        ExpectEnd("ENDSEC");
    }

    // Keeps a section the host does not interpret as one flat list of groups, group 0 included, in
    // file order. The groups are still parsed by kind, so a bad number ends the reading here too,
    // but handles in it take no part in the test for duplicates.
    void ReadRaw(const std::string& name) {
        RawSection section{name, {}};
        for (;;) {
            if (pairs_.AtEnd())
                Fail("the file ends inside the " + name + " section (ENDSEC missing)");
            if (pairs_.PeekCode() == 0 && Trim(pairs_.PeekValue()) == "ENDSEC")
                break;
            section.groups.push_back(ReadGroup());
        }
        ExpectEnd("ENDSEC");
        drawing_->mutableRawSections().push_back(std::move(section));
    }

    Pairs pairs_;
    std::unique_ptr<Drawing> drawing_;
    TextCodec codec_;
    // Receives each decoded text in ReadGroup, so its content lasts only until the next text
    // group.
    std::string text_;
};

// The source name of a path for messages: its last component.
std::string BaseName(const std::string& path) {
    // "plans/a.dxf" gives "a.dxf"; a path without a slash is returned unchanged.
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Gives null on failure and then fills error, if there is one; on success error is left as it was.
// Only ReadError is turned into a message, so other exceptions, such as running out of memory,
// reach the caller.
std::unique_ptr<Drawing> ReadDxf(std::string_view bytes, std::string_view source, std::int32_t id,
                                 std::string* error) {
    auto fail = [&](std::size_t line, const std::string& reason) -> std::unique_ptr<Drawing> {
        if (error)
            *error = std::string(source) + ":" + std::to_string(line) + ": " + reason;
        return nullptr;
    };
    static constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
    if (bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel)
        return fail(1, "binary DXF files are not read, only ASCII ones");
    // A UTF-8 byte order mark would otherwise become part of the first group code line, and that
    // line would fail to parse as a number.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return fail(1, "the file is empty: it holds no drawing");
    // NextLine splits at LF only, so such a file would look like one single line; this gives a
    // clearer reason than a failed group code.
    if (bytes.find('\n') == std::string_view::npos && bytes.find('\r') != std::string_view::npos)
        return fail(1, "the lines end in CR alone; a drawing's lines end in LF or CR LF");
    try {
        // Must come first: the release found here decides both the codec and how the Drawing is
        // constructed. The code page is used only for releases that do not store UTF-8.
        Encoding encoding = ScanEncoding(bytes);
        TextCodec codec =
            StoresUtf8(encoding.release) ? TextCodec::Utf8() : TextCodec::CodePage(encoding.codePage);
        Reader reader(bytes, std::make_unique<Drawing>(id, encoding.release), codec);
        return reader.Run();
    } catch (const ReadError& e) {
        return fail(e.line, e.reason);
    }
}

std::unique_ptr<Drawing> ReadDxfFile(const std::string& path, std::int32_t id, std::string* error) {
    std::string bytes;
    DWORD code = 0;
    // A failure to read the file is reported with the full path, while faults in its content carry
    // only the last component and a line number.
    if (!standin::ReadFileContents(path, bytes, &code)) {
        if (error)
            *error = path + ": the file cannot be read: " + standin::DescribeFileError(code);
        return nullptr;
    }
    std::unique_ptr<Drawing> drawing = ReadDxf(bytes, BaseName(path), id, error);
    // The path is set only on a drawing that was read completely; ReadDxf itself knows no path,
    // just a name for its messages.
    if (drawing)
        drawing->SetPath(path);
    return drawing;
}

} // namespace host
