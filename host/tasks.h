// Work done on a thread of its own while the caller goes on. When the
// process may start no more threads (std::thread throws std::system_error),
// the work is left to run on the thread that takes its result instead of
// ending the program: slower, the same result.
//
//   tasks::Task<Decoded> decoding = tasks::Start([=] { return Decode(bytes, size); });
//   ...
//   Decoded decoded = decoding.Take();   // waits for the thread, or decodes now
//
// A task dropped untaken waits for its thread. Tests refuse thread starts
// through SetThreadStarter.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace tasks {

// Starts a thread running `run`, or throws std::system_error as std::thread does.
using ThreadStarter = std::thread (*)(std::function<void()> run);

inline std::thread StartThread(std::function<void()> run) { return std::thread(std::move(run)); }

inline ThreadStarter threadStarter = StartThread;

// The starter every task uses from now on; returns the one it replaces.
inline ThreadStarter SetThreadStarter(ThreadStarter starter) { return std::exchange(threadStarter, starter); }

template <class Result>
class Task {
public:
    Task() = default;
    template <class Work>
    explicit Task(Work job)
        : work(std::make_shared<std::packaged_task<Result()>>(std::move(job))), result(work->get_future()) {
        try {
            thread = threadStarter([run = work] { (*run)(); });
        } catch (const std::system_error&) {
            // No thread: the work waits for Take.
        }
    }
    Task(Task&&) noexcept = default;
    Task& operator=(Task&& other) noexcept {
        Join();
        work = std::move(other.work);
        result = std::move(other.result);
        thread = std::move(other.thread);
        return *this;
    }
    ~Task() { Join(); }

    bool valid() const { return result.valid(); }
    // The result, once: waits for the thread, or does the work here when no
    // thread started.
    Result Take() {
        if (thread.joinable()) {
            thread.join();
        } else {
            (*work)();
        }
        return result.get();
    }
    // The result of work that started on a thread (waiting for it); work
    // left for the taker is dropped undone.
    std::optional<Result> TakeIfStarted() {
        if (!thread.joinable()) {
            *this = Task();
            return std::nullopt;
        }
        thread.join();
        return result.get();
    }

private:
    void Join() {
        if (thread.joinable()) thread.join();
    }

    std::shared_ptr<std::packaged_task<Result()>> work;
    std::future<Result> result;
    std::thread thread;
};

template <class Work>
Task<std::invoke_result_t<Work&>> Start(Work work) {
    return Task<std::invoke_result_t<Work&>>(std::move(work));
}

}  // namespace tasks
