/*
 * Gives the graphics tests a throwaway folder of picture files, a device whose OpenGL calls land
 * in a recorder, and a real window. RecordedGraphics points the fake host's data folder at its
 * PictureFolder, marks a context as present through glfwGraphicsSeq, routes the GL table to its
 * recorder and only then creates and installs the device; its destructor undoes these steps in
 * reverse. RealWindow opens a GLFW window only when DISPLAY is set, with up to three tries, and
 * switches the GL table to real OpenGL.
 */
#include "tests/graphics/graphics_fixtures.h"

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platforms/glfw/glfw2.h"
#include "host/graphics_seq.h"

PictureFolder::PictureFolder() {
    char name[] = "/tmp/zt-pictures-XXXXXX";
    // mkdtemp replaces the X's in the buffer in place and returns null on failure, in which case
    // the folder is /tmp itself.
    path = mkdtemp(name) ? name : "/tmp";
}

PictureFolder::~PictureFolder() { std::filesystem::remove_all(path); }

std::string PictureFolder::WritePng(const std::string& name, int w, int h, int channels,
                                    const std::vector<uint8_t>& pixels) {
    std::string file = path + "/" + name;
    // The row stride is w * channels bytes, so pixels must be tightly packed: a 16 x 16 RGBA
    // picture has rows of 64 bytes.
    stbi_write_png(file.c_str(), w, h, channels, pixels.data(), w * channels);
    return file;
}

std::string PictureFolder::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file;
}

std::vector<uint8_t> PictureFolder::ReadBytes(const std::string& name) const {
    std::ifstream in(path + "/" + name, std::ios::binary);
    // Reads the whole file; a file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

RecordedGraphics::RecordedGraphics() {
    // The folder, the context flag and the recorder are set before the device exists, so any GL
    // call made while it is created is already logged.
    host.dataFolder = pictures.path;
    glfwGraphicsSeq = 1;
    glapi::UseRecorder(&recorder);
    device = std::make_unique<gxtkGraphics>();
    graphics::SetGraphicsDevice(device.get());
    app::ValidateDeviceWindow();
}

RecordedGraphics::~RecordedGraphics() {
    graphics::InitModule();  // the context may hold surfaces: let them go while the table still logs
    device.reset();
    glapi::UseRecorder(nullptr);
    glfwGraphicsSeq = 0;
}

void RecordedGraphics::BeginFrame() {
    app::ValidateDeviceWindow();
    device->BeginRender();
    graphics::BeginRender();
}

void RecordedGraphics::EndFrame() {
    graphics::EndRender();
    device->EndRender();
}

std::vector<GlCall> RecordedGraphics::Draws() const {
    std::vector<GlCall> draws;
    for (const GlCall& call : recorder.calls)
        if (call.fn == GlFn::DrawArrays || call.fn == GlFn::DrawElements) draws.push_back(call);
    return draws;
}

RealWindow::RealWindow(int width, int height) : width(width), height(height) {
    const char* display = getenv("DISPLAY");
    if (!display || !*display) return;
    // A busy X server now and then refuses a connection or a window for a
    // moment (right after the last test's process has closed its own).
    for (int attempt = 0; attempt < 3 && !available; ++attempt) {
        if (attempt > 0) glfw2::Sleep(0.3);
        if (glfw2::Init()) Reopen();
    }
}

void RealWindow::Reopen() {
    available = glfw2::OpenWindow(width, height, 8, 8, 8, 0, 0, 0, glfw2::kWindow);
    glfwGraphicsSeq += 1;
    glapi::UseRealGL();
}

RealWindow::~RealWindow() {
    if (!available) return;
    glfw2::CloseWindow();
    glapi::UseRecorder(nullptr);
    glfwGraphicsSeq = 0;
}
