// TCASE: the letter case of texts (sentence, lower, upper, title or toggled), chosen in a dialog
// that remembers the choice in the host's ini file. Only single-byte letters outside formatting
// codes change; two-byte characters and codes stay as they are.
#include "text_resources.h"
#include "text_selection.h"

#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>

#include <afxwin.h>

#include <cstring>

namespace {

const char kIniSection[] = "VORLEXCMD";
const char kIniKey[] = "TCASE_STA";
enum { kIniValueSize = 30 };

// The pieces of a text's content, as the case rules see them.
enum class Piece {
    Character,  // one byte that is not part of a code or a two-byte character
    DoubleByte, // a code page 936 character: never changed, yet a character for the rules
    Paragraph,  // "\P"
    Code,       // any other formatting code, and an unescaped brace
};

bool IsDoubleByteLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Calls visit(piece, position) for each piece of the content in order. A code that runs to ";"
// without one ends the walk: the rest of the content is left alone, as is a final backslash.
template <typename Visit>
void ForEachPiece(char* content, Visit visit) {
    for (char* c = content; *c;) {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '\\') {
            char code = c[1];
            if (code == '\0')
                return;
            if (std::strchr("LlP\\{}", code)) {
                visit(code == 'P' ? Piece::Paragraph : Piece::Code, c);
                c += 2;
                continue;
            }
            char* end = std::strchr(c + 1, ';');
            if (!end)
                return;
            visit(Piece::Code, c);
            c = end + 1;
        } else if (byte == '{' || byte == '}') {
            visit(Piece::Code, c);
            ++c;
        } else if (IsDoubleByteLead(byte) && c[1] != '\0') {
            visit(Piece::DoubleByte, c);
            c += 2;
        } else {
            visit(Piece::Character, c);
            ++c;
        }
    }
}

// The host's character functions, on single bytes below 0x80 only.
void Lower(char* c) {
    if (static_cast<unsigned char>(*c) < 0x80)
        *c = static_cast<char>(sds_tolower(*c));
}
void Upper(char* c) {
    if (static_cast<unsigned char>(*c) < 0x80)
        *c = static_cast<char>(sds_toupper(*c));
}
void Toggle(char* c) {
    if (static_cast<unsigned char>(*c) >= 0x80)
        return;
    if (sds_isupper(*c))
        *c = static_cast<char>(sds_tolower(*c));
    else if (sds_islower(*c))
        *c = static_cast<char>(sds_toupper(*c));
}

enum CaseMode { kLower = 0, kUpper = 1, kToggle = 2, kSentence = 4 };

// Sentence case: the first character of the run and the first after each "." are raised, the
// others lowered. The pending start carries on from one text to the next.
struct SentenceCase {
    bool startPending = true;

    void operator()(Piece piece, char* c) {
        if (startPending) {
            if (piece == Piece::Character && *c == ' ')
                return;
            if (piece == Piece::Character || piece == Piece::DoubleByte) {
                if (piece == Piece::Character)
                    Upper(c);
                startPending = false;
            }
            return;
        }
        if (piece != Piece::Character)
            return;
        if (*c == '.')
            startPending = true;
        else
            Lower(c);
    }
};

// Title case of one text: its first character, the first after a run of spaces and the first
// right after "\P" are raised, the others lowered. A code or brace where a raised character would
// stand takes that place.
struct TitleCase {
    enum class State { First, AfterSpace, AfterParagraph, Within } state = State::First;

    void operator()(Piece piece, char* c) {
        if (piece == Piece::Paragraph) {
            state = State::AfterParagraph;
            return;
        }
        if (piece == Piece::Code) {
            state = State::Within;
            return;
        }
        bool space = piece == Piece::Character && *c == ' ';
        if (state == State::AfterSpace && space)
            return;
        if (state == State::Within) {
            if (space)
                state = State::AfterSpace;
            else if (piece == Piece::Character)
                Lower(c);
            return;
        }
        if (piece == Piece::Character)
            Upper(c);
        state = State::Within;
    }
};

// Converts group 1 of every entity of the set with the converter that converterFor(entity) gives,
// and writes every list back, also one that did not change.
template <typename Convert>
void ConvertTexts(const SelectionSetName& set, Convert&& converterFor) {
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        ResultBuffer* content = FindGroup(list, 1);
        if (content && content->value.string)
            ForEachPiece(content->value.string, converterFor(entity));
        sds_entmod(list);
        sds_relrb(list);
    });
}

void ChangeTextCase(const SelectionSetName& set, int mode) {
    if (mode == kSentence) {
        SentenceCase sentence;
        ConvertTexts(set,
                     [&](const EntityName&) { return [&](Piece piece, char* c) { sentence(piece, c); }; });
        return;
    }
    void (*change)(char*) = mode == kLower ? Lower : mode == kUpper ? Upper : Toggle;
    ConvertTexts(set, [&](const EntityName&) {
        return [change](Piece piece, char* c) {
            if (piece == Piece::Character)
                change(c);
        };
    });
}

void TitleCaseTexts(const SelectionSetName& set) {
    ConvertTexts(set, [](const EntityName&) { return TitleCase(); });
}

struct CaseChoice {
    int button;
    const char* iniValue;
};
const CaseChoice kChoices[] = {
    {IDC_CASE_SENTENCE, "1"}, {IDC_CASE_LOWER, "2"},  {IDC_CASE_UPPER, "3"},
    {IDC_CASE_TITLE, "4"},    {IDC_CASE_TOGGLE, "5"},
};

void ConvertByChoice(int button, const SelectionSetName& set) {
    switch (button) {
    case IDC_CASE_SENTENCE:
        ChangeTextCase(set, kSentence);
        break;
    case IDC_CASE_LOWER:
        ChangeTextCase(set, kLower);
        break;
    case IDC_CASE_UPPER:
        ChangeTextCase(set, kUpper);
        break;
    case IDC_CASE_TITLE:
        TitleCaseTexts(set);
        break;
    default:
        ChangeTextCase(set, kToggle);
        break;
    }
}

CString IniPath() { return GetHostExeDir() + "vorl.ini"; }

// The case dialog: the radio buttons of the five modes; OK converts the texts it was given.
class CTextCaseDlg : public CDialog {
public:
    CTextCaseDlg(const SelectionSetName& texts, CWnd* parent);
    ~CTextCaseDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override { CDialog::DoDataExchange(pDX); }
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void FreeTexts();

    SelectionSetName m_texts = {};
    bool m_haveTexts = false;
};

BEGIN_MESSAGE_MAP(CTextCaseDlg, CDialog)
END_MESSAGE_MAP()

CTextCaseDlg::CTextCaseDlg(const SelectionSetName& texts, CWnd* parent) : CDialog(IDD_TEXT_CASE, parent) {
    m_haveTexts = NewEmptySet(m_texts) == STATUS_OK;
    if (m_haveTexts)
        ForEachInSet(texts, [&](const EntityName& entity) { sds_ssadd(&entity, &m_texts, &m_texts); });
}

CTextCaseDlg::~CTextCaseDlg() { FreeTexts(); }

void CTextCaseDlg::FreeTexts() {
    if (m_haveTexts)
        sds_ssfree(&m_texts);
    m_haveTexts = false;
}

BOOL CTextCaseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    char value[kIniValueSize] = {};
    GetPrivateProfileStringA(kIniSection, kIniKey, "1", value, kIniValueSize, IniPath());
    for (const CaseChoice& choice : kChoices)
        if (std::strcmp(value, choice.iniValue) == 0)
            CheckDlgButton(choice.button, BST_CHECKED);
    return TRUE;
}

void CTextCaseDlg::OnOK() {
    EndDialog(IDOK);
    int checked = 0;
    for (const CaseChoice& choice : kChoices)
        if (!checked && SendDlgItemMessage(choice.button, BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked = choice.button;
    CString path = IniPath();
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
    for (const CaseChoice& choice : kChoices)
        if (choice.button == checked) {
            WritePrivateProfileStringA(kIniSection, kIniKey, choice.iniValue, path);
            if (m_haveTexts)
                ConvertByChoice(checked, m_texts);
        }
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
    FreeTexts();
}

void AskTextCase(const SelectionSetName& texts) {
    CTextCaseDlg dialog(texts, CWnd::FromHandle(sds_getmainhwnd()));
    dialog.DoModal();
}

} // namespace

extern "C" int c_tcase(ResultBuffer*) {
    TextPickLoop("\n" + TextOf(IDS_TEXT_SELECT_OBJECTS), AskTextCase);
    return STATUS_OK;
}
