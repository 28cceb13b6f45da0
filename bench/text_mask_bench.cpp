// TEXTMASK with "ALL" and Enter on drawings of 100 000 and 1 000 000 entities holding 10 000 and
// 100 000 texts (the time per masked text is the figure to compare), and TCIRCLE (slots) on the 100 000
// texts beside a bare sds_entget, sds_textbox and sds_entmake per text. The drawings keep no undo
// records.
#include "mixed_drawing.h"

#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"
#include "standin/transcript.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

struct Fixture {
    std::unique_ptr<TestSession> session;
    PickedEntities texts;
};

// Lines fill the drawing; every tenth entity is a TEXT. Each fixture lives to the end of the process
// (the host's own statics may go first), one drawing of its own.
Fixture& TheFixture(int entities) {
    static std::map<int, Fixture*> fixtures;
    Fixture*& fixture = fixtures[entities];
    if (fixture)
        return *fixture;
    fixture = new Fixture;
    fixture->session = std::make_unique<TestSession>(VORL_HOST_DIR);
    CallLog::Get().Enable(false);
    Drawing& drawing = fixture->session->drawing();
    drawing.SetRecording(false);
    const int side = 1000;
    for (int i = 0; i < entities; ++i) {
        const double x = (i % side) * 10.0, y = (i / side) * 10.0;
        const bool text = i % 10 == 0;
        Slot slot = drawing.Append(Drawing::kEntities, text ? TextGroups(x, y) : LineGroups(x, y));
        if (text)
            fixture->texts.Add(drawing, slot);
    }
    return *fixture;
}

void RunLines(benchmark::State& state, Fixture& fixture, const std::vector<std::string>& lines) {
    for (auto _ : state) {
        state.PauseTiming();
        standin::Transcript::Get().Clear();
        for (const std::string& line : lines)
            fixture.session->Type({line});
        state.ResumeTiming();
        RunOutcome run = fixture.session->RunLibrary(std::string(VORL_HOST_DIR) + "/Toolbelt.dll");
        if (!run.libraryLoaded || fixture.session->UserFailed()) {
            state.SkipWithError((run.error + fixture.session->UserFailure()).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixture.texts.names.size()));
}

void Textmask(benchmark::State& state) {
    RunLines(state, TheFixture(static_cast<int>(state.range(0))), {"TEXTMASK", "ALL", ""});
}

void TcircleSlots(benchmark::State& state) {
    Fixture& fixture = TheFixture(static_cast<int>(state.range(0)));
    RunLines(state, fixture, {fixture.texts.selectLine, "TCIRCLE", "", "S", ""});
}

// What a slot per text needs at least: the text read, its box measured and one entity made.
void BareEntgetTextboxEntmake(benchmark::State& state) {
    Fixture& fixture = TheFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const EntityName& text : fixture.texts.names) {
            ResultBuffer* list = sds_entget(&text);
            Point3 lower = {}, upper = {};
            sds_textbox(list, lower, upper);
            Point3 a = {upper[0], upper[1], 0}, b = {upper[0] + 1, upper[1], 0};
            ResultBuffer* made =
                sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 90, static_cast<int32_t>(2), 10, a, 10, b, 0);
            benchmark::DoNotOptimize(sds_entmake(made));
            sds_relrb(made);
            sds_relrb(list);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixture.texts.names.size()));
}

// The smaller drawings show how the time per text grows with the drawing.
BENCHMARK(Textmask)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BareEntgetTextboxEntmake)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TcircleSlots)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace host

BENCHMARK_MAIN();
