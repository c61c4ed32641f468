// How the host guards events, lists display modes, and how the program stops.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "audio/openal/gxtk_audio.h"
#include "audio/silent_audio.h"
#include "application/application.h"
#include "platforms/glfw/qvglfwgame.h"
#include "platforms/linux/linux_host.h"
#include "tests/support/thread_starts.h"

namespace {

// What the parent sees of a child run: its exit status and all it wrote to standard output.
struct ChildResult {
    int exitStatus = -100;  // -100: did not exit normally
    std::string out;
};

// Runs fn in a forked child and captures its standard output and exit status.
ChildResult RunInChild(const std::function<void()>& fn) {
    int pipeFds[2];
    // Without a pipe nothing runs and the default -100 status comes back, failing any status
    // check.
    if (pipe(pipeFds) != 0) return {};
    // Flushes pending output first, or the child would inherit the buffer and print it a second
    // time.
    fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        fn();
        fflush(stdout);
        // _exit skips exit handlers and the test framework's teardown in the child; 42 marks that
        // fn returned instead of ending the program itself.
        _exit(42);
    }
    // The parent closes its own write end so read reports end of file once the child exits; with
    // it open the loop below would block.
    close(pipeFds[1]);
    ChildResult result;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Reaps the child; a death by signal leaves exitStatus at -100.
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

TEST(Stops, EachWayOfEndingPrintsItsLineAndStatus) {
    // Each case runs in its own child, so one that ends the process cannot stop the test. The
    // narrowed case keeps each UTF-16 unit's low byte: 0x0142 becomes 0x42, 'B'. Print alone
    // returns, so its child reaches the 42 exit, and it writes UTF-8.
    struct Case {
        const char* name;
        std::function<void()> run;
        int status;
        std::string out;
    } cases[] = {
        {"normal end", [] { qvError(u""); }, 0, ""},
        {"EndApp", [] { app::EndApp(); }, 0, ""},
        {"runtime error", [] { qvError(u"Image frame outside surface"); }, 255,
         "Tarvik Runtime Error : Image frame outside surface\n\n"},
        {"message narrowed to bytes", [] { qvError(u"A\u0142"); }, 255, "Tarvik Runtime Error : AB\n\n"},
        {"uncaught exception", [] { QvGame().Die(ThrowableObject()); }, 255,
         "Tarvik Runtime Error : Uncaught Tarvik Exception\n"},
        {"segfault", [] { InstallSignalHandlers(); raise(SIGSEGV); }, 255,
         "Tarvik Runtime Error : Memory access violation\n\n"},
        {"illegal instruction", [] { InstallSignalHandlers(); raise(SIGILL); }, 255,
         "Tarvik Runtime Error : Illegal instruction\n\n"},
        {"floating point", [] { InstallSignalHandlers(); raise(SIGFPE); }, 255,
         "Tarvik Runtime Error : Floating point exception\n\n"},
        {"other signal", [] { sighandler(SIGUSR1); }, 255, "Tarvik Runtime Error : Unknown signal\n\n"},
        {"print", [] { qvPrint(u"caf\u00E9"); }, 42, "caf\xC3\xA9\n"},
    };
    for (const Case& c : cases) {
        ChildResult result = RunInChild(c.run);
        EXPECT_EQ(result.exitStatus, c.status) << c.name;
        EXPECT_EQ(result.out, c.out) << c.name;
    }
}

// A delegate that counts what reaches it.
class CountingDelegate : public QvGameDelegate {
public:
    // Each override only counts calls, so tests see which host calls are passed on.
    void StartGame() override { starts++; }
    void SuspendGame() override { suspends++; }
    void ResumeGame() override { resumes++; }
    void UpdateGame() override { updates++; }
    void RenderGame() override { renders++; }
    void KeyEvent(int, int) override { keys++; }
    void MouseEvent(int, int, float, float) override { mice++; }
    int starts = 0, suspends = 0, resumes = 0, updates = 0, renders = 0, keys = 0, mice = 0;
};

TEST(EventGuards, NothingReachesTheGameBeforeItStarts) {
    QvGame host;
    CountingDelegate delegate;
    host.SetDelegate(&delegate);
    // Key, mouse, update, render and suspend calls made before StartGame are all dropped.
    host.KeyEvent(1, 65);
    host.MouseEvent(6, -1, 1, 2);
    host.UpdateGame();
    host.RenderGame();
    host.SuspendGame();
    EXPECT_EQ(delegate.keys + delegate.mice + delegate.updates + delegate.renders + delegate.suspends, 0);
    host.StartGame();
    // A second StartGame is ignored, so the delegate starts once.
    host.StartGame();
    EXPECT_EQ(delegate.starts, 1);
}

TEST(EventGuards, SuspensionStopsUpdatesOnly) {
    QvGame host;
    CountingDelegate delegate;
    host.SetDelegate(&delegate);
    host.StartGame();
    host.SuspendGame();
    // The repeated suspend reaches the delegate once; while suspended, render and key events still
    // pass but updates are held.
    host.SuspendGame();
    host.UpdateGame();
    host.RenderGame();
    host.KeyEvent(1, 65);
    EXPECT_EQ(delegate.suspends, 1);
    EXPECT_EQ(delegate.updates, 0);
    EXPECT_EQ(delegate.renders, 1);
    EXPECT_EQ(delegate.keys, 1);
    host.ResumeGame();
    // Resume likewise passes once, and updates flow again afterwards.
    host.ResumeGame();
    host.UpdateGame();
    EXPECT_EQ(delegate.resumes, 1);
    EXPECT_EQ(delegate.updates, 1);
}

TEST(EventGuards, ExceptionFromTheGameEndsTheProgram) {
    // An exception out of UpdateGame ends the program, so it runs in a child whose message and 255
    // status are checked.
    ChildResult result = RunInChild([] {
        struct Throwing : QvGameDelegate {
            void UpdateGame() override { throw ThrowableObject(); }
        } delegate;
        QvGame host;
        host.SetDelegate(&delegate);
        host.StartGame();
        host.UpdateGame();
    });
    EXPECT_EQ(result.exitStatus, 255);
    EXPECT_EQ(result.out, "Tarvik Runtime Error : Uncaught Tarvik Exception\n");
}

// A host with scripted display modes.
class ModesHost : public QvGame {
public:
    // Returns the scripted lists as they stand; the fixed 800 by 600 device size is the desktop
    // fallback checked below.
    std::vector<QvDisplayMode> GetDisplayModes() override { return modes; }
    std::optional<QvDisplayMode> GetDesktopMode() override { return desktop; }
    int GetDeviceWidth() override { return 800; }
    int GetDeviceHeight() override { return 600; }
    std::vector<QvDisplayMode> modes;
    std::optional<QvDisplayMode> desktop;
};

TEST(DisplayModes, SameSizesAppearOnceInFirstMetOrder) {
    ModesHost host;
    QvGame::_game = &host;
    qvInit();
    // Five modes with three distinct sizes; depth and refresh are ignored, so the second 640 by
    // 480 and 1024 by 768 are dropped and 800 by 600 comes third.
    host.modes = {{640, 480, 0, 0, 0}, {1024, 768, 0, 0, 0}, {640, 480, 16, 75, 0}, {1024, 768, 32, 60, 0},
                  {800, 600, 0, 0, 0}};
    host.desktop = QvDisplayMode{1920, 1080, 0, 0, 0};
    app::EnumDisplayModes();
    ASSERT_EQ(app::DisplayModes().size(), 3u);
    EXPECT_EQ(app::DisplayModes()[0].width, 640);
    EXPECT_EQ(app::DisplayModes()[1].width, 1024);
    EXPECT_EQ(app::DisplayModes()[2].height, 600);
    EXPECT_EQ(app::DesktopMode()->width, 1920);

    host.desktop.reset();  // no desktop mode: the window size stands in
    app::ValidateDeviceWindow();
    app::EnumDisplayModes();
    EXPECT_EQ(app::DesktopMode()->width, 800);
    EXPECT_EQ(app::DesktopMode()->height, 600);
    QvGame::_game = nullptr;
}

TEST(App, SecondAppStopsTheProgram) {
    ChildResult result = RunInChild([] {
        QvGame host;
        QvGame::_game = &host;
        qvInit();
        // Creating a second App while the first is registered stops the program with a runtime
        // error.
        new App();
        new App();
    });
    EXPECT_EQ(result.exitStatus, 255);
    EXPECT_EQ(result.out, "Tarvik Runtime Error : App has already been created\n\n");
}

TEST(App, ConstructionRegistersTheDelegate) {
    QvGame host;
    QvGame::_game = &host;
    qvInit();
    App* created = new App();
    EXPECT_EQ(app::_app, created);
    ASSERT_NE(app::_delegate, nullptr);
    EXPECT_EQ(host.Delegate(), app::_delegate);
    // Deletes the delegate first, then the App, after which app::_app must be cleared.
    delete app::_delegate;
    delete created;
    EXPECT_EQ(app::_app, nullptr) << "a destroyed App is forgotten";
    QvGame::_game = nullptr;
}

TEST(App, SetUpdateRateReachesTheHost) {
    QvGlfwGame host;
    QvGame::_game = &host;
    qvInit();
    // The rate set through app reaches the GLFW host and reads back unchanged.
    app::SetUpdateRate(60);
    EXPECT_EQ(app::UpdateRate(), 60);
    EXPECT_EQ(host.UpdateRate(), 60);
    QvGame::_game = nullptr;
}

// An App and its delegate on a host without a window, taken down at the end.
struct AppOnPlainHost {
    // Sets the global host before qvInit and the modules, and only then creates the App, whose
    // construction registers the delegate read next.
    AppOnPlainHost() {
        QvGame::_game = &host;
        qvInit();
        InitFrameworkModules();
        created = new App();
        delegate = app::_delegate;
    }
    ~AppOnPlainHost() {
        // Releases the delegate before deleting the App and unhooking the host, reversing
        // construction.
        ReleaseDelegate(delegate);
        delete created;
        QvGame::_game = nullptr;
    }
    QvGame host;
    App* created = nullptr;
    GameDelegate* delegate = nullptr;
};

// OpenAL opens on a thread of its own while the window opens; the game's
// audio device takes it when the game starts, and says so then, as a device
// opened at that moment does. Where no thread may start, it opens then.
TEST(GameDelegate, AudioOpenedAheadIsTheDeviceTheGameStartsWith) {
    SetAudioOpener(StartOpeningOpenAl);  // as the GLFW platform's start-up sets it
    // Runs twice: with thread starts allowed, and with them refused, where the opener must open at
    // game start instead.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "thread starts refused" : "on a thread");
        std::optional<ThreadStartsRefused> refusal;
        if (refused) refusal.emplace();
        AppOnPlainHost game;
        testing::internal::CaptureStdout();
        // PrepareGame starts the opening, yet prints nothing and gives the delegate no audio yet.
        game.host.PrepareGame(640, 480);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing is said before the game starts";
        EXPECT_EQ(game.delegate->audio, nullptr);
        if (refused) {
            // Exactly one thread start was attempted and refused.
            EXPECT_EQ(refusal->Count(), 1);
        }
        testing::internal::CaptureStdout();
        // StartGame hands the device to the game and prints the opening message then, in both
        // runs.
        game.host.StartGame();
        EXPECT_NE(testing::internal::GetCapturedStdout().find("opening openal device"), std::string::npos);
        auto* openal = dynamic_cast<gxtkAudio*>(game.delegate->audio);
        ASSERT_NE(openal, nullptr);
        EXPECT_NE(openal->device, nullptr) << "OpenAL Soft's null backend opens";
        EXPECT_NE(openal->context, nullptr);
    }
}

// Where the platform sets no audio opener (zentrove-verify links no OpenAL),
// the game starts on the silent device and opens nothing.
TEST(GameDelegate, WithoutAnAudioOpenerTheGameStartsSilent) {
    // Clears any opener the test above left set.
    SetAudioOpener(nullptr);
    AppOnPlainHost game;
    testing::internal::CaptureStdout();
    game.host.PrepareGame(640, 480);
    game.host.StartGame();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("openal"), std::string::npos);
    EXPECT_NE(dynamic_cast<SilentAudio*>(game.delegate->audio), nullptr);
    // gxtkAudio::audio staying null shows no OpenAL device object was created.
    EXPECT_EQ(gxtkAudio::audio, nullptr) << "no OpenAL device was made";
}

}  // namespace
