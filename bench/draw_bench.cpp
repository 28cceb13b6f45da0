// The drawing tools on large drawings, each beside the host's own command doing the same work: COPYM
// leaving out the objects of locked layers, a drag copy and a Divide of 4 against the host's COPY plus
// the walk that collects the copies, MOCORO's Move of "ALL" against the host's MOVE; MPEDIT's Close
// against the same PEDITs sent one by one and its Ltype against one entget/entmod pass; ARCSUM
// against an AREA of each curve. The handlers are compiled into the program and run on a scripted
// user; figures per entity are the time divided by the drawing's size (items per second in the report).
#include "commands/interpreter.h"
#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"

#include <toolbelt/command_table.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The selection of the whole drawing as the user makes it, and its end.
const char kWindow[] = "::window -10,-10 1100,1100";

// What the drawing is made of: lines; open lightweight polylines of four vertices; or curves by
// turns (lines, arcs, circles, polylines with an arc segment).
enum class Kind { Lines, Polylines, Curves };

// One entity of the kind at (x, y) on the layer.
host::GroupList EntityAt(Kind kind, int index, double x, double y, const char* layer) {
    using host::Group;
    int shape = kind == Kind::Lines ? 0 : kind == Kind::Polylines ? 3 : index % 4;
    switch (shape) {
    case 1:
        return {Group::Text(0, "ARC"), Group::Text(8, layer), Group::Point(10, x, y, 0),
                Group::Real(40, 0.2),  Group::Real(50, 30),   Group::Real(51, 300)};
    case 2:
        return {Group::Text(0, "CIRCLE"), Group::Text(8, layer), Group::Point(10, x, y, 0),
                Group::Real(40, 0.2)};
    case 3:
        return {Group::Text(0, "LWPOLYLINE"),
                Group::Text(8, layer),
                Group::Integer(90, 4),
                Group::Integer(70, 0),
                Group::Point(10, x, y, 0, 2),
                Group::Point(10, x + 0.4, y, 0, 2),
                Group::Real(42, kind == Kind::Curves ? 0.5 : 0.0),
                Group::Point(10, x + 0.4, y + 0.4, 0, 2),
                Group::Point(10, x, y + 0.4, 0, 2)};
    default:
        return {Group::Text(0, "LINE"), Group::Text(8, layer), Group::Point(10, x, y, 0),
                Group::Point(11, x + 0.5, y + 0.3, 0)};
    }
}

// A session with a drawing of n entities of the kind over a square of about 1000 units; with
// `locked`, every fourth lies on a locked layer (else no layer is locked).
struct Fixture {
    host::TestSession session;
    std::vector<EntityName> unlocked; // the entities off the locked layer, in drawing order

    Fixture(int count, bool locked, Kind kind = Kind::Lines) {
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
                           EntityAt(kind, i, x, y, locked && i % 4 == 0 ? "LOCKED" : "0"));
        }
        drawing.SetRecording(true);
        EntityName entity;
        for (int i = 0, status = sds_entnext(nullptr, &entity); status == STATUS_OK;
             ++i, status = sds_entnext(&entity, &entity))
            if (!(locked && i % 4 == 0))
                unlocked.push_back(entity);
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

// MPEDIT's Close on the user's window over polylines, a quarter of them locked.
void MpeditClose(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), true, Kind::Polylines);
    for (auto _ : state) {
        fixture.Run(C_mpedit, {kWindow, "", "C", ""});
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

// The PEDITs MPEDIT sends for Close, sent one by one to the polylines off the locked layer.
void HostPeditClose(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), true, Kind::Polylines);
    for (auto _ : state) {
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_begin", 0);
        for (const EntityName& polyline : fixture.unlocked)
            sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &polyline, TYPE_STRING, "Close", TYPE_STRING,
                        "_exit", 0);
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_end", 0);
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

// MPEDIT's Ltype ON on the same drawing.
void MpeditLtype(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), true, Kind::Polylines);
    for (auto _ : state) {
        fixture.Run(C_mpedit, {kWindow, "", "L", "ON", ""});
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

// One pass of sds_entget and sds_entmod setting bit 128 of the polylines off the locked layer.
void EntmodLtypePass(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), true, Kind::Polylines);
    for (auto _ : state) {
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_begin", 0);
        for (const EntityName& polyline : fixture.unlocked) {
            ResultBuffer* list = sds_entget(&polyline);
            for (ResultBuffer* node = list; node; node = node->next)
                if (node->type == 70) {
                    node->value.integer |= 128;
                    break;
                }
            sds_entmod(list);
            sds_relrb(list);
        }
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_end", 0);
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    SetItems(state);
}

// ARCSUM over the user's window of curves.
void ArcSumCurves(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), false, Kind::Curves);
    for (auto _ : state)
        fixture.Run(C_ArcSum, {kWindow, ""});
    SetItems(state);
}

// The host's AREA of each curve, its "perimeter" read after each, in one undo group and without echo
// as ARCSUM sends them.
void HostAreaCurves(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), false, Kind::Curves);
    ResultBuffer echo = {};
    echo.type = TYPE_SHORT;
    echo.value.integer = 0;
    sds_setvar("CMDECHO", &echo);
    for (auto _ : state) {
        double total = 0;
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_begin", 0);
        for (const EntityName& curve : fixture.unlocked) {
            sds_command(TYPE_STRING, "AREA", TYPE_STRING, "E", TYPE_ENAME, &curve, 0);
            ResultBuffer value;
            sds_getvar("perimeter", &value);
            total += value.value.real;
        }
        sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_end", 0);
        benchmark::DoNotOptimize(total);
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
BENCHMARK(MpeditClose)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HostPeditClose)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(MpeditLtype)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(EntmodLtypePass)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArcSumCurves)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(HostAreaCurves)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
