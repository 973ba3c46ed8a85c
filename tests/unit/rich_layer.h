#pragma once
// What the rich maps of the map file tests and of kesp-map's tests share: a layer whose
// fields a map file carries are set away from a new layer's values, so that a round trip
// that drops or mixes one shows it. Each map adds what it needs besides.
#include "model/layer.h"

namespace kesp::test {

inline void setLayerFieldsAwayFromDefaults(Layer& layer) {
    layer.offsetX = -7;
    layer.offsetY = 9;
    layer.scrollX = 0.5f;
    layer.scrollY = 2.25f;
    layer.wrapX = 1;
    layer.opacity = 0.75f;
    layer.collisionTilesetIndex = 1;
    layer.tilesetLink = 0;
    layer.animationLink = 1;
}

}  // namespace kesp::test
