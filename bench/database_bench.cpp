// The drawing database and DXF on a drawing of one million entities (lines, circles, texts, light
// polylines and block references on a hundred layers): reading and writing the DXF file, and the
// sds_entget, sds_entmod and sds_entnext passes a library makes over every entity.
//
// The generated file stays at $TMPDIR/vorl-bench-1m.dxf (or /tmp) for bench/ezdxf_compare.py,
// which reads and writes the same file with python3-ezdxf.
#include "host/dxf.h"
#include "host/entity_data.h"
#include "host/session.h"
#include "host/template.h"

#include "commands/undo.h"

#include <sds.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A million fills the 1000 by 1000 grid of the generator exactly and completes its cycles of ten
// shapes and a hundred layers. Every rate below is computed from this constant, not from a count
// made while running.
constexpr int kEntities = 1000000;

// TMPDIR unset and TMPDIR empty both fall back to /tmp; the null test has to come first, since
// getenv returns null for an unset variable.
std::string BenchFile() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/vorl-bench-1m.dxf";
}

// The groups are taken by value because the completion works on them in place before they are
// moved into the drawing, so the order of the two calls matters. A refusal ends the process: a
// drawing short of entities would falsify every rate.
void Add(host::Drawing& drawing, host::GroupList groups) {
    if (std::optional<host::Refusal> refusal = host::CompleteNewObject(drawing, groups, 0)) {
        std::fprintf(stderr, "database_bench: %s\n", refusal->reason.c_str());
        std::exit(1);
    }
    drawing.Append(host::Drawing::kEntities, std::move(groups));
}

// The drawing of the benchmarks, made once: the host's new drawing with layers, a block and the
// entities, written to the benchmark file.
const std::string& GeneratedFile() {
    // The initialiser runs on the first call only; later calls just return the path. Callers ask
    // for it ahead of their timed loop, which keeps the generation out of the figures.
    static const std::string path = [] {
        using host::Group;
        std::unique_ptr<host::Drawing> drawing = host::MakeTemplateDrawing(1);
        drawing->SetRecording(false);
        // Makes L0 to L99, the names that i % 100 yields for the entities further down.
        for (int layer = 0; layer < 100; ++layer)
            host::MakeLayer(*drawing, "L" + std::to_string(layer));
        host::GroupList record{Group::Text(0, "BLOCK_RECORD"),
                               Group::Pointer(330, 1),
                               Group::Text(100, "AcDbSymbolTableRecord"),
                               Group::Text(100, "AcDbBlockTableRecord"),
                               Group::Text(2, "MARK"),
                               Group::Pointer(340, 0)};
        // The record goes in first because its handle exists only once it is appended, and both
        // BLOCK and ENDBLK name that handle as their owner in group 330.
        host::Slot recordSlot = drawing->Append(drawing->TableContainerId(host::Table::BlockRecord), record);
        host::Handle owner = drawing->Object(recordSlot)->handle();
        host::ContainerId block = drawing->AddBlock(
            {Group::Text(0, "BLOCK"), Group::Pointer(330, owner), Group::Text(100, "AcDbEntity"),
             Group::Text(8, "0"), Group::Text(100, "AcDbBlockBegin"), Group::Text(2, "MARK"),
             Group::Integer(70, 0), Group::Point(10, 0, 0, 0), Group::Text(3, "MARK"), Group::Text(1, "")},
            {Group::Text(0, "ENDBLK"), Group::Pointer(330, owner), Group::Text(100, "AcDbEntity"),
             Group::Text(8, "0"), Group::Text(100, "AcDbBlockEnd")},
            recordSlot);
        // The block's one circle is completed with the record's handle as owner and appended to
        // the block's own container, so it is not one of the million entities.
        host::GroupList circle{Group::Text(0, "CIRCLE"), Group::Text(8, "0"), Group::Point(10, 0, 0, 0),
                               Group::Real(40, 1)};
        host::CompleteNewObject(*drawing, circle, owner);
        drawing->Append(block, circle);

        for (int i = 0; i < kEntities; ++i) {
            std::string layer = "L" + std::to_string(i % 100);
            // The remainder gives the column and the integer division the row, ten units apart.
            // Entity 1237 lands on layer L37 at x = 2370, y = 10 and, its last digit being 7,
            // becomes the text "Room 1237". Layer and shape both follow the last digit, so each
            // layer holds a single shape.
            double x = (i % 1000) * 10.0;
            double y = (i / 1000) * 10.0;
            switch (i % 10) {
            case 0:
            case 1:
            case 2:
            case 3:
                Add(*drawing, {Group::Text(0, "LINE"), Group::Text(8, layer), Group::Point(10, x, y, 0),
                               Group::Point(11, x + 7.5, y + 2.5, 0)});
                break;
            case 4:
            case 5:
                // Radii run from 2.5 to 8.5: entity 14 gets 2.5 and entity 25 gets 2.5 + 4 = 6.5.
                Add(*drawing, {Group::Text(0, "CIRCLE"), Group::Text(8, layer), Group::Point(10, x, y, 0),
                               Group::Real(40, 2.5 + i % 7)});
                break;
            case 6:
            case 7:
                Add(*drawing, {Group::Text(0, "TEXT"), Group::Text(8, layer), Group::Point(10, x, y, 0),
                               Group::Real(40, 2.5), Group::Text(1, "Room " + std::to_string(i))});
                break;
            case 8:
                // A square of side 5; bit 1 of group 70 closes it, so the fourth vertex needs no
                // repeat of the first.
                Add(*drawing, {Group::Text(0, "LWPOLYLINE"), Group::Text(8, layer), Group::Integer(70, 1),
                               Group::Point(10, x, y, 0, 2), Group::Point(10, x + 5, y, 0, 2),
                               Group::Point(10, x + 5, y + 5, 0, 2), Group::Point(10, x, y + 5, 0, 2)});
                break;
            default:
                Add(*drawing, {Group::Text(0, "INSERT"), Group::Text(8, layer), Group::Text(2, "MARK"),
                               Group::Point(10, x, y, 0), Group::Real(50, 0.5)});
                break;
            }
        }
        std::string file = BenchFile();
        std::string error;
        if (!host::WriteDxfFile(*drawing, file, &error)) {
            std::fprintf(stderr, "database_bench: %s\n", error.c_str());
            std::exit(1);
        }
        return file;
    }();
    return path;
}

// The session's active drawing, read from the benchmark file once.
host::Drawing& SessionDrawing() {
    // The benchmarks other than DxfRead share this one drawing, so a change made by one is seen by
    // those that run later.
    static host::Drawing& drawing = [&]() -> host::Drawing& {
        std::string error;
        host::Drawing* opened = host::Session::Get().Open(GeneratedFile(), &error);
        if (!opened) {
            std::fprintf(stderr, "database_bench: %s\n", error.c_str());
            std::exit(1);
        }
        return *opened;
    }();
    return drawing;
}

void DxfRead(benchmark::State& state) {
    const std::string& file = GeneratedFile();
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<host::Drawing> drawing = host::ReadDxfFile(file, 2, &error);
        if (!drawing)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(drawing);
        // Reading ends with the drawing in memory; closing it is not part of it.
        state.PauseTiming();
        // Left to the end of the loop body, the destructor would run after timing resumes and be
        // counted as reading.
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
// The fixed count of three stops the benchmark library from choosing its own number of passes.
BENCHMARK(DxfRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void DxfWrite(benchmark::State& state) {
    host::Drawing& drawing = SessionDrawing();
    // A name of its own keeps the generated file, which DxfRead reads, from being overwritten.
    std::string file = BenchFile() + ".written";
    for (auto _ : state) {
        std::string error;
        if (!host::WriteDxfFile(drawing, file, &error))
            state.SkipWithError(error.c_str());
    }
    std::remove(file.c_str());
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(DxfWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void Entnext(benchmark::State& state) {
    // Called for its effect: the sds_ functions take no drawing and work on the active one.
    SessionDrawing();
    for (auto _ : state) {
        EntityName at;
        long count = 0;
        // A null name asks for the first entity; after that the same variable is both the starting
        // point and the result.
        for (int status = sds_entnext(nullptr, &at); status == STATUS_OK; status = sds_entnext(&at, &at))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(Entnext)->Unit(benchmark::kMillisecond)->Iterations(3);

void Entget(benchmark::State& state) {
    SessionDrawing();
    for (auto _ : state) {
        EntityName at;
        // The walk is timed along with the reads, so the cost of sds_entget alone is roughly this
        // figure less that of Entnext.
        for (int status = sds_entnext(nullptr, &at); status == STATUS_OK; status = sds_entnext(&at, &at)) {
            ResultBuffer* list = sds_entget(&at);
            benchmark::DoNotOptimize(list);
            sds_relrb(list);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(Entget)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each entity read, given another colour and written back, as a library's edit loop does; each
// change is an undo step with its before-image (the history is emptied between passes).
void Entmod(benchmark::State& state) {
    host::Drawing& drawing = SessionDrawing();
    int pass = 0;
    for (auto _ : state) {
        ++pass;
        EntityName at;
        for (int status = sds_entnext(nullptr, &at); status == STATUS_OK; status = sds_entnext(&at, &at)) {
            ResultBuffer* list = sds_entget(&at);
            ResultBuffer* colour = sds_newrb(62);
            // The colour changes with each pass, so no pass writes back the value the one before
            // it set: pass 1 sets 2, pass 2 sets 3. The remainder keeps it within 1 to 200.
            colour->value.integer = static_cast<int16_t>(1 + pass % 200);
            // Linking the new node in front avoids a walk to the tail and makes one chain of the
            // two, so the single sds_relrb of its head releases the entity's list as well.
            colour->next = list;
            if (sds_entmod(colour) != STATUS_OK)
                state.SkipWithError("sds_entmod refused");
            sds_relrb(colour);
        }
        state.PauseTiming();
        host::UndoLog::Get().Reset();
        drawing.ClearJournal();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
// Registered last, as it alone recolours the shared drawing; in the default order the other
// benchmarks have finished by then.
BENCHMARK(Entmod)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
