// Tasks run on a thread of their own, or, when no thread may start, on the
// thread that takes their result.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "host/tasks.h"
#include "tests/support/thread_starts.h"

namespace {

struct Ran {
    std::thread::id on;
    int value;
};

TEST(Tasks, TheResultComesFromAnotherThreadOrWhenRefusedFromTheTaker) {
    for (bool refused : {false, true}) {
        std::optional<ThreadStartsRefused> refusal;
        if (refused) refusal.emplace();
        tasks::Task<Ran> task = tasks::Start([] { return Ran{std::this_thread::get_id(), 42}; });
        ASSERT_TRUE(task.valid()) << refused;
        const Ran ran = task.Take();
        EXPECT_EQ(ran.value, 42) << refused;
        EXPECT_EQ(ran.on == std::this_thread::get_id(), refused) << refused;
        EXPECT_FALSE(task.valid()) << "taken once";
        if (refused) {
            EXPECT_EQ(refusal->Count(), 1);
        }
    }
}

// What nobody takes is only freed where it was made: work left for the
// taker is not done just to be thrown away.
TEST(Tasks, TakingOnlyWhatStartedDropsWorkLeftForTheTakerUndone) {
    for (bool refused : {false, true}) {
        std::optional<ThreadStartsRefused> refusal;
        if (refused) refusal.emplace();
        int runs = 0;
        tasks::Task<int> task = tasks::Start([&runs] { return ++runs; });
        const std::optional<int> result = task.TakeIfStarted();
        EXPECT_EQ(result.has_value(), !refused) << refused;
        EXPECT_EQ(runs, refused ? 0 : 1) << refused;
        EXPECT_FALSE(task.valid()) << refused;
    }
}

}  // namespace
