// The data module: short resource names become framework paths.
//
//   data::FixDataPath(u"gfx.png")            -> u"tarvik://data/gfx.png"
//   data::FixDataPath(u"./save.txt")         -> unchanged (a plain path)
//   data::FixDataPath(u"tarvik://data/x")    -> unchanged (already has a scheme)
//   data::PathInData(u"tarvik://data/gfx/a.png") -> u"gfx/a.png"; nullopt for any other path
//
// The host maps the framework paths onto folders beside the executable.
#pragma once

#include <optional>
#include <string_view>

#include "host/qvstring.h"

namespace data {

// The framework path of the data folder; a data file's path goes on from it.
inline constexpr std::u16string_view kDataPathPrefix = u"tarvik://data/";

String FixDataPath(const String& path);
// The path of a data file inside the data folder, or nullopt for a path
// outside it.
std::optional<String> PathInData(const String& path);

}  // namespace data
