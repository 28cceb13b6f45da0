// The host's own dialogs and services for the library: sds_getfiled, sds_findfile, sds_invoke of the
// colour dialog, sds_help, sds_vports and sds_sendmessage.
#include "input/input_state.h"

#include "host/calllog.h"
#include "host/link.h"
#include "host/resbuf.h"
#include "host/session.h"

#include "standin/paths.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <commdlg.h>
#include <fileapi.h>
#include <sds.h>
#include <winuser_messagebox.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace host {

namespace {

using standin::ActionKind;

// sds_getfiled's flags.
enum FileFlag {
    kFileSave = 1,          // a file to write: the save dialog, which asks before replacing a file
    kFileAnyExtension = 4,  // the user may give any extension or none: the default one is not added
    kFileSearchDefault = 8, // the default name is looked up along the host's search path
    kFileDefaultIsFolder = 16,
    kFileNoOverwriteQuestion = 32,
};

bool Exists(const std::string& windowsPath) {
    const DWORD attributes = GetFileAttributesA(windowsPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsAbsolute(std::string_view path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// The folders sds_findfile searches, in order: the drawing's folder, the host's folder ("EXEDIR") and
// the folders of "SRCHPATH" (separated by ";").
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    const Drawing* drawing = Session::Get().active();
    std::string folder;
    if (drawing && !drawing->path().empty() && standin::LinuxToWindowsPath(drawing->path(), folder)) {
        const std::size_t separator = standin::FindLastSeparator(folder);
        folders.push_back(folder.substr(0, separator + 1));
    }
    folders.push_back(TextVariable("EXEDIR"));
    const std::string searchPath = TextVariable("SRCHPATH");
    for (std::string_view rest = searchPath; !rest.empty();) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        if (end > 0) {
            std::string entry(rest.substr(0, end));
            if (entry.back() != '\\' && entry.back() != '/')
                entry += '\\';
            folders.push_back(std::move(entry));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return folders;
}

} // namespace

std::string FindFile(std::string_view name) {
    std::string full;
    if (IsAbsolute(name))
        return standin::FullWindowsPath(name, full) && Exists(full) ? full : std::string();
    for (const std::string& folder : SearchFolders()) {
        if (!folder.empty() && standin::FullWindowsPath(folder + std::string(name), full) && Exists(full))
            return full;
    }
    return {};
}

namespace {

// The dialog's filter and default extension from sds_getfiled's extension list ("lay", "dim,*").
struct Extensions {
    std::string filter; // pairs of zero-ended texts, ended by a further zero
    std::string defaultExtension;
};

Extensions FilterOf(std::string_view list) {
    Extensions extensions;
    for (std::string_view rest = list;;) {
        const std::size_t end = std::min(rest.find_first_of(",;"), rest.size());
        std::string_view extension = rest.substr(0, end);
        if (!extension.empty() && extension.front() == '.')
            extension.remove_prefix(1);
        if (!extension.empty()) {
            const std::string pattern = extension == "*" ? "*.*" : "*." + std::string(extension);
            const std::string description = extension == "*" ? "All files (*.*)" : pattern;
            extensions.filter += description + '\0' + pattern + '\0';
            if (extension != "*" && extensions.defaultExtension.empty())
                extensions.defaultExtension = extension;
        }
        if (end == rest.size())
            break;
        rest.remove_prefix(end + 1);
    }
    if (extensions.filter.empty())
        extensions.filter = std::string("All files (*.*)") + '\0' + "*.*" + '\0';
    extensions.filter += '\0';
    return extensions;
}

// The chosen file, or nothing when the user cancels.
std::optional<std::string> ChooseFile(const char* title, const char* defaultName, const char* extension,
                                      int flags) {
    const Extensions extensions = FilterOf(extension ? extension : "");
    std::string proposed = defaultName ? defaultName : "";
    std::string folder;
    if (flags & kFileDefaultIsFolder) {
        folder = proposed;
        proposed.clear();
    } else if (flags & kFileSearchDefault) {
        if (const std::string found = proposed.empty() ? std::string() : FindFile(proposed); !found.empty())
            proposed = found;
    }
    std::vector<char> file(32768, '\0');
    std::memcpy(file.data(), proposed.data(), std::min(proposed.size(), file.size() - 1));
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Link::Get().mainWindow();
    dialog.lpstrFilter = extensions.filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = (flags & kFileAnyExtension) || extensions.defaultExtension.empty()
                             ? nullptr
                             : extensions.defaultExtension.c_str();
    bool chosen = false;
    if (flags & kFileSave) {
        dialog.Flags = OFN_PATHMUSTEXIST | ((flags & kFileNoOverwriteQuestion) ? 0 : OFN_OVERWRITEPROMPT);
        chosen = GetSaveFileNameA(&dialog);
    } else {
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        chosen = GetOpenFileNameA(&dialog);
    }
    if (!chosen)
        return std::nullopt;
    return std::string(file.data());
}

// The colour dialog: the user types a colour number (1 to 255, and BYBLOCK 0 and BYLAYER 256 when
// they are offered), or takes the initial colour with Enter or "::ok", or cancels.
std::optional<int> ColourOf(std::string_view text, bool logical) {
    if (logical && EqualNoCase(text, "BYLAYER"))
        return 256;
    if (logical && EqualNoCase(text, "BYBLOCK"))
        return 0;
    int colour = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), colour);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if ((colour >= 1 && colour <= 255) || (logical && (colour == 0 || colour == 256)))
        return colour;
    return std::nullopt;
}

std::optional<int> AskColour(int initial, bool logical) {
    const std::string range = logical ? "0 (BYBLOCK) to 256 (BYLAYER)" : "1 to 255";
    const std::string answer = "== answer: a colour number " + range + ", ::ok or Enter (" +
                               std::to_string(initial) + "), ::cancel\n";
    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    transcript.Write("== colour dialog \"Select Color\" (colour " + std::to_string(initial) + ")\n" + answer);
    standin::Asking asking("the colour dialog",
                           {ActionKind::Text, ActionKind::Enter, ActionKind::Escape, ActionKind::Answer});
    asking.prompt = answer;
    asking.check = [logical](const standin::Action& action) -> std::string {
        if (action.kind == ActionKind::Answer && action.answer != IDOK && action.answer != IDCANCEL)
            return "the colour dialog has only OK and Cancel";
        if (action.kind == ActionKind::Text && !ColourOf(action.text, logical))
            return "not a colour the dialog offers";
        return {};
    };
    const standin::Action action = standin::UserStream::Get().Take(asking);
    switch (action.kind) {
    case ActionKind::Text:
        return ColourOf(action.text, logical);
    case ActionKind::Enter:
        return initial;
    case ActionKind::Answer:
        return action.answer == IDOK ? std::optional<int>(initial) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// ("acad_colordlg" colour [flag]): a flag of nil or 0 leaves BYBLOCK and BYLAYER out.
int ColourDialog(const ResultBuffer* arguments, ResultBuffer** result) {
    const ResultBuffer* colour = arguments ? arguments->next : nullptr;
    if (!colour || (colour->type != TYPE_SHORT && colour->type != TYPE_LONG))
        return STATUS_ERROR;
    const int initial = colour->type == TYPE_SHORT ? colour->value.integer : colour->value.longInteger;
    const ResultBuffer* flag = colour->next;
    const bool logical =
        !flag || flag->type == TYPE_T || (flag->type == TYPE_SHORT && flag->value.integer != 0);
    const std::optional<int> chosen = AskColour(initial, logical);
    if (!chosen)
        return STATUS_CANCEL;
    ResultBuffer* node = NewNode(TYPE_SHORT);
    node->value.integer = static_cast<int16_t>(*chosen);
    *result = node;
    return STATUS_OK;
}

std::string IntegerArgument(int value) { return std::to_string(value); }

} // namespace

} // namespace host

using namespace host;

extern "C" {

// The chosen path replaces the record's string (its old string, when it has one, goes back to the
// host's heap); the record becomes TYPE_STRING. STATUS_CANCEL when the user cancels.
int sds_getfiled(const char* title, const char* defaultName, const char* extension, int flags,
                 ResultBuffer* result) {
    LogCall("sds_getfiled", [&] {
        return std::vector<std::string>{QuoteArgument(title), QuoteArgument(defaultName),
                                        QuoteArgument(extension), IntegerArgument(flags)};
    });
    if (!result)
        return STATUS_ERROR;
    const std::optional<std::string> chosen = ChooseFile(title, defaultName, extension, flags);
    if (!chosen)
        return STATUS_CANCEL;
    if (result->type == TYPE_STRING)
        FreeHeapBlock(result->value.string);
    result->type = TYPE_STRING;
    result->value.string = HeapString(*chosen);
    return STATUS_OK;
}

// The full path of a file found in the drawing's folder, the host's folder or along "SRCHPATH"
// (a name with a folder is taken as it is). The result holds at most SDS_MAX_ANSWER bytes with its
// terminating zero; a longer path counts as not found.
int sds_findfile(const char* name, char* result) {
    LogCall("sds_findfile", [&] { return std::vector<std::string>{QuoteArgument(name)}; });
    if (!name || !result || !*name)
        return STATUS_ERROR;
    const std::string found = FindFile(name);
    if (found.empty() || found.size() >= static_cast<std::size_t>(SDS_MAX_ANSWER))
        return STATUS_ERROR;
    std::memcpy(result, found.c_str(), found.size() + 1);
    return STATUS_OK;
}

// The host's functions a library can call by name. The result is a new list on the host's heap,
// which the caller releases; whatever *result held before is not looked at.
int sds_invoke(const ResultBuffer* arguments, ResultBuffer** result) {
    LogCall("sds_invoke", [&] { return std::vector<std::string>{FormatList(arguments)}; });
    if (!arguments || !result || arguments->type != TYPE_STRING || !arguments->value.string)
        return STATUS_ERROR;
    if (EqualNoCase(arguments->value.string, "acad_colordlg"))
        return ColourDialog(arguments, result);
    return STATUS_ERROR;
}

int sds_help(const char* file, const char* topic, int command) {
    LogCall("sds_help", [&] {
        return std::vector<std::string>{QuoteArgument(file), QuoteArgument(topic), IntegerArgument(command)};
    });
    RecordHelp({file ? file : "", topic ? topic : "", command});
    standin::Transcript::Get().StartLine();
    standin::Transcript::Get().Write(std::string("[help] ") + (file ? file : "") + " \"" +
                                     (topic ? topic : "") + "\"\n");
    return STATUS_OK;
}

// The viewports: one triple (69 id) (10 lower-left) (11 upper-right) in fractions of the screen. In
// model space the one viewport is 2; in paper space the paper-space viewport is 1.
int sds_vports(ResultBuffer** result) {
    LogCall("sds_vports");
    if (!result)
        return STATUS_ERROR;
    const VarValue* tab = Session::Get().Variable("CTAB");
    ResultBuffer* id = NewNode(69);
    id->value.integer = static_cast<int16_t>(tab && !EqualNoCase(tab->text, "Model") ? 1 : 2);
    ResultBuffer* lowerLeft = NewNode(10);
    ResultBuffer* upperRight = NewNode(11);
    upperRight->value.point[0] = 1.0;
    upperRight->value.point[1] = 1.0;
    id->next = lowerLeft;
    lowerLeft->next = upperRight;
    *result = id;
    return STATUS_OK;
}

// Queued for the command line, which runs it after the current handler has returned.
int sds_sendmessage(const char* text) {
    LogCall("sds_sendmessage", [&] { return std::vector<std::string>{QuoteArgument(text)}; });
    if (!text)
        return STATUS_ERROR;
    QueueMessage(text);
    return STATUS_OK;
}

} // extern "C"
