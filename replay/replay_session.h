// What recording and playing back share: the game's state as the host may
// see it, the fingerprint of the data folder and the game's version.
//
//   ReplayProbe probe{&DigestOfTheGame, &ScoreOfTheGame};  // from the game's side
//   uint64_t fingerprint = DataFingerprint("/usr/lib/zentrove/data");
//
// The host never looks inside the game: the game's side lends it two plain
// functions, a digest of everything a tick can change and the score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ReplayProbe {
    uint64_t (*digest)() = nullptr;
    int32_t (*score)() = nullptr;

    uint64_t Digest() const { return digest ? digest() : 0; }
    int32_t Score() const { return score ? score() : 0; }
};

// The version a replay must have been recorded with.
inline constexpr char kReplayGameVersion[] = "zentrove 1.0.0";

// Folds bytes into an FNV-1a hash a 64-bit word at a time (then byte by byte
// for the rest): both the data fingerprint and the game's state digest are
// taken where speed counts, at the start and every checkpoint of a playback.
inline constexpr uint64_t kDigestSeed = 1469598103934665603ull;
void MixIntoDigest(uint64_t& hash, const void* bytes, size_t size);

// FNV-1a (MixIntoDigest) over the relative path, size and bytes of every regular file below
// folder, in name order: pictures, sounds and fonts all change what a tick
// does (picture sizes, which effects exist). 0 for a folder that cannot be read.
uint64_t DataFingerprint(const std::string& folder);

// Called by QuitProcess before the process ends (one at a time; null: none).
// A recording writes its trailer here; a playback ends the delivery instead.
using QuitObserver = void (*)(int status);
void SetQuitObserver(QuitObserver observer);
