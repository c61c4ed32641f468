#include "shell/state_digest.h"

#include "shell/globals.h"
#include "shell/random.h"

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a, a 64-bit word at a time: the state is about 300 KB and is digested
// at every checkpoint of a replay that should run thousands of times faster
// than real time.
void Mix(uint64_t& hash, const void* bytes, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        __builtin_memcpy(&word, p + i, 8);
        hash = (hash ^ word) * kFnvPrime;
    }
    for (; i < size; ++i) hash = (hash ^ p[i]) * kFnvPrime;
}

// Which banks hold something: the objects themselves are pointers.
void MixLoaded(uint64_t& hash, const MyApp& game) {
    unsigned char loaded[MyApp::kImageBanks + MyApp::kSoundBanks];
    for (int i = 0; i < MyApp::kImageBanks; ++i) loaded[i] = game.images[i] != nullptr;
    for (int i = 0; i < MyApp::kSoundBanks; ++i) loaded[MyApp::kImageBanks + i] = game.sounds[i] != nullptr;
    Mix(hash, loaded, sizeof loaded);
}

uint64_t DigestOfTheApp() {
    auto* game = static_cast<MyApp*>(app::_app);  // the program's one App
    return game ? StateDigest(*game) : 0;
}

int32_t ScoreOfTheApp() {
    auto* game = static_cast<MyApp*>(app::_app);  // the program's one App
    return game ? game->score : 0;
}

}  // namespace

uint64_t StateDigest(MyApp& game) {
    uint64_t hash = kFnvOffset;
    ForEachStateField(game, [&](const char*, const void* bytes, size_t size) { Mix(hash, bytes, size); });
    MixLoaded(hash, game);
    const float screen[] = {jscrw, jscrh, rawscrw, rawscrh, overscan};
    Mix(hash, screen, sizeof screen);
    const int32_t module[] = {DebugMode, random::Seed};
    Mix(hash, module, sizeof module);
    return hash;
}

ReplayProbe GameReplayProbe() { return ReplayProbe{&DigestOfTheApp, &ScoreOfTheApp}; }
