#include "value_tiles.h"

#include <algorithm>
#include <string>

namespace kesp::tool {

namespace {

constexpr uint32_t kGlyphWidth = 3, kGlyphHeight = 5;
constexpr uint8_t kBackgroundAlpha = 150;

// Digits and the minus sign, 3 x 5 pixels, a row to each 3-bit number (high bit left).
uint8_t glyphRow(char c, uint32_t row) {
    static const uint8_t digits[10][kGlyphHeight] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
    if (c == '-') return row == 2 ? 7 : 0;
    return digits[c - '0'][row];
}

// A light colour of its own for each value, from the golden angle round the colour wheel.
void keyColour(int64_t value, uint8_t* rgba) {
    const uint32_t hue = static_cast<uint32_t>((static_cast<uint64_t>(value) * 137u) % 360u);
    const uint32_t sector = hue / 60, within = hue % 60;
    const uint8_t high = 235, low = 120;
    const uint8_t rising = static_cast<uint8_t>(low + (high - low) * within / 60);
    const uint8_t falling = static_cast<uint8_t>(high - (high - low) * within / 60);
    const uint8_t table[6][3] = {{high, rising, low}, {falling, high, low}, {low, high, rising},
                                 {low, falling, high}, {rising, low, high}, {high, low, falling}};
    std::copy_n(table[sector], 3, rgba);
    rgba[3] = kBackgroundAlpha;
}

void drawTile(Image& image, uint32_t left, uint32_t top, uint32_t width, uint32_t height, int64_t value) {
    uint8_t background[4];
    keyColour(value, background);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            std::copy_n(background, 4, &image.rgba[((size_t{top} + y) * image.width + left + x) * 4]);
    const std::string text = std::to_string(value);
    const uint32_t textWidth = static_cast<uint32_t>(text.size()) * (kGlyphWidth + 1) - 1;
    if (width < textWidth + 2 || height < kGlyphHeight + 2) return;
    // Digits of one size for all values of a tileset, as large as the tile's height allows a
    // few lines of, and a pixel clear of the tile's edges.
    const uint32_t scale = std::max(1u, std::min({(width - 2) / textWidth, (height - 2) / kGlyphHeight, height / 12}));
    const uint32_t x0 = left + (width - textWidth * scale) / 2, y0 = top + (height - kGlyphHeight * scale) / 2;
    for (size_t i = 0; i < text.size(); ++i)
        for (uint32_t row = 0; row < kGlyphHeight * scale; ++row)
            for (uint32_t column = 0; column < kGlyphWidth * scale; ++column) {
                if (!(glyphRow(text[i], row / scale) >> (kGlyphWidth - 1 - column / scale) & 1)) continue;
                const size_t x = x0 + i * (kGlyphWidth + 1) * scale + column, y = y0 + row;
                uint8_t* p = &image.rgba[(y * image.width + x) * 4];
                p[0] = p[1] = p[2] = 16;
                p[3] = 255;
            }
}

}  // namespace

Image drawValueTiles(const std::vector<int64_t>& values, uint32_t tileWidth, uint32_t tileHeight) {
    Image image;
    const uint32_t rows = static_cast<uint32_t>((values.size() + kValueTilesetColumns - 1) / kValueTilesetColumns);
    image.width = kValueTilesetColumns * tileWidth;
    image.height = rows * tileHeight;
    image.rgba.assign(size_t{image.width} * image.height * 4, 0);
    for (size_t i = 0; i < values.size(); ++i)
        drawTile(image, static_cast<uint32_t>(i % kValueTilesetColumns) * tileWidth,
                 static_cast<uint32_t>(i / kValueTilesetColumns) * tileHeight, tileWidth, tileHeight, values[i]);
    return image;
}

}  // namespace kesp::tool
