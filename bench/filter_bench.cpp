// The object selection filter on a large drawing: a named list of several clauses applied through
// the filter dialog as a user would (choose it, Apply, "ALL", Enter), beside the host's own "X"
// selection with the chain the list makes. The apply validates the chain with one "X" pass, lets the
// user's "ALL" select through it and grips the result. Figures per entity: the time divided by the
// drawing's size (items per second in the report).
#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"
#include "standin/transcript.h"

#include "mixed_drawing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace host {
namespace {

constexpr int kEntities = 1000000;

// The list "bench": lines or circles, on layers "LAYER-1*", not red, without a radius above 0.3.
const char* const kFilterFile =
    "Filter.nfl  --  请不要编辑该文件.\r\n"
    ":ai_lisp|bench\r\n"
    "(-4 . \"<OR\")\r\n(0 . \"LINE\")\r\n(0 . \"CIRCLE\")\r\n(-4 . \"OR>\")\r\n"
    "(8 . \"LAYER-1*\")\r\n(-4 . \"!=\")\r\n(62 . 1)\r\n"
    "(-4 . \"<NOT\")\r\n(-4 . \">\")\r\n(40 .        0.300000)\r\n(-4 . \"NOT>\")\r\n"
    ":ai_str|bench\r\n<OR\r\nline\r\ncircle\r\nOR>\r\nlayer\r\ncolour\r\n<NOT\r\nradius\r\nNOT>\r\n";

struct Fixture {
    std::unique_ptr<TestSession> session;
};

// The session, its drawing and the named-filter file in its program folder; never destroyed, since
// the host's own statics may go first.
Fixture& TheFixture() {
    static Fixture& fixture = *[] {
        Fixture* made = new Fixture;
        made->session = std::make_unique<TestSession>(VORL_HOST_DIR);
        CallLog::Get().Enable(false);
        MakeMixedDrawing(kEntities);
        std::filesystem::path folder = made->session->WorkPath("");
        std::ofstream(folder / "filter.nfl", std::ios::binary) << kFilterFile;
        Session::Get().SetExeDir("Z:" + (folder / "").string());
        return made;
    }();
    return fixture;
}

ResultBuffer* BenchChain() {
    return sds_buildlist(-4, "<OR", TYPE_GROUP0, "LINE", TYPE_GROUP0, "CIRCLE", -4, "OR>", 8, "LAYER-1*", -4,
                         "!=", 62, 1, -4, "<NOT", -4, ">", 40, 0.3, -4, "NOT>", 0);
}

// The host's "X" with the chain: the walk that validation is.
void HostSelection(benchmark::State& state) {
    TheFixture();
    ResultBuffer* chain = BenchChain();
    int32_t length = 0;
    for (auto _ : state) {
        SelectionSetName set{};
        if (sds_ssget("X", nullptr, nullptr, chain, &set) != STATUS_OK) {
            ResultBuffer error{};
            sds_getvar("ERRNO", &error);
            state.SkipWithError(
                ("the selection found nothing, ERRNO " + std::to_string(error.value.integer)).c_str());
            break;
        }
        sds_sslength(&set, &length);
        sds_ssfree(&set);
    }
    sds_relrb(chain);
    state.counters["selected"] = length;
    state.SetItemsProcessed(state.iterations() * kEntities);
}

// FILTER with the named list applied to "ALL", through Toolbelt.dll.
void ApplyThroughTheDialog(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        standin::Transcript::Get().Clear();
        fixture.session->Type({"FILTER", "::choose 3016 bench", "::click 3013", "ALL", ""});
        state.ResumeTiming();
        RunOutcome run = fixture.session->RunLibrary(std::string(VORL_HOST_DIR) + "/Toolbelt.dll");
        if (!run.libraryLoaded || fixture.session->UserFailed()) {
            state.SkipWithError((run.error + fixture.session->UserFailure()).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

BENCHMARK(HostSelection)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ApplyThroughTheDialog)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace host

BENCHMARK_MAIN();
