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

namespace host {

namespace {

// The Linux path of a linetype file named as the user gave it: a full path, or a name looked up in
// the drawing's folder and then in the host's folder.
std::string LocateFile(const Drawing& drawing, const std::string& name) {
    std::vector<std::string> candidates;
    bool absolute =
        (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
    if (absolute)
        candidates.push_back(name);
    else {
        if (!drawing.path().empty()) {
            std::string folder;
            if (standin::LinuxToWindowsPath(drawing.path(), folder))
                candidates.push_back(folder.substr(0, standin::FindLastSeparator(folder) + 1) + name);
        }
        candidates.push_back(TextVariable("EXEDIR") + name);
    }
    for (const std::string& candidate : candidates) {
        std::string linux;
        if (!standin::WindowsToLinuxPath(candidate, linux))
            linux = candidate;
        std::string bytes;
        if (standin::ReadFileContents(linux, bytes))
            return linux;
    }
    return {};
}

// The LTYPE data of a definition: name, flags, description, alignment, count, length, elements.
GroupList LinetypeData(const Drawing& drawing, const LinetypeDefinition& definition) {
    double length = 0;
    for (double element : definition.elements)
        length += std::fabs(element);
    GroupList data{
        Group::Text(0, "LTYPE"), Group::Text(2, definition.name),
        Group::Integer(70, 0),   Group::Text(3, definition.description),
        Group::Integer(72, 'A'), Group::Integer(73, static_cast<std::int64_t>(definition.elements.size())),
        Group::Real(40, length)};
    for (double element : definition.elements) {
        data.push_back(Group::Real(49, element));
        if (HasSubclasses(drawing.release()))
            data.push_back(Group::Integer(74, 0));
    }
    return data;
}

} // namespace

CommandTask RunLinetype(Context& context) {
    Drawing& drawing = context.drawing();
    if (context.echoing())
        context.Print("Current line type:  \"" + TextVariable("CELTYPE") + "\"");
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
        if (path.empty() || !standin::ReadFileContents(path, bytes)) {
            context.Print("Cannot find file \"" + fileName + "\".");
            continue;
        }
        std::vector<LinetypeDefinition> definitions = ParseLinetypeFile(bytes);
        for (const std::string& pattern : SplitNameList(names.text)) {
            WildcardPattern wildcard(pattern, WildcardPattern::Case::Insensitive);
            bool found = false;
            for (const LinetypeDefinition& definition : definitions) {
                if (!wildcard.Matches(definition.name))
                    continue;
                found = true;
                if (definition.malformed || definition.complex) {
                    context.Print("Linetype \"" + definition.name + "\" cannot be loaded: its pattern is " +
                                  (definition.malformed ? "malformed." : "made of texts or shapes."));
                    continue;
                }
                if (Slot existing = drawing.FindRecord(Table::Ltype, definition.name)) {
                    if (Session::Get().Variable("EXPERT")->integer < 3) {
                        Reply reload = co_await context.Ask(
                            {"Linetype \"" + definition.name + "\" is already loaded.  Reload it? <Y> ",
                             "Yes No", kWantKeyword | kWantText});
                        if (reload.kind != Reply::Kind::Enter && !reload.IsKeyword("Yes"))
                            continue;
                    }
                    ChangeObject(drawing, existing, LinetypeData(drawing, definition));
                    context.Print("Linetype \"" + definition.name + "\" reloaded.");
                    continue;
                }
                Slot made = 0;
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
