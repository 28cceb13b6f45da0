// The list controls filled with many rows, and the alias editor's dialogs on large files: the main
// dialog of a "vorl.pgp" with 100,000 aliases shown and closed, and the Add dialog opened with
// 50,000 command names in "alias.pgc". Goal: each in under a second. Ascending input, the order
// of the files, is the case that grew with the square of the rows.
#include "shortcutpad.h"

#include "resource.h"

#include "standin/dialogs.h"
#include "standin/modules.h"
#include "standin/testroot.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <commctrl.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Names in ascending order: "A00000", "A00001", ...
std::vector<std::string> AscendingNames(int count) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "A%05d", i);
        names.emplace_back(name);
    }
    return names;
}

// The same names in an order that jumps about (a fixed permutation).
std::vector<std::string> ShuffledNames(int count) {
    std::vector<std::string> names = AscendingNames(count);
    for (size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[(i * 7919) % i]);
    return names;
}

HWND MakeControl(const char* className, DWORD style) {
    return CreateWindowExA(0, className, "", style, 0, 0, 300, 300, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void FillListView(benchmark::State& state, const std::vector<std::string>& names) {
    standin::TestRoot sandbox;
    InitCommonControls();
    for (auto _ : state) {
        HWND list = MakeControl(WC_LISTVIEWA, LVS_REPORT | LVS_SORTASCENDING);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>("Alias");
        column.cx = 80;
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        for (size_t i = 0; i < names.size(); ++i) {
            LVITEMA item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = static_cast<int>(i);
            item.pszText = const_cast<char*>(names[i].c_str());
            item.lParam = static_cast<LPARAM>(i);
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        bool filled = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == static_cast<LRESULT>(names.size());
        DestroyWindow(list);
        if (!filled) {
            state.SkipWithError("the list view did not take every row");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void FillListBox(benchmark::State& state, const std::vector<std::string>& names) {
    standin::TestRoot sandbox;
    for (auto _ : state) {
        HWND list = MakeControl("ListBox", LBS_SORT);
        for (const std::string& name : names)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        bool filled = SendMessageA(list, LB_GETCOUNT, 0, 0) == static_cast<LRESULT>(names.size());
        DestroyWindow(list);
        if (!filled) {
            state.SkipWithError("the list box did not take every item");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_SortedListViewAscending(benchmark::State& state) {
    FillListView(state, AscendingNames(static_cast<int>(state.range(0))));
}
void BM_SortedListViewShuffled(benchmark::State& state) {
    FillListView(state, ShuffledNames(static_cast<int>(state.range(0))));
}
void BM_SortedListBoxAscending(benchmark::State& state) {
    FillListBox(state, AscendingNames(static_cast<int>(state.range(0))));
}
void BM_SortedListBoxShuffled(benchmark::State& state) {
    FillListBox(state, ShuffledNames(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SortedListViewAscending)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedListViewShuffled)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedListBoxAscending)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedListBoxShuffled)->Arg(100000)->Unit(benchmark::kMillisecond);

// The editor in its own folder with the two files, run once per iteration on the user's actions.
class EditorFolder {
public:
    EditorFolder(int aliases, int commands) {
        std::string program = sandbox_.WindowsWorkPath("ShortcutPad.exe");
        standin::SetExecutablePath(program);
        std::ofstream pgp(sandbox_.WorkPath("vorl.pgp"), std::ios::binary);
        pgp << "; [VORL Command Aliases]\r\n\r\n";
        for (const std::string& name : AscendingNames(aliases))
            pgp << name << ",*LINE\r\n";
        std::ofstream pgc(sandbox_.WorkPath("alias.pgc"), std::ios::binary);
        for (const std::string& name : AscendingNames(commands))
            pgc << '"' << name << "\"\r\n";
    }
    ~EditorFolder() { standin::SetExecutablePath(""); }

    // Starts the program as its start-up does and answers with the lines; false when the run went
    // astray or the main dialog showed other than `rows` rows.
    bool Run(const char* lines, size_t rows) {
        standin::UserStream::Get().Reset();
        standin::ClearShownDialogs();
        standin::Transcript::Get().Clear();
        if (!standin::UserStream::Get().LoadScriptText(lines, "bench.scr"))
            return false;
        CShortcutPadApp* app = ShortcutPadApp();
        app->m_aliases.RemoveAll();
        app->m_shellCmds.RemoveAll();
        app->m_commands.RemoveAll();
        app->m_commandFiles.RemoveAll();
        app->InitInstance();
        if (standin::UserStream::Get().Failed() || standin::ShownDialogs().empty())
            return false;
        const standin::ControlView* list = standin::ShownDialogs()[0].opened.Control(IDC_LIST);
        return list != nullptr && list->items.size() == rows;
    }

private:
    standin::TestRoot sandbox_;
};

void BM_MainDialogOfManyAliases(benchmark::State& state) {
    EditorFolder folder(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) {
        if (!folder.Run("::escape\n", static_cast<size_t>(state.range(0)))) {
            state.SkipWithError("the editor did not show its dialog");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MainDialogOfManyAliases)->Arg(100000)->Unit(benchmark::kMillisecond);

// The second tab and back: the list is emptied of its 100,000 rows and filled again.
void BM_TabsOfManyAliases(benchmark::State& state) {
    EditorFolder folder(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) {
        if (!folder.Run("::tab 1004 #1\n::tab 1004 #0\n::escape\n", static_cast<size_t>(state.range(0)))) {
            state.SkipWithError("the editor did not show its dialog");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TabsOfManyAliases)->Arg(100000)->Unit(benchmark::kMillisecond);

// A click on the first column's header: the rows sorted by the editor's comparison, which finds
// both rows by their item data.
void BM_SortOfManyAliases(benchmark::State& state) {
    EditorFolder folder(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) {
        if (!folder.Run("::click 1006 10,5\n::escape\n", static_cast<size_t>(state.range(0)))) {
            state.SkipWithError("the editor did not show its dialog");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortOfManyAliases)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddDialogOfManyCommands(benchmark::State& state) {
    EditorFolder folder(10, static_cast<int>(state.range(0)));
    std::string lines = "::click " + std::to_string(IDC_ADD) + "\n::escape\n::escape\n";
    for (auto _ : state) {
        if (!folder.Run(lines.c_str(), 10)) {
            state.SkipWithError("the editor did not show its dialogs");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddDialogOfManyCommands)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
