// The attribute file over a large drawing: ATTOUT of every reference and ATTIN of a file that
// changes one value per row, each run as a user runs it (the library loaded into a host session, the
// command typed, the file chosen). Figures per reference are the run's time divided by the number
// of references (the "per_reference" counter, in seconds).
#include "host/harness.h"
#include "host/session.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

const char* const kTags[] = {"NAME", "KIND", "SIZE", "MAKER", "NOTE"};

std::string Hex(Handle handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return text;
}

// `count` references of block B, each with five attributes of every group a drawing file gives
// them; gives the references' handles.
std::vector<std::string> MakeReferences(Drawing& drawing, int count) {
    drawing.SetRecording(false);
    std::vector<std::string> handles;
    handles.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
        Slot insert = drawing.Append(Drawing::kEntities,
                                     {Group::Text(0, "INSERT"), Group::Text(100, "AcDbEntity"),
                                      Group::Text(8, "0"), Group::Text(100, "AcDbBlockReference"),
                                      Group::Integer(66, 1), Group::Text(2, "B"), Group::Point(10, x, y, 0)});
        for (int a = 0; a < 5; ++a)
            drawing.AppendChild(insert, {Group::Text(0, "ATTRIB"),
                                         Group::Text(100, "AcDbEntity"),
                                         Group::Text(8, "0"),
                                         Group::Text(100, "AcDbText"),
                                         Group::Point(10, x, y - a, 0),
                                         Group::Real(40, 1.0),
                                         Group::Text(1, "value " + std::to_string(a)),
                                         Group::Real(50, 0.0),
                                         Group::Real(41, 1.0),
                                         Group::Real(51, 0.0),
                                         Group::Text(7, "STANDARD"),
                                         Group::Integer(71, 0),
                                         Group::Integer(72, 0),
                                         Group::Point(11, 0, 0, 0),
                                         Group::Point(210, 0, 0, 1),
                                         Group::Text(100, "AcDbAttribute"),
                                         Group::Text(2, kTags[a]),
                                         Group::Integer(70, 0),
                                         Group::Integer(73, 0),
                                         Group::Integer(74, 0)});
        drawing.AppendChild(insert,
                            {Group::Text(0, "SEQEND"), Group::Text(100, "AcDbEntity"), Group::Text(8, "0")});
        handles.push_back(Hex(drawing.Object(insert)->handle()));
    }
    drawing.SetRecording(true);
    return handles;
}

// Runs the library on the typed lines as vorl.exe does; the setup before it is not timed.
void TimeRun(benchmark::State& state, TestSession& session, std::initializer_list<std::string_view> lines) {
    session.Type(lines);
    // vorl.exe keeps no call log; a test session does.
    CallLog::Get().Enable(false);
    state.ResumeTiming();
    RunOutcome run = session.RunLibrary(session.HostPath("Toolbelt.dll"));
    state.PauseTiming();
    if (!run.libraryLoaded || session.UserFailed())
        state.SkipWithError("the command did not run as typed");
}

void Report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["per_reference"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Attout(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<TestSession>(VORL_HOST_DIR);
        MakeReferences(session->drawing(), count);
        std::string path = session->WorkPath("values.txt");
        TimeRun(state, *session, {"ATTOUT", "::file " + path, "ALL", ""});
        session.reset();
        state.ResumeTiming();
    }
    Report(state);
}

void Attin(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<TestSession>(VORL_HOST_DIR);
        std::vector<std::string> handles = MakeReferences(session->drawing(), count);
        std::string path = session->WorkPath("values.txt");
        {
            std::ofstream file(path, std::ios::binary);
            file << "HANDLE\tBLOCKNAME\tNAME\tKIND\tSIZE\tMAKER\tNOTE\r\n";
            for (std::size_t i = 0; i < handles.size(); ++i)
                file << "'" << handles[i] << "\tB\tvalue 0\tvalue 1\tchanged " << i
                     << "\tvalue 3\tvalue 4\r\n";
        }
        TimeRun(state, *session, {"ATTIN", "::file " + path});
        session.reset();
        state.ResumeTiming();
    }
    Report(state);
}

BENCHMARK(Attout)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Attin)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace host

BENCHMARK_MAIN();
