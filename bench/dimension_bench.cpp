// DIMUPDATE over many dimensions of one style: half carry the sample's overrides (none), half carry
// others; each run examines every dimension of the style and restyles the matching half. Figures
// per dimension examined: the time divided by the dimensions of the style (items per second).
#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"
#include "standin/transcript.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace host {
namespace {

struct Fixture {
    Drawing* drawing = nullptr;
    std::string reference, sample; // picks of the two dimensions by handle
};

// The one session of the program; never destroyed, since the host's own statics may go first.
TestSession& TheSession() {
    static TestSession* session = new TestSession(VORL_HOST_DIR);
    return *session;
}

std::string HandleOf(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    std::string handle;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 5)
            handle = node->value.string;
    sds_relrb(list);
    return handle;
}

// A drawing of `count` dimensions: the odd ones with an override of their own, the reference with
// another. Made once per size and kept to the end of the process.
Fixture& TheFixture(int count) {
    static std::map<int, Fixture*> made;
    TheSession();
    if (made.count(count)) {
        Session::Get().SetActive(*made[count]->drawing);
        return *made[count];
    }
    Fixture* fixture = new Fixture;
    fixture->drawing = &Session::Get().NewDrawing();
    CallLog::Get().Enable(false);
    Session::Get().active()->SetRecording(false);
    sds_regapp("ACAD");
    EntityName first = {}, entity = {};
    for (int i = 0; i <= count; ++i) {
        Point3 at = {i * 1.0, 0, 0}, to = {i * 1.0 + 1, 0, 0}, text = {i * 1.0 + 0.5, 1, 0};
        ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "DIMENSION", 8, "0", 2, "*D", 10, at, 11, text, 13,
                                           at, 14, to, 70, 32, 3, "Standard", 0);
        if (i % 2 == 1 || i == count) {
            ResultBuffer* end = list;
            while (end->next)
                end = end->next;
            end->next = sds_buildlist(-3, 1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 41, 1040,
                                      i == count ? 7.0 : 3.0, 1002, "}", 0);
        }
        sds_entmake(list);
        sds_relrb(list);
        sds_entlast(&entity);
        if (i == 0)
            first = entity;
    }
    fixture->reference = "::pick " + HandleOf(entity);
    fixture->sample = "::pick " + HandleOf(first);
    made[count] = fixture;
    return *fixture;
}

void DimUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Fixture& fixture = TheFixture(count);
    TestSession& session = TheSession();
    for (auto _ : state) {
        state.PauseTiming();
        standin::Transcript::Get().Clear();
        session.Type({"DIMUPDATE", fixture.reference, fixture.sample});
        state.ResumeTiming();
        RunOutcome run = session.RunLibrary(std::string(VORL_HOST_DIR) + "/Toolbelt.dll");
        if (!run.libraryLoaded || session.UserFailed()) {
            state.SkipWithError((run.error + session.UserFailure()).c_str());
            return;
        }
    }
    // The count of the last run's closing message, so that a run restyling nothing shows.
    const std::string& transcript = session.Transcript();
    std::size_t at = transcript.rfind("共刷新了");
    state.counters["updated"] =
        at == std::string::npos ? -1 : std::atof(transcript.c_str() + at + std::strlen("共刷新了"));
    state.SetItemsProcessed(state.iterations() * (count + 1));
}

BENCHMARK(DimUpdate)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace host

BENCHMARK_MAIN();
