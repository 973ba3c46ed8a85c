#include "tiled_composition.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace kesp::tool {

namespace {

constexpr uint32_t kAlpha = 3;
constexpr uint32_t kOpaque = 0xFFFF;
constexpr uint32_t kReadRun = 8;   // pixels Qt reads from the picture at once
constexpr uint32_t kWriteRun = 4;  // pixels Qt writes to the picture at once
constexpr uint32_t kLongestRun = 2048;  // longer rows Qt draws as runs of this length

uint32_t widen(uint32_t c) { return c * 257; }

// x / 65535 for x up to 65535 * 65535, rounded as Qt rounds it.
uint32_t divide65535(uint32_t x) { return (x + (x >> 16) + 0x8000) >> 16; }

// A 16-bit channel to 8 bits, rounded as Qt rounds it.
uint32_t narrow(uint32_t c) {
    const uint32_t t = c + 128;
    return std::min<uint32_t>((t - (t >> 8)) >> 8, 255);
}

WidePixel times(const WidePixel& p, uint32_t factor) {
    WidePixel r;
    for (uint32_t c = 0; c < 4; ++c) r.channel[c] = divide65535(p.channel[c] * factor);
    return r;
}

// 1 / a as the processor's reciprocal estimate gives it after one Newton-Raphson step, which
// is how Qt divides by alpha. Where the processor has no such estimate, the exact quotient
// stands in for it.
float reciprocal(float a) {
#if defined(__SSE__)
    const __m128 va = _mm_set_ss(a);
    __m128 ia = _mm_rcp_ss(va);
    ia = _mm_sub_ss(_mm_add_ss(ia, ia), _mm_mul_ss(ia, _mm_mul_ss(ia, va)));
    return _mm_cvtss_f32(ia);
#else
    const float ia = 1.0f / a;
    return (ia + ia) - ia * (ia * a);
#endif
}

// c * scale rounded to the nearest integer (ties to even), within [0, most].
uint32_t scaled(uint32_t c, float scale, uint32_t most) {
    const float v = std::nearbyint(static_cast<float>(c) * scale);
    return v > 0 ? static_cast<uint32_t>(std::min(v, static_cast<float>(most))) : 0;
}

// A run of up to 8 straight 8-bit pixels read as Qt reads them: exactly widened where all are
// opaque, else each premultiplied by a rounded-down product that is then nudged up past half.
void readRun(const uint8_t* run, uint32_t count, WidePixel* into) {
    bool allOpaque = true;
    for (uint32_t i = 0; i < count; ++i) allOpaque = allOpaque && run[i * 4 + kAlpha] == 255;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = run + i * 4;
        const uint32_t alpha = widen(p[kAlpha]);
        for (uint32_t c = 0; c < kAlpha; ++c) {
            uint32_t v = widen(p[c]);
            if (!allOpaque) {
                v = v * alpha >> 16;
                v += v >> 15;
            }
            into[i].channel[c] = v;
        }
        into[i].channel[kAlpha] = alpha;
    }
}

// One pixel written alone: made straight in 16 bits, then narrowed.
void writePixel(const WidePixel& p, uint8_t* to) {
    const uint32_t alpha = p.channel[kAlpha];
    if (alpha == 0) {
        std::fill_n(to, 4, 0);
        return;
    }
    const float scale = alpha == kOpaque ? 0.0f : reciprocal(static_cast<float>(alpha)) * 65535.0f;
    for (uint32_t c = 0; c < kAlpha; ++c)
        to[c] = static_cast<uint8_t>(narrow(alpha == kOpaque ? p.channel[c] : scaled(p.channel[c], scale, kOpaque)));
    to[kAlpha] = static_cast<uint8_t>(narrow(alpha));
}

// A run of 4 written at once: narrowed where all are opaque, else each made straight and
// narrowed in one float step.
void writeRun(const WidePixel* run, uint8_t* to) {
    bool allOpaque = true;
    for (uint32_t i = 0; i < kWriteRun; ++i) allOpaque = allOpaque && run[i].channel[kAlpha] == kOpaque;
    for (uint32_t i = 0; i < kWriteRun; ++i) {
        const WidePixel& p = run[i];
        uint8_t* out = to + i * 4;
        const uint32_t alpha = p.channel[kAlpha];
        if (alpha == 0) {
            std::fill_n(out, 4, 0);
            continue;
        }
        const float scale = reciprocal(static_cast<float>(alpha)) * 255.0f;
        for (uint32_t c = 0; c < kAlpha; ++c)
            out[c] = static_cast<uint8_t>(allOpaque ? narrow(p.channel[c]) : scaled(p.channel[c], scale, 255));
        out[kAlpha] = static_cast<uint8_t>(narrow(alpha));
    }
}

void composeShortRun(uint8_t* run, const WidePixel* tile, uint32_t count, uint32_t alphaFactor) {
    WidePixel picture[kLongestRun];
    for (uint32_t at = 0; at < count; at += kReadRun)
        readRun(run + at * 4, std::min(kReadRun, count - at), &picture[at]);
    for (uint32_t i = 0; i < count; ++i) {
        WidePixel s = tile[i];
        if (s.channel[kAlpha] == 0) continue;
        if (alphaFactor != 255) s = times(s, widen(alphaFactor));
        else if (s.channel[kAlpha] == kOpaque) {
            picture[i] = s;
            continue;
        }
        const WidePixel d = times(picture[i], kOpaque - s.channel[kAlpha]);
        for (uint32_t c = 0; c < 4; ++c) picture[i].channel[c] = s.channel[c] + d.channel[c];
    }
    uint32_t at = 0;
    for (; at + kWriteRun <= count; at += kWriteRun) writeRun(&picture[at], run + at * 4);
    for (; at < count; ++at) writePixel(picture[at], run + at * 4);
}

}  // namespace

uint32_t layerAlphaFactor(float opacity) {
    const double clamped = std::clamp(static_cast<double>(opacity), 0.0, 1.0);
    return 255 * static_cast<uint32_t>(clamped * 256) >> 8;
}

WidePixel tilePixel(const uint8_t* rgba, bool transparentColor) {
    WidePixel p{};
    if (transparentColor) return p;
    const uint32_t alpha = rgba[kAlpha];
    for (uint32_t c = 0; c < kAlpha; ++c) {
        const uint32_t t = rgba[c] * alpha;
        p.channel[c] = widen((t + (t >> 8) + 0x80) >> 8);
    }
    p.channel[kAlpha] = widen(alpha);
    return p;
}

void composeRun(uint8_t* run, const std::vector<WidePixel>& tile, uint32_t alphaFactor) {
    for (size_t start = 0; start < tile.size(); start += kLongestRun)
        composeShortRun(run + start * 4, &tile[start], static_cast<uint32_t>(std::min<size_t>(kLongestRun, tile.size() - start)),
                        alphaFactor);
}

}  // namespace kesp::tool
