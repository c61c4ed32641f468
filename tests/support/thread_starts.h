// Thread starts refused, as when the process may start no more threads.
//
//   ThreadStartsRefused refused;   // until it goes, every task's thread start throws
//   ...
//   EXPECT_GT(refused.Count(), 0);  // the code under test did try to start one
#pragma once

#include <functional>
#include <system_error>
#include <thread>

#include "host/tasks.h"

class ThreadStartsRefused {
public:
    ThreadStartsRefused() : previous(tasks::SetThreadStarter(Refuse)) { refusals = 0; }
    ~ThreadStartsRefused() { tasks::SetThreadStarter(previous); }
    ThreadStartsRefused(const ThreadStartsRefused&) = delete;
    ThreadStartsRefused& operator=(const ThreadStartsRefused&) = delete;
    int Count() const { return refusals; }

private:
    // What std::thread throws when pthread_create says EAGAIN.
    static std::thread Refuse(std::function<void()>) {
        ++refusals;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread start refused");
    }

    static inline int refusals = 0;
    tasks::ThreadStarter previous;
};
