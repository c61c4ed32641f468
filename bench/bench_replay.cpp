// Headless playback speed: each golden game replay played from its file to
// its verdict, as `zentrove --replay FILE --headless` does (start-up and the
// loading of the pictures included). "realtime_x" is game time over wall
// time: ticks at the game's update rate (kGameUpdateRate) per second of
// playback.
//
//   build/bench/bench_replay
//   build/bench/bench_replay --benchmark_filter=game-hard
//
// Also measured: recording, the cost a recorded tick adds to a tick of play.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/replay_session.h"

namespace {

std::string ReadReplay(const std::string& name) {
    std::ifstream file(std::string(ZT_SOURCE_DIR) + "/tests/replays/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void BM_HeadlessReplay(benchmark::State& state, const char* name) {
    const std::string bytes = ReadReplay(name);
    int64_t ticks = 0;
    for (auto _ : state) {
        PlayedBack played = PlayBack(bytes);
        if (played.verdict.outcome != ReplayVerdict::Outcome::ok) {
            state.SkipWithError(played.verdict.Line().c_str());
            return;
        }
        ticks += played.verdict.ticks;
    }
    state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(ticks) / kGameUpdateRate, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_HeadlessReplay, game-easy, "game-easy.ztr")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HeadlessReplay, game-normal, "game-normal.ztr")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HeadlessReplay, game-hard, "game-hard.ztr")->Unit(benchmark::kMillisecond)->UseRealTime();

// A pass of play (a frame and a tick) on the test host, with and without a
// recorder between the host and the game.
void BM_PlayPass(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    FakeHost host;
    ReplayRecorder recorder;
    if (recording) recorder.StartInMemory(&host, GameReplayProbe(), 0);
    MyApp* game = host.CreateApp<MyApp>();
    for (int i = 0; i < 200 && game->loadStage > 0; ++i) host.Tick();
    for (auto _ : state) {
        host.clockMs += 16;
        host.Frame();
        host.Tick();
    }
    state.SetLabel(recording ? "recorded" : "not recorded");
}
BENCHMARK(BM_PlayPass)->Arg(0)->Arg(1);

}  // namespace
