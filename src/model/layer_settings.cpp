/*
 * Stores numbers given by events in a layer's fields, narrowing or clamping each one to what its
 * field holds. The setters do not depend on one another, so their order does not matter.
 */
#include "model/layer_settings.h"

namespace kesp {

void setLayerTileSize(Layer& layer, int32_t width, int32_t height) {
    layer.tileWidth = static_cast<uint16_t>(width);
    layer.tileHeight = static_cast<uint16_t>(height);
}

void setLayerWrapping(Layer& layer, int32_t wrapX, int32_t wrapY) {
    layer.wrapX = wrapX != 0;
    layer.wrapY = wrapY != 0;
}

void setLayerOffset(Layer& layer, int32_t x, int32_t y) {
    // 40000 keeps its low 16 bits and is stored as -25536.
    layer.offsetX = static_cast<int16_t>(x);
    layer.offsetY = static_cast<int16_t>(y);
}

void setLayerVisible(Layer& layer, int32_t visible) { layer.visible = visible != 0; }

void setLayerOpacity(Layer& layer, float opacity) {
    layer.opacity = opacity > 1.0f ? 1.0f : opacity < 0.0f ? 0.0f : opacity;
}

}  // namespace kesp
