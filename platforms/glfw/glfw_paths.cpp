// The GLFW host's paths: framework paths (tarvik://data/, internal/,
// external/) map onto folders beside the executable, found through
// the system (Linux's /proc/self/exe), so that an installed link to the
// binary still finds them.
#include "platforms/glfw/qvglfwgame.h"

#include <optional>
#include <string>

#include "system/system_files.h"
#include "host/data.h"

namespace {

String ExecutableFolder() {
    std::string path = sysfiles::ExecutablePath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) qvError(u"Cannot find the executable's folder");
    return FromUtf8(path.substr(0, slash));
}

bool StartsWith(const String& text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

String QvGlfwGame::PathToFilePath(const String& path) {
    if (exeFolder.empty()) exeFolder = ExecutableFolder();
    if (!StartsWith(path, u"tarvik:")) return path;
    constexpr std::u16string_view kInternal = u"tarvik://internal/";
    constexpr std::u16string_view kExternal = u"tarvik://external/";
    if (std::optional<String> inData = data::PathInData(path)) return exeFolder + u"/data/" + *inData;
    if (StartsWith(path, kInternal)) {
        if (internalFolder.empty()) internalFolder = exeFolder + u"/internal";
        return internalFolder + u"/" + path.substr(kInternal.size());
    }
    if (StartsWith(path, kExternal)) return exeFolder + u"/external/" + path.substr(kExternal.size());
    return String();
}
