// C runtime streams with the platform's text mode (crt_fopen and the rest of crtfile.h).
#include <crtfile.h>
#include <errhandlingapi.h>
#include <fileapi.h>
#include <winerror.h>

#include "filecore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using standin::detail::FileCore;

// Buffers reads and writes over a FileCore and translates line ends in text mode. Reads go through
// PeekByte and GetCharacter, writes through PutBytes into pending, which FlushPending hands to the
// file. Unread read-ahead and pending bytes never exist together: PutBytes gives back the first
// before it adds, and PeekByte flushes the second before it reads, so both directions share one
// file position. Both atEnd and failed stay set until a call clears them.
struct CRT_FILE {
    std::shared_ptr<FileCore> core;
    bool text = true;
    // Bytes read ahead from the file: buffer[next, filled) is not consumed yet.
    char buffer[4096];
    size_t next = 0;
    size_t filled = 0;
    std::string pending; // bytes written but not yet handed to the file
    // Set by the end of the file or, in text mode, by 0x1A; a successful seek or crt_clearerr
    // clears it.
    bool atEnd = false;
    // Blocks reading and writing until crt_rewind or crt_clearerr; crt_fseek leaves it set.
    bool failed = false;
};

namespace {

constexpr int kEndOfText = 0x1A;

void SetError(CRT_FILE* stream, DWORD error) {
    stream->failed = true;
    SetLastError(error);
    errno = standin::detail::ErrnoFromError(error);
}

bool FlushPending(CRT_FILE* stream) {
    if (stream->pending.empty())
        return true;
    bool done = stream->core->Write(stream->pending.data(), stream->pending.size());
    // Emptied on failure as well, so a later flush doesn't send the same bytes again.
    stream->pending.clear();
    if (!done)
        SetError(stream, GetLastError());
    return done;
}

// Gives back the bytes read ahead, so the file position is that of the next byte to consume.
bool DropReadAhead(CRT_FILE* stream) {
    // The file stands at the end of what was read: with 4096 bytes filled and 100 consumed, it
    // goes back 3996.
    size_t unread = stream->filled - stream->next;
    stream->next = stream->filled = 0;
    int64_t position = 0;
    if (unread > 0 && !stream->core->Seek(-static_cast<int64_t>(unread), SEEK_CUR, position)) {
        SetError(stream, GetLastError());
        return false;
    }
    return true;
}

// The next byte of the file without consuming it, or EOF.
int PeekByte(CRT_FILE* stream) {
    if (stream->next == stream->filled) {
        if (!stream->core->CanRead()) {
            SetError(stream, ERROR_ACCESS_DENIED);
            return EOF;
        }
        // Pending bytes belong before the place to be read, so they have to reach the file first.
        if (!FlushPending(stream))
            return EOF;
        size_t got = 0;
        if (!stream->core->Read(stream->buffer, sizeof stream->buffer, got)) {
            SetError(stream, GetLastError());
            return EOF;
        }
        stream->next = 0;
        stream->filled = got;
        if (got == 0)
            return EOF;
    }
    // Through unsigned char, so a byte 0xFF gives 255 and isn't taken for EOF.
    return static_cast<unsigned char>(stream->buffer[stream->next]);
}

// The next character as the program sees it: in text mode CR LF is LF and 0x1A ends the text.
int GetCharacter(CRT_FILE* stream) {
    if (stream->atEnd || stream->failed)
        return EOF;
    int c = PeekByte(stream);
    if (c == EOF) {
        // PeekByte answers EOF for an error and for the end alike; failed tells them apart.
        stream->atEnd = !stream->failed;
        return EOF;
    }
    // The mark isn't consumed, so a read after crt_clearerr meets it again.
    if (stream->text && c == kEndOfText) {
        stream->atEnd = true;
        return EOF;
    }
    ++stream->next;
    // Peeking may refill the buffer, so a CR at its end still joins an LF that comes with the next
    // read; c already holds the CR. A CR without LF is returned as it is.
    if (stream->text && c == '\r' && PeekByte(stream) == '\n') {
        ++stream->next;
        return '\n';
    }
    return c;
}

bool PutBytes(CRT_FILE* stream, const char* data, size_t size) {
    if (stream->failed)
        return false;
    if (!stream->core->CanWrite()) {
        SetError(stream, ERROR_ACCESS_DENIED);
        return false;
    }
    // Without this step the new bytes would land behind the read-ahead and not where the program
    // stopped reading.
    if (stream->filled > 0 && !DropReadAhead(stream))
        return false;
    for (size_t i = 0; i < size; ++i) {
        // In text mode "a\nb" goes out as four bytes. A CR already before the LF is kept, giving
        // CR CR LF.
        if (stream->text && data[i] == '\n')
            stream->pending += '\r';
        stream->pending += data[i];
    }
    // Bytes wait until 4096 have gathered, so success here may only mean they were buffered; a
    // write error can first show at a later flush or at the close.
    return stream->pending.size() < sizeof stream->buffer || FlushPending(stream);
}

// The platform's mode letters: r, w or a, then any of '+', 't', 'b'.
bool ParseMode(const char* mode, standin::detail::OpenRequest& request, bool& text) {
    if (mode == nullptr)
        return false;
    switch (*mode) {
    case 'r':
        request.read = true;
        request.creation = OPEN_EXISTING;
        break;
    case 'w':
        request.write = true;
        request.creation = CREATE_ALWAYS;
        break;
    case 'a':
        request.write = true;
        request.append = true;
        request.creation = OPEN_ALWAYS;
        break;
    default:
        return false;
    }
    text = true;
    bool kindGiven = false;
    for (const char* p = mode + 1; *p != '\0'; ++p) {
        if (*p == '+') {
            request.read = request.write = true;
        } else if ((*p == 't' || *p == 'b') && !kindGiven) {
            text = *p == 't';
            kindGiven = true;
        } else {
            return false;
        }
    }
    request.share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    return true;
}

} // namespace

extern "C" CRT_FILE* crt_fopen(const char* fileName, const char* mode) {
    standin::detail::OpenRequest request;
    bool text = true;
    if (!ParseMode(mode, request, text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        errno = EINVAL;
        return nullptr;
    }
    std::string linuxFile;
    bool existed = false;
    std::shared_ptr<FileCore> core;
    if (standin::detail::ResolvePathArgument(fileName, linuxFile))
        core = FileCore::Open(linuxFile, request, existed);
    // Catches both a path that couldn't be resolved and a file that couldn't be opened.
    if (!core) {
        errno = standin::detail::ErrnoFromError(GetLastError());
        return nullptr;
    }
    auto* stream = new CRT_FILE;
    stream->core = std::move(core);
    stream->text = text;
    return stream;
}

extern "C" int crt_fclose(CRT_FILE* stream) {
    if (stream == nullptr) {
        errno = EINVAL;
        return EOF;
    }
    // The stream is freed on every way out from here, failures included, so the caller must not
    // use it again.
    std::unique_ptr<CRT_FILE> owned(stream);
    // An earlier error makes the close fail too, even if this flush succeeds.
    bool done = FlushPending(stream) && !stream->failed;
    if (!done) {
        // Kept across Abandon, which could replace the last error.
        DWORD error = GetLastError();
        stream->core->Abandon();
        SetLastError(error);
        errno = standin::detail::ErrnoFromError(error);
        return EOF;
    }
    if (!stream->core->Close()) {
        errno = standin::detail::ErrnoFromError(GetLastError());
        return EOF;
    }
    return 0;
}

extern "C" int crt_fgetc(CRT_FILE* stream) { return GetCharacter(stream); }

extern "C" char* crt_fgets(char* buffer, int count, CRT_FILE* stream) {
    if (buffer == nullptr || count <= 0)
        return nullptr;
    int stored = 0;
    while (stored < count - 1) {
        int c = GetCharacter(stream);
        if (c == EOF)
            break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    // Null means the end or an error came before any character. A count of 1 reads nothing and
    // gives an empty string; text cut off by the end is still returned.
    return stored == 0 && count > 1 ? nullptr : buffer;
}

extern "C" size_t crt_fread(void* buffer, size_t size, size_t count, CRT_FILE* stream) {
    if (size == 0 || count == 0)
        return 0;
    char* target = static_cast<char*>(buffer);
    size_t wanted = size * count, got = 0;
    while (got < wanted) {
        // The read-ahead up to the next byte text mode translates goes in one copy.
        if (!stream->atEnd && !stream->failed && stream->next < stream->filled) {
            const char* from = stream->buffer + stream->next;
            size_t run = 0, most = std::min(stream->filled - stream->next, wanted - got);
            // Binary mode copies without stopping. In text mode "ab\r\ncd" goes as a copy of "ab",
            // one "\n" from GetCharacter, and a copy of "cd".
            while (run < most && !(stream->text && (from[run] == '\r' || from[run] == kEndOfText)))
                ++run;
            if (run > 0) {
                std::memcpy(target + got, from, run);
                stream->next += run;
                got += run;
                continue;
            }
        }
        // Handles the byte that stopped the run and also refills an empty buffer, after which
        // whole runs can be copied again.
        int c = GetCharacter(stream);
        if (c == EOF)
            break;
        target[got++] = static_cast<char>(c);
    }
    // Only whole items count: 10 bytes with size 4 give 2, though the other two bytes are in the
    // buffer and consumed.
    return got / size;
}

extern "C" int crt_fputc(int c, CRT_FILE* stream) {
    char byte = static_cast<char>(c);
    // The byte is returned unsigned, so writing 0xFF can't look like EOF.
    return PutBytes(stream, &byte, 1) ? static_cast<unsigned char>(byte) : EOF;
}

extern "C" int crt_fputs(const char* text, CRT_FILE* stream) {
    return PutBytes(stream, text, std::strlen(text)) ? 0 : EOF;
}

extern "C" size_t crt_fwrite(const void* buffer, size_t size, size_t count, CRT_FILE* stream) {
    if (size == 0 || count == 0)
        return 0;
    // All or nothing: a failure reports 0 items, even if some bytes reached the file.
    return PutBytes(stream, static_cast<const char*>(buffer), size * count) ? count : 0;
}

extern "C" int crt_vfprintf(CRT_FILE* stream, const char* format, va_list arguments) {
    va_list copy;
    // The text is formatted twice, first only to measure it, and a va_list can't be walked again
    // after use.
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return -1;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    // The null isn't written, and the answer counts the formatted characters without any CR added
    // in text mode.
    return PutBytes(stream, text.data(), static_cast<size_t>(length)) ? length : -1;
}

extern "C" int crt_fprintf(CRT_FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int result = crt_vfprintf(stream, format, arguments);
    va_end(arguments);
    return result;
}

extern "C" int crt_fseek(CRT_FILE* stream, long offset, int origin) {
    // Pending bytes go to their old place before the move. Dropping the read-ahead makes SEEK_CUR
    // count from the next byte the program would read.
    if (!FlushPending(stream) || !DropReadAhead(stream))
        return -1;
    int64_t position = 0;
    if (!stream->core->Seek(offset, origin, position)) {
        errno = EINVAL;
        return -1;
    }
    stream->atEnd = false;
    return 0;
}

extern "C" long crt_ftell(CRT_FILE* stream) {
    if (!FlushPending(stream))
        return -1;
    int64_t position = 0;
    if (!stream->core->Seek(0, SEEK_CUR, position)) {
        errno = EBADF;
        return -1;
    }
    // Unread bytes are taken off: a file at 4096 with 3996 unread is at 100. The position counts
    // bytes in the file, so a CR LF read as one character counts as two.
    return static_cast<long>(position - static_cast<int64_t>(stream->filled - stream->next));
}

extern "C" void crt_rewind(CRT_FILE* stream) {
    crt_fseek(stream, 0, SEEK_SET);
    // Cleared even if the seek failed. The seek itself works on a failed stream, since nothing on
    // its way tests the flag.
    stream->failed = false;
}

// True only after a read has met the end, not when the last byte has just been read.
extern "C" int crt_feof(CRT_FILE* stream) { return stream->atEnd ? 1 : 0; }

extern "C" int crt_ferror(CRT_FILE* stream) { return stream->failed ? 1 : 0; }

extern "C" void crt_clearerr(CRT_FILE* stream) {
    stream->atEnd = false;
    stream->failed = false;
}

// Concerns pending writes alone; read-ahead and file position stay as they are when there are
// none.
extern "C" int crt_fflush(CRT_FILE* stream) { return FlushPending(stream) ? 0 : EOF; }
