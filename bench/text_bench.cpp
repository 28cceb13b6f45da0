// The text commands over a large drawing: one million entities of which 100 000 are TEXTs and MTEXTs,
// all of them in the pick-first set. TCASE (upper case), TJUST ("MC") and TCOUNT (order X, prefix)
// run through Toolbelt.dll as a user would start them (the selection made at the command prompt is
// timed alone too); each is set beside a bare pass of what it must
// do at least: sds_entget and a changing sds_entmod of every text (with sds_textbox for TJUST). The drawing
// keeps no undo records, for the commands and the bare passes alike.
#include "mixed_drawing.h"

#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"
#include "standin/transcript.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

namespace host {
namespace {

constexpr int kEntities = 1000000;
constexpr int kTexts = 100000;

struct Fixture {
    std::unique_ptr<TestSession> session;
    PickedEntities texts;
};

// Lines fill the drawing; every tenth entity is a text, TEXT and MTEXT by turns. The fixture lives
// to the end of the process and is never destroyed: the host's own statics may go first.
Fixture& TheFixture() {
    static Fixture& fixture = *[] {
        Fixture* made = new Fixture;
        made->session = std::make_unique<TestSession>(VORL_HOST_DIR);
        CallLog::Get().Enable(false);
        Drawing& drawing = made->session->drawing();
        drawing.SetRecording(false);
        const int side = 1000;
        for (int i = 0; i < kEntities; ++i) {
            const double x = (i % side) * 1.0, y = (i / side) * 1.0;
            const bool text = i % (kEntities / kTexts) == 0;
            GroupList groups;
            if (!text)
                groups = LineGroups(x, y);
            else if ((i / (kEntities / kTexts)) % 2 == 0)
                groups = TextGroups(x, y);
            else
                groups = {Group::Text(0, "MTEXT"),       Group::Text(100, "AcDbEntity"), Group::Text(8, "0"),
                          Group::Text(100, "AcDbMText"), Group::Point(10, x, y, 0),      Group::Real(40, 0.1),
                          Group::Integer(71, 1),         Group::Text(1, "one\\Ptwo"),    Group::Real(50, 0),
                          Group::Point(11, 1, 0, 0)};
            Slot slot = drawing.Append(Drawing::kEntities, std::move(groups));
            if (text)
                made->texts.Add(drawing, slot);
        }
        return made;
    }();
    return fixture;
}

// Loads the library, selects every text at the command prompt, and runs the command with its answers
// (none: the selection alone, which the other figures include). Iterations take the answers of
// `lines` by turns, so that each of them changes every text.
void RunOnAllTexts(benchmark::State& state, std::vector<std::vector<std::string_view>> lines) {
    Fixture& fixture = TheFixture();
    std::size_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        standin::Transcript::Get().Clear();
        fixture.session->Type({fixture.texts.selectLine});
        for (std::string_view line : lines[turn++ % lines.size()])
            fixture.session->Type({line});
        state.ResumeTiming();
        RunOutcome run = fixture.session->RunLibrary(std::string(VORL_HOST_DIR) + "/Toolbelt.dll");
        if (!run.libraryLoaded || fixture.session->UserFailed()) {
            state.SkipWithError((run.error + fixture.session->UserFailure()).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

// Reads and writes back every text with the case of its first letter turned, measuring its box
// first when `box` is set.
void BarePass(benchmark::State& state, bool box) {
    Fixture& fixture = TheFixture();
    for (auto _ : state) {
        for (const EntityName& text : fixture.texts.names) {
            ResultBuffer* list = sds_entget(&text);
            Point3 lower = {}, upper = {};
            if (box)
                sds_textbox(list, lower, upper);
            for (ResultBuffer* node = list; node; node = node->next)
                if (node->type == 1)
                    node->value.string[0] ^= 0x20;
            benchmark::DoNotOptimize(sds_entmod(list));
            sds_relrb(list);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

// Reads every text and writes it back with a running number in front of its content: the bare work
// of a numbering, whose every content is new to the host.
void BareNumbering(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    long number = 0;
    for (auto _ : state) {
        for (const EntityName& text : fixture.texts.names) {
            ResultBuffer* list = sds_entget(&text);
            for (ResultBuffer* node = list; node; node = node->next)
                if (node->type == 1) {
                    std::string numbered = std::to_string(++number) + " " + node->value.string;
                    char* copy = static_cast<char*>(sds_malloc(numbered.size() + 1));
                    std::memcpy(copy, numbered.c_str(), numbered.size() + 1);
                    sds_free(node->value.string);
                    node->value.string = copy;
                }
            benchmark::DoNotOptimize(sds_entmod(list));
            sds_relrb(list);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void SelectionAlone(benchmark::State& state) { RunOnAllTexts(state, {{}}); }
void Tcase(benchmark::State& state) {
    RunOnAllTexts(state, {{"TCASE", "::check 1024", "::click 1"}, {"TCASE", "::check 1022", "::click 1"}});
}
void Tjust(benchmark::State& state) { RunOnAllTexts(state, {{"TJUST", "MC"}, {"TJUST", "BL"}}); }
void Tcount(benchmark::State& state) { RunOnAllTexts(state, {{"TCOUNT", "X", "", "P"}}); }
void BareEntgetEntmod(benchmark::State& state) { BarePass(state, false); }
void BareEntgetTextboxEntmod(benchmark::State& state) { BarePass(state, true); }

BENCHMARK(BareEntgetEntmod)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareEntgetTextboxEntmod)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareNumbering)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SelectionAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Tcase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Tjust)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Tcount)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace host

BENCHMARK_MAIN();
