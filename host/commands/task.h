// The coroutine type of host commands. A host command is written as straight-line code that awaits
// its answers (Context::Ask); when the items of an sds_command call run out, the command stays
// suspended at its prompt and the next call's items resume it. Commands call helper coroutines
// (a selection, a name list) with co_await; the innermost awaiter is the one that suspends.
//
// A Task starts suspended. Awaiting it runs it and resumes the awaiting coroutine when it returns
// (symmetric transfer, so deep chains do not grow the stack). Destroying a Task destroys its frame,
// and with it the frames of the helpers it is awaiting: that is how a command is cancelled.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace host {

template <typename T>
class Task {
public:
    struct promise_type {
        std::optional<T> value;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Resume {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                    std::coroutine_handle<> next = self.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resume{};
        }
        void return_value(T result) { value = std::move(result); }
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.done(); }
    // Starts a top-level task; it runs until it first waits or returns.
    void Start() { handle_.resume(); }
    // The result of a finished task; an exception it raised is raised here.
    T Result() {
        if (handle_.promise().exception)
            std::rethrow_exception(handle_.promise().exception);
        return std::move(*handle_.promise().value);
    }

    // Awaiting a task runs it inside the awaiting coroutine.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() { return Result(); }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Destroy() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

    std::coroutine_handle<promise_type> handle_;
};

} // namespace host
