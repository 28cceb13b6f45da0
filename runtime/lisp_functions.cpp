// The LISP functions of the runtime: splitting a text into a list, the yes/no question, a text
// value in the machine-wide registry, and making sure that a folder exists. Arguments are taken
// by position; a missing or wrongly typed one never reaches the work.
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/yes_no_dialog.h>

#include "text_characters.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The text of the argument at `position` (0 for the first), or null when there is none or it is
// not a text.
const char* TextArgument(const ResultBuffer* args, int position) {
    for (int i = 0; args && i < position; ++i)
        args = args->next;
    if (!args || args->type != TYPE_STRING || !args->value.string)
        return nullptr;
    return args->value.string;
}

// The pieces of text between runs of the delimiter characters; never empty, and a two-byte
// character is one character, never split or matched by half.
std::vector<std::string> SplitText(const char* delimiters, const char* text) {
    std::vector<std::string> separators;
    for (const char* c = delimiters; *c; c += CharacterLength(c))
        separators.emplace_back(c, CharacterLength(c));
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* c = text; *c; c += CharacterLength(c)) {
        std::string character(c, CharacterLength(c));
        bool separates = false;
        for (const std::string& separator : separators)
            separates = separates || separator == character;
        if (!separates)
            piece += character;
        else if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Creates or opens the key under HKEY_LOCAL_MACHINE and sets the named text value. 0 when the
// key cannot be opened or the value cannot be written, else the length of the value plus 1.
int SetRegLocalString(const char* keyPath, const char* valueName, const char* value) {
    HKEY key = NULL;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE, NULL, &key,
                        &disposition) != ERROR_SUCCESS)
        return 0;
    DWORD size = static_cast<DWORD>(std::strlen(value)) + 1;
    LSTATUS written = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size);
    RegCloseKey(key);
    return written == ERROR_SUCCESS ? static_cast<int>(size) : 0;
}

} // namespace

extern "C" int vx_str_to_list(ResultBuffer* args) {
    const char* delimiters = TextArgument(args, 0);
    const char* text = TextArgument(args, 1);
    if (!delimiters || !text) {
        sds_retnil();
        return STATUS_OK;
    }
    ResultBuffer* list = nullptr;
    for (const std::string& piece : SplitText(delimiters, text)) {
        ResultBuffer* node = nullptr;
        if (NewStringResultBuffer(TYPE_STRING, piece.c_str(), &node) != STATUS_OK) {
            sds_retnil();
            sds_relrb(list);
            return STATUS_ERROR;
        }
        AppendResultBuffer(&list, node);
    }
    sds_retlist(list);
    sds_relrb(list);
    return STATUS_OK;
}

extern "C" int vx_get_yes_no(ResultBuffer* args) {
    const char* prompt = TextArgument(args, 0);
    if (!prompt) {
        sds_retnil();
        return STATUS_OK;
    }
    CYesNoDlg dialog(CWnd::FromHandle(sds_getmainhwnd()));
    dialog.m_prompt = prompt;
    if (dialog.DoModal() == IDOK)
        sds_rett();
    else
        sds_retnil();
    return STATUS_OK;
}

extern "C" int vorlSetRegLocalStr(ResultBuffer* args) {
    static const char* const kRefusals[] = {"1参数错误", "2参数错误", "3参数错误"};
    const char* texts[3];
    for (int i = 0; i < 3; ++i) {
        texts[i] = TextArgument(args, i);
        if (!texts[i]) {
            sds_alert(kRefusals[i]);
            return STATUS_ERROR;
        }
    }
    return SetRegLocalString(texts[0], texts[1], texts[2]) != 0 ? STATUS_OK : STATUS_ERROR;
}

extern "C" int vorlMakeErrorPath(ResultBuffer* args) {
    const char* text = TextArgument(args, 0);
    if (!text)
        return STATUS_ERROR;
    CString path = text;
    // One trailing separator names the same folder.
    const char* last = LastCharacter(path);
    if (path.GetLength() > 1 && (*last == '\\' || *last == '/') && last[1] == '\0')
        path = path.Left(path.GetLength() - 1);
    // A folder name holds no wild cards; nothing is searched for them.
    if (path.IsEmpty() || path.FindOneOf("*?") >= 0)
        return STATUS_ERROR;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? STATUS_OK : STATUS_ERROR;
    return CreateDirectoryA(path, NULL) ? STATUS_OK : STATUS_ERROR;
}
