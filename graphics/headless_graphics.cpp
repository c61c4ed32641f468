/*
 * A device that draws nothing: a render pass only takes the host's device size and clears the
 * batch count, and loading a picture fills a surface's width, height, depth and format without
 * making a texture. With Pictures::decoded the size comes from a full decode by the host; with
 * Pictures::fromHeader it comes from the header, and the path joins trusted so that
 * TrustedPicturesDecode can decode those files in full later.
 */
#include "graphics/headless_graphics.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "formats/image_decode.h"
#include "host/qvgame.h"

int HeadlessGraphics::BeginRender() {
    // With no host, width and height keep their earlier values; the pass always reports 1.
    if (QvGame::_game) {
        width = QvGame::_game->GetDeviceWidth();
        height = QvGame::_game->GetDeviceHeight();
    }
    batchCount = 0;
    return 1;
}

// Never bound: there is no texture to make.
std::unique_ptr<gxtkSurface> HeadlessGraphics::LoadSurface(const String& path) {
    auto surface = std::make_unique<gxtkSurface>();
    if (!LoadSurface__UNSAFE__(surface.get(), path)) return nullptr;
    return surface;
}

namespace {

// The size of the picture at path as a real device would load it, or false.
bool DecodedSize(const String& path, int* w, int* h, int* depth) {
    // Callers check QvGame::_game first; this helper does not. The decoded pixels are freed at
    // once, and afterwards only whether the pointer was null is used.
    std::optional<std::vector<unsigned char>> file = QvGame::_game->LoadData(path);
    if (!file) return false;
    unsigned char* pixels = QvGame::_game->DecodeImageData(path, *file, w, h, depth);
    free(pixels);
    return pixels != nullptr;
}

}  // namespace

bool HeadlessGraphics::LoadSurface__UNSAFE__(gxtkSurface* surface, const String& path) {
    if (!QvGame::_game) return false;
    int w = 0, h = 0, depth = 0;
    if (pictures == Pictures::decoded) {
        if (!DecodedSize(path, &w, &h, &depth)) return false;
    } else {
        std::optional<std::vector<unsigned char>> file = QvGame::_game->LoadData(path);
        if (!file || !ReadImageHeader(file->data(), file->size(), &w, &h, &depth)) return false;
        if (std::find(trusted.begin(), trusted.end(), path) == trusted.end()) trusted.push_back(path);
    }
    surface->width = w;
    surface->height = h;
    surface->depth = depth;
    surface->format = FormatForDepth(depth);
    surface->ScaleToOwnSize();
    return true;
}

bool HeadlessGraphics::TrustedPicturesDecode() const {
    if (!QvGame::_game) return false;
    int w = 0, h = 0, depth = 0;
    // The three outputs are scratch shared by every call; all_of stops at the first path that
    // fails, and an empty list gives true.
    return std::all_of(trusted.begin(), trusted.end(),
                       [&](const String& path) { return DecodedSize(path, &w, &h, &depth); });
}
