// The drawing tools on large drawings, each beside the host's own command doing the same work: COPYM
// leaving out the objects of locked layers, a drag copy and a Divide of 4 against the host's COPY plus
// the walk that collects the copies, MOCORO's Move of "ALL" against the host's MOVE. The handlers are
// compiled into the program and run on a scripted user; figures per entity are the time divided by the
// drawing's size (items per second in the report).
#include "commands/interpreter.h"
#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"

#include <toolbelt/command_table.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The selection of the whole drawing as the user makes it, and its end.
const char kWindow[] = "::window -10,-10 1100,1100";

// A session with a drawing of n lines over a square of about 1000 units; with `locked`, every fourth
// lies on a locked layer (else no layer is locked).
struct Fixture {
    host::TestSession session;

    Fixture(int count, bool locked) {
        host::CallLog::Get().Enable(false);
        host::Drawing& drawing = session.drawing();
        drawing.SetRecording(false);
        if (locked)
            drawing.Append(drawing.TableContainerId(host::Table::Layer),
                           {host::Group::Text(0, "LAYER"), host::Group::Text(2, "LOCKED"),
                            host::Group::Integer(70, 4), host::Group::Integer(62, 7),
                            host::Group::Text(6, "CONTINUOUS")});
        int side = 1;
        while (side * side < count)
            ++side;
        for (int i = 0; i < count; ++i) {
            double x = (i % side) * 1000.0 / side, y = (i / side) * 1000.0 / side;
            drawing.Append(host::Drawing::kEntities,
                           {host::Group::Text(0, "LINE"),
                            host::Group::Text(8, locked && i % 4 == 0 ? "LOCKED" : "0"),
                            host::Group::Point(10, x, y, 0), host::Group::Point(11, x + 0.5, y + 0.3, 0)});
        }
        drawing.SetRecording(true);
    }

    // Runs the handler over the user's lines.
    void Run(int (*handler)(ResultBuffer*), std::initializer_list<std::string_view> lines) {
        session.Type(lines);
        handler(nullptr);
    }

    // Takes the last change back, so that each iteration starts from the same drawing.
    void Undo() { sds_command(TYPE_STRING, "_.u", 0); }
};

void SetItems(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * state.range(0)); }

// COPYM up to its base point, which Escape answers: the selection and the walk that leaves out a
// quarter of the objects, on locked layers.
void CopymLeavesOutLocked(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        fixture.Run(c_copym, {kWindow, "", "::escape"});
    SetItems(state);
}

// The selection alone, as the host makes it for the user's window: the part of the above that is
// not the library's.
void WindowSelection(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        fixture.session.Type({kWindow, ""});
        SelectionSetName set;
        sds_ssget(nullptr, nullptr, nullptr, nullptr, &set);
        sds_ssfree(&set);
    }
    SetItems(state);
}

void CopymDrag(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        fixture.Run(c_copym, {kWindow, "", "0,0", "10,0", ""});
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

void CopymDivide4(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        fixture.Run(c_copym, {kWindow, "", "0,0", "D", "8,0", "4", ""});
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

// The host's COPY of the user's selection, `copies` times, each followed by the walk over what it made.
void HostCopies(benchmark::State& state, int copies) {
    Fixture fixture(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        fixture.session.Type({kWindow, ""});
        SelectionSetName set;
        sds_ssget(nullptr, nullptr, nullptr, nullptr, &set);
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_begin", 0);
        for (int i = 1; i <= copies; ++i) {
            EntityName last, next;
            sds_entlast(&last);
            Point3 base = {0, 0, 0}, to = {2.0 * i, 0, 0};
            sds_command(TYPE_STRING, "_.copy", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_POINT, base,
                        TYPE_POINT, to, 0);
            SelectionSetName made;
            sds_ssadd(nullptr, nullptr, &made);
            while (sds_entnext(&last, &next) == STATUS_OK) {
                sds_ssadd(&next, &made, &made);
                last = next;
            }
            sds_ssfree(&made);
        }
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_end", 0);
        sds_ssfree(&set);
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

void HostCopy(benchmark::State& state) { HostCopies(state, 1); }
void HostCopy4(benchmark::State& state) { HostCopies(state, 4); }

void MocoroAllMove(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        fixture.Run(c_mocoro, {"ALL", "0,0", "M", "5,0", ""});
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

void HostMoveAll(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        SelectionSetName set;
        sds_ssget("X", nullptr, nullptr, nullptr, &set);
        Point3 base = {0, 0, 0}, to = {5, 0, 0};
        sds_command(TYPE_STRING, "MOVE", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_POINT, base, TYPE_POINT, to,
                    0);
        sds_ssfree(&set);
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

} // namespace

BENCHMARK(CopymLeavesOutLocked)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowSelection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CopymDrag)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(HostCopy)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(CopymDivide4)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(HostCopy4)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(MocoroAllMove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HostMoveAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
