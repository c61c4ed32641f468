// The GLFW host's main loop: the update schedule and one pass of the loop,
// reaching the window system only through LoopPlatform.
#include "platforms/glfw/qvglfwgame.h"

#include "platforms/glfw/glfw2.h"

// Each LoopPlatform member forwards to the glfw2 layer, and RunPass reaches the window system only
// through the host's platform pointer.
double LoopPlatform::Time() { return glfw2::GetTime(); }
void LoopPlatform::Sleep(double seconds) { glfw2::Sleep(seconds); }
void LoopPlatform::PollEvents() { glfw2::PollEvents(); }
void LoopPlatform::WaitEvents() { glfw2::WaitEvents(); }
bool LoopPlatform::WindowOpen() { return glfw2::GetWindowParam(glfw2::kOpened) != 0; }
bool LoopPlatform::WindowActive() { return glfw2::GetWindowParam(glfw2::kActive) != 0; }
void LoopPlatform::SwapBuffers() { glfw2::SwapBuffers(); }

namespace {
// One default platform shared by every host that the constructor makes.
LoopPlatform glfwPlatform;
}

QvGlfwGame::QvGlfwGame() : platform(&glfwPlatform) {}

void QvGlfwGame::SetUpdateRate(int rate) {
    updateRate = rate;
    // A rate of 0 leaves updatePeriod unchanged; RunPass then updates once per pass with no
    // schedule.
    if (rate != 0) updatePeriod = 1.0 / rate;
    nextUpdate = 0;  // the schedule restarts from the next pass
}

// Seconds since GLFW started, truncated to whole milliseconds: 2.5007 s gives 2500.
int QvGlfwGame::Millisecs() { return static_cast<int>(platform->Time() * 1000.0); }

void QvGlfwGame::Run() {
    const FirstWindow first = ChooseFirstWindow();
    PrepareGame(first.width, first.height);
    OpenFirstWindow(first);
    StartGame();
    while (platform->WindowOpen()) RunPass();
}

void QvGlfwGame::RunPass() {
    RenderGame();
    platform->SwapBuffers();

    // A nextUpdate of 0 means there is no schedule yet, so the pass does not sleep.
    if (nextUpdate != 0) {
        double delay = nextUpdate - platform->Time();
        if (delay > 0) platform->Sleep(delay);
    }

    if (suspended) {
        // While suspended, the pass blocks until an event arrives instead of spinning.
        platform->WaitEvents();
    } else {
        platform->PollEvents();
    }

    // When focus is lost the game is suspended once, and no update runs while it stays suspended;
    // when focus returns it is resumed with a fresh schedule.
    if (!platform->WindowActive()) {
        if (!suspended) {
            SuspendGame();
            nextUpdate = 0;
        }
        if (suspended) return;
    } else if (suspended) {
        ResumeGame();
        nextUpdate = 0;
        if (suspended) return;
    }

    if (updateRate == 0) {
        UpdateGame();
        return;
    }

    if (nextUpdate == 0) nextUpdate = platform->Time();
    // At most four catch-up updates run per pass. At rate 60 (period about 0.0167 s), a pass
    // running 0.04 s late takes three updates to move nextUpdate past now.
    for (int i = 0; i < 4; ++i) {
        UpdateGame();
        if (nextUpdate == 0) return;  // the update changed the rate
        nextUpdate += updatePeriod;
        if (nextUpdate > platform->Time()) return;
    }
    // Still behind after four updates, so the schedule restarts from now on the next pass.
    nextUpdate = 0;  // too far behind: drop the backlog
}
