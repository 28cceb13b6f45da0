// The thumbnail reader over the real drawings that carry a bitmap preview, against reading the same
// bytes (the directory address, the directory and the bitmap entry) through the same file calls, and
// against reading the whole files. Goal: the reader reads only those bytes and takes at most twice
// the time of reading them.
//
// Counters: thumbnails/s (items per second), and per drawing the bytes the reader read against the
// file's size.
#include <windows.h>

#include "preview_reader.h"
#include "standin/paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kDrawings[] = {"r13-example.dwg", "r14-v.dwg", "r2000-line.dwg", "r2004-surface.dwg",
                                 "r2007-two-bitmaps.dwg"};

// One drawing: its wide Windows path and where the reader's bytes lie.
struct Drawing {
    std::u16string path;
    DWORD directory = 0;
    DWORD entries = 0;
    PreviewEntry bitmap;
    size_t fileSize = 0;
    size_t bytesRead = 0;
};

// A drawing held in memory that counts the bytes read from it.
class CountingSource : public PreviewSource {
public:
    explicit CountingSource(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
    ULONGLONG Size() const override { return bytes_.size(); }
    bool Read(ULONGLONG offset, void* buffer, DWORD count) override {
        if (offset > bytes_.size() || count > bytes_.size() - offset)
            return false;
        std::memcpy(buffer, bytes_.data() + offset, count);
        read += count;
        return true;
    }
    size_t read = 0;

private:
    const std::vector<BYTE>& bytes_;
};

std::vector<Drawing> LoadDrawings() {
    std::vector<Drawing> drawings;
    for (const char* name : kDrawings) {
        std::string linuxPath = std::string(VORL_SHARED_DIR) + "/fixtures/dwg/" + name;
        std::ifstream in(linuxPath, std::ios::binary);
        std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string windowsPath;
        if (bytes.size() < 17 || !standin::LinuxToWindowsPath(linuxPath, windowsPath))
            continue;
        Drawing drawing;
        drawing.path.assign(windowsPath.begin(), windowsPath.end());
        std::memcpy(&drawing.directory, bytes.data() + 13, 4);
        drawing.entries = bytes[drawing.directory + 20];
        CountingSource source(bytes);
        if (!FindPreviewBitmap(source, drawing.bitmap))
            continue;
        source.read = 0;
        HBITMAP thumbnail = ReadPreviewBitmap(source);
        if (thumbnail == NULL)
            continue;
        DeleteObject(thumbnail);
        drawing.fileSize = bytes.size();
        drawing.bytesRead = source.read;
        drawings.push_back(drawing);
    }
    return drawings;
}

const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings = LoadDrawings();
    return drawings;
}

bool ReadAt(HANDLE file, DWORD offset, void* buffer, DWORD count) {
    DWORD read = 0;
    return SetFilePointer(file, LONG(offset), NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ReadFile(file, buffer, count, &read, NULL) && read == count;
}

void SkipWithoutDrawings(benchmark::State& state) {
    if (Drawings().empty())
        state.SkipWithError("no real drawings with a bitmap preview under ../shared/fixtures/dwg");
}

// Times `read` over each drawing opened as a file, as the reader opens it.
template <typename Read>
void MeasureReading(benchmark::State& state, Read read) {
    SkipWithoutDrawings(state);
    for (auto _ : state)
        for (const Drawing& drawing : Drawings()) {
            HANDLE file = CreateFileW(drawing.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
            bool done = read(file, drawing);
            benchmark::DoNotOptimize(done);
            CloseHandle(file);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Drawings().size()));
}

void ThumbnailsOfFiles(benchmark::State& state) {
    SkipWithoutDrawings(state);
    for (auto _ : state)
        for (const Drawing& drawing : Drawings()) {
            HBITMAP thumbnail = ReadDwgPreviewFile(drawing.path.c_str());
            benchmark::DoNotOptimize(thumbnail);
            DeleteObject(thumbnail);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Drawings().size()));
    size_t read = 0, total = 0;
    for (const Drawing& drawing : Drawings())
        read += drawing.bytesRead, total += drawing.fileSize;
    state.counters["bytes_read"] = double(read) / double(Drawings().size());
    state.counters["file_bytes"] = double(total) / double(Drawings().size());
}
BENCHMARK(ThumbnailsOfFiles);

// The same bytes the reader reads, through the same calls, with nothing made of them.
void ReadingTheSameBytes(benchmark::State& state) {
    std::vector<BYTE> buffer;
    MeasureReading(state, [&](HANDLE file, const Drawing& drawing) {
        BYTE field[27];
        buffer.resize(drawing.bitmap.size);
        return ReadAt(file, 13, field, 4) && ReadAt(file, drawing.directory + 16, field, 5) &&
               ReadAt(file, drawing.directory + 21, field, drawing.entries * 9) &&
               ReadAt(file, drawing.bitmap.start, buffer.data(), drawing.bitmap.size);
    });
}
BENCHMARK(ReadingTheSameBytes);

// For scale: reading every byte of the same files.
void ReadingWholeFiles(benchmark::State& state) {
    std::vector<BYTE> buffer;
    MeasureReading(state, [&](HANDLE file, const Drawing& drawing) {
        buffer.resize(drawing.fileSize);
        return ReadAt(file, 0, buffer.data(), DWORD(drawing.fileSize));
    });
}
BENCHMARK(ReadingWholeFiles);

} // namespace

BENCHMARK_MAIN();
