// Layer states on a drawing of 10,000 layers, each carrying 20 states: saving a state again,
// restoring one (every layer differing in colour and on/off), exporting all states and importing
// them back, each beside one bare pass that reads every layer with sds_entgetx and writes it back
// with sds_entmod, measured alike.
#include "host/database.h"
#include "host/session.h"
#include "sds.h"

#include "../layers/layer_states.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using host::Session;

constexpr int kLayers = 10000;
constexpr int kStates = 20;

std::string LayerName(int i) { return "LAYER-" + std::to_string(i); }

// Every layer's colour: 1 to 200, turned off when `off`.
void ColourLayers(int shift, bool off) {
    for (int i = 0; i < kLayers; ++i) {
        EntityName record = {};
        sds_tblobjname("LAYER", LayerName(i).c_str(), &record);
        ResultBuffer* list = sds_entget(&record);
        for (ResultBuffer* node = list; node; node = node->next)
            if (node->type == 62)
                node->value.integer = static_cast<int16_t>((off ? -1 : 1) * (1 + (i + shift) % 200));
        sds_entmod(list);
        sds_relrb(list);
    }
}

// The drawing, made once: the layers, then 20 states of which "STATE-0" has every layer on in one
// set of colours and "STATE-1" every layer off in another.
void TheDrawing() {
    static bool made = false;
    if (made)
        return;
    made = true;
    host::Drawing& drawing = Session::Get().NewDrawing();
    Session::Get().SetActive(drawing);
    Session::Get().SetExeDir("Z:\\tmp\\");
    for (int i = 0; i < kLayers; ++i) {
        ResultBuffer* list =
            sds_buildlist(TYPE_GROUP0, "LAYER", 2, LayerName(i).c_str(), 70, 0, 62, 7, 6, "CONTINUOUS", 0);
        sds_entmake(list);
        sds_relrb(list);
    }
    for (int s = 0; s < kStates; ++s) {
        ColourLayers(s, s % 2 == 1);
        SaveLayerState(("STATE-" + std::to_string(s)).c_str());
    }
}

void PerLayer(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kLayers); }

// The baseline: every layer read with its states and written back unchanged.
void EntgetxEntmodPass(benchmark::State& state) {
    TheDrawing();
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "ZTQ", 0);
    for (auto _ : state) {
        for (int i = 0; i < kLayers; ++i) {
            EntityName record = {};
            sds_tblobjname("LAYER", LayerName(i).c_str(), &record);
            ResultBuffer* list = sds_entgetx(&record, applications);
            sds_entmod(list);
            sds_relrb(list);
        }
    }
    sds_relrb(applications);
    PerLayer(state);
}

void SaveState(benchmark::State& state) {
    TheDrawing();
    for (auto _ : state)
        SaveLayerState("STATE-7");
    PerLayer(state);
}

// Each restore brings back the other of two states, so every layer changes colour and on/off.
void RestoreState(benchmark::State& state) {
    TheDrawing();
    int which = 0;
    for (auto _ : state) {
        RestoreLayerState(which ? "STATE-1" : "STATE-0");
        which = 1 - which;
    }
    PerLayer(state);
}

std::string StateFile() { return "Z:\\tmp\\layer_states_bench_" + std::to_string(getpid()) + ".lay"; }

void ExportStates(benchmark::State& state) {
    TheDrawing();
    for (auto _ : state)
        ExportLayerStates(StateFile().c_str());
    PerLayer(state);
}

void ImportStates(benchmark::State& state) {
    TheDrawing();
    ExportLayerStates(StateFile().c_str());
    for (auto _ : state)
        ImportLayerStates(StateFile().c_str());
    std::remove(("/tmp/layer_states_bench_" + std::to_string(getpid()) + ".lay").c_str());
    PerLayer(state);
}

BENCHMARK(EntgetxEntmodPass)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveState)->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreState)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportStates)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportStates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
