// A graphics device for running the game with no window and no OpenGL (a
// headless replay): it draws nothing, and of a picture it keeps only what the
// game can see of it -- whether it loaded and its size.
//
//   delegate->graphics = new HeadlessGraphics(HeadlessGraphics::Pictures::fromHeader);
//   // before the host starts the game; the game runs as always
//
// The render pass still runs whole in the game (it fits the screen and
// restarts the loader after a size change); only the device's part goes: the
// graphics module hands this device no draw calls (DrawsNothing), so no
// vertex, colour or matrix is ever computed. Surfaces hold no pixels.
//
// A picture's size is read from its header (fromHeader), or the picture is
// decoded in full and its pixels dropped (decoded). The two agree on every
// file but one whose compressed pixels are damaged: a decode refuses it (its
// bank stays empty) where the header alone looks whole.
#pragma once

#include <vector>

#include "graphics/gxtk_graphics.h"

class HeadlessGraphics : public gxtkGraphics {
public:
    enum class Pictures { fromHeader, decoded };

    explicit HeadlessGraphics(Pictures pictures) : pictures(pictures) {}

    bool DrawsNothing() const override { return true; }
    int BeginRender() override;
    void EndRender() override {}
    void Cls(float, float, float) override {}
    void SetScissor(int, int, int, int) override {}

    std::unique_ptr<gxtkSurface> LoadSurface(const String& path) override;
    bool LoadSurface__UNSAFE__(gxtkSurface* surface, const String& path) override;

    // Whether every picture taken on its header's word decodes in full (read
    // again now). Always true for Pictures::decoded.
    bool TrustedPicturesDecode() const;

private:
    Pictures pictures;
    std::vector<String> trusted;  // the paths read from their header, each once
};
