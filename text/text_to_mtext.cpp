// TXT2MTXT: joins single-line texts into one new multiline text, top to bottom or in the order of
// selection, a paragraph each or word-wrapped in one, and deletes them. Changes of height and
// colour between texts become formatting codes. The two options live in the host's ini file and
// are set in a dialog that opens when the selection is ended empty.
#include "text_resources.h"
#include "text_selection.h"

#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include "../runtime/text_characters.h"

#include <afxwin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

const char kIniSection[] = "VORLEXCMD";
const char kSelectTypeKey[] = "TXT2MTXT_SELECTTYPE";
const char kWordWrapKey[] = "TXT2MTXT_WORDWARD";
enum { kIniValueSize = 30 };
// The longest piece of a content in one group; a longer content goes in group 3 chunks first.
enum { kContentChunk = 250 };

CString IniPath() { return GetHostExeDir() + "vorl.ini"; }

short ReadFlag(const char* key, const char* defaultValue) {
    char value[kIniValueSize] = {};
    GetPrivateProfileStringA(kIniSection, key, defaultValue, value, kIniValueSize, IniPath());
    return std::strcmp(value, "TRUE") == 0 ? 1 : 0;
}

struct JoinOptions {
    short selectionOrder = 0;
    short wordWrap = 1;

    // As the command reads them: without a stored choice the texts go top to bottom, word-wrapped.
    static JoinOptions Stored() {
        return {ReadFlag(kSelectTypeKey, "FALSE"), ReadFlag(kWordWrapKey, "TRUE")};
    }
};

// The options dialog: the order of the texts and word wrap.
class CTxt2MtxtDlg : public CDialog {
public:
    explicit CTxt2MtxtDlg(CWnd* parent) : CDialog(IDD_TEXT_JOIN, parent) {}
    ~CTxt2MtxtDlg() override = default;

    short m_selectionOrder = 0;
    short m_wordWrap = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { CDialog::DoDataExchange(pDX); }
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTxt2MtxtDlg, CDialog)
END_MESSAGE_MAP()

BOOL CTxt2MtxtDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    JoinOptions stored = JoinOptions::Stored();
    CheckDlgButton(stored.selectionOrder ? IDC_JOIN_SELECTION_ORDER : IDC_JOIN_TOP_DOWN, BST_CHECKED);
    if (stored.wordWrap)
        CheckDlgButton(IDC_JOIN_WORD_WRAP, BST_CHECKED);
    return TRUE;
}

void CTxt2MtxtDlg::OnOK() {
    m_selectionOrder = SendDlgItemMessage(IDC_JOIN_SELECTION_ORDER, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    m_wordWrap = SendDlgItemMessage(IDC_JOIN_WORD_WRAP, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    CString path = IniPath();
    WritePrivateProfileStringA(kIniSection, kSelectTypeKey, m_selectionOrder ? "TRUE" : "FALSE", path);
    WritePrivateProfileStringA(kIniSection, kWordWrapKey, m_wordWrap ? "TRUE" : "FALSE", path);
    CDialog::OnOK();
}

double CosOrZero(double angle) {
    double cosine = std::cos(angle);
    return std::fabs(cosine) > 1e-6 ? cosine : 0.0;
}

void PrintCount(unsigned before, long count, unsigned after) {
    sds_printf("%s%d%s", (LPCTSTR)TextOf(before), static_cast<int>(count), (LPCTSTR)TextOf(after));
}

bool IsUsableText(const EntityName& entity, bool ignoreCase) {
    CString type;
    if (GetEntityType(&entity, type) != STATUS_OK)
        return false;
    bool text = ignoreCase ? type.CompareNoCase("TEXT") == 0 : type == "TEXT";
    return text && !IsEntityOnLockedLayer(&entity);
}

// What the joining reads of one text; the drawing format's defaults stand in for missing groups.
struct TextRecord {
    CString layer;
    Point3 point = {};
    double height = 0.0;
    int colour = 256;
    double rotation = 0.0;
    Point3 extrusion = {0, 0, 1};
    CString style;
    CString content;
    double width = 0.0; // of its box
};

TextRecord ReadText(const EntityName& entity) {
    TextRecord text;
    ResultBuffer* list = sds_entget(&entity);
    for (const ResultBuffer* node = list; node; node = node->next) {
        switch (node->type) {
        case 8:
            text.layer = node->value.string;
            break;
        case 10:
            CopyPoint(text.point, node->value.point);
            break;
        case 40:
            text.height = node->value.real;
            break;
        case 62:
            text.colour = node->value.integer;
            break;
        case 50:
            text.rotation = node->value.real;
            break;
        case 210:
            CopyPoint(text.extrusion, node->value.point);
            break;
        case 7:
            text.style = node->value.string;
            break;
        case 1:
            text.content = node->value.string;
            break;
        default:
            break;
        }
    }
    Point3 lower = {}, upper = {};
    if (list && sds_textbox(list, lower, upper) == STATUS_OK)
        text.width = upper[0];
    sds_relrb(list);
    return text;
}

struct Span {
    double low = 0.0;
    double high = 0.0;
};

// The stretch of X a text covers along its baseline; a vertical text covers its height, to the left
// when the first text's rotation turns it so.
Span SpanOf(const TextRecord& text, double firstRotation) {
    double x = text.point[0];
    double c = CosOrZero(text.rotation) * text.width;
    if (c > 0)
        return {x, x + c};
    if (c < 0)
        return {x + c, x};
    if (std::sin(firstRotation) > 0)
        return {x - text.height, x};
    return {x, x + text.height};
}

// The joined content: the first text's, then each later one after a paragraph break (none with
// word wrap), its height and colour codes where they change, and a space.
std::string JoinedContent(const std::vector<TextRecord>& texts, bool wordWrap, Span& span) {
    const TextRecord& first = texts.front();
    std::string content = (LPCTSTR)first.content;
    double height = first.height;
    int colour = first.colour;
    span = SpanOf(first, first.rotation);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const TextRecord& text = texts[i];
        if (wordWrap) {
            Span own = SpanOf(text, first.rotation);
            span = {std::min(span.low, own.low), std::max(span.high, own.high)};
        } else
            content += "\\P";
        if (text.height != height) {
            char written[SDS_MAX_ANSWER] = {};
            sds_rtos(text.height, 2, -1, written);
            content += std::string("\\H") + written + ";";
            height = text.height;
        }
        if (text.colour != colour) {
            content += "\\C" + std::to_string(text.colour) + ";";
            colour = text.colour;
        }
        content += " " + std::string((LPCTSTR)text.content);
    }
    return content;
}

// The content as groups: chunks of at most kContentChunk bytes in group 3 (never splitting a
// two-byte character), the rest in group 1.
ResultBuffer* ContentGroups(const std::string& content) {
    ResultBuffer* groups = nullptr;
    std::size_t from = 0;
    while (content.size() - from > kContentChunk) {
        std::size_t length = WholeCharactersWithin(content.c_str() + from, kContentChunk);
        AppendResultBuffer(&groups, sds_buildlist(3, content.substr(from, length).c_str(), 0));
        from += length;
    }
    AppendResultBuffer(&groups, sds_buildlist(1, content.substr(from).c_str(), 0));
    return groups;
}

// The MTEXT of the texts, made at the first text's top left in its own frame; true when the host
// made it.
bool MakeJoinedMText(const std::vector<TextRecord>& texts, bool wordWrap) {
    const TextRecord& first = texts.front();
    Span span;
    std::string content = JoinedContent(texts, wordWrap, span);
    ResultBuffer from = {};
    from.type = TYPE_POINT3D;
    CopyPoint(from.value.point, first.extrusion);
    ResultBuffer world = {};
    world.type = TYPE_SHORT;
    world.value.integer = 0;
    Point3 topLeft = {first.point[0] - first.height * std::sin(first.rotation),
                      first.point[1] + first.height * std::cos(first.rotation), first.point[2]};
    Point3 direction = {std::cos(first.rotation), std::sin(first.rotation), 0};
    Point3 insertion = {}, worldDirection = {};
    sds_trans(topLeft, &from, &world, 0, insertion);
    sds_trans(direction, &from, &world, 1, worldDirection);
    double width = wordWrap ? std::fabs(span.high - span.low) : 0.0;

    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "MTEXT", 8, (LPCTSTR)first.layer, 10, insertion, 40,
                                       first.height, 41, width, 71, 1, 72, 5, 0);
    AppendResultBuffer(&list, ContentGroups(content));
    if (!first.style.IsEmpty())
        AppendResultBuffer(&list, sds_buildlist(7, (LPCTSTR)first.style, 0));
    AppendResultBuffer(&list, sds_buildlist(11, worldDirection, 62, first.colour, 210, first.extrusion, 0));
    int status = sds_entmake(list);
    sds_relrb(list);
    return status == STATUS_OK;
}

void JoinTexts(const std::vector<EntityName>& order, bool wordWrap) {
    std::vector<TextRecord> texts;
    for (const EntityName& entity : order)
        texts.push_back(ReadText(entity));
    if (!MakeJoinedMText(texts, wordWrap)) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_JOIN_FAILED));
        return;
    }
    long deleted = 0;
    for (const EntityName& entity : order)
        deleted += sds_entdel(&entity) == STATUS_OK ? 1 : 0;
    sds_printf("%d%s", static_cast<int>(deleted), (LPCTSTR)TextOf(IDS_JOIN_DONE));
}

int JoinTextsInSelectionOrder(const SelectionSetName& texts, short wordWrap) {
    std::vector<EntityName> order;
    ForEachInSet(texts, [&](const EntityName& entity) { order.push_back(entity); });
    if (!order.empty())
        JoinTexts(order, wordWrap);
    return STATUS_OK;
}

int JoinTextsTopDown(const SelectionSetName& texts, short wordWrap) {
    TextOrderMap map(TextOrderMap::Order::Descending);
    ForEachInSet(texts, [&](const EntityName& entity) {
        Point3 point = {};
        GetEntityGroupPoint(10, &entity, point);
        map.Add(point[1], entity);
    });
    std::vector<EntityName> order = map.Forward();
    if (order.empty())
        return STATUS_NONE;
    JoinTexts(order, wordWrap);
    return STATUS_OK;
}

void ConvertTextsToMText(short selectionOrder, short wordWrap, const SelectionSetName& set) {
    SelectionSetName texts = {};
    NewEmptySet(texts);
    ForEachInSet(set, [&](const EntityName& entity) {
        if (IsUsableText(entity, true))
            sds_ssadd(&entity, &texts, &texts);
    });
    long total = SetLength(set), kept = SetLength(texts);
    if (kept == 0) {
        PrintCount(IDS_FILTERED_OUT, total, IDS_FOUND_COUNT);
        sds_printf("%s", (LPCTSTR)TextOf(IDS_JOIN_FAILED));
    } else {
        if (kept != total)
            PrintCount(IDS_FILTERED_OUT, total - kept, IDS_FOUND_COUNT);
        sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
        if (selectionOrder == 1)
            JoinTextsInSelectionOrder(texts, wordWrap);
        else
            JoinTextsTopDown(texts, wordWrap);
        sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
    }
    sds_ssfree(&texts);
}

// The pick-first selection handled; false when there was none.
bool JoinPickFirst(const JoinOptions& options) {
    SelectionSetName implied = {};
    if (sds_ssget("I", nullptr, nullptr, nullptr, &implied) != STATUS_OK)
        return false;
    long total = SetLength(implied);
    if (total > 0) {
        PrintCount(IDS_FOUND, total, IDS_FOUND_COUNT);
        bool any = false;
        ForEachInSet(implied, [&](const EntityName& entity) { any = any || IsUsableText(entity, false); });
        if (any)
            ConvertTextsToMText(options.selectionOrder, options.wordWrap, implied);
        else
            PrintCount(IDS_FILTERED_OUT, total, IDS_FOUND_COUNT);
    }
    sds_ssfree(&implied);
    return total > 0;
}

// Selections until one holds objects or the user presses Escape; an empty one opens the options.
void SelectAndJoin(JoinOptions options) {
    for (;;) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_JOIN_SELECT));
        SelectionSetName selected = {};
        int status = sds_ssget(nullptr, nullptr, nullptr, nullptr, &selected);
        if (status == STATUS_OK) {
            ConvertTextsToMText(options.selectionOrder, options.wordWrap, selected);
            sds_ssfree(&selected);
            return;
        }
        if (status == STATUS_CANCEL)
            return;
        int error = status == STATUS_ERROR ? GetSysVarInt("ERRNO") : -1;
        if (error == 74 || error == 2 || error == 0) {
            CTxt2MtxtDlg dialog(CWnd::FromHandle(sds_getmainhwnd()));
            dialog.m_selectionOrder = options.selectionOrder;
            dialog.m_wordWrap = options.wordWrap;
            if (dialog.DoModal() == IDOK)
                options = JoinOptions::Stored();
        }
    }
}

void JoinTextsCommand() {
    CmdEchoOff echo;
    JoinOptions options = JoinOptions::Stored();
    if (!JoinPickFirst(options))
        SelectAndJoin(options);
}

} // namespace

extern "C" int c_txt2mtxt(ResultBuffer*) {
    JoinTextsCommand();
    sds_retvoid();
    return STATUS_OK;
}
