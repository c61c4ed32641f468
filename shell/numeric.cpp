#include "shell/numeric.h"

#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The last answers of a function of one float, by the argument's bits: the
// ring and the colour wheels ask for the same few hundred whole-degree angles
// tick after tick, and a sine costs several times a look-up. An answer comes
// from the function itself, so it is the same whether remembered or not.
template <float (*Compute)(float)>
class RecentAnswers {
public:
    float operator()(float argument) {
        uint32_t bits;
        memcpy(&bits, &argument, sizeof bits);
        Entry& entry = entries[(bits * 2654435761u) >> (32 - kLogSize)];
        // Keys are stored plus one, so the zeroed table remembers nothing.
        if (entry.keyPlusOne == bits + 1 && bits + 1 != 0) return entry.value;
        entry.keyPlusOne = bits + 1;
        entry.value = Compute(argument);
        return entry.value;
    }

private:
    static constexpr int kLogSize = 12;
    struct Entry {
        uint32_t keyPlusOne;
        float value;
    };
    Entry entries[1 << kLogSize] = {};
};

float ComputeSinDeg(float degrees) { return static_cast<float>(std::sin(static_cast<double>(degrees * D2R))); }
float ComputeCosDeg(float degrees) { return static_cast<float>(std::cos(static_cast<double>(degrees * D2R))); }

RecentAnswers<ComputeSinDeg> recentSines;
RecentAnswers<ComputeCosDeg> recentCosines;

}  // namespace

float SinDeg(float degrees) { return recentSines(degrees); }
float CosDeg(float degrees) { return recentCosines(degrees); }

namespace {

size_t Widen(const char* bytes, char16_t* out) {
    size_t length = strlen(bytes);
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
    return length;
}

}  // namespace

size_t FormatNumber(int value, char16_t* out) {
    char bytes[32];
    snprintf(bytes, sizeof bytes, "%d", value);
    return Widen(bytes, out);
}

size_t FormatNumber(float value, char16_t* out) {
    // "%.17lg" of any double fits in 24 bytes ("-1.2345678901234567e+308").
    char bytes[32];
    snprintf(bytes, sizeof bytes - 2, "%.17lg", static_cast<double>(value));
    // Whole numbers read as floats; "inf" and "nan" gain ".0" as well.
    if (!strchr(bytes, '.') && !strchr(bytes, 'e')) strcat(bytes, ".0");
    return Widen(bytes, out);
}

String NumberText(int value) {
    char16_t units[32];
    return String(units, FormatNumber(value, units));
}

String NumberText(float value) {
    char16_t units[32];
    return String(units, FormatNumber(value, units));
}
