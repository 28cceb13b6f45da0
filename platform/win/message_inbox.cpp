// Messages between processes. Each process that lists a window reads a named pipe of its own in the
// window-list folder ("<process>-<start>.inbox"); a post from another process writes one record of
// fixed size into it, opened and written without waiting, so that a full pipe or a process that
// does not read never holds the sender up. The owner takes the records into its threads' queues
// whenever a queue is read.
#include "window_internal.h"

#include "standin/windowing.h"

#include <errhandlingapi.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace standin::windowing {
namespace {

constexpr uint32_t kRecordMark = 0x564D5347; // "VMSG"

struct InboxRecord {
    uint32_t mark;
    uint32_t message;
    uint64_t window;
    uint64_t wParam;
    int64_t lParam;
};
static_assert(sizeof(InboxRecord) == 32 && sizeof(InboxRecord) <= PIPE_BUF);

struct Inbox {
    std::string folder;
    std::string path;
    int readEnd = -1;
    int writeEnd = -1; // kept open so that the pipe never reports its writers gone
    DWORD processId = 0;

    void Close() {
        if (readEnd >= 0)
            close(readEnd);
        if (writeEnd >= 0)
            close(writeEnd);
        if (!path.empty() && processId == CurrentProcessId())
            unlink(path.c_str());
        readEnd = writeEnd = -1;
        folder.clear();
        path.clear();
    }
    ~Inbox() { Close(); }
};

Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

// Writes the record, turning a reader that left meanwhile into an error instead of a signal.
bool WriteRecord(int descriptor, const InboxRecord& record, int& error) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t written = write(descriptor, &record, sizeof record);
    error = written < 0 ? errno : 0;
    if (error == EPIPE) {
        timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written == static_cast<ssize_t>(sizeof record);
}

} // namespace

void OpenInbox(const std::string& listFolder) {
    Guard guard(StateLock());
    Inbox& inbox = TheInbox();
    if (inbox.readEnd >= 0 && inbox.folder == listFolder)
        return;
    inbox.Close();
    std::string path = InboxPath(listFolder, CurrentProcessId(), OwnProcessStart());
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0)
        return;
    inbox.readEnd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    inbox.writeEnd = inbox.readEnd >= 0 ? open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (inbox.readEnd < 0 || inbox.writeEnd < 0) {
        inbox.path = path;
        inbox.processId = CurrentProcessId();
        inbox.Close();
        return;
    }
    inbox.folder = listFolder;
    inbox.path = path;
    inbox.processId = CurrentProcessId();
}

void DrainInbox() {
    Guard guard(StateLock());
    Inbox& inbox = TheInbox();
    if (inbox.readEnd < 0)
        return;
    InboxRecord records[64];
    for (;;) {
        ssize_t length = read(inbox.readEnd, records, sizeof records);
        if (length <= 0)
            return;
        for (size_t i = 0; i < static_cast<size_t>(length) / sizeof(InboxRecord); ++i) {
            const InboxRecord& record = records[i];
            HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(record.window));
            Window* window = FindWindowObject(target);
            if (record.mark != kRecordMark || window == nullptr || window->destroying)
                continue;
            MSG message{target,
                        record.message,
                        static_cast<WPARAM>(record.wParam),
                        static_cast<LPARAM>(record.lParam),
                        MessageTime(),
                        POINT{0, 0}};
            EnqueueMessage(window->threadId, message);
        }
    }
}

int InboxDescriptor() {
    Guard guard(StateLock());
    return TheInbox().readEnd;
}

bool PostToOtherProcess(const ListedWindow& target, UINT message, WPARAM wParam, LPARAM lParam) {
    std::string path = InboxPath(WindowListFolder(), target.processId, target.processStart);
    int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        close(descriptor);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    InboxRecord record{kRecordMark, message, reinterpret_cast<uintptr_t>(target.handle), wParam,
                       static_cast<int64_t>(lParam)};
    int error = 0;
    bool written = WriteRecord(descriptor, record, error);
    close(descriptor);
    if (!written)
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_QUOTA : ERROR_INVALID_WINDOW_HANDLE);
    return written;
}

} // namespace standin::windowing
