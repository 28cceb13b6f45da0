// The layer tools on a large drawing: 1,000,000 entities on 1,000 layers, a tenth of them in 1,000
// block definitions. Each tool is timed beside the host calls it is made of, measured alike, so the
// report shows the tool's cost per entity next to the host's own:
// - opening the layer walk (the layer lists and the unreferenced layers) beside one walk of the
//   drawing's entities with sds_entnext and sds_entget;
// - the statistics of 100 selected layers, per entity of the drawing;
// - LAYDEL's and LAYMRG's work on a layer of 100,000 entities beside sds_entdel, and beside
//   sds_entget plus sds_entmod, on each of its entities.
#include "host/database.h"
#include "host/session.h"
#include "sds.h"

#include "../layers/layer_removal.h"
#include "../layers/layer_walk.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using host::Drawing;
using host::Group;
using host::GroupList;
using host::Session;
using host::Slot;

constexpr int kEntities = 1000000;
constexpr int kLayers = 1000;
constexpr int kBlocks = 1000;
constexpr int kBlockEntities = kEntities / 10 / kBlocks;
constexpr int kVictimEntities = 100000;

std::string LayerName(int i) { return "LAYER-" + std::to_string(i); }

GroupList LineGroups(const std::string& layer, double x) {
    return {Group::Text(0, "LINE"),       Group::Text(100, "AcDbEntity"), Group::Text(8, layer),
            Group::Text(100, "AcDbLine"), Group::Point(10, x, 0, 0),      Group::Point(11, x + 1, 0, 0)};
}

void Make(ResultBuffer* list) {
    sds_entmake(list);
    sds_relrb(list);
}

// The drawing, made once: layer records and block definitions through the host interface, the
// drawing's own entities appended directly.
Drawing& TheDrawing() {
    static Drawing* made = nullptr;
    if (made) {
        Session::Get().SetActive(*made);
        return *made;
    }
    Drawing& drawing = Session::Get().NewDrawing();
    Session::Get().SetActive(drawing);
    drawing.SetRecording(false);
    for (int i = 0; i < kLayers; ++i)
        Make(sds_buildlist(TYPE_GROUP0, "LAYER", 2, LayerName(i).c_str(), 70, 0, 62, 7, 6, "CONTINUOUS", 0));
    for (const char* layer : {"VICTIM", "TARGET"})
        Make(sds_buildlist(TYPE_GROUP0, "LAYER", 2, layer, 70, 0, 62, 7, 6, "CONTINUOUS", 0));
    Point3 origin = {0, 0, 0}, end = {1, 0, 0};
    for (int b = 0; b < kBlocks; ++b) {
        std::string name = "BLOCK-" + std::to_string(b);
        Make(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name.c_str(), 70, 0, 10, origin, 0));
        for (int i = 0; i < kBlockEntities; ++i)
            Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, LayerName((b * kBlockEntities + i) % kLayers).c_str(),
                               10, origin, 11, end, 0));
        Make(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    }
    for (int i = 0; i < kEntities - kBlocks * kBlockEntities; ++i)
        drawing.Append(Drawing::kEntities, LineGroups(LayerName(i % kLayers), i));
    made = &drawing;
    return drawing;
}

// The entities of VICTIM, made once beside the drawing.
const std::vector<EntityName>& Victims() {
    static std::vector<EntityName> names;
    if (!names.empty())
        return names;
    Drawing& drawing = TheDrawing();
    names.reserve(kVictimEntities);
    for (int i = 0; i < kVictimEntities; ++i)
        names.push_back(
            Session::NameOf(drawing, drawing.Append(Drawing::kEntities, LineGroups("VICTIM", i))));
    return names;
}

// Gives every entity of the list the layer; false when one cannot be changed.
bool PutOnLayer(const std::vector<EntityName>& entities, char* layerName) {
    for (const EntityName& entity : entities) {
        ResultBuffer* list = sds_entget(&entity);
        ResultBuffer* layer = list;
        while (layer && layer->type != 8)
            layer = layer->next;
        if (!layer)
            return false;
        char* own = layer->value.string;
        layer->value.string = layerName;
        sds_entmod(list);
        layer->value.string = own;
        sds_relrb(list);
    }
    return true;
}

void PerEntity(benchmark::State& state, int64_t entities) {
    state.SetItemsProcessed(state.iterations() * entities);
}

// The baseline of the walk: every entity of the drawing read once.
void EntnextEntgetWalk(benchmark::State& state) {
    TheDrawing();
    int64_t walked = 0;
    for (auto _ : state) {
        walked = 0;
        EntityName entity;
        for (int status = sds_entnext(nullptr, &entity); status == STATUS_OK;
             status = sds_entnext(&entity, &entity)) {
            ResultBuffer* list = sds_entget(&entity);
            benchmark::DoNotOptimize(list);
            sds_relrb(list);
            ++walked;
        }
    }
    state.counters["entities"] = static_cast<double>(walked);
    PerEntity(state, kEntities);
}

// What LAYWALK does before its dialog opens.
void OpenLayerWalk(benchmark::State& state) {
    TheDrawing();
    int unreferencedCount = 0;
    for (auto _ : state) {
        CStringArray all, frozen, unreferenced;
        CollectLayerLists(all, frozen);
        CollectUnreferencedLayers(all, unreferenced);
        unreferencedCount = static_cast<int>(unreferenced.GetSize());
    }
    state.counters["unreferenced"] = unreferencedCount;
    PerEntity(state, kEntities);
}

// The statistics' object count of 100 selected layers; items are the drawing's entities.
void StatisticsOf100Layers(benchmark::State& state) {
    TheDrawing();
    CStringArray layers;
    for (int i = 0; i < 100; ++i)
        layers.Add(LayerName(i * 7).c_str());
    long objects = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(objects = CountObjectsOnLayers(layers));
    state.counters["objects"] = static_cast<double>(objects);
    PerEntity(state, kEntities);
}

// Runs work once a round on the entities of VICTIM, and puts them back as they were outside the
// timing; items are those entities.
template <typename Work, typename Restore>
void MeasureOnVictims(benchmark::State& state, Work work, Restore restore) {
    const std::vector<EntityName>& victims = Victims();
    for (auto _ : state) {
        work(victims);
        state.PauseTiming();
        restore(victims);
        state.ResumeTiming();
    }
    PerEntity(state, kVictimEntities);
}

// sds_entdel of an erased entity brings it back.
void Undelete(const std::vector<EntityName>& victims) {
    for (const EntityName& entity : victims)
        sds_entdel(&entity);
}

char g_victim[] = "VICTIM";
char g_target[] = "TARGET";

void MoveBack(const std::vector<EntityName>& victims) { PutOnLayer(victims, g_victim); }

void HostEntdel(benchmark::State& state) { MeasureOnVictims(state, Undelete, Undelete); }

void LayDelErase(benchmark::State& state) {
    MeasureOnVictims(
        state, [](const std::vector<EntityName>&) { EraseLayerObjects("VICTIM"); }, Undelete);
}

void HostEntgetEntmod(benchmark::State& state) {
    MeasureOnVictims(
        state, [](const std::vector<EntityName>& victims) { PutOnLayer(victims, g_target); }, MoveBack);
}

void LayMrgMove(benchmark::State& state) {
    MeasureOnVictims(
        state, [](const std::vector<EntityName>&) { MoveLayerObjects("VICTIM", "TARGET"); }, MoveBack);
}

BENCHMARK(EntnextEntgetWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLayerWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(StatisticsOf100Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(HostEntdel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LayDelErase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HostEntgetEntmod)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LayMrgMove)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
