// CCOFF over a large drawing: one million entities of which 100 000 are dimensions on the layer of
// the one picked. CCOFF runs through Toolbelt.dll as a user starts it, picking a dimension and giving
// Enter at the selection, so that it falls back to every dimension of the layer ("X") and erases
// them; beside it, a bare caller selects the same with sds_ssget "X" and the same filter and erases
// that set with the host's ERASE. The dimensions are brought back, untimed, before each pass; the
// drawing keeps no undo records.
#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"
#include "standin/transcript.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

constexpr int kEntities = 1000000;
constexpr int kDimensions = 100000;

struct Fixture {
    std::unique_ptr<TestSession> session;
    std::vector<Slot> dimensions;
    std::string pick; // the pick of the first dimension
};

// Lines on layer "0" fill the drawing; every tenth entity is a dimension on "DIMS". The fixture lives
// to the end of the process and is never destroyed: the host's own statics may go first.
Fixture& TheFixture() {
    static Fixture& fixture = *[] {
        Fixture* made = new Fixture;
        made->session = std::make_unique<TestSession>(VORL_HOST_DIR);
        CallLog::Get().Enable(false);
        Drawing& drawing = made->session->drawing();
        drawing.SetRecording(false);
        ResultBuffer* layer =
            sds_buildlist(TYPE_GROUP0, "LAYER", 2, "DIMS", 70, 0, 62, 7, 6, "CONTINUOUS", 0);
        sds_entmake(layer);
        sds_relrb(layer);
        for (int i = 0; i < kEntities; ++i) {
            const double x = i % 1000, y = i / 1000;
            bool dimension = i % (kEntities / kDimensions) == 0;
            GroupList groups =
                dimension ? GroupList{Group::Text(0, "DIMENSION"),  Group::Text(100, "AcDbEntity"),
                                      Group::Text(8, "DIMS"),       Group::Text(100, "AcDbDimension"),
                                      Group::Point(10, x, y, 0),    Group::Point(11, x, y + 0.5, 0),
                                      Group::Integer(70, 1),        Group::Point(13, x, y, 0),
                                      Group::Point(14, x + 1, y, 0)}
                          : GroupList{Group::Text(0, "LINE"),    Group::Text(100, "AcDbEntity"),
                                      Group::Text(8, "0"),       Group::Text(100, "AcDbLine"),
                                      Group::Point(10, x, y, 0), Group::Point(11, x + 0.5, y + 0.3, 0)};
            Slot slot = drawing.Append(Drawing::kEntities, std::move(groups));
            if (dimension)
                made->dimensions.push_back(slot);
        }
        char pick[64] = {};
        std::snprintf(pick, sizeof pick, "::pick %llX",
                      static_cast<unsigned long long>(drawing.Object(made->dimensions.front())->handle()));
        made->pick = pick;
        return made;
    }();
    return fixture;
}

void BringBackDimensions(Fixture& fixture) {
    for (Slot slot : fixture.dimensions)
        fixture.session->drawing().SetErased(slot, false);
}

// Whether every dimension went, so that a pass that erased nothing is not taken for a fast one.
bool AllErased(Fixture& fixture) {
    for (Slot slot : fixture.dimensions)
        if (!fixture.session->drawing().Object(slot)->erased())
            return false;
    return true;
}

void Ccoff(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        BringBackDimensions(fixture);
        standin::Transcript::Get().Clear();
        fixture.session->Type({"CCOFF", fixture.pick, "", ""});
        state.ResumeTiming();
        RunOutcome run = fixture.session->RunLibrary(std::string(VORL_HOST_DIR) + "/Toolbelt.dll");
        if (!run.libraryLoaded || fixture.session->UserFailed()) {
            state.SkipWithError((run.error + fixture.session->UserFailure()).c_str());
            return;
        }
        state.PauseTiming();
        if (!AllErased(fixture)) {
            state.SkipWithError("CCOFF left dimensions of the layer");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDimensions);
}

void BareSelectAndErase(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        BringBackDimensions(fixture);
        state.ResumeTiming();
        ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "DIMENSION", 8, "DIMS", 0);
        SelectionSetName set = {};
        sds_ssget("X", nullptr, nullptr, filter, &set);
        sds_command(TYPE_STRING, "erase", TYPE_SELSET, &set, TYPE_STRING, "", 0);
        sds_ssfree(&set);
        sds_relrb(filter);
        state.PauseTiming();
        if (!AllErased(fixture)) {
            state.SkipWithError("ERASE left dimensions of the layer");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDimensions);
}

BENCHMARK(Ccoff)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BareSelectAndErase)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace host

BENCHMARK_MAIN();
