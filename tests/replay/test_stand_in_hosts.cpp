// The recorder stands in for the real host: every call it does not note
// passes on to the real host.
#include <gtest/gtest.h>

#include <utility>

#include "tests/support/replay_session.h"

namespace {

struct HostDied {};

// A real host whose end the test can see.
class DyingHost : public FakeHost {
public:
    [[noreturn]] void Die(const ThrowableObject&) override { throw HostDied{}; }
};

struct PreparingGame : QvGameDelegate {
    void PrepareGame(int width, int height) override { prepared = {width, height}; }
    std::pair<int, int> prepared{0, 0};
};

}  // namespace

// PrepareGame and Die were once left to QvGame's own, on the recorder's
// unused state: the game was never prepared, and a death skipped the host's.
TEST(ReplayRecorder, PassesPrepareGameAndDieToTheRealHost) {
    DyingHost host;
    ReplayRecorder recorder;
    recorder.StartInMemory(&host, ReplayProbe{}, 0);
    PreparingGame game;
    recorder.SetDelegate(&game);

    recorder.PrepareGame(800, 600);
    EXPECT_EQ(game.prepared, std::make_pair(800, 600));
    EXPECT_THROW(recorder.Die(ThrowableObject{}), HostDied);
}
