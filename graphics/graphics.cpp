/*
 * Implements the graphics module's free functions over the one GraphicsContext and two device
 * pointers: device is set at start, and renderDevice is set only between BeginRender and
 * EndRender. Colour, alpha, blend and scissor setters store into the context and forward to
 * renderDevice at once. Matrix calls only change the context and mark it dirty, and each draw
 * calls Validate first, so the device gets the matrix only when something is drawn. Loading
 * resolves the path with FixDataPath and wraps the device's surface in an Image cut into frames.
 */
#include "graphics/graphics.h"

#include <cmath>

#include "host/app.h"
#include "host/data.h"
#include "formats/image_decode.h"

void GraphicsContext::Validate() {
    if (!matrixDirty) return;
    if (graphics::renderDevice) graphics::renderDevice->SetMatrix(a, b, c, d, tx, ty);
    // The flag is cleared even with no render device; BeginRender sets it again so that each pass
    // sends its matrix.
    matrixDirty = false;
}

namespace graphics {

gxtkGraphics* device = nullptr;
gxtkGraphics* renderDevice = nullptr;
GraphicsContext* context = nullptr;

void InitModule() {
    // The device pointers are only forgotten; the old context, with its fonts and matrix stack, is
    // deleted.
    device = renderDevice = nullptr;
    delete context;
    context = new GraphicsContext();
}

void SetGraphicsDevice(gxtkGraphics* newDevice) { device = newDevice; }

// ---- images ------------------------------------------------------------

namespace {

std::shared_ptr<gxtkSurface> LoadSurface(const String& path) {
    if (!device) return nullptr;
    return device->LoadSurface(data::FixDataPath(path));
}

// A frame that the image has, or null.
const Frame* FrameOf(const Image& image, int frame) {
    // A negative index is rejected before the cast to size_t, where it would become huge.
    if (frame < 0 || static_cast<size_t>(frame) >= image.frames.size()) return nullptr;
    return &image.frames[frame];
}

std::shared_ptr<Image> CutIntoFrames(std::shared_ptr<gxtkSurface> surface, int frameWidth, int frameHeight,
                                     int frameCount, int flags) {
    if (!surface) return nullptr;
    // Read before the surface is moved into Init2.
    const int surfaceWidth = surface->Width(), surfaceHeight = surface->Height();
    auto image = std::make_shared<Image>();
    image->Init2(std::move(surface), 0, 0, frameWidth, frameHeight, frameCount, flags, nullptr, 0, 0, surfaceWidth,
                 surfaceHeight);
    return image;
}

}  // namespace

std::shared_ptr<Image> LoadImage(const String& path, int frameCount, int flags) {
    std::shared_ptr<gxtkSurface> surface = LoadSurface(path);
    if (!surface) return nullptr;
    auto image = std::make_shared<Image>();
    image->Init(std::move(surface), frameCount, flags);
    return image;
}

std::shared_ptr<Image> LoadImage2(const String& path, int frameWidth, int frameHeight, int frameCount, int flags) {
    return CutIntoFrames(LoadSurface(path), frameWidth, frameHeight, frameCount, flags);
}

std::shared_ptr<Image> LoadImage2OnDemand(const String& path, int frameWidth, int frameHeight, int frameCount,
                                          int flags) {
    if (!device) return nullptr;
    return CutIntoFrames(device->LoadSurfaceOnDemand(data::FixDataPath(path)), frameWidth, frameHeight, frameCount,
                         flags);
}

std::shared_ptr<Image> CreateImage(int width, int height, int frameCount, int flags) {
    // Checks width * frameCount against kMaxImageSide by division, so the product cannot overflow.
    // frameCount below 1 is refused first, which also keeps the division from being by zero.
    if (!device || frameCount < 1 || width > kMaxImageSide / frameCount) return nullptr;
    std::shared_ptr<gxtkSurface> surface = device->CreateSurface(width * frameCount, height);
    if (!surface) return nullptr;
    auto image = std::make_shared<Image>();
    image->Init(std::move(surface), frameCount, flags);
    return image;
}

void SetFont(std::shared_ptr<Image> font, int firstChar) {
    if (!font) {
        // If the default font fails to load it stays null, and the next null SetFont tries again.
        if (!context->defaultFont) context->defaultFont = LoadImage(u"vondo_font.png", 96, Image::PadX);
        font = context->defaultFont;
        firstChar = 32;
    }
    context->font = std::move(font);
    context->firstChar = firstChar;
}

// ---- render pass and state ----------------------------------------------

void BeginRender() {
    // A device that draws nothing leaves renderDevice null, so this pass only updates the context.
    renderDevice = device && !device->DrawsNothing() ? device : nullptr;
    GraphicsContext& ctx = *context;
    ctx.matrixDepth = 0;
    ctx.a = 1, ctx.b = 0, ctx.c = 0, ctx.d = 1, ctx.tx = 0, ctx.ty = 0;
    // Dirty, so the first draw of the pass sends the identity to the device.
    ctx.matrixDirty = true;
    // Called after renderDevice is set, so these defaults reach the device as well as the context.
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(Blend::alpha);
    SetScissor(0, 0, static_cast<float>(app::DeviceWidth()), static_cast<float>(app::DeviceHeight()));
}

void EndRender() { renderDevice = nullptr; }

void SetColor(float r, float g, float b) {
    context->red = r, context->green = g, context->blue = b;
    if (renderDevice) renderDevice->SetColor(r, g, b);
}

void SetAlpha(float alpha) {
    context->alpha = alpha;
    if (renderDevice) renderDevice->SetAlpha(alpha);
}

void SetBlend(int blend) {
    context->blend = blend;
    if (renderDevice) renderDevice->SetBlend(blend);
}

void SetScissor(float x, float y, float width, float height) {
    GraphicsContext& ctx = *context;
    ctx.scissorX = x, ctx.scissorY = y, ctx.scissorWidth = width, ctx.scissorHeight = height;
    if (renderDevice)
        renderDevice->SetScissor(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                 static_cast<int>(height));
}

// ---- matrix ------------------------------------------------------------

void SetMatrix(float a, float b, float c, float d, float tx, float ty) {
    GraphicsContext& ctx = *context;
    ctx.a = a, ctx.b = b, ctx.c = c, ctx.d = d, ctx.tx = tx, ctx.ty = ty;
    ctx.matrixDirty = true;
}

void SetMatrix2(std::span<const float, 6> m) { SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]); }

void Transform(float a, float b, float c, float d, float tx, float ty) {
    const GraphicsContext& ctx = *context;
    // Composes so that the new matrix applies first. Example: with the current matrix a
    // translation by 10 in x, Transform(2,0,0,2,0,0) gives a=2, d=2, tx=10, so the point (1,0)
    // goes to 2, then to 12.
    SetMatrix(a * ctx.a + b * ctx.c, a * ctx.b + b * ctx.d, c * ctx.a + d * ctx.c, c * ctx.b + d * ctx.d,
              ctx.a * tx + ctx.c * ty + ctx.tx, ctx.b * tx + ctx.d * ty + ctx.ty);
}

void Transform2(std::span<const float, 6> m) { Transform(m[0], m[1], m[2], m[3], m[4], m[5]); }

void Translate(float x, float y) { Transform(1, 0, 0, 1, x, y); }
void Scale(float sx, float sy) { Transform(sx, 0, 0, sy, 0, 0); }

namespace {

// Degrees to a rotation, sine and cosine taken in double precision.
void TransformRotation(float angle) {
    // Both factors are floats, so the product is rounded in single precision before it is widened
    // to double.
    const double theta = angle * D2R;
    const float cosine = static_cast<float>(std::cos(theta)), sine = static_cast<float>(std::sin(theta));
    Transform(cosine, -sine, sine, cosine, 0, 0);
}

}  // namespace

void Rotate(float angle) { TransformRotation(angle); }

void PushMatrix() {
    GraphicsContext& ctx = *context;
    // Grows by doubling when full, from 192 floats to 384 on the 33rd push. The size stays a
    // multiple of six, so a whole matrix always fits after the check.
    if (ctx.matrixDepth == static_cast<int>(ctx.matrixStack.size())) ctx.matrixStack.resize(ctx.matrixStack.size() * 2);
    float* top = &ctx.matrixStack[ctx.matrixDepth];
    top[0] = ctx.a, top[1] = ctx.b, top[2] = ctx.c, top[3] = ctx.d, top[4] = ctx.tx, top[5] = ctx.ty;
    ctx.matrixDepth += 6;
}

void PopMatrix() {
    GraphicsContext& ctx = *context;
    if (ctx.matrixDepth < 6) return;
    ctx.matrixDepth -= 6;
    const float* top = &ctx.matrixStack[ctx.matrixDepth];
    // Through SetMatrix, so the restored matrix is marked dirty and reaches the device at the next
    // draw.
    SetMatrix(top[0], top[1], top[2], top[3], top[4], top[5]);
}

// ---- drawing -----------------------------------------------------------

void DrawRect(float x, float y, float width, float height) {
    context->Validate();
    if (renderDevice) renderDevice->DrawRect(x, y, width, height);
}

void DrawLine(float x1, float y1, float x2, float y2) {
    context->Validate();
    if (renderDevice) renderDevice->DrawLine(x1, y1, x2, y2);
}

void DrawEllipse(float x, float y, float radiusX, float radiusY) {
    context->Validate();
    // Centre and radii become a bounding box: (50, 40) with radii 10 and 5 gives DrawOval(40, 35,
    // 20, 10).
    if (renderDevice) renderDevice->DrawOval(x - radiusX, y - radiusY, radiusX * 2, radiusY * 2);
}

void DrawPoly(std::span<const float> vertices) {
    context->Validate();
    if (renderDevice) renderDevice->DrawPoly(vertices);
}

void DrawPoly2(std::span<const float> vertices, const Image* image, int frame) {
    context->Validate();
    // The matrix is validated even when the image or frame is missing and nothing is drawn.
    const Frame* cell = image ? FrameOf(*image, frame) : nullptr;
    if (renderDevice && cell) renderDevice->DrawPoly2(vertices, image->surface.get(), cell->x, cell->y);
}

namespace {

// The frame's quad with its top-left corner at (x, y) under the device's matrix.
void DrawFrameAt(const Image& image, float x, float y, int frame) {
    if (!renderDevice || !image.surface) return;
    // A WholeSurface image draws the entire surface and ignores the frame number.
    if (image.flags & Image::WholeSurface) {
        renderDevice->DrawSurface(image.surface.get(), x, y);
        return;
    }
    const Frame* cell = FrameOf(image, frame);
    // The frame's cell is the source origin, and the image's width and height its size.
    if (cell) renderDevice->DrawSurface2(image.surface.get(), x, y, cell->x, cell->y, image.width, image.height);
}

}  // namespace

void DrawImage(const Image* image, float x, float y, int frame) {
    context->Validate();
    // Subtracting the handle puts the handle, not the corner, at (x, y).
    if (image) DrawFrameAt(*image, x - image->handleX, y - image->handleY, frame);
}

void DrawImage2(const Image* image, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
    // With no device to draw on, the matrix would only be built and taken
    // back: the context ends as it was.
    if (!image || !renderDevice) return;
    PushMatrix();
    // Each Transform applies before the previous ones, so a point is first moved by minus the
    // handle, then scaled, then rotated, and last moved to (x, y).
    Transform(1, 0, 0, 1, x, y);
    TransformRotation(rotation);
    Transform(scaleX, 0, 0, scaleY, 0, 0);
    Transform(1, 0, 0, 1, -image->handleX, -image->handleY);
    // DrawFrameAt does not validate, so the built matrix is sent here.
    context->Validate();
    DrawFrameAt(*image, 0, 0, frame);
    // Restores the caller's matrix; the device gets it at the next draw.
    PopMatrix();
}

}  // namespace graphics
