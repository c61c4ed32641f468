/*
 * Short resource names get kDataPathPrefix prepended, and PathInData strips that prefix off again.
 */
#include "host/data.h"

namespace data {

String FixDataPath(const String& path) {
    size_t schemeEnd = path.find(u":/");
    // A scheme counts only if the first '/' is the one just after the colon: "a/b:/c" is still
    // prefixed.
    if (schemeEnd != String::npos && path.find(u'/') == schemeEnd + 1) return path;
    if (path.rfind(u"./", 0) == 0 || path.rfind(u"/", 0) == 0) return path;
    return String(kDataPathPrefix) + path;
}

std::optional<String> PathInData(const String& path) {
    if (!path.starts_with(kDataPathPrefix)) return std::nullopt;
    return path.substr(kDataPathPrefix.size());
}

}  // namespace data
