// Does the platform's libm give the game the same sines, cosines and arc
// tangents on every build? The game calls sin, cos and atan2 in double and
// keeps the result as a float (shell/numeric.cpp SinDeg/CosDeg, game/ship.cpp
// ToDegrees(atan2)), so only a difference that survives that rounding can
// change a run. tools/libm-compare builds this program for each platform:
//
//   libm_compare write FILE   # this libm's double results, the reference
//   libm_compare check FILE   # this libm against the reference: per set of
//                             # inputs, how many double and float results differ
//
// The inputs are those the game can pass, computed as the game computes them:
//   degrees  every 131st float in [-1080, 1080] (by bit pattern, both signs)
//   millis   every multiple of 0.001 degree in [-1080, 1080]
//     for both: radians = degrees * D2R in float, then sin and cos in double;
//   atan2    a grid of positions from the arena's centre, dx and dy in
//            [-1024, 1024] by 0.5, and of steering vectors in [-1, 1] by 1/256,
//            then degrees = float(atan2(dx, dy) * R2D).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr float D2R = 0.017453292f;  // the game's constants (graphics/degrees.h)
constexpr float R2D = 57.2957795f;

// std::bit_cast, which emscripten's C++ library lacks.
template <typename To, typename From>
To BitCast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    memcpy(&to, &from, sizeof to);
    return to;
}

// One result: the libm's double, and the float the game keeps of it.
struct Result {
    double exact;
    float kept;
};

// The results of one set of inputs, written to or checked against a file.
class Comparison {
public:
    Comparison(FILE* file, bool writing) : file(file), writing(writing) {}

    void Begin(const char* set) {
        name = set;
        count = doubleDiffers = floatDiffers = shown = 0;
    }

    // what names the input for the report (e.g. "sin(12.5 deg)").
    void Add(Result result, const char* what, double a, double b = 0) {
        ++count;
        if (writing) {
            if (fwrite(&result.exact, sizeof result.exact, 1, file) != 1) Fail("cannot write the reference");
            return;
        }
        double reference;
        if (fread(&reference, sizeof reference, 1, file) != 1) Fail("the reference is short");
        if (BitCast<uint64_t>(reference) == BitCast<uint64_t>(result.exact)) return;
        ++doubleDiffers;
        const float kept = KeepLike(what, reference);
        if (BitCast<uint32_t>(kept) == BitCast<uint32_t>(result.kept)) return;
        ++floatDiffers;
        if (shown++ < 10)
            printf("  float differs: %s(%.9g, %.9g): %.9g here, %.9g in the reference\n", what, a, b,
                   static_cast<double>(result.kept), static_cast<double>(kept));
    }

    void End() {
        if (writing) {
            printf("%-8s %10llu results written\n", name, static_cast<unsigned long long>(count));
        } else {
            printf("%-8s %10llu results: %llu double results differ, %llu float results differ\n", name,
                   static_cast<unsigned long long>(count), static_cast<unsigned long long>(doubleDiffers),
                   static_cast<unsigned long long>(floatDiffers));
            totalFloatDiffers += floatDiffers;
        }
    }

    uint64_t TotalFloatDiffers() const { return totalFloatDiffers; }

private:
    // The reference's double made into the float the game keeps of it.
    static float KeepLike(const char* what, double reference) {
        if (strcmp(what, "atan2") == 0) return static_cast<float>(reference * R2D);
        return static_cast<float>(reference);
    }

    [[noreturn]] static void Fail(const char* why) {
        fprintf(stderr, "libm_compare: %s\n", why);
        exit(2);
    }

    FILE* file;
    bool writing;
    const char* name = "";
    uint64_t count = 0, doubleDiffers = 0, floatDiffers = 0, shown = 0, totalFloatDiffers = 0;
};

// sin and cos of one angle in degrees, as SinDeg and CosDeg compute them.
void AddAngle(Comparison& comparison, float degrees) {
    const double radians = static_cast<double>(degrees * D2R);
    const double s = std::sin(radians), c = std::cos(radians);
    comparison.Add({s, static_cast<float>(s)}, "sin", degrees);
    comparison.Add({c, static_cast<float>(c)}, "cos", degrees);
}

void AddArcTangent(Comparison& comparison, float dx, float dy) {
    const double theta = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
    comparison.Add({theta, static_cast<float>(theta * R2D)}, "atan2", dx, dy);
}

void CompareAll(Comparison& comparison) {
    comparison.Begin("degrees");
    const uint32_t last = BitCast<uint32_t>(1080.0f);
    for (uint32_t bits = 0; bits <= last; bits += 131) {
        AddAngle(comparison, BitCast<float>(bits));
        AddAngle(comparison, -BitCast<float>(bits));
    }
    comparison.End();

    comparison.Begin("millis");
    for (int k = -1080000; k <= 1080000; ++k) AddAngle(comparison, static_cast<float>(k / 1000.0));
    comparison.End();

    comparison.Begin("atan2");
    for (int i = -2048; i <= 2048; ++i)
        for (int j = -2048; j <= 2048; ++j) AddArcTangent(comparison, i * 0.5f, j * 0.5f);
    for (int i = -256; i <= 256; ++i)
        for (int j = -256; j <= 256; ++j) AddArcTangent(comparison, i / 256.0f, j / 256.0f);
    comparison.End();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (strcmp(argv[1], "write") != 0 && strcmp(argv[1], "check") != 0)) {
        fprintf(stderr, "usage: libm_compare write|check FILE\n");
        return 2;
    }
    const bool writing = strcmp(argv[1], "write") == 0;
    FILE* file = fopen(argv[2], writing ? "wb" : "rb");
    if (!file) {
        fprintf(stderr, "libm_compare: cannot open %s\n", argv[2]);
        return 2;
    }
    std::vector<char> buffer(1 << 20);
    setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    Comparison comparison(file, writing);
    CompareAll(comparison);
    fclose(file);
    return comparison.TotalFloatDiffers() == 0 ? 0 : 1;
}
