// thumbnail.exe: the file browser's part in showing drawing thumbnails, on the stand-ins.
//
//   thumbnail.exe --register DLL       calls the server's DllRegisterServer
//   thumbnail.exe --unregister DLL     calls its DllUnregisterServer
//   thumbnail.exe FILE.dwg OUT.bmp     the thumbnail of one drawing as a 24-bit bitmap file
//   thumbnail.exe --out DIR FILE...    one bitmap DIR/NAME.bmp per drawing
//
// For a thumbnail it does what the file browser does: it looks up the thumbnail extractor of ".dwg"
// in the registry, makes the object through the server's class factory, hands it the file name
// (IPersistFile::Load), asks where to extract (IExtractImage::GetLocation; in the background when
// the answer is E_PENDING) and takes the bitmap (IExtractImage::Extract), which it then owns.
//
// Exit status: 0 when every drawing gave a thumbnail, 1 when one gave none (its bitmap file is not
// written), 2 for a usage or registration error or a drawing that is missing or cannot be read.
// Paths are Linux paths.
#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include "standin/paths.h"
#include "standin/replacefile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const int EXIT_NO_THUMBNAIL = 1;
const int EXIT_USAGE = 2;
// A drawing that is missing or cannot be read.
const int EXIT_ERROR = 2;
// The size the browser asks for; the extractor gives what the drawing holds, at most this.
const LONG THUMBNAIL_SIDE = 100;

const char kUsage[] = "usage: thumbnail.exe --register DLL\n"
                      "       thumbnail.exe --unregister DLL\n"
                      "       thumbnail.exe FILE.dwg OUT.bmp\n"
                      "       thumbnail.exe --out DIR FILE.dwg...\n";

// The registry key whose default value names the thumbnail extractor of ".dwg" files.
const char kExtractorKey[] = ".dwg\\shellex\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}";

// An HRESULT's 32 bits as the platform prints them ("0x%08lX" gives 0x8002801D, not the value
// widened with its sign).
unsigned long Bits(HRESULT hr) { return static_cast<unsigned long>(static_cast<ULONG>(hr)); }

bool ToWindowsPath(const std::string& linuxPath, std::string& windowsPath) {
    if (standin::LinuxToWindowsPath(linuxPath, windowsPath))
        return true;
    std::fprintf(stderr, "thumbnail: %s: the path cannot be shown to the system\n", linuxPath.c_str());
    return false;
}

std::u16string Wide(const std::string& text) {
    int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return std::u16string();
    std::u16string wide(size_t(size), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

int CallRegistration(const std::string& server, bool doRegister) {
    std::string windowsPath;
    if (!ToWindowsPath(server, windowsPath))
        return EXIT_USAGE;
    HMODULE module = LoadLibraryA(windowsPath.c_str());
    if (module == nullptr) {
        std::fprintf(stderr, "thumbnail: %s: cannot be loaded (error %lu)\n", server.c_str(),
                     static_cast<unsigned long>(GetLastError()));
        return EXIT_USAGE;
    }
    const char* name = doRegister ? "DllRegisterServer" : "DllUnregisterServer";
    typedef HRESULT (*Registration)();
    auto call = reinterpret_cast<Registration>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    HRESULT hr = call != nullptr ? call() : CO_E_ERRORINDLL;
    FreeLibrary(module);
    if (FAILED(hr)) {
        std::fprintf(stderr, "thumbnail: %s: %s failed (0x%08lX)\n", server.c_str(), name, Bits(hr));
        return EXIT_USAGE;
    }
    std::printf("%s: %s\n", server.c_str(), doRegister ? "registered" : "unregistered");
    return 0;
}

// The class factory of the registered thumbnail extractor of ".dwg" files, or NULL after a message.
IClassFactory* FindExtractor() {
    HKEY key = nullptr;
    char text[64] = {};
    DWORD size = sizeof text - 1, type = 0;
    bool found = RegOpenKeyExA(HKEY_CLASSES_ROOT, kExtractorKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS;
    if (found) {
        found = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ;
        RegCloseKey(key);
    }
    CLSID clsid;
    if (!found || CLSIDFromString(Wide(text).c_str(), &clsid) != NOERROR) {
        std::fprintf(stderr, "thumbnail: no thumbnail extractor is registered for .dwg files\n");
        return nullptr;
    }
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) {
        std::fprintf(stderr, "thumbnail: the extractor %s cannot be reached (0x%08lX)\n", text, Bits(hr));
        return nullptr;
    }
    return factory;
}

// The bitmap as a 24-bit bottom-up bitmap file; the file is written whole or not at all.
bool WriteBitmapFile(HBITMAP bitmap, const std::string& windowsPath) {
    BITMAP size;
    if (GetObject(bitmap, sizeof size, &size) != int(sizeof size))
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.bmWidth;
    info.bmiHeader.biHeight = size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    DWORD stride = (DWORD(size.bmWidth) * 24 + 31) / 32 * 4;
    info.bmiHeader.biSizeImage = stride * DWORD(size.bmHeight);
    std::vector<BYTE> rows(info.bmiHeader.biSizeImage);
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, UINT(size.bmHeight), rows.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != size.bmHeight)
        return false;

    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42; // "BM"
    fileHeader.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    fileHeader.bfSize = fileHeader.bfOffBits + info.bmiHeader.biSizeImage;
    HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, &fileHeader, sizeof fileHeader, &written, nullptr) &&
              WriteFile(file, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
              WriteFile(file, rows.data(), DWORD(rows.size()), &written, nullptr);
    return CloseHandle(file) && ok;
}

// Whether the drawing can be opened for reading, as the extractor opens it; a message naming the
// file when not (a missing file, a folder, a named pipe, no permission).
bool IsReadable(const std::string& drawing, const std::string& windowsPath) {
    HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "thumbnail: %s: cannot be read: %s\n", drawing.c_str(),
                     standin::DescribeFileError(GetLastError()).c_str());
        return false;
    }
    CloseHandle(file);
    return true;
}

// One drawing: 0 with the bitmap file written, EXIT_NO_THUMBNAIL when it has none, EXIT_ERROR when
// it cannot be read; after a message in both cases.
int Thumbnail(IClassFactory* factory, const std::string& drawing, const std::string& output) {
    std::string drawingPath, outputPath;
    if (!ToWindowsPath(drawing, drawingPath) || !ToWindowsPath(output, outputPath))
        return EXIT_NO_THUMBNAIL;
    if (!IsReadable(drawing, drawingPath))
        return EXIT_ERROR;
    IPersistFile* file = nullptr;
    HRESULT hr = factory->CreateInstance(nullptr, IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(hr)) {
        std::fprintf(stderr, "thumbnail: %s: the extractor cannot be made (0x%08lX)\n", drawing.c_str(),
                     Bits(hr));
        return EXIT_NO_THUMBNAIL;
    }
    IExtractImage* image = nullptr;
    HBITMAP bitmap = nullptr;
    hr = file->Load(Wide(drawingPath).c_str(), STGM_READ);
    if (SUCCEEDED(hr))
        hr = file->QueryInterface(IID_IExtractImage, reinterpret_cast<void**>(&image));
    if (SUCCEEDED(hr)) {
        WCHAR location[MAX_PATH] = {};
        DWORD priority = IEIT_PRIORITY_NORMAL, flags = IEIFLAG_ASYNC;
        SIZE wanted = {THUMBNAIL_SIDE, THUMBNAIL_SIDE};
        hr = image->GetLocation(location, MAX_PATH, &priority, &wanted, 24, &flags);
        if (hr == E_PENDING) {
            // Extracted in the background, as the browser does when asked to.
            std::thread background([&] { hr = image->Extract(&bitmap); });
            background.join();
        } else if (SUCCEEDED(hr)) {
            hr = image->Extract(&bitmap);
        }
        image->Release();
    }
    file->Release();
    int status = 0;
    if (FAILED(hr) || bitmap == nullptr) {
        std::fprintf(stderr, "thumbnail: %s: no thumbnail\n", drawing.c_str());
        status = EXIT_NO_THUMBNAIL;
    } else if (!WriteBitmapFile(bitmap, outputPath)) {
        std::fprintf(stderr, "thumbnail: %s: cannot be written: %s\n", output.c_str(),
                     standin::DescribeFileError(GetLastError()).c_str());
        status = EXIT_NO_THUMBNAIL;
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    return status;
}

// DIR/NAME.bmp for DIR and a drawing's path.
std::string OutputFor(const std::string& folder, const std::string& drawing) {
    std::string name = drawing.substr(drawing.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name + ".bmp";
}

int Thumbnails(const std::vector<std::pair<std::string, std::string>>& jobs) {
    CoInitialize(nullptr);
    int status = 0;
    IClassFactory* factory = FindExtractor();
    if (factory == nullptr) {
        status = EXIT_USAGE;
    } else {
        // An error outweighs a drawing without thumbnail.
        for (const auto& [drawing, output] : jobs)
            status = std::max(status, Thumbnail(factory, drawing, output));
        factory->Release();
    }
    CoUninitialize();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && (args[0] == "--register" || args[0] == "--unregister"))
        return CallRegistration(args[1], args[0] == "--register");
    std::vector<std::pair<std::string, std::string>> jobs;
    if (args.size() >= 3 && args[0] == "--out") {
        std::string folder;
        if (!ToWindowsPath(args[1], folder))
            return EXIT_USAGE;
        DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            std::fprintf(stderr, "thumbnail: %s: not a folder\n", args[1].c_str());
            return EXIT_USAGE;
        }
        for (size_t i = 2; i < args.size(); ++i)
            jobs.emplace_back(args[i], OutputFor(args[1], args[i]));
    } else if (args.size() == 2 && args[0].rfind("--", 0) != 0 && args[1].rfind("--", 0) != 0) {
        jobs.emplace_back(args[0], args[1]);
    } else {
        std::fputs(kUsage, stderr);
        return EXIT_USAGE;
    }
    return Thumbnails(jobs);
}
