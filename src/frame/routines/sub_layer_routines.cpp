// Sub-layers of the current layer: adding, deleting, writing, randomising, linking, reading.
#include <cstring>

#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/random_generator.h"
#include "model/sub_layer_ops.h"

namespace kesp::routines {
namespace {

// Keeps the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, where a cast
// would give 1. This lets float values share setValue and fillValue with the integer ones. memcpy
// is used because reading a float through a uint32_t pointer breaks the aliasing rules.
uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Shared by the add actions, which differ only in cell size and default. Without a current layer
// nothing is added, and the action still returns 0.
int32_t addToCurrentLayer(MapObject* map, int32_t cellSize, int32_t defaultValue) {
    if (map->currentLayer) addSubLayer(*map->currentLayer, cellSize, static_cast<uint32_t>(defaultValue));
    return 0;
}

// The cast turns a negative index into a huge one, so -1 becomes 4294967295 and fails the same
// range check as an index past the end. Callers get null both for that and for a map without a
// current layer.
SubLayer* currentSubLayer(MapObject* map, int32_t index) {
    return map->currentLayer ? arrayAt(map->currentLayer->subLayers, static_cast<uint32_t>(index)) : nullptr;
}

// The map is marked for redraw only if the cell was really written and the caller asked for it, so
// a position that setSubLayerValue rejects costs no redraw. The value arrives as raw bits, whether
// it began as an integer or a float.
int32_t setValue(MapObject* map, int32_t index, int32_t x, int32_t y, uint32_t value, bool redraws) {
    SubLayer* s = currentSubLayer(map, index);
    if (s && setSubLayerValue(*s, static_cast<uint32_t>(x), static_cast<uint32_t>(y), value) && redraws)
        markRedraw(map);
    return 0;
}

// Unlike setValue, this marks a redraw after every fill, and does nothing at all when the
// sub-layer does not exist.
int32_t fillValue(MapObject* map, int32_t index, uint32_t value) {
    SubLayer* s = currentSubLayer(map, index);
    if (!s) return 0;
    fillSubLayer(*s, value);
    markRedraw(map);
    return 0;
}

// The member pointer selects which of the layer's link fields is written, so the three link
// actions share one body. The index is stored in one byte and is not checked against the existing
// sub-layers: 3 stays 3, -1 becomes 255 and 256 becomes 0.
int32_t linkSubLayer(MapObject* map, uint8_t Layer::*link, int32_t index) {
    if (!map->currentLayer) return 0;
    map->currentLayer->*link = static_cast<uint8_t>(index);
    markRedraw(map);
    return 0;
}

// A cell read by layer index, sub-layer index and cell, in that order of checks; null when
// any of them is out of range. Inline in each read: its service calls and checks are the
// routine.
[[gnu::always_inline]] inline const SubLayer* cellOwner(MapObject* map, int32_t token, uint32_t& x, uint32_t& y) {
    ExpressionParams params(map, token);
    // Each call takes the next parameter, so these four reads must stay in this order and come
    // before the first return. It also means x and y are set even when the result is null.
    const uint32_t layerIndex = params.nextIndex();
    const uint32_t subIndex = params.nextIndex();
    x = params.nextIndex();
    y = params.nextIndex();
    const Layer* layer = layerAt(*map->layers, layerIndex);
    // The cell is tested against the layer before the sub-layer is looked up. Being unsigned, x
    // and y need no test for negatives: -1 arrives as 4294967295 and fails the upper bound.
    if (!layer || x >= layer->width || y >= layer->height) return nullptr;
    const SubLayer* s = arrayAt(layer->subLayers, subIndex);
    // The sub-layer always has its layer's size; checking its own keeps a read inside it.
    return s && s->cells && x < s->width && y < s->height ? s : nullptr;
}

}  // namespace

int32_t KESP_STDCALL actAddSmallSubLayer(MapObject* map, int32_t, int32_t) {
    return addToCurrentLayer(map, 1, 0);
}
int32_t KESP_STDCALL actAddMediumSubLayer(MapObject* map, int32_t, int32_t) {
    return addToCurrentLayer(map, 2, 0);
}
int32_t KESP_STDCALL actAddLargeSubLayer(MapObject* map, int32_t, int32_t) {
    return addToCurrentLayer(map, 4, 0);
}
int32_t KESP_STDCALL actAddSmallSubLayerWithDefault(MapObject* map, int32_t param1, int32_t) {
    return addToCurrentLayer(map, 1, param1);
}
int32_t KESP_STDCALL actAddSubLayerWithSize(MapObject* map, int32_t param1, int32_t) {
    return addToCurrentLayer(map, param1, 0);
}
int32_t KESP_STDCALL actAddSubLayerWithSizeAndDefault(MapObject* map, int32_t param1, int32_t param2) {
    return addToCurrentLayer(map, param1, param2);
}

int32_t KESP_STDCALL actSetSubLayerValue(MapObject* map, int32_t, int32_t) {
    // One statement per parameter fixes the order in which they are taken. Written as arguments of
    // a single call, their order of evaluation would be unspecified and index, x, y and value
    // could be mixed up.
    const int32_t index = nextIntParam(map);
    const int32_t x = nextIntParam(map);
    const int32_t y = nextIntParam(map);
    const int32_t value = nextIntParam(map);
    return setValue(map, index, x, y, static_cast<uint32_t>(value), false);
}

int32_t KESP_STDCALL actSetSubLayerFloatValue(MapObject* map, int32_t, int32_t) {
    const int32_t index = nextIntParam(map);
    const int32_t x = nextIntParam(map);
    const int32_t y = nextIntParam(map);
    // The fourth parameter has to be taken with the float reader; floatBits then turns it into the
    // 32-bit form that setValue stores.
    const float value = nextFloatParam(map);
    return setValue(map, index, x, y, floatBits(value), true);
}

int32_t KESP_STDCALL actFillSubLayer(MapObject* map, int32_t param1, int32_t param2) {
    return fillValue(map, param1, static_cast<uint32_t>(param2));
}

int32_t KESP_STDCALL actFillSubLayerFloat(MapObject* map, int32_t, int32_t) {
    const int32_t index = nextIntParam(map);
    const float value = nextFloatParam(map);
    return fillValue(map, index, floatBits(value));
}

int32_t KESP_STDCALL actClearSubLayer(MapObject* map, int32_t param1, int32_t) {
    SubLayer* s = currentSubLayer(map, param1);
    // The sub-layer is looked up here only to get its own default value, and fillValue finds it
    // again by index. The null test must come first because defaultValue is read through the
    // pointer.
    return s ? fillValue(map, param1, s->defaultValue) : 0;
}

int32_t KESP_STDCALL actRandomizeSubLayer(MapObject* map, int32_t, int32_t) {
    const int32_t index = nextIntParam(map);
    // All three parameters are taken before the sub-layer is looked up, so an invalid index still
    // uses them up. The limits go to randomizeSubLayer in the order given, without being compared
    // here.
    const int32_t minimum = nextIntParam(map);
    const int32_t maximum = nextIntParam(map);
    SubLayer* s = currentSubLayer(map, index);
    if (!s) return 0;
    randomizeSubLayer(*s, minimum, maximum, processRandom());
    markRedraw(map);
    return 0;
}

// The index goes on unchecked by currentSubLayer, so fillSubLayerAtCursor receives it as an
// unsigned number, with -1 as 4294967295. No redraw is marked at this level.
int32_t KESP_STDCALL actFillSubLayerAtCursor(MapObject* map, int32_t param1, int32_t param2) {
    if (map->currentLayer)
        fillSubLayerAtCursor(*map->currentLayer, static_cast<uint32_t>(param1), map->cursor,
                             static_cast<uint32_t>(param2));
    return 0;
}

int32_t KESP_STDCALL actFillSubLayerAtCursorFloat(MapObject* map, int32_t, int32_t) {
    // The parameters are taken even when there is no current layer, index first and value second.
    const int32_t index = nextIntParam(map);
    const float value = nextFloatParam(map);
    if (map->currentLayer)
        fillSubLayerAtCursor(*map->currentLayer, static_cast<uint32_t>(index), map->cursor, floatBits(value));
    return 0;
}

int32_t KESP_STDCALL actLinkAnimationSubLayer(MapObject* map, int32_t param1, int32_t) {
    return linkSubLayer(map, &Layer::animationLink, param1);
}
int32_t KESP_STDCALL actLinkTilesetSubLayer(MapObject* map, int32_t param1, int32_t) {
    return linkSubLayer(map, &Layer::tilesetLink, param1);
}
int32_t KESP_STDCALL actLinkFrameOffsetSubLayer(MapObject* map, int32_t param1, int32_t) {
    return linkSubLayer(map, &Layer::frameOffsetLink, param1);
}

int32_t KESP_STDCALL actDeleteAllSubLayers(MapObject* map, int32_t, int32_t) {
    if (!map->currentLayer) return 0;
    deleteAllSubLayers(*map->currentLayer);
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actDeleteSubLayer(MapObject* map, int32_t param1, int32_t) {
    // A non-null result also proves that there is a current layer, which is what allows the
    // dereference on the next line. An invalid index returns early and leaves the display
    // unmarked.
    if (!currentSubLayer(map, param1)) return 0;
    deleteSubLayer(*map->currentLayer, static_cast<uint32_t>(param1));
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL expSubLayerByteVal(MapObject* map, int32_t token) {
    // These can stay uninitialised because cellOwner assigns both before any of its returns, and
    // they are read only when it returns a sub-layer.
    uint32_t x, y;
    const SubLayer* s = cellOwner(map, token, x, y);
    return s ? subLayerByte(*s, x, y) : 0;
}

int32_t KESP_STDCALL expSubLayerIntVal(MapObject* map, int32_t token) {
    uint32_t x, y;
    const SubLayer* s = cellOwner(map, token, x, y);
    // The stored bits are read back as signed, so a cell holding 0xFFFFFFFF gives -1. A cell out
    // of range gives 0, which the caller cannot tell from a stored 0.
    return s ? static_cast<int32_t>(subLayerInt(*s, x, y)) : 0;
}

int32_t KESP_STDCALL expSubLayerFloatVal(MapObject* map, int32_t token) {
    uint32_t x, y;
    const SubLayer* s = cellOwner(map, token, x, y);
    // Even a failed lookup goes through floatResult, so the expression hands back a float in both
    // cases instead of a plain integer 0.
    return floatResult(map, s ? subLayerFloat(*s, x, y) : 0.0f);
}

int32_t KESP_STDCALL expSubLayerCount(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    const Layer* layer = layerAt(*map->layers, params.nextIndex());
    return layer ? static_cast<int32_t>(arrayCount(layer->subLayers)) : 0;
}

int32_t KESP_STDCALL expSubLayerCellSize(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    // Both indexes are taken before the layer is tested, in the order layer, then sub-layer.
    const uint32_t layerIndex = params.nextIndex();
    const uint32_t subIndex = params.nextIndex();
    const Layer* layer = layerAt(*map->layers, layerIndex);
    const SubLayer* s = layer ? arrayAt(layer->subLayers, subIndex) : nullptr;
    return s ? static_cast<int8_t>(s->cellSize) : 0;
}

}  // namespace kesp::routines
