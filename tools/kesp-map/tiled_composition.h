#pragma once
// How Tiled composes a tile onto its picture, to the last rounding, so that kesp-map render
// gives Tiled's own pixels. Tiled draws into a straight-alpha 8-bit picture through Qt's
// raster engine (Qt 5.15), which draws each row of a tile as one run: it reads the run from
// the picture into 16-bit premultiplied colour, lays the tile's row over it, and writes the
// run back. How a pixel is read and written depends on its neighbours in the run: Qt reads
// runs of 8 pixels at once (exactly where all 8 are opaque) and writes runs of 4 (through a
// float reciprocal where they are translucent), and handles the rest one by one. This is
// that arithmetic, as Qt runs it on an x86-64 processor with AVX2 and SSE4.1. Every pixel the
// tile covers goes through it, even where the tile itself is transparent.
#include <cstdint>
#include <vector>

namespace kesp::tool {

// A pixel in 16-bit premultiplied colour: red, green, blue, alpha.
struct WidePixel {
    uint32_t channel[4];
};

// The 0-255 factor Qt draws a layer of this opacity with.
uint32_t layerAlphaFactor(float opacity);

// A tile pixel as the drawing reads it: straight 8-bit RGBA premultiplied, then widened; a
// pixel of the tileset's transparent colour is no colour at all.
WidePixel tilePixel(const uint8_t* rgba, bool transparentColor);

// Lays `tile` over the run of straight 8-bit RGBA pixels at `run` (as many as `tile` has), with
// the layer's alpha factor.
void composeRun(uint8_t* run, const std::vector<WidePixel>& tile, uint32_t alphaFactor);

}  // namespace kesp::tool
