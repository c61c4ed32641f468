/*
 * Folds every state field, which banks are loaded, the screen globals, the debug mode and the
 * random seed into one hash, then lends that hash and the score to the host's replays through the
 * running App.
 */
#include "shell/state_digest.h"

#include "shell/globals.h"
#include "shell/random.h"

namespace {

// Which banks hold something: the objects themselves are pointers.
void MixLoaded(uint64_t& hash, const MyApp& game) {
    // One byte per bank, 1 when it holds an object, so pointer values stay out of the hash.
    unsigned char loaded[MyApp::kImageBanks + MyApp::kSoundBanks];
    for (int i = 0; i < MyApp::kImageBanks; ++i) loaded[i] = game.images[i] != nullptr;
    for (int i = 0; i < MyApp::kSoundBanks; ++i) loaded[MyApp::kImageBanks + i] = game.sounds[i] != nullptr;
    MixIntoDigest(hash, loaded, sizeof loaded);
}

uint64_t DigestOfTheApp() {
    auto* game = static_cast<MyApp*>(app::_app);  // the program's one App
    // With no running App the digest is 0.
    return game ? StateDigest(*game) : 0;
}

int32_t ScoreOfTheApp() {
    auto* game = static_cast<MyApp*>(app::_app);  // the program's one App
    return game ? game->score : 0;
}

}  // namespace

uint64_t StateDigest(MyApp& game) {
    uint64_t hash = kDigestSeed;
    ForEachStateField(game, [&](const char*, const void* bytes, size_t size) { MixIntoDigest(hash, bytes, size); });
    MixLoaded(hash, game);
    const float screen[] = {jscrw, jscrh, rawscrw, rawscrh, overscan};
    MixIntoDigest(hash, screen, sizeof screen);
    const int32_t module[] = {DebugMode, random::Seed};
    MixIntoDigest(hash, module, sizeof module);
    return hash;
}

ReplayProbe GameReplayProbe() { return ReplayProbe{&DigestOfTheApp, &ScoreOfTheApp}; }
