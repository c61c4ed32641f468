// Frames and updates per second of the real game at its busiest: the real
// host and main loop (QvTarvikGame::MainWith, Run, RunPass with its 60 Hz
// schedule and the swap interval the game sets), the real OpenGL and OpenAL
// devices, and MyApp in the busy scene of tests/game/busy_game.h -- Hard,
// level 7, sixteen enemies on the rim, bullets in flight, the particle pool
// full -- kept that busy by bench/busy_scene.h: the ship cannot die, the grid
// never empties, and free particle and bullet records are filled again.
// bench/run-web-frame-rate measures the browser build in the same scene.
// Given a replay, it measures the game playing that recorded run instead.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_frame_rate
//   build/bench/bench_frame_rate --benchmark_filter=FrameRate/1280
//   build/bench/bench_frame_rate --seconds=5               # a shorter measurement
//   build/bench/bench_frame_rate --run=1280x720 --seconds=5   # one run, in this process (for perf)
//   build/bench/bench_frame_rate --benchmark_filter=Floor     # only the bare windows
//   build/bench/bench_frame_rate --replay=tests/replays/game-hard.ztr   # a recorded run as the input
//   heaptrack build/bench/bench_frame_rate --run=640x480 --seconds=1 --no-switch
//                                             # the peak's makers, without the full screen switch
//
// Every case runs the game in a child process of its own (this program again,
// with --run=WxH), so each starts from nothing and its start-up and peak
// memory are its own. The child's first window has the requested size (one
// window, as the floor's, and as the game's own --fullscreen start opens the
// desktop's), focuses it with xdotool as a window manager would (an
// unfocused game suspends itself), starts the busy game once loading is done,
// warms up for two seconds and then measures. Counters (per frame = per
// presented frame):
//   updates/s, frames/s  ticks and presented frames per second of wall time
//   cpu_ms/frame         CPU time of the whole process: main thread, llvmpipe's
//                        rasteriser threads, OpenAL's mixer
//   main_ms/frame        CPU time of the main thread
//   render_ms            wall time from the end of the pass's events or ticks
//                        to the swap: the replay and the GL calls
//   swap_ms              wall time in the swap, where llvmpipe rasterises the
//                        frame and hands it to the X server
//   update_ms            wall time of the ticks, per frame
//   commands             display-list commands per frame
//   first_frame_ms       process start to the first frame presented
//   first_frame_cpu_ms   CPU time of the main thread up to the first frame
//   loaded_ms            process start to the end of loading
//   loaded_cpu_ms        CPU time of the main thread up to the end of loading:
//                        the game's own start-up work, which other jobs on the
//                        machine do not lengthen the way they do wall time
//   peak_MiB             the process's peak resident memory (VmHWM) when the
//                        measurement ends
//   full_screen_ms       after the measurement, the game's own switch to full
//                        screen (the desktop's size): from the request to the
//                        first frame drawn once the new window has its pictures
//   window_ms            the same for the switch back to the window
//   suspends             times the game lost the focus (must be 0)
// The Floor cases measure the least any program pays for the same window: a
// process that opens a bare window of that size through the host's window
// layer, clears it and swaps once (first_frame_ms, peak_MiB).
// With --replay=FILE the one case is ReplayFrameRate: the child plays the
// recorded run in a window (the recorded size, the real devices) as fast as
// it can draw -- every tick and frame of the run, the same state as when it
// was recorded, so runs of different builds draw exactly the same frames --
// and measures the whole playback: frames/s, updates/s, cpu_ms/frame,
// main_ms/frame, frames and ticks, peak_MiB, and ok (1 when the playback
// ended "replay ok", so the frames were the recorded run's).
// The Time column is the whole child run and says nothing by itself.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/gxtk_graphics.h"
#include "host/app.h"
#include "platforms/glfw/glfw2.h"
#include "host/graphics_seq.h"
#include "platforms/glfw/qvglfwgame.h"
#include "host/command_line.h"
#include "platforms/glfw/glfw_replay.h"
#include "shell/globals.h"
#include "shell/myapp.h"
#include "shell/state_digest.h"
#include "bench/busy_scene.h"

extern char** environ;

namespace {

constexpr double kWarmUpSeconds = 2;
constexpr double kDefaultSeconds = 10;
constexpr double kGiveUpSeconds = 60;  // no busy game by then: something is wrong

double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Now() { return Seconds(CLOCK_MONOTONIC); }

double PeakMiB() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double kib = 0;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0) kib = atof(line + 6);
    }
    fclose(status);
    return kib / 1024;
}

// ---- the child: one run of the game ----------------------------------------

struct RunOptions {
    int width = 640, height = 480;
    double seconds = kDefaultSeconds;
    double launchedAt = 0;  // CLOCK_REALTIME seconds of the process start
    bool switchScreens = true;  // false: end after the measurement (for heaptrack and massif)
};

// Sums over the measured window.
struct Sums {
    int frames = 0, updates = 0;
    double renderSeconds = 0, swapSeconds = 0, updateSeconds = 0;
    double commands = 0;
};

// What the run knows across the host, the platform and the app.
struct Run {
    RunOptions options;
    double mark = 0;  // when the pass's events or last tick ended
    double firstFrameAt = 0, loadedAt = 0, busyAt = 0;
    double firstFrameCpu = 0;  // the main thread's CPU seconds from its start to the first frame
    double loadedCpu = 0;  // the main thread's CPU seconds from its start to the end of loading
    bool measuring = false;
    // The full screen switch and back, once the measurement is over.
    int switchesLeft = 0;
    int switchSeq = 0;  // glfwGraphicsSeq right after the switch
    bool drawnSinceSwitch = false;
    double switchStart = 0;
    double switchMs[2] = {0, 0};
    std::string measured;  // the result line, printed once the switches are done
    double measureStart = 0, cpuStart = 0, threadCpuStart = 0;
    Sums sums;
    int suspends = 0;
    std::filesystem::path folder;  // the run's working directory (its state file)
} run;

double SinceLaunch(double realtime) { return (realtime - run.options.launchedAt) * 1000; }

void EndMeasurement();
[[noreturn]] void FinishSwitches();
[[noreturn]] void GiveUp();
[[noreturn]] void Quit(bool measured);

// The busy game, with the run's clocks around its ticks.
class BusyApp : public BusyScene {
public:
    int OnCreate() override {
        // The host centred the window for the size it asked for.
        QvGlfwVideoMode desktop;
        glfw2::GetDesktopMode(&desktop);
        glfw2::SetWindowPos((desktop.width - run.options.width) / 2, (desktop.height - run.options.height) / 2);
        return MyApp::OnCreate();
    }

    int OnUpdate() override {
        double start = Now();
        if (PrepareTick()) run.busyAt = Now();
        MyApp::OnUpdate();
        if (FinishTick()) {
            run.loadedAt = Seconds(CLOCK_REALTIME);
            run.loadedCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
        }
        if (run.switchesLeft > 0) Switch();
        run.mark = Now();
        if (run.measuring) {
            run.sums.updates += 1;
            run.sums.updateSeconds += run.mark - start;
        }
        return 0;
    }

    int OnRender() override {
        if (run.measuring) run.sums.commands += drawLength / kCommandFloats;
        if (run.switchSeq == glfwGraphicsSeq) run.drawnSinceSwitch = true;
        return MyApp::OnRender();
    }

    // Flips to full screen, and once the new window has drawn with all its
    // pictures, back; a switch ends at the first tick after that.
    void Switch() {
        const bool started = run.switchSeq != 0;
        if (started && (!run.drawnSinceSwitch || loadStage != 0)) return;
        if (started) {
            run.switchMs[2 - run.switchesLeft] = (Now() - run.switchStart) * 1000;
            run.switchesLeft -= 1;
            if (run.switchesLeft == 0) FinishSwitches();
        }
        run.switchStart = Now();
        run.drawnSinceSwitch = false;
        FullscreenFlip();
        run.switchSeq = glfwGraphicsSeq;
    }

    int OnSuspend() override {
        run.suspends += 1;
        return MyApp::OnSuspend();
    }
};

// The window system as the real loop uses it, with the bench's clocks around
// the swap and a window manager's focus for each new window.
class BenchPlatform : public LoopPlatform {
public:
    void SwapBuffers() override {
        double start = Now();
        LoopPlatform::SwapBuffers();
        double end = Now();
        if (run.firstFrameAt == 0) {
            run.firstFrameAt = Seconds(CLOCK_REALTIME);
            run.firstFrameCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
        }
        if (run.measuring) {
            run.sums.frames += 1;
            run.sums.renderSeconds += start - run.mark;
            run.sums.swapSeconds += end - start;
        }
        AfterFrame(end);
    }
    void PollEvents() override {
        LoopPlatform::PollEvents();
        run.mark = Now();
    }
    void WaitEvents() override {
        LoopPlatform::WaitEvents();
        run.mark = Now();
    }
    bool WindowActive() override {
        // Xvfb has no window manager to give a full-screen window the focus,
        // and xdotool cannot: while switching, the game runs as if it had it.
        if (run.switchesLeft > 0) return true;
        if (focusedWindow != glfwGraphicsSeq && !LoopPlatform::WindowActive()) {
            focusedWindow = glfwGraphicsSeq;
            Focus();
        }
        return LoopPlatform::WindowActive();
    }

private:
    static void Focus() {
        char command[160];
        snprintf(command, sizeof command,
                 "timeout 10 xdotool search --sync --onlyvisible --pid %d windowfocus --sync >/dev/null 2>&1",
                 static_cast<int>(getpid()));
        if (std::system(command) != 0) fprintf(stderr, "could not focus the game's window\n");
    }

    static void AfterFrame(double now) {
        if (run.busyAt > 0 && !run.measuring && run.measured.empty() && now >= run.busyAt + kWarmUpSeconds) {
            run.measuring = true;
            run.measureStart = now;
            run.cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            run.threadCpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
            run.sums = Sums();
            run.suspends = 0;
        } else if (run.measuring && now >= run.measureStart + run.options.seconds) {
            EndMeasurement();
        } else if (run.busyAt == 0 && now >= startedAt + kGiveUpSeconds) {
            GiveUp();
        } else if (!run.measured.empty() && now >= run.measureStart + run.options.seconds + kGiveUpSeconds) {
            FinishSwitches();  // a switch that never ends reports 0
        }
    }

    int focusedWindow = 0;
    static inline double startedAt = Now();
};

BenchPlatform platform;

void EndMeasurement() {
    const double elapsed = Now() - run.measureStart;
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - run.cpuStart;
    const double threadCpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - run.threadCpuStart;
    const Sums& s = run.sums;
    const double frames = s.frames > 0 ? s.frames : 1;
    char line[512];
    snprintf(line, sizeof line,
             "result updates/s=%.2f frames/s=%.2f cpu_ms/frame=%.3f main_ms/frame=%.3f render_ms=%.3f "
             "swap_ms=%.3f update_ms=%.3f commands=%.0f first_frame_ms=%.1f first_frame_cpu_ms=%.1f loaded_ms=%.1f "
             "loaded_cpu_ms=%.1f peak_MiB=%.1f suspends=%d",
             s.updates / elapsed, s.frames / elapsed, cpu * 1000 / frames, threadCpu * 1000 / frames,
             s.renderSeconds * 1000 / frames, s.swapSeconds * 1000 / frames, s.updateSeconds * 1000 / frames,
             s.commands / frames, SinceLaunch(run.firstFrameAt), run.firstFrameCpu * 1000, SinceLaunch(run.loadedAt),
             run.loadedCpu * 1000, PeakMiB(),
             run.suspends);
    run.measured = line;
    run.measuring = false;
    run.switchesLeft = 2;  // the peak is taken: the full screen's pictures do not count
    if (!run.options.switchScreens) FinishSwitches();
}

void GiveUp() {
    printf("failed: the busy game did not start within %.0f s\n", kGiveUpSeconds);
    Quit(false);
}

void FinishSwitches() {
    printf("%s full_screen_ms=%.1f window_ms=%.1f\n", run.measured.c_str(), run.switchMs[0], run.switchMs[1]);
    Quit(true);
}

void Quit(bool measured) {
    fflush(stdout);
    std::error_code ignored;
    std::filesystem::remove_all(run.folder, ignored);
    QuitProcess(measured ? 0 : 1);
}

int RunGame(const RunOptions& options, char* program) {
    run.options = options;
    if (run.options.launchedAt == 0) run.options.launchedAt = Seconds(CLOCK_REALTIME);
    char* argv[] = {program, nullptr};
    return QvTarvikGame::MainWith(1, argv, [] {
        // A fresh working directory, once the window system has started: no
        // saved settings are read, none are left behind.
        char folder[] = "/tmp/zt-frame-rate-XXXXXX";
        if (!mkdtemp(folder) || chdir(folder) != 0) QuitProcess(1);
        run.folder = folder;
        InitModuleGlobals();
        InitGameGlobals();
        new BusyApp();
        QvGlfwGame::_glfwGame->SetLoopPlatform(&platform);
        QvGlfwGame::_glfwGame->SetFirstWindowSize(run.options.width, run.options.height);
    });
}

// ---- the floor: a bare window, cleared and swapped once -------------------

int RunFloor(const RunOptions& options) {
    if (!glfw2::Init()) return 1;
    if (!glfw2::OpenWindow(options.width, options.height, 8, 8, 8, 0, 0, 0, glfw2::kWindow)) return 1;
    gxtkGraphics device;
    device.Cls(0, 0, 0);
    glfw2::SwapBuffers();
    const double firstFrameAt = Seconds(CLOCK_REALTIME);
    printf("result first_frame_ms=%.1f peak_MiB=%.1f\n", (firstFrameAt - options.launchedAt) * 1000, PeakMiB());
    fflush(stdout);
    glfw2::Terminate();
    return 0;
}

// ---- a recorded run as the input -------------------------------------------

struct ReplayRun {
    int frames = 0;  // swapped since the first
    double firstSwap = 0, cpuStart = 0, threadCpuStart = 0;
} replayRun;

void CountReplayFrame() {
    if (replayRun.frames++ > 0) return;
    replayRun.firstSwap = Now();
    replayRun.cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    replayRun.threadCpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
}

// From the first frame shown to the end of the file.
void ReportReplay(const ReplayVerdict& verdict) {
    const double elapsed = Now() - replayRun.firstSwap;
    const double frames = replayRun.frames > 1 ? replayRun.frames - 1 : 1;
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - replayRun.cpuStart;
    const double threadCpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - replayRun.threadCpuStart;
    printf("result frames/s=%.2f updates/s=%.2f cpu_ms/frame=%.3f main_ms/frame=%.3f frames=%d ticks=%lld "
           "peak_MiB=%.1f ok=%d\n",
           frames / elapsed, static_cast<double>(verdict.ticks) / elapsed, cpu * 1000 / frames, threadCpu * 1000 / frames,
           replayRun.frames, static_cast<long long>(verdict.ticks), PeakMiB(),
           verdict.outcome == ReplayVerdict::Outcome::ok ? 1 : 0);
    fflush(stdout);
}

int RunReplay(const std::string& path, char* program) {
    char* argv[] = {program, nullptr};
    WindowedReplayOptions flatOut;
    flatOut.normalSpeed = false;
    flatOut.afterSwap = &CountReplayFrame;
    flatOut.atEnd = &ReportReplay;
    return MainWindowedReplay(ParseCommandLine(1, argv), path, &StartMyApp, GameReplayProbe(), flatOut);
}

// ---- the parent: one benchmark case per child ------------------------------

std::map<std::string, double> ParseResult(const std::string& line) {
    std::map<std::string, double> values;
    size_t at = 0;
    while ((at = line.find('=', at)) != std::string::npos) {
        size_t keyStart = line.rfind(' ', at) + 1;
        values[line.substr(keyStart, at - keyStart)] = atof(line.c_str() + at + 1);
        at += 1;
    }
    return values;
}

double childSeconds = kDefaultSeconds;

// Runs this program with what (--run=WxH, --floor=WxH, --run-replay=FILE);
// returns its output.
std::string RunChild(std::string what) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::string launched = "--launched-ns=" + std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
    std::string seconds = "--seconds=" + std::to_string(childSeconds);
    std::vector<char*> argv = {self.data(), what.data(), seconds.data(), launched.data(), nullptr};
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    int failed = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while (!failed && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (!failed) waitpid(child, nullptr, 0);
    return text;
}

// One child run of `what`; its result line becomes the counters.
void RunCase(benchmark::State& state, const std::string& what) {
    const char* display = getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no X display: run under xvfb-run -s \"-screen 0 1920x1080x24\"");
        return;
    }
    std::string output;
    for (auto _ : state) output = RunChild(what);
    size_t at = output.find("result ");
    if (at == std::string::npos) {
        state.SkipWithError(("the game run failed: " + output).c_str());
        return;
    }
    for (const auto& [name, value] : ParseResult(output.substr(at, output.find('\n', at) - at)))
        state.counters[name] = value;
}
std::string AtSize(const char* mode, const benchmark::State& state) {
    return mode + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}
void BM_FrameRate(benchmark::State& state) { RunCase(state, AtSize("--run=", state)); }
void BM_Floor(benchmark::State& state) { RunCase(state, AtSize("--floor=", state)); }

void AtTheThreeSizes(benchmark::internal::Benchmark* bench) {
    bench->Args({640, 480})->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->UseRealTime();
}

void RegisterCases(const std::string& replay) {
    if (!replay.empty()) {
        std::string name = "BM_ReplayFrameRate/" + std::filesystem::path(replay).stem().string();
        benchmark::RegisterBenchmark(name.c_str(), [replay](benchmark::State& state) {
            RunCase(state, "--run-replay=" + replay);
        })->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
        return;
    }
    benchmark::RegisterBenchmark("BM_Floor", BM_Floor)->Apply(AtTheThreeSizes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FrameRate", BM_FrameRate)->Apply(AtTheThreeSizes)->Unit(benchmark::kSecond);
}

bool ReadFlag(std::string_view arg, std::string_view name, std::string_view* value) {
    if (arg.substr(0, name.size()) != name) return false;
    *value = arg.substr(name.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    bool child = false, floor = false;
    std::string replay, childReplay;
    for (int i = 1; i < argc; ++i) {
        std::string_view value;
        const bool floorFlag = ReadFlag(argv[i], "--floor=", &value);
        if (floorFlag || ReadFlag(argv[i], "--run=", &value)) {
            floor = floorFlag;
            child = sscanf(std::string(value).c_str(), "%dx%d", &options.width, &options.height) == 2;
        } else if (ReadFlag(argv[i], "--run-replay=", &value)) {
            childReplay = value;
        } else if (ReadFlag(argv[i], "--replay=", &value)) {
            replay = value;
        } else if (ReadFlag(argv[i], "--seconds=", &value)) {
            options.seconds = atof(std::string(value).c_str());
        } else if (std::string_view(argv[i]) == "--no-switch") {
            options.switchScreens = false;
        } else if (ReadFlag(argv[i], "--launched-ns=", &value)) {
            options.launchedAt = atof(std::string(value).c_str()) * 1e-9;
        }
    }
    if (!childReplay.empty()) return RunReplay(childReplay, argv[0]);
    if (child && floor) return RunFloor(options);
    if (child) return RunGame(options, argv[0]);
    childSeconds = options.seconds;
    RegisterCases(replay);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
