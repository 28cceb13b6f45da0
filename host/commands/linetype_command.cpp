// -LINETYPE (also LINETYPE): loads linetypes from a linetype file into the drawing's LTYPE table.
#include "commands/commands.h"

#include "commands/layer_records.h"
#include "commands/linetype_file.h"

#include "host/entity_data.h"
#include "host/session.h"

#include "selection/wildcard.h"
#include "standin/paths.h"
#include "standin/replacefile.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace host {

namespace {

// The Linux path of a linetype file named as the user gave it: a full path, or a name looked up in
// the drawing's folder and then in the host's folder.
std::string LocateFile(const Drawing& drawing, const std::string& name) {
    // Candidates are tried in the order they are added, so a file beside the drawing wins over one
    // of the same name in the host's folder.
    std::vector<std::string> candidates;
    // A drive letter such as "C:" or a leading slash of either kind makes the name a full path,
    // which is then the only candidate.
    bool absolute =
        (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
    if (absolute)
        candidates.push_back(name);
    else {
        // A drawing without a path has no folder to search, so only the host's folder is left.
        if (!drawing.path().empty()) {
            std::string folder;
            if (standin::LinuxToWindowsPath(drawing.path(), folder))
                candidates.push_back(folder.substr(0, standin::FindLastSeparator(folder) + 1) + name);
        }
        // EXEDIR is joined to the name as it stands, so its value has to end in a separator.
        candidates.push_back(TextVariable("EXEDIR") + name);
    }
    for (const std::string& candidate : candidates) {
        std::string linux;
        // A name that does not convert is tried unchanged, which lets a path already in Linux form
        // through.
        if (!standin::WindowsToLinuxPath(candidate, linux))
            linux = candidate;
        // Reading the file is the test that it exists. The bytes are dropped here, and RunLinetype
        // reads the file again from the path returned.
        std::string bytes;
        if (standin::ReadFileContents(linux, bytes))
            return linux;
    }
    return {};
}

// Why the definition's texts and shapes cannot be loaded into the drawing, or nothing.
std::optional<std::string> EmbeddedRefusal(const Drawing& drawing, const LinetypeDefinition& definition) {
    // Plain dashes, gaps and dots have an empty entry here and need no check.
    for (const std::optional<LinetypeEmbedded>& embedded : definition.embedded) {
        if (!embedded)
            continue;
        if (embedded->shape)
            return "its shapes need a shape file, which this host does not read.";
        // Such a drawing would get only the dash lengths, because LinetypeData leaves the text
        // groups out for it, so the linetype is refused rather than loaded without its texts.
        if (!HasSubclasses(drawing.release()))
            return "the drawing's format keeps no texts in linetypes.";
        // LinetypeData takes the handle of this style's record without testing the slot, so this
        // check has to come before it.
        if (!drawing.FindRecord(Table::Style, embedded->source))
            return "its text style \"" + embedded->source + "\" is not in the drawing.";
    }
    return std::nullopt;
}

// The LTYPE data of a definition: name, flags, description, alignment, count, length, elements
// (with the text each one draws: its style, scale, rotation in radians, offsets and text).
GroupList LinetypeData(const Drawing& drawing, const LinetypeDefinition& definition) {
    // Gaps are negative in the file, so the length sums magnitudes: 0.5, -0.25, 0, -0.25 gives
    // 1.0, where a plain sum would give 0.
    double length = 0;
    for (double element : definition.elements)
        length += std::fabs(element);
    GroupList data{
        Group::Text(0, "LTYPE"), Group::Text(2, definition.name),
        Group::Integer(70, 0),   Group::Text(3, definition.description),
        Group::Integer(72, 'A'), Group::Integer(73, static_cast<std::int64_t>(definition.elements.size())),
        Group::Real(40, length)};
    // Group order matters: each 49 is followed by the groups that belong to that element, and the
    // number of 49 groups equals the count in group 73.
    for (std::size_t i = 0; i < definition.elements.size(); ++i) {
        data.push_back(Group::Real(49, definition.elements[i]));
        if (!HasSubclasses(drawing.release()))
            continue;
        const std::optional<LinetypeEmbedded>& text = definition.embedded[i];
        if (!text) {
            // A plain element still gets its 74 group, with 0 for no text.
            data.push_back(Group::Integer(74, 0));
            continue;
        }
        Slot style = drawing.FindRecord(Table::Style, text->source);
        // The value is 3 for a rotation given by a= and 2 for one given by r= or u=, or for none
        // at all.
        data.push_back(Group::Integer(74, text->absolute ? 3 : 2));
        data.push_back(Group::Integer(75, 0));
        data.push_back(Group::Pointer(340, drawing.Object(style)->handle()));
        data.push_back(Group::Real(46, text->scale));
        // The file gives degrees and the record holds radians, so 90 becomes about 1.5708.
        data.push_back(Group::Real(50, text->rotation * std::numbers::pi / 180));
        data.push_back(Group::Real(44, text->x));
        data.push_back(Group::Real(45, text->y));
        data.push_back(Group::Text(9, text->name));
    }
    return data;
}

} // namespace

CommandTask RunLinetype(Context& context) {
    Drawing& drawing = context.drawing();
    if (context.echoing())
        context.Print("Current line type:  \"" + TextVariable("CELTYPE") + "\"");
    // Only Enter at the option prompt leaves this loop. A missing file or an empty list of names
    // goes back to that prompt, so the user can try again.
    for (;;) {
        Reply option = co_await context.Ask({"Enter an option [Load]: ", "Load"});
        if (option.kind == Reply::Kind::Enter)
            co_return STATUS_OK;
        Reply names = co_await context.Ask({"Enter linetype(s) to load: ", "", kWantText});
        if (names.kind == Reply::Kind::Enter)
            continue;
        Reply file =
            co_await context.Ask({"Enter name of linetype file to search <vorl.lin>: ", "", kWantText});
        std::string fileName = file.kind == Reply::Kind::Enter ? "vorl.lin" : file.text;
        std::string path = LocateFile(drawing, fileName);
        std::string bytes;
        // The empty path is LocateFile's sign that no candidate could be read, and it is tested
        // first so that no read is tried on it.
        if (path.empty() || !standin::ReadFileContents(path, bytes)) {
            context.Print("Cannot find file \"" + fileName + "\".");
            continue;
        }
        std::vector<LinetypeDefinition> definitions = ParseLinetypeFile(bytes);
        // Each pattern runs over the whole file, so "*" takes every definition. One that two
        // patterns match is handled twice, and the second time it counts as already loaded if the
        // first load succeeded.
        for (const std::string& pattern : SplitNameList(names.text)) {
            WildcardPattern wildcard(pattern, WildcardPattern::Case::Insensitive);
            bool found = false;
            for (const LinetypeDefinition& definition : definitions) {
                if (!wildcard.Matches(definition.name))
                    continue;
                // Set before the checks below, so a definition that is refused is not also
                // reported as missing from the file.
                found = true;
                if (definition.malformed) {
                    context.Print("Linetype \"" + definition.name +
                                  "\" cannot be loaded: its pattern is malformed.");
                    continue;
                }
                // This has to pass before LinetypeData is built, for both a reload and a new
                // record.
                if (std::optional<std::string> refusal = EmbeddedRefusal(drawing, definition)) {
                    context.Print("Linetype \"" + definition.name + "\" cannot be loaded: " + *refusal);
                    continue;
                }
                if (Slot existing = drawing.FindRecord(Table::Ltype, definition.name)) {
                    // With EXPERT at 2 or more the question is skipped and the linetype is
                    // reloaded at once.
                    if (Session::Get().Variable("EXPERT")->integer < 2) {
                        Reply reload = co_await context.Ask(
                            {"Linetype \"" + definition.name + "\" is already loaded.  Reload it? <Y> ",
                             "Yes No", kWantKeyword | kWantText});
                        // Enter takes the default Yes. Any other answer, free text included,
                        // leaves the loaded linetype as it is and goes on to the next definition.
                        if (reload.kind != Reply::Kind::Enter && !reload.IsKeyword("Yes"))
                            continue;
                    }
                    ChangeObject(drawing, existing, LinetypeData(drawing, definition));
                    context.Print("Linetype \"" + definition.name + "\" reloaded.");
                    continue;
                }
                Slot made = 0;
                // MakeRecord gives a refusal on failure and nothing on success, so the branch with
                // a value is the one that prints the reason.
                if (std::optional<Refusal> refusal =
                        MakeRecord(drawing, LinetypeData(drawing, definition), &made))
                    context.Print(refusal->reason);
                else
                    context.Print("Linetype \"" + definition.name + "\" loaded.");
            }
            if (!found)
                context.Print("Linetype \"" + pattern + "\" not found in file \"" + fileName + "\".");
        }
    }
}

} // namespace host
