// EXTRIM on large drawings: a circle crossed by many lines amid many other objects (time per crossing
// line, and the cost of the others beside a bare "X" selection of the drawing), and boundaries of
// many vertices (their geometry alone, and a whole pass). The handler and the geometry are compiled
// into the program and run on a scripted user; each pass is undone outside the timing.
#include "../draw/trim_boundary.h"

#include "host/calllog.h"
#include "host/harness.h"
#include "host/session.h"
#include "sds.h"

#include <toolbelt/command_table.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The circle the lines cross lies beside the square of the other objects.
constexpr double kCentreX = 3000, kCentreY = 500, kRadius = 100;

host::GroupList Other(int index, double x, double y) {
    using host::Group;
    switch (index % 4) {
    case 1:
        return {Group::Text(0, "ARC"), Group::Text(8, "0"), Group::Point(10, x, y, 0),
                Group::Real(40, 0.2),  Group::Real(50, 30), Group::Real(51, 300)};
    case 2:
        return {Group::Text(0, "CIRCLE"), Group::Text(8, "0"), Group::Point(10, x, y, 0),
                Group::Real(40, 0.2)};
    case 3:
        return {Group::Text(0, "TEXT"), Group::Text(8, "0"), Group::Point(10, x, y, 0), Group::Real(40, 0.1),
                Group::Text(1, "Text")};
    default:
        return {Group::Text(0, "LINE"), Group::Text(8, "0"), Group::Point(10, x, y, 0),
                Group::Point(11, x + 0.5, y + 0.3, 0)};
    }
}

host::GroupList Line(double x1, double y1, double x2, double y2) {
    using host::Group;
    return {Group::Text(0, "LINE"), Group::Text(8, "0"), Group::Point(10, x1, y1, 0),
            Group::Point(11, x2, y2, 0)};
}

struct Fixture {
    host::TestSession session;
    std::string pick; // the boundary's pick

    Fixture() {
        host::CallLog::Get().Enable(false);
        session.drawing().SetRecording(false);
    }
    void Append(host::GroupList groups) {
        session.drawing().Append(host::Drawing::kEntities, std::move(groups));
    }
    // `others` objects over a square of 1000 units.
    void AddOthers(int others) {
        int side = 1;
        while (side * side < others)
            ++side;
        for (int i = 0; i < others; ++i)
            Append(Other(i, (i % side) * 1000.0 / side, (i / side) * 1000.0 / side));
    }
    // The last entity made is the boundary the user picks.
    void PickLast() {
        session.drawing().SetRecording(true);
        EntityName last;
        sds_entlast(&last);
        ResultBuffer* list = sds_entget(&last);
        for (const ResultBuffer* node = list; node; node = node->next)
            if (node->type == 5)
                pick = std::string("::pick ") + node->value.string;
        sds_relrb(list);
    }
    void Pass(const char* side) {
        session.Type({pick, side, ""});
        C_extrim(nullptr);
    }
    void Undo() { sds_command(TYPE_STRING, "_.u", 0); }
};

// A circle crossed by `lines` radial lines (from half to one and a half times its radius), beside
// `others` other objects; one pass trims the lines' parts outside the circle.
void MakeCircleAndLines(Fixture& fixture, int lines, int others) {
    fixture.AddOthers(others);
    for (int i = 0; i < lines; ++i) {
        const double angle = 2 * kPi * (i + 0.5) / lines;
        fixture.Append(
            Line(kCentreX + 0.5 * kRadius * std::cos(angle), kCentreY + 0.5 * kRadius * std::sin(angle),
                 kCentreX + 1.5 * kRadius * std::cos(angle), kCentreY + 1.5 * kRadius * std::sin(angle)));
    }
    using host::Group;
    fixture.Append({Group::Text(0, "CIRCLE"), Group::Text(8, "0"), Group::Point(10, kCentreX, kCentreY, 0),
                    Group::Real(40, kRadius)});
    fixture.PickLast();
}

const char kOutside[] = "3130,500";

// Arguments: crossing lines, other objects. Items are crossing lines.
void ExtrimCircle(benchmark::State& state) {
    Fixture fixture;
    MakeCircleAndLines(fixture, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        fixture.Pass(kOutside);
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The bare "X" selection of the same drawing, the measure of a walk over it.
void SsgetXWalk(benchmark::State& state) {
    Fixture fixture;
    MakeCircleAndLines(fixture, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        SelectionSetName set;
        sds_ssget("X", nullptr, nullptr, nullptr, &set);
        sds_ssfree(&set);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The one-point fence selection a pass makes beside the circle, on the same drawing.
void SsgetFencePoint(benchmark::State& state) {
    Fixture fixture;
    MakeCircleAndLines(fixture, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ResultBuffer* point = sds_newrb(TYPE_POINT);
    point->value.point[0] = kCentreX + kRadius + 1;
    point->value.point[1] = kCentreY;
    for (auto _ : state) {
        SelectionSetName set;
        if (sds_ssget("F", point, nullptr, nullptr, &set) == STATUS_OK)
            sds_ssfree(&set);
    }
    sds_relrb(point);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A closed polyline of n vertices round a circle of radius 100 at the origin.
void AddRoundPolyline(Fixture& fixture, int vertices, double radius, bool closed, double turn = 2 * kPi) {
    using host::Group;
    host::GroupList groups{Group::Text(0, "LWPOLYLINE"), Group::Text(8, "0"), Group::Integer(90, vertices),
                           Group::Integer(70, closed ? 1 : 0)};
    for (int i = 0; i < vertices; ++i) {
        const double angle = turn * i / (closed ? vertices : vertices - 1);
        groups.push_back(Group::Point(10, radius * std::cos(angle), radius * std::sin(angle), 0, 2));
    }
    fixture.Append(std::move(groups));
}

// The geometry of one pass on a boundary of n vertices: its outline, the self-crossing test and the
// window fence of an offset outline beside it. Items are vertices.
void BoundaryGeometry(benchmark::State& state) {
    Fixture fixture;
    const int vertices = static_cast<int>(state.range(0));
    AddRoundPolyline(fixture, vertices, 101, true);
    AddRoundPolyline(fixture, vertices, 100, true);
    fixture.PickLast();
    EntityName boundary, offset;
    sds_entlast(&boundary);
    sds_entnext(nullptr, &offset);
    const Point3 low = {-200, -200, 0}, high = {200, 200, 0};
    for (auto _ : state) {
        PointList outline = nullptr, offsetOutline = nullptr, fence = nullptr;
        GetBoundaryOutline(&boundary, true, 0.01, &outline);
        GetBoundaryOutline(&offset, true, 0.01, &offsetOutline);
        Point3 crossing;
        benchmark::DoNotOptimize(HasSelfCrossing(outline, false, crossing));
        BuildWindowFence(outline, offsetOutline, low, high, &fence);
        benchmark::DoNotOptimize(fence);
        sds_relrb(outline);
        sds_relrb(offsetOutline);
        sds_relrb(fence);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A whole pass on an open polyline of n vertices (three quarters of a circle) crossed by 100 lines.
void ExtrimPolyline(benchmark::State& state) {
    Fixture fixture;
    for (int i = 0; i < 100; ++i) {
        const double angle = 1.5 * kPi * (i + 0.5) / 100;
        fixture.Append(
            Line(50 * std::cos(angle), 50 * std::sin(angle), 150 * std::cos(angle), 150 * std::sin(angle)));
    }
    AddRoundPolyline(fixture, static_cast<int>(state.range(0)), 100, false, 1.5 * kPi);
    fixture.PickLast();
    for (auto _ : state) {
        fixture.Pass("0,130");
        state.PauseTiming();
        fixture.Undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ExtrimCircle)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 100000})
    ->Args({10000, 1000000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SsgetXWalk)->Args({10000, 100000})->Args({10000, 1000000})->Unit(benchmark::kMillisecond);
BENCHMARK(SsgetFencePoint)->Args({10000, 0})->Args({10000, 1000000})->Unit(benchmark::kMillisecond);
BENCHMARK(BoundaryGeometry)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtrimPolyline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
