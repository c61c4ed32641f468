// A digest of the game's whole state: everything a tick can change, so that
// two runs agree on it exactly when they went the same way.
//
//   uint64_t d = StateDigest(*game);          // at a replay's checkpoints
//   ReplayProbe probe = GameReplayProbe();    // the same, lent to the host
//
// It covers MyApp's records and fields (the display list, the banks' sizes
// and which banks are loaded, the score store and settings, every screen's
// state), the Game module's globals and the random seed. Pointers never
// enter it, so it is the same in every run of the same program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "replay/replay_session.h"
#include "shell/myapp.h"

// Calls visit(name, bytes, size) for every plain field of the game's state,
// in a fixed order (the tests change each one and watch the digest).
template <typename Visit>
void ForEachStateField(MyApp& g, Visit&& visit) {
#define ZT_STATE_FIELD(field) visit(#field, &g.field, sizeof g.field)
    ZT_STATE_FIELD(isFullscreen); ZT_STATE_FIELD(mode); ZT_STATE_FIELD(loopIndex); ZT_STATE_FIELD(paused);
    ZT_STATE_FIELD(pauseMotion); ZT_STATE_FIELD(pauseOffset);
    ZT_STATE_FIELD(tickClock); ZT_STATE_FIELD(tickRate); ZT_STATE_FIELD(tickRateAvg);
    ZT_STATE_FIELD(renderClock); ZT_STATE_FIELD(renderRate); ZT_STATE_FIELD(renderRateAvg);
    ZT_STATE_FIELD(mouseX); ZT_STATE_FIELD(prevMouseX); ZT_STATE_FIELD(mouseY); ZT_STATE_FIELD(prevMouseY);
    ZT_STATE_FIELD(mouseWasDown); ZT_STATE_FIELD(pointerDown); ZT_STATE_FIELD(mouseHit);
    ZT_STATE_FIELD(touchDown); ZT_STATE_FIELD(touchX); ZT_STATE_FIELD(touchY);
    ZT_STATE_FIELD(pointerLatch); ZT_STATE_FIELD(keyLatch); ZT_STATE_FIELD(buttonHit);
    ZT_STATE_FIELD(drawLength); ZT_STATE_FIELD(drawList);
    ZT_STATE_FIELD(drawScaleX); ZT_STATE_FIELD(drawScaleY); ZT_STATE_FIELD(drawRotation);
    ZT_STATE_FIELD(drawR); ZT_STATE_FIELD(drawG); ZT_STATE_FIELD(drawB); ZT_STATE_FIELD(drawAlpha);
    ZT_STATE_FIELD(drawBlend);
    ZT_STATE_FIELD(backR); ZT_STATE_FIELD(backG); ZT_STATE_FIELD(backB); ZT_STATE_FIELD(backAlpha);
    ZT_STATE_FIELD(bgR); ZT_STATE_FIELD(bgG); ZT_STATE_FIELD(bgB);
    ZT_STATE_FIELD(bgTargetR); ZT_STATE_FIELD(bgTargetG); ZT_STATE_FIELD(bgTargetB);
    ZT_STATE_FIELD(lastDevWidth); ZT_STATE_FIELD(lastDevHeight); ZT_STATE_FIELD(scaleX); ZT_STATE_FIELD(scaleY);
    ZT_STATE_FIELD(fitAxis); ZT_STATE_FIELD(landscape);
    ZT_STATE_FIELD(imageSizes); ZT_STATE_FIELD(hdFactor); ZT_STATE_FIELD(hdScale); ZT_STATE_FIELD(currentFont);
    ZT_STATE_FIELD(loadStage); ZT_STATE_FIELD(logoSoundPlayed); ZT_STATE_FIELD(lastReserved);
    ZT_STATE_FIELD(spinAngle);
    ZT_STATE_FIELD(channelMap); ZT_STATE_FIELD(sfxSlot); ZT_STATE_FIELD(musicOn);
    ZT_STATE_FIELD(settings); ZT_STATE_FIELD(highscores); ZT_STATE_FIELD(badges);
    ZT_STATE_FIELD(menuSel); ZT_STATE_FIELD(difficulty); ZT_STATE_FIELD(wheelTarget); ZT_STATE_FIELD(wheelAngle);
    ZT_STATE_FIELD(wheelSpin); ZT_STATE_FIELD(wheelTouched); ZT_STATE_FIELD(menuFocus); ZT_STATE_FIELD(menuSlide);
    ZT_STATE_FIELD(panelGrow); ZT_STATE_FIELD(panelWidth); ZT_STATE_FIELD(cogAngle);
    ZT_STATE_FIELD(menuDescIndex); ZT_STATE_FIELD(creditsOpen); ZT_STATE_FIELD(creditsScroll);
    ZT_STATE_FIELD(creditsLine); ZT_STATE_FIELD(controlMode);
    ZT_STATE_FIELD(optionsOpen); ZT_STATE_FIELD(optionsFade); ZT_STATE_FIELD(optCursor);
    ZT_STATE_FIELD(optKeyLatch); ZT_STATE_FIELD(optTouchLatch);
    ZT_STATE_FIELD(player); ZT_STATE_FIELD(grid); ZT_STATE_FIELD(objects); ZT_STATE_FIELD(trail);
    ZT_STATE_FIELD(particles); ZT_STATE_FIELD(lastParticle); ZT_STATE_FIELD(stars); ZT_STATE_FIELD(lastStar);
    ZT_STATE_FIELD(score); ZT_STATE_FIELD(shownScore); ZT_STATE_FIELD(gameEnded); ZT_STATE_FIELD(gameOverTime);
    ZT_STATE_FIELD(quitGame); ZT_STATE_FIELD(hideHud);
    ZT_STATE_FIELD(pauseChoice); ZT_STATE_FIELD(toyAngleA); ZT_STATE_FIELD(toyAngleB); ZT_STATE_FIELD(toySpeed);
    ZT_STATE_FIELD(toyHue); ZT_STATE_FIELD(toyRadius); ZT_STATE_FIELD(toyTrail);
    ZT_STATE_FIELD(steerInputX); ZT_STATE_FIELD(steerInputY); ZT_STATE_FIELD(keySteerX);
    ZT_STATE_FIELD(keySteerY); ZT_STATE_FIELD(touchAnchorX); ZT_STATE_FIELD(touchAnchorY);
#undef ZT_STATE_FIELD
}

uint64_t StateDigest(MyApp& game);
// The digest and score of the running App (app::_app), for the host's replays.
ReplayProbe GameReplayProbe();
