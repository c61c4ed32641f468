// The game's assets by number: image banks (MyApp::images), the frames that
// more than one screen draws, and sound effect ids (MyApp::sounds).
//
//   LoadImg(kBankIcons, u"common/icons", 32, 32, 16, Image::CentreHandle);  // the loader
//   DrawImg(kBankButtons, x, y, kFrameCogOuter);                            // any screen
//   PlaySFX(kSfxMove, 1, 1, 0);
//
// A bank or an id is written down here once; a frame that only one file
// draws stays named in that file.
#pragma once

// ---- image banks ----
inline constexpr int kBankGame = 1;         // "gfx": the game's sprites
inline constexpr int kBankBadges = 80;      // "BadgesA": loaded, never drawn
inline constexpr int kBankBlank = 81;       // a blank surface: made, never drawn
inline constexpr int kBankDisc = 85;        // "common/circle": the title wheel's discs
inline constexpr int kBankLights = 86;      // "common/light": loaded, never drawn
inline constexpr int kBankFont = 90;        // "fonts/shadow_editundo": the text font
inline constexpr int kBankMakerLogo = 93;   // "common/ObloLogo": the loading screen and title
inline constexpr int kBankDpad = 94;        // "common/dpad": loaded, never drawn
inline constexpr int kBankButtons = 95;     // "common/Buttons": wheel items, cogs, tool icon
inline constexpr int kBankParts = 96;       // "parts": particles and stars
inline constexpr int kBankIcons = 97;       // "common/icons": play, quit, pause, lives
inline constexpr int kBankTitle = 98;       // "logo": the game's title
inline constexpr int kBankMenuArt = 99;     // "menu": loaded, never drawn

// ---- frames drawn by several screens ----
// The options cog of kBankButtons: three layers turned against each other
// (title menu, options overlay, pause menu).
inline constexpr int kFrameCogOuter = 8, kFrameCogMiddle = 9, kFrameCogInner = 10;
// The play triangle of kBankIcons: the title's Play button and the pause
// menu's resume button.
inline constexpr int kFramePlay = 3;

// ---- sound effects ----
inline constexpr int kSfxLevelOpens = 1;
inline constexpr int kSfxLevelCleared = 2;
inline constexpr int kSfxBonus = 3;
inline constexpr int kSfxJunk = 4;
inline constexpr int kSfxShipHit = 5;
inline constexpr int kSfxLastLifeLost = 6;
inline constexpr int kSfxEnemyFires = 7;
inline constexpr int kSfxUnused = 95;  // loaded, never played
inline constexpr int kSfxLogo = 96;    // the studio sting; also the return to the title
inline constexpr int kSfxConfirm = 98;
inline constexpr int kSfxMove = 99;
