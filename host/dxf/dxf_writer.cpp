// The DXF writer: sections in the order of the release, every object's groups as the database
// holds them, HEADER entries from the drawing's variables, texts converted for the release.
#include "host/dxf.h"

#include "header_map.h"
#include "text_codec.h"

#include "standin/replacefile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace host {

namespace {

// One Writer serves one call: the text grows in out_ and Run moves it out at the end. The drawing
// is held by reference and must outlive the writer. A group is a code line followed by its value
// line, so each Code call needs one value call (Line, Text, Real, Hex or Integer) right after it,
// or readers fall out of step.
class Writer {
public:
    // A release that stores UTF-8 takes no notice of the drawing's code page; for the others
    // DWGCODEPAGE picks the codec, which may turn out to be the identity and leave the code page
    // 936 bytes as they are.
    explicit Writer(const Drawing& drawing)
        : drawing_(drawing),
          codec_(StoresUtf8(drawing.release()) ? TextCodec::Utf8() : CodePageCodec(drawing)) {
        out_.reserve(1 << 16);
    }

    std::string Run() {
        WriteHeader();
        const bool modern = HasSubclasses(drawing_.release());
        // CLASSES is kept only as a raw section, but belongs between HEADER and TABLES, so it is
        // written here ahead of the other raw sections.
        if (modern)
            WriteRaw("CLASSES");
        WriteTables();
        WriteBlocks();
        Section("ENTITIES");
        WriteSlots(drawing_.container(Drawing::kEntities).slots, 0, 0);
        EndSection();
        // A release with subclasses gets an OBJECTS section even when it is empty; an older one
        // gets it only when there is something to put in it.
        if (modern || !drawing_.container(Drawing::kObjects).slots.empty()) {
            Section("OBJECTS");
            WriteSlots(drawing_.container(Drawing::kObjects).slots, 0, 0);
            EndSection();
        }
        // Raw sections follow in the order they are held. CLASSES is passed over when it went out
        // above, otherwise it would appear twice.
        for (const RawSection& section : drawing_.rawSections())
            if (section.name != "CLASSES" || !modern)
                WriteRawSection(section);
        Code(0);
        Line("EOF");
        // out_ is a member, so without the move the whole text would be copied.
        return std::move(out_);
    }

private:
    static TextCodec CodePageCodec(const Drawing& drawing) {
        const VarDef* def = FindVarDef("DWGCODEPAGE");
        return TextCodec::CodePage(drawing.variables().Get(*def).text);
    }

    static bool HasHighBytes(std::string_view text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    static bool HasHighBytes(const GroupList& groups) {
        return std::any_of(groups.begin(), groups.end(), [](const Group& group) {
            return group.kind() == ValueKind::Text && HasHighBytes(group.text());
        });
    }
    // Whether texts go into the file as code page 936 bytes: then the header must name the code
    // page, or other readers take the bytes for another one.
    bool WritesCodePage936Text() const {
        // In both of these cases Text converts high bytes on the way out, so none reach the file
        // as code page 936.
        if (StoresUtf8(drawing_.release()) || !codec_.identity())
            return false;
        // Slots count from 1. Erased objects are passed over because WriteObject leaves them out
        // too, and the first high byte found settles the answer.
        for (Slot slot = 1; slot < drawing_.slotLimit(); ++slot)
            if (const DbObject* object = drawing_.Object(slot);
                object && !object->erased() && HasHighBytes(object->groups()))
                return true;
        for (const HeaderEntry& entry : drawing_.header())
            if (HasHighBytes(entry.values))
                return true;
        return false;
    }
    // Writes only the value of the entry; the caller has already put out group 9 with the name
    // $DWGCODEPAGE.
    void WriteCodePage936() {
        Code(3);
        Line("ANSI_936");
    }

    // Group codes right-aligned in three places, as the format's writers put them.
    void Code(int code) {
        char text[16];
        auto [end, ec] = std::to_chars(text, text + sizeof text, code);
        // Code 5 gets two spaces and code 70 gets one; for 1070 pad starts at -1 and nothing is
        // added.
        for (std::ptrdiff_t pad = 3 - (end - text); pad > 0; --pad)
            out_ += ' ';
        out_.append(text, static_cast<std::size_t>(end - text));
        out_ += "\r\n";
    }
    void Integer(std::int64_t value) {
        char text[24];
        auto [end, ec] = std::to_chars(text, text + sizeof text, value);
        out_.append(text, static_cast<std::size_t>(end - text));
        out_ += "\r\n";
    }
    void Hex(Handle value) {
        char text[24];
        auto [end, ec] = std::to_chars(text, text + sizeof text, value, 16);
        // std::to_chars gives lower-case digits, while handles are written in capitals: 0x1af goes
        // out as 1AF.
        for (char* c = text; c != end; ++c)
            if (*c >= 'a' && *c <= 'f')
                *c = static_cast<char>(*c - 'a' + 'A');
        out_.append(text, static_cast<std::size_t>(end - text));
        out_ += "\r\n";
    }
    void Line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }
    // Without a precision std::to_chars gives the shortest text that reads back as the same
    // double.
    void Real(double value) {
        char text[40];
        auto [end, ec] = std::to_chars(text, text + sizeof text, value);
        std::string_view written(text, static_cast<std::size_t>(end - text));
        out_ += written;
        // Keeps a real recognisable as one: 3 is written "3" and becomes "3.0", while "2.5" and
        // "1e+20" stay. The "n" in the set keeps "inf" and "nan" from getting a fraction.
        if (written.find_first_of(".eEn") == std::string_view::npos)
            out_ += ".0";
        out_ += "\r\n";
    }
    // Takes host text in code page 936 and converts before looking for control characters, so the
    // check sees the bytes that really go out. ASCII skips the codec, as Encode would return it
    // unchanged.
    void Text(std::string_view cp936) {
        std::string_view bytes = cp936;
        if (!codec_.identity() && !IsAscii(cp936)) {
            codec_.Encode(cp936, encoded_);
            // This view points into encoded_, so it holds only until the next conversion.
            bytes = encoded_;
        }
        // A line break inside a value would end the line: control characters take the
        // format's caret form ("^J").
        if (std::none_of(bytes.begin(), bytes.end(), IsControl))
            out_ += bytes;
        else
            for (char c : bytes) {
                if (IsControl(c)) {
                    out_ += '^';
                    // A line feed is 10, and 10 + 64 is 74, the letter J.
                    out_ += static_cast<char>(c + 64);
                } else
                    out_ += c;
            }
        out_ += "\r\n";
    }
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass for a control character. Tabs are let through as they are.
    static bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }
    static bool IsAscii(std::string_view text) {
        return std::none_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }

    void WriteGroup(const Group& group) {
        int code = group.code();
        switch (group.kind()) {
        case ValueKind::Text:
            Code(code);
            Text(group.text());
            break;
        case ValueKind::Real:
            Code(code);
            Real(group.real());
            break;
        case ValueKind::Point:
            for (int axis = 0; axis < group.dimensions(); ++axis) {
                // The coordinates of a point lie ten codes apart: a point of code 11 with three
                // dimensions goes out as 11, 21 and 31, one with two stops at 21.
                Code(code + 10 * axis);
                Real(group.point()[axis]);
            }
            break;
        case ValueKind::Pointer:
            Code(code);
            Hex(group.pointer());
            break;
        default:
            Code(code);
            Integer(group.integer());
            break;
        }
    }

    void WriteGroups(const GroupList& groups) {
        for (const Group& group : groups)
            WriteGroup(group);
    }

    void Section(std::string_view name) {
        Code(0);
        Line("SECTION");
        Code(2);
        Line(name);
    }
    void EndSection() {
        Code(0);
        Line("ENDSEC");
    }

    // Objects of a container from `first`, leaving out `dropLast` at the end, with their
    // sub-entities; erased objects are left out.
    void WriteSlots(const std::vector<Slot>& slots, std::size_t first, std::size_t dropLast) {
        // The sum stands on the left because size() - dropLast is unsigned and would wrap round to
        // a huge number for a list shorter than dropLast.
        for (std::size_t i = first; i + dropLast < slots.size(); ++i)
            WriteObject(slots[i]);
    }
    // Writes the parent before its children, depth first. The return comes before the loop, so the
    // children of an erased object are left out with it.
    void WriteObject(Slot slot) {
        const DbObject* object = drawing_.Object(slot);
        if (!object || object->erased())
            return;
        WriteGroups(object->groups());
        for (Slot child : object->children())
            WriteObject(child);
    }

    // Entries keep the order they were read in, but take their values from the drawing as it is
    // now. Variables that were changed and had no entry are added at the end.
    void WriteHeader() {
        Section("HEADER");
        const VariableStore& variables = drawing_.variables();
        // Marks, by catalogue index, the variables already written, so that the closing loop does
        // not repeat them.
        std::vector<bool> written(AllVarDefs().size(), false);
        const bool namesCodePage = WritesCodePage936Text();
        bool codePageWritten = false;
        for (const HeaderEntry& entry : drawing_.header()) {
            Code(9);
            Line(entry.name);
            // Overrides whatever the entry or the variable says, since the bytes in the file are
            // code page 936. When no such text is written the entry takes the ordinary path below.
            if (entry.name == "$DWGCODEPAGE" && namesCodePage) {
                WriteCodePage936();
                codePageWritten = true;
                continue;
            }
            // The version comes from the release being written, and the value read from the file
            // is ignored.
            if (entry.name == "$ACADVER") {
                Code(1);
                Line(ReleaseName(drawing_.release()));
                continue;
            }
            if (entry.name == "$HANDSEED") {
                Code(5);
                Hex(drawing_.handleSeed());
                continue;
            }
            const VarDef* def = FindHeaderVarDef(entry.name);
            // For a known drawing variable the current value is used and the first group read only
            // lends its code and dimensions. Other entries go out with the groups they came with.
            if (def && (def->flags & kVarDrawing) && !entry.values.empty()) {
                written[VarIndex(*def)] = true;
                WriteGroups(HeaderGroups(*def, variables.Get(*def), entry.values.front()));
            } else
                WriteGroups(entry.values);
        }
        if (namesCodePage && !codePageWritten) {
            Code(9);
            Line("$DWGCODEPAGE");
            WriteCodePage936();
        }
        // The code page entry is in the file by now, whichever way it was written; the mark stops
        // the loop below from adding another.
        if (namesCodePage)
            written[VarIndex(*FindVarDef("DWGCODEPAGE"))] = true;
        if (HasSubclasses(drawing_.release()))
            for (const VarDef& def : AllVarDefs()) {
                std::size_t index = VarIndex(def);
                // A header code of 0 means the variable has no place in the HEADER, and one that
                // was never changed needs no entry.
                if ((def.flags & kVarDrawing) && def.headerCode != 0 && !written[index] &&
                    variables.Changed(index)) {
                    Code(9);
                    Line(std::string("$") + def.name);
                    WriteGroups(HeaderGroups(def, variables.Get(index), std::nullopt));
                }
            }
        EndSection();
    }

    void WriteRaw(std::string_view name) {
        for (const RawSection& section : drawing_.rawSections())
            if (section.name == name)
                WriteRawSection(section);
    }
    void WriteRawSection(const RawSection& section) {
        Section(section.name);
        WriteGroups(section.groups);
        EndSection();
    }

    void WriteTables() {
        bool any = false;
        // Without a single table container the whole TABLES section is left out.
        for (int t = 0; t < kTableCount; ++t)
            any = any || drawing_.TableContainer(static_cast<Table>(t));
        if (!any)
            return;
        Section("TABLES");
        for (ContainerId id = 0; id < drawing_.containerCount(); ++id) {
            const Container& table = drawing_.container(id);
            if (table.kind != ContainerKind::Table || table.slots.empty())
                continue;
            // Block records are written only for releases with subclasses.
            if (table.table == Table::BlockRecord && !HasSubclasses(drawing_.release()))
                continue;
            // The head as read: its count is what the file said (readers take the records as
            // they come).
            if (const DbObject* head = drawing_.Object(table.slots[0]))
                WriteGroups(head->groups());
            // Slot 0 is the table's head, written just above, so the records start at 1.
            WriteSlots(table.slots, 1, 0);
            Code(0);
            Line("ENDTAB");
        }
        EndSection();
    }

    void WriteBlocks() {
        if (drawing_.blocks().empty())
            return;
        Section("BLOCKS");
        for (const BlockDef& block : drawing_.blocks()) {
            const DbObject* begin = drawing_.Object(block.block);
            // A block whose opening object is missing or erased is dropped as a whole, contents
            // included.
            if (!begin || begin->erased())
                continue;
            const std::vector<Slot>& slots = drawing_.container(block.container).slots;
            WriteSlots(slots, 0, 0);
        }
        EndSection();
    }

    const Drawing& drawing_;
    TextCodec codec_;
    std::string out_;
    // Scratch space for Text, a member so that its memory is reused from one text to the next.
    std::string encoded_;
};

} // namespace

std::string WriteDxf(const Drawing& drawing) { return Writer(drawing).Run(); }

bool WriteDxfFile(const Drawing& drawing, const std::string& path, std::string* error) {
    // The whole text is built in memory before the path is touched.
    std::string bytes = WriteDxf(drawing);
    DWORD code = 0;
    if (standin::ReplaceFileContents(path, bytes, &code))
        return true;
    // The message is filled in only on failure, and a caller that does not want it may pass null.
    if (error)
        *error = path + ": the file cannot be written: " + standin::DescribeFileError(code);
    return false;
}

} // namespace host
