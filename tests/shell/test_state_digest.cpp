// The state digest: the same in every run that went the same way, different
// as soon as any part of the game's state differs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio.h"
#include "graphics/image.h"
#include "shell/globals.h"
#include "shell/random.h"
#include "shell/state_digest.h"
#include "tests/shell/shell_test.h"

namespace {

using StateDigestTest = ShellFixture<FakeHost>;

uint64_t RunAndDigest() {
    FakeHost host;
    host.clockMs = 2000;
    MyApp* game = host.CreateApp<MyApp>();
    for (int i = 0; i < 40; ++i) {
        host.clockMs += 17;
        host.Tick();
        host.Frame();
    }
    return StateDigest(*game);
}

// No pointer or address enters it: two runs in one process, their objects at
// other addresses, agree.
TEST(StateDigest, TwoRunsThatWentTheSameWayAgree) { EXPECT_EQ(RunAndDigest(), RunAndDigest()); }

TEST_F(StateDigestTest, ChangesWhenAnyFieldChanges) {
    host.Tick();
    host.Frame();
    const uint64_t before = StateDigest(*game);
    std::vector<std::string> unnoticed;
    ForEachStateField(*game, [&](const char* name, void* bytes, size_t size) {
        // The last byte of a field: for an array, its last element.
        unsigned char* last = static_cast<unsigned char*>(bytes) + size - 1;
        *last ^= 1;
        if (StateDigest(*game) == before) unnoticed.push_back(name);
        *last ^= 1;
    });
    EXPECT_TRUE(unnoticed.empty()) << unnoticed.front();
    EXPECT_EQ(StateDigest(*game), before);
}

TEST_F(StateDigestTest, ChangesWithTheModuleGlobalsAndTheLoadedBanks) {
    const uint64_t before = StateDigest(*game);
    struct Change {
        const char* what;
        void (*apply)(MyApp&);  // applied twice, it undoes itself
    } changes[] = {
        {"random seed", [](MyApp&) { random::Seed ^= 1; }},
        {"virtual screen", [](MyApp&) { jscrw = -jscrw - 1; }},
        {"overscan", [](MyApp&) { overscan = -overscan - 1; }},
        {"debug line", [](MyApp&) { DebugMode = 1 - DebugMode; }},
        {"an image bank", [](MyApp& g) { g.images[99] = g.images[99] ? nullptr : std::make_shared<Image>(); }},
        {"a sound bank", [](MyApp& g) { g.sounds[99] = g.sounds[99] ? nullptr : std::make_shared<Sound>(); }},
    };
    for (const Change& change : changes) {
        change.apply(*game);
        EXPECT_NE(StateDigest(*game), before) << change.what;
        change.apply(*game);
        EXPECT_EQ(StateDigest(*game), before) << change.what;
    }
}

// A field added to MyApp without a place in the digest would let replays
// miss a divergence in it. Everything but the App base, the vtable and the
// banks' pointers must be visited (up to the padding between them).
TEST_F(StateDigestTest, CoversEveryFieldOfMyApp) {
    size_t visited = 0;
    ForEachStateField(*game, [&](const char*, void*, size_t size) { visited += size; });
    size_t banks = sizeof game->images + sizeof game->sounds;
    size_t rest = sizeof(MyApp) - sizeof(App) - banks;
    EXPECT_LE(rest - visited, 16u) << "a field of MyApp is missing from the digest";
}

}  // namespace
