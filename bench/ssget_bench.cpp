// Selection over a large drawing: the whole-drawing selection with a layer filter, and a crossing window,
// each a pass over every entity as sds_ssget makes it. Figures per entity are the time divided by the
// drawing's size (items per second in the report).
#include "geometry/entity_geometry.h"
#include "geometry/region.h"
#include "geometry/view_frames.h"
#include "host/session.h"
#include "sds.h"
#include "selection/entity_walk.h"
#include "selection/filter.h"

#include "mixed_drawing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace host {
namespace {

// The entities a selection walks: main entities of the drawing, not erased.
template <typename Test>
int SelectAll(const Drawing& drawing, Test test) {
    int selected = 0;
    ForEachEntity(drawing, [&](Slot, const DbObject& entity) { selected += test(entity) ? 1 : 0; });
    return selected;
}

// Times selections of the drawing made of range(0) entities with the test; counts what they select.
template <typename Test>
void MeasureSelection(benchmark::State& state, const Drawing& drawing, Test test) {
    int selected = 0;
    for (auto _ : state) {
        selected = SelectAll(drawing, test);
        benchmark::DoNotOptimize(selected);
    }
    state.counters["selected"] = selected;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Times "X" with the filter given as its list of nodes.
void MeasureFilter(benchmark::State& state, const ResultBuffer* nodes) {
    const Drawing& drawing = MakeMixedDrawing(static_cast<int>(state.range(0)));
    int error = 0;
    const std::optional<SelectionFilter> filter = SelectionFilter::Compile(nodes, error);
    MeasureSelection(state, drawing, [&](const DbObject& entity) { return filter->Matches(entity); });
}

// "X" with the filter ((8 . "LAYER-7")): one string test per entity.
void LayerFilter(benchmark::State& state) {
    ResultBuffer filterNode{};
    filterNode.type = 8;
    char layer[] = "LAYER-7";
    filterNode.value.string = layer;
    MeasureFilter(state, &filterNode);
}

// "X" with a filter of a clause: ((-4 . "<OR") (0 . "LINE,ARC") (-4 . "<AND") (8 . "LAYER-1*") (-4 . ">") (40
// . 0.1)
// (-4 . "AND>") (-4 . "OR>")).
void ClauseFilter(benchmark::State& state) {
    ResultBuffer nodes[8]{};
    char orOpen[] = "<OR", orClose[] = "OR>", andOpen[] = "<AND", andClose[] = "AND>", greater[] = ">";
    char types[] = "LINE,ARC", layers[] = "LAYER-1*";
    nodes[0].type = -4;
    nodes[0].value.string = orOpen;
    nodes[1].type = 0;
    nodes[1].value.string = types;
    nodes[2].type = -4;
    nodes[2].value.string = andOpen;
    nodes[3].type = 8;
    nodes[3].value.string = layers;
    nodes[4].type = -4;
    nodes[4].value.string = greater;
    nodes[5].type = 40;
    nodes[5].value.real = 0.1;
    nodes[6].type = -4;
    nodes[6].value.string = andClose;
    nodes[7].type = -4;
    nodes[7].value.string = orClose;
    for (int i = 0; i < 7; ++i) {
        nodes[i].next = &nodes[i + 1];
    }
    MeasureFilter(state, nodes);
}

// "C" over a window of a tenth of the drawing's width and height, in the user's system.
void CrossingWindow(benchmark::State& state) {
    const Drawing& drawing = MakeMixedDrawing(static_cast<int>(state.range(0)));
    const Frame ucs = CurrentUcs();
    const Rect window = Rect::FromCorners({450, 450, 0}, {550, 550, 0});
    MeasureSelection(state, drawing, [&](const DbObject& entity) {
        Shape shape = EntityShape(drawing, entity);
        shape.ToFrame(ucs);
        return ShapeTouchesRect(shape, window);
    });
}

// sds_ssget itself, as the library calls it: the set made, measured and freed each time.
template <typename Select>
void MeasureSsget(benchmark::State& state, Select select) {
    MakeMixedDrawing(static_cast<int>(state.range(0)));
    int32_t length = 0;
    for (auto _ : state) {
        SelectionSetName set{};
        if (select(set) != STATUS_OK) {
            state.SkipWithError("the selection found nothing");
            break;
        }
        sds_sslength(&set, &length);
        sds_ssfree(&set);
    }
    state.counters["selected"] = length;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SsgetLayerFilter(benchmark::State& state) {
    ResultBuffer filterNode{};
    filterNode.type = 8;
    char layer[] = "LAYER-7";
    filterNode.value.string = layer;
    MeasureSsget(state,
                 [&](SelectionSetName& set) { return sds_ssget("X", nullptr, nullptr, &filterNode, &set); });
}

void SsgetCrossing(benchmark::State& state) {
    const Point3 first = {450, 450, 0};
    const Point3 second = {550, 550, 0};
    MeasureSsget(state, [&](SelectionSetName& set) { return sds_ssget("C", first, second, nullptr, &set); });
}

BENCHMARK(LayerFilter)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SsgetLayerFilter)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SsgetCrossing)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClauseFilter)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CrossingWindow)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace host

BENCHMARK_MAIN();
