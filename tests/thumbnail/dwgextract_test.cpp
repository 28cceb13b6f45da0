// DwgExtract through the server's exports, as the file browser uses it: the COM map and the slot
// order, Load, GetLocation, Extract, GetDateStamp, the class factory and the module's lock count.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <shobjidl.h>

#include "drawing_builder.h"
#include "server_support.h"
#include "standin/paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using testserver::ServerTest;
using testserver::Wide;

// Each test works on the module that ServerTest provides as server_ and owns the references it
// gets from Create and QueryInterface. The helpers put files into the work folder and return their
// Windows paths, the form that Load takes.
class DwgExtractTest : public ServerTest {
protected:
    // A drawing whose preview is the coordinate bitmap of the given size.
    std::string WriteDrawing(const std::string& name, LONG width = 180, LONG height = 110) {
        testdrawing::DrawingBytes d;
        std::vector<BYTE> preview = testdrawing::CoordinatePreview(width, height).Packed();
        DWORD start = d.Add(preview);
        // The preview goes in before the directory because its entry needs the offset: a new
        // DrawingBytes is 0x40 bytes long, so start is 0x40. The entry with code 2 is the bitmap;
        // a directory with code 1 alone makes Extract fail, as a test below shows.
        d.AddDirectory({{1, 0x40, 16}, {2, start, DWORD(preview.size())}});
        return WriteWorkFile(name, d.bytes);
    }

    // A named pipe with nobody at its other end: opening it for reading would wait for a writer.
    std::string Fifo(const std::string& name) {
        EXPECT_EQ(mkfifo(WorkPath(name).c_str(), 0644), 0);
        return WindowsWorkPath(name);
    }

    // The caller gets a reference of its own and has to release it. Interface and iid must name
    // the same interface, because the cast hides a mismatch; a refused iid fails the test and
    // returns null.
    template <class Interface>
    static Interface* Query(IUnknown* object, REFIID iid) {
        Interface* result = nullptr;
        EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&result)), S_OK);
        return result;
    }
};

TEST_F(DwgExtractTest, QueryInterfaceAnswersItsMapAndNothingElse) {
    IPersistFile* file = server_.Create();
    ASSERT_NE(file, nullptr);
    IUnknown* unknown = Query<IUnknown>(file, IID_IUnknown);
    IExtractImage* image = Query<IExtractImage>(file, IID_IExtractImage);
    IExtractImage2* image2 = Query<IExtractImage2>(image, IID_IExtractImage2);
    IPersistFile* again = Query<IPersistFile>(image2, IID_IPersistFile);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(file)) << "IUnknown is the first entry";
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(file));
    EXPECT_EQ(static_cast<void*>(image), static_cast<void*>(image2)) << "one table serves both";
    IUnknown* identity = Query<IUnknown>(image2, IID_IUnknown);
    EXPECT_EQ(identity, unknown) << "the same identity from every interface";
    identity->Release();

    // IID_IPersist is refused although IPersistFile derives from it: an interface is answered when
    // the map lists it, not because it is a base.
    const IID refused[] = {IID_IPersist, IID_IDispatch, testserver::DwgExtractIid(), IID_IClassFactory,
                           IID_ITypeLib};
    for (const IID& iid : refused) {
        // The non-null start value shows that a refusal writes null to the out pointer and does
        // not just leave it alone.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(file->QueryInterface(iid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(file->QueryInterface(IID_IPersistFile, nullptr), E_POINTER);
    for (IUnknown* held : std::vector<IUnknown*>{unknown, image, image2, again})
        held->Release();
    // Create gave one reference and the queries five more. The identity went back above and four
    // went back in the loop, so this release is the last and must return 0.
    EXPECT_EQ(file->Release(), 0u);
}

// The interfaces as a client of another compiler sees them: tables of functions by slot.
struct PersistFileTable {
    // The order of the members is the contract under test: a client calls by position, so moving
    // one would call a different method. The object itself is passed as the first argument.
    HRESULT (*QueryInterface)(void*, REFIID, void**);
    ULONG (*AddRef)(void*);
    ULONG (*Release)(void*);
    // This slot comes from IPersist, which stands between IUnknown and IPersistFile.
    HRESULT (*GetClassID)(void*, CLSID*);
    HRESULT (*IsDirty)(void*);
    HRESULT (*Load)(void*, LPCOLESTR, DWORD);
    HRESULT (*Save)(void*, LPCOLESTR, BOOL);
    HRESULT (*SaveCompleted)(void*, LPCOLESTR);
    HRESULT (*GetCurFile)(void*, LPOLESTR*);
};
// The first five slots are those of IExtractImage and GetDateStamp follows them, so a client that
// knows the shorter interface can use the same table.
struct ExtractImage2Table {
    HRESULT (*QueryInterface)(void*, REFIID, void**);
    ULONG (*AddRef)(void*);
    ULONG (*Release)(void*);
    HRESULT (*GetLocation)(void*, LPWSTR, DWORD, DWORD*, const SIZE*, DWORD, DWORD*);
    HRESULT (*Extract)(void*, HBITMAP*);
    HRESULT (*GetDateStamp)(void*, FILETIME*);
};

template <class Table>
const Table& TableOf(void* object) {
    // A COM object begins with the pointer to its table, so the object's address is followed
    // twice: once to that pointer and once to the table.
    return **static_cast<const Table* const*>(object);
}

TEST_F(DwgExtractTest, ClientsCallingBySlotReachTheRightMethods) {
    std::u16string path = Wide(WriteDrawing("slots.dwg"));
    IPersistFile* file = server_.Create();
    ASSERT_NE(file, nullptr);
    const PersistFileTable& persist = TableOf<PersistFileTable>(file);
    EXPECT_EQ(persist.AddRef(file), 2u);
    EXPECT_EQ(persist.Release(file), 1u);
    // The null arguments show that the methods without an implementation answer E_NOTIMPL before
    // they look at what they were given.
    EXPECT_EQ(persist.GetClassID(file, nullptr), E_NOTIMPL);
    EXPECT_EQ(persist.IsDirty(file), E_NOTIMPL);
    EXPECT_EQ(persist.Load(file, nullptr, STGM_READ), E_POINTER) << "only Load checks its name";
    EXPECT_EQ(persist.Load(file, path.c_str(), STGM_READ), S_OK);
    EXPECT_EQ(persist.Save(file, nullptr, FALSE), E_NOTIMPL);
    EXPECT_EQ(persist.SaveCompleted(file, nullptr), E_NOTIMPL);
    EXPECT_EQ(persist.GetCurFile(file, nullptr), E_NOTIMPL);

    void* image = nullptr;
    ASSERT_EQ(persist.QueryInterface(file, IID_IExtractImage2, &image), S_OK);
    const ExtractImage2Table& extract = TableOf<ExtractImage2Table>(image);
    DWORD flags = IEIFLAG_ASYNC, priority = 0;
    // A null buffer and a null size are accepted here, since the priority and the flags are the
    // pointers that are given. E_PENDING is an answer and not a failure: the Extract below still
    // delivers the bitmap at once.
    EXPECT_EQ(extract.GetLocation(image, nullptr, 0, &priority, nullptr, 32, &flags), E_PENDING);
    EXPECT_EQ(extract.GetDateStamp(image, nullptr), E_POINTER);
    HBITMAP bitmap = nullptr;
    EXPECT_EQ(extract.Extract(image, &bitmap), S_OK);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    // The count drops from 2 to 1 because both interfaces share the count of one object; the
    // release through the other table then ends it.
    EXPECT_EQ(extract.Release(image), 1u);
    EXPECT_EQ(persist.Release(file), 0u);
}

TEST_F(DwgExtractTest, LoadKeepsNamesThatFitAndRefusesTheOthers) {
    // A real drawing whose Windows path is exactly 259 units long.
    std::string folder;
    ASSERT_TRUE(standin::LinuxToWindowsPath(WorkPath(""), folder));
    // The separator is part of the length that is counted below, so the folder must end in exactly
    // one.
    if (folder.back() != '\\')
        folder += '\\';
    // The subtraction below is unsigned and would wrap round for a long folder. Below 250 it
    // leaves at least 259 - 249 - 4 = 6 letters for the name.
    ASSERT_LT(folder.size(), 250u);
    // A folder of 40 units, for example, gets 215 letters and the 4 of the extension, 259
    // together. With the terminating zero that fills MAX_PATH, which is 260.
    std::string longest = std::string(259 - folder.size() - 4, 'n') + ".dwg";
    std::u16string fits = Wide(WriteDrawing(longest));
    ASSERT_EQ(fits.size(), 259u);
    std::u16string drawing = Wide(WriteDrawing("plan.dwg"));

    struct LoadCase {
        const char* name;
        const char16_t* path;
        HRESULT load;
        HRESULT extract;
    };
    const std::u16string tooLong = fits + u"x";
    const std::u16string muchTooLong(300, u'a');
    // The second case is one unit over the limit and the third far over it. An empty name is
    // accepted by Load, but Extract then finds no drawing.
    const LoadCase cases[] = {
        {"259 units", fits.c_str(), S_OK, S_OK},
        {"260 units", tooLong.c_str(), E_INVALIDARG, E_FAIL},
        {"300 units", muchTooLong.c_str(), E_INVALIDARG, E_FAIL},
        {"NULL", nullptr, E_POINTER, E_FAIL},
        {"empty", u"", S_OK, E_FAIL},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        IPersistFile* file = server_.Create();
        ASSERT_NE(file, nullptr);
        // Loaded with a drawing first: a refused name leaves the object without a file.
        ASSERT_EQ(file->Load(drawing.c_str(), STGM_READ), S_OK);
        EXPECT_EQ(file->Load(c.path, STGM_READ), c.load);
        IExtractImage* image = Query<IExtractImage>(file, IID_IExtractImage);
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(0x1);
        EXPECT_EQ(image->Extract(&bitmap), c.extract);
        // The handle started as 0x1, so this also proves that a failed Extract set it to null, and
        // that the handle and the result agree.
        EXPECT_EQ(bitmap != nullptr, c.extract == S_OK);
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        image->Release();
        file->Release();
    }
}

TEST_F(DwgExtractTest, NonAsciiNamesAreFound) {
    // The cast lets the UTF-8 literal pass as plain char also where u8 literals have the type
    // char8_t.
    std::u16string path = Wide(WriteDrawing(reinterpret_cast<const char*>(u8"平面图.dwg")));
    // U+5E73 is the first character of the name. Finding it as one unit shows that the path
    // reached Load as UTF-16 and not as widened bytes.
    EXPECT_NE(path.find(u'\u5E73'), std::u16string::npos);
    IPersistFile* file = server_.Create();
    ASSERT_EQ(file->Load(path.c_str(), STGM_READ), S_OK);
    IExtractImage* image = Query<IExtractImage>(file, IID_IExtractImage);
    HBITMAP bitmap = nullptr;
    EXPECT_EQ(image->Extract(&bitmap), S_OK);
    DeleteObject(bitmap);
    image->Release();
    file->Release();
}

// No drawing is loaded, since the answer does not depend on one. Among these flags IEIFLAG_ASYNC
// alone turns S_OK into E_PENDING.
TEST_F(DwgExtractTest, GetLocationAnswersWithItsResultOnly) {
    IPersistFile* file = server_.Create();
    IExtractImage* image = Query<IExtractImage>(file, IID_IExtractImage);
    struct LocationCase {
        DWORD flags;
        HRESULT expected;
    };
    const LocationCase cases[] = {
        {0, S_OK},
        {IEIFLAG_ASYNC, E_PENDING},
        {IEIFLAG_ASYNC | IEIFLAG_SCREEN | IEIFLAG_QUALITY, E_PENDING},
        {IEIFLAG_CACHE | IEIFLAG_ORIGSIZE, S_OK},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.flags);
        WCHAR buffer[MAX_PATH];
        // The buffer, the priority and the flags get known values beforehand, so that a write to
        // one of them would show.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        DWORD priority = 0xABCD, flags = c.flags;
        SIZE size = {96, 96};
        EXPECT_EQ(image->GetLocation(buffer, MAX_PATH, &priority, &size, 32, &flags), c.expected);
        EXPECT_EQ(priority, 0xABCDu);
        EXPECT_EQ(flags, c.flags);
        EXPECT_TRUE(
            std::all_of(std::begin(buffer), std::end(buffer), [](WCHAR unit) { return unit == u'#'; }));
    }
    EXPECT_EQ(image->GetLocation(nullptr, 0, nullptr, nullptr, 0, nullptr), E_POINTER);
    image->Release();
    file->Release();
}

TEST_F(DwgExtractTest, ExtractAlwaysWritesItsOutHandle) {
    testdrawing::DrawingBytes none;
    // A directory that is well formed but has no entry with code 2, so the failure comes from the
    // missing bitmap and not from a damaged file.
    none.AddDirectory({{1, 0x40, 16}});
    struct ExtractCase {
        const char* name;
        std::string path;
        HRESULT expected;
        // Width and height of the expected thumbnail; 0 stands for a case in which no bitmap may
        // come back.
        LONG side;
        // The preview's coordinates of the thumbnail's first pixel.
        uint32_t x, y;
    };
    // The thumbnail is the centre square of the preview, here as long as the shorter edge but at
    // most 100. For 180 by 110 the side is 100 and the square starts at (180 - 100) / 2 = 40 and
    // (110 - 100) / 2 = 5. For 80 by 60 the side is 60, with the start at 10 and 0.
    const ExtractCase cases[] = {
        {"before Load", "", E_FAIL, 0, 0, 0},
        {"a drawing without a bitmap", WriteWorkFile("none.dwg", none.bytes), E_FAIL, 0, 0, 0},
        {"a missing drawing", WindowsWorkPath("missing.dwg"), E_FAIL, 0, 0, 0},
        {"a named pipe in a drawing's place", Fifo("pipe.dwg"), E_FAIL, 0, 0, 0},
        {"a drawing of 180 by 110", WriteDrawing("wide.dwg"), S_OK, 100, 40, 5},
        {"a drawing of 80 by 60", WriteDrawing("small.dwg", 80, 60), S_OK, 60, 10, 0},
    };
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        IPersistFile* file = server_.Create();
        // An empty path means that Load is not called at all, which differs from loading an empty
        // name.
        if (!c.path.empty()) {
            ASSERT_EQ(file->Load(Wide(c.path).c_str(), STGM_READ), S_OK);
        }
        IExtractImage* image = Query<IExtractImage>(file, IID_IExtractImage);
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(0x1);
        EXPECT_EQ(image->Extract(&bitmap), c.expected);
        if (c.side == 0) {
            EXPECT_EQ(bitmap, nullptr);
        } else {
            BITMAP size{};
            ASSERT_EQ(GetObject(bitmap, sizeof size, &size), int(sizeof size));
            EXPECT_EQ(size.bmWidth, c.side);
            EXPECT_EQ(size.bmHeight, c.side);
            // The pixel carries its own position in the preview: x in red, y in green and a fixed
            // 7 in blue. For 40 and 5 that is 0x280507, so a square cut elsewhere or a scaled one
            // would give another value.
            EXPECT_EQ(testdib::Pixels(bitmap)[0], c.x << 16 | c.y << 8 | 7u) << "the centre square";
            DeleteObject(bitmap);
        }
        EXPECT_EQ(image->Extract(nullptr), E_POINTER);
        image->Release();
        file->Release();
    }
}

TEST_F(DwgExtractTest, EachExtractHandsOutABitmapThatOutlivesTheObject) {
    std::u16string path = Wide(WriteDrawing("twice.dwg"));
    IPersistFile* file = server_.Create();
    file->Load(path.c_str(), STGM_READ);
    IExtractImage* image = Query<IExtractImage>(file, IID_IExtractImage);
    HBITMAP first = nullptr, second = nullptr;
    EXPECT_EQ(image->Extract(&first), S_OK);
    EXPECT_EQ(image->Extract(&second), S_OK);
    // Two calls may not share a handle, because each caller deletes its own and the second
    // deletion would then hit a dead one.
    EXPECT_NE(first, second);
    image->Release();
    EXPECT_EQ(file->Release(), 0u);
    // Both belong to the caller: alive after the object is gone, and deleted once each.
    BITMAP size{};
    EXPECT_EQ(GetObject(first, sizeof size, &size), int(sizeof size));
    EXPECT_EQ(GetObject(second, sizeof size, &size), int(sizeof size));
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
}

TEST_F(DwgExtractTest, GetDateStampGivesTheLastWriteTime) {
    std::string windowsPath = WriteDrawing("dated.dwg");
    struct stat status {};
    ASSERT_EQ(stat(WorkPath("dated.dwg").c_str(), &status), 0);
    // A FILETIME counts steps of 100 nanoseconds from 1601, and 11644473600 seconds lie between
    // that and the Unix epoch. The nanoseconds are divided by 100 and the rest is dropped: 1234
    // becomes 12.
    ULONGLONG expected = (ULONGLONG(status.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
                         ULONGLONG(status.st_mtim.tv_nsec) / 100;

    IPersistFile* file = server_.Create();
    IExtractImage2* image = Query<IExtractImage2>(file, IID_IExtractImage2);
    FILETIME stamp{1, 1};
    EXPECT_EQ(image->GetDateStamp(&stamp), E_FAIL) << "before Load";
    // A failed GetDateStamp leaves the caller's value as it was, unlike Extract, which sets its
    // handle to null.
    EXPECT_EQ(stamp.dwLowDateTime, 1u);
    ASSERT_EQ(file->Load(Wide(windowsPath).c_str(), STGM_READ), S_OK);
    ASSERT_EQ(image->GetDateStamp(&stamp), S_OK);
    EXPECT_EQ(ULONGLONG(stamp.dwHighDateTime) << 32 | stamp.dwLowDateTime, expected);
    EXPECT_EQ(image->GetDateStamp(nullptr), E_POINTER);
    // With the file gone after a successful Load, the failure below shows that the time is read at
    // the call and not kept from Load.
    ASSERT_EQ(unlink(WorkPath("dated.dwg").c_str()), 0);
    EXPECT_EQ(image->GetDateStamp(&stamp), E_FAIL) << "deleted after Load";
    image->Release();
    file->Release();
}

TEST_F(DwgExtractTest, TheLockCountFollowsObjectsFactoriesAndLocks) {
    EXPECT_EQ(server_.DllCanUnloadNow(), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(server_.DllGetClassObject(testserver::DwgExtractClsid(), IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(server_.DllCanUnloadNow(), S_FALSE) << "a class object is held";
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    // The factory goes first, so that what still holds the module is the object and the lock. They
    // are then taken away one at a time, and S_OK may come back after the last.
    factory->Release();
    EXPECT_EQ(server_.DllCanUnloadNow(), S_FALSE) << "an object and a lock are held";
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(server_.DllCanUnloadNow(), S_FALSE) << "a lock is held";

    // The first factory is released, so a new one is needed to undo the lock; LockServer counts
    // for the module and not for the factory that was called.
    ASSERT_EQ(server_.DllGetClassObject(testserver::DwgExtractClsid(), IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    // Any non-null outer object asks for aggregation. It has to be refused before the interface is
    // considered, so IID_IUnknown and IID_IPersistFile give the same error.
    IUnknown* outer = reinterpret_cast<IUnknown*>(factory);
    void* aggregated = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(aggregated, nullptr);
    EXPECT_EQ(factory->CreateInstance(outer, IID_IPersistFile, &aggregated), CLASS_E_NOAGGREGATION);
    // Without an outer object the refusal comes from the interface. The object made for the
    // request must be gone afterwards, or the count checked at the end would stay above zero.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &aggregated), E_NOINTERFACE);
    EXPECT_EQ(aggregated, nullptr);
    factory->Release();
    EXPECT_EQ(server_.DllCanUnloadNow(), S_OK) << "the refused object was not kept";
}

TEST_F(DwgExtractTest, ClassObjectsOfOtherClassesAreNotAvailable) {
    // The library's id and the interface's id belong to the same server but name no class, so they
    // are refused like the null id.
    const CLSID others[] = {GUID_NULL, testserver::DwgPeekLibid(), testserver::DwgExtractIid()};
    for (const CLSID& clsid : others) {
        void* factory = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(server_.DllGetClassObject(clsid, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(factory, nullptr);
    }
    void* factory = reinterpret_cast<void*>(0x1);
    // Here the class is right and the interface is not, which must give a different error from
    // that of an unknown class.
    EXPECT_EQ(server_.DllGetClassObject(testserver::DwgExtractClsid(), IID_IPersistFile, &factory),
              E_NOINTERFACE);
    EXPECT_EQ(factory, nullptr);
}

TEST_F(DwgExtractTest, ObjectsLiveAndDieOnSeveralThreadsAtOnce) {
    std::u16string path = Wide(WriteDrawing("threads.dwg", 20, 20));
    // The lambda holds the path and the fixture by reference; the threads are joined before either
    // goes away. Each thread makes 200 objects and extracts at i = 0, 50, 100 and 150, so most
    // rounds exercise the counting alone.
    auto work = [&] {
        for (int i = 0; i < 200; ++i) {
            IPersistFile* file = server_.Create();
            if (file == nullptr)
                return;
            file->Load(path.c_str(), STGM_READ);
            if (i % 50 == 0) {
                IExtractImage* image = nullptr;
                file->QueryInterface(IID_IExtractImage, reinterpret_cast<void**>(&image));
                HBITMAP bitmap = nullptr;
                image->Extract(&bitmap);
                DeleteObject(bitmap);
                image->Release();
            }
            file->Release();
        }
    };
    std::thread a(work), b(work), c(work);
    a.join(), b.join(), c.join();
    // After 600 objects the count must be exactly zero. An increment or decrement lost between
    // threads would leave it off, and the module would look busy.
    EXPECT_EQ(server_.DllCanUnloadNow(), S_OK);
}

TEST_F(DwgExtractTest, TheStringTableNamesTheProject) {
    char text[64] = {};
    // LoadStringA returns the number of characters without the terminating zero, 7 for this name.
    EXPECT_EQ(LoadStringA(server_.module, 100, text, sizeof text), 7);
    EXPECT_STREQ(text, "DwgPeek");
}

TEST_F(DwgExtractTest, TheExportsAreThoseOfTheModuleDefinitionInOrdinalOrder) {
    std::ifstream definition(std::string(VORL_SOURCE_DIR) + "/thumbnail/DwgPeek.def");
    ASSERT_TRUE(definition) << "DwgPeek.def";
    std::vector<std::string> names;
    std::string line;
    int expectedOrdinal = 1;
    while (std::getline(definition, line)) {
        std::istringstream words(line);
        // Lines of the definition without a second word that starts with @ are not exports and are
        // passed over.
        std::string name, ordinal;
        if (!(words >> name >> ordinal) || ordinal.empty() || ordinal[0] != '@')
            continue;
        // The substring drops the @ before the number is read. The macro evaluates its arguments
        // once, so the expected ordinal goes up by one per export, and a gap or a swapped pair
        // fails.
        EXPECT_EQ(std::stoi(ordinal.substr(1)), expectedOrdinal++) << name;
        names.push_back(name);
        EXPECT_NE(GetProcAddress(server_.module, name.c_str()), nullptr) << name;
    }
    // The full list is compared as well, because the loop alone would also pass if the definition
    // had no exports or lacked the last ones.
    EXPECT_EQ(names, (std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                               "DllUnregisterServer"}));
}

} // namespace
