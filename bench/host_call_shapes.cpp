#include "bench/host_call_shapes.h"

#include <cstring>

#include "frame/declarations/ace_ids.h"
#include "frame/edit_data.h"
#include "frame/host_services.h"
#include "frame/host_text.h"

extern "C" int32_t KESP_STDCALL GetRunObjectInfos(void*, kesp::RunObjectInfo*);
extern "C" int32_t KESP_STDCALL CreateRunObject(kesp::MapObject*, const kesp::EditData*, void*);
extern "C" int32_t KESP_STDCALL DestroyRunObject(kesp::MapObject*, int32_t);

namespace kesp::bench {
namespace {

// What the services hand out: every integer parameter is gInt, every float 1.0, every pointer
// parameter gPointer, every expression text "name".
int32_t gInt = 0;
void* gPointer = nullptr;
const char kName[] = "name";
const char16_t kWideName[] = u"name";
char gResultBuffer[64];

int32_t KESP_STDCALL nextParameter(void*, int32_t selector, int32_t) {
    if (selector == -1) return reinterpret_cast<int32_t>(gPointer);
    return selector == 2 ? 0x3F800000 : gInt;
}
int32_t KESP_STDCALL expressionParameter(void*, int32_t selector, int32_t) {
    return selector == 1 ? reinterpret_cast<int32_t>(kName) : gInt;
}
int32_t KESP_STDCALL resultBuffer(void*, int32_t, int32_t) { return reinterpret_cast<int32_t>(gResultBuffer); }
int32_t KESP_STDCALL nothing(void*, int32_t, int32_t) { return 0; }

}  // namespace

BenchHost::BenchHost() {
    auto put = [&](size_t at, auto fn) { std::memcpy(runHeader.data() + at, &fn, sizeof fn); };
    put(service::kNextParameter, &nextParameter);
    put(service::kFirstExpressionParam, &expressionParameter);
    put(service::kNextExpressionParam, &expressionParameter);
    put(service::kTextResultBuffer, &resultBuffer);
    for (size_t at : {service::kRaiseCondition, service::kHostInformation, service::kRedisplayObject})
        put(at, &nothing);
    void* header = runHeader.data();
    std::memcpy(record.data() + 8, &header, sizeof header);
    std::memcpy(viewport.data() + 8, &header, sizeof header);
    GetRunObjectInfos(nullptr, &info);
    kesp::EditData edit{};
    edit.flags = 0x60;
    CreateRunObject(map, &edit, nullptr);
    // An 8 x 8 layer with a sub-layer of 4-byte cells, a tileset, and an integer property
    // "name": the routines below find what they look for at index 0, cell (0, 0).
    action(kesp::action::kAddLayer)(map, 8, 8);
    action(kesp::action::kAddSubLayerWithSize)(map, 4, 0);
    action(kesp::action::kAddTileset)(map, 0, 0);
    gPointer = const_cast<char16_t*>(kWideName);
    gInt = 5;
    action(kesp::action::kSetMapPropertyInt)(map, 0, 0);
    gInt = 0;
}

BenchHost::~BenchHost() { DestroyRunObject(map, 0); }

namespace {

// The floors: the service calls alone, read from the run header as the host lays it out.
int32_t hostCall(void* object, size_t position, int32_t a, int32_t b) {
    void* header;
    std::memcpy(&header, static_cast<uint8_t*>(object) + 8, sizeof header);
    kesp::HostService fn;
    std::memcpy(&fn, static_cast<uint8_t*>(header) + position, sizeof fn);
    return fn(object, a, b);
}

// Action or condition parameters with these selectors (0 integer, 2 float, -1 pointer).
template <int32_t... Selectors>
int32_t KESP_STDCALL floorAction([[maybe_unused]] MapObject* map, int32_t, int32_t) {
    return (0 + ... + hostCall(map, service::kNextParameter, Selectors, 0));
}

// Expression parameters with these selectors (0 integer, 1 text): the first from the first
// service, the others from the next one.
template <int32_t First, int32_t... Rest>
int32_t KESP_STDCALL floorExpression(MapObject* map, int32_t token) {
    const int32_t widened = static_cast<int16_t>(token);
    return hostCall(map, service::kFirstExpressionParam, First, widened) +
           (0 + ... + hostCall(map, service::kNextExpressionParam, Rest, widened));
}

int32_t KESP_STDCALL floorNoCall(MapObject*, int32_t) { return 0; }

// A pointer parameter, then the redisplay service of the object it names.
int32_t KESP_STDCALL floorDetach(MapObject* map, int32_t, int32_t) {
    const int32_t object = hostCall(map, service::kNextParameter, -1, 0);
    return object + hostCall(reinterpret_cast<void*>(object), service::kRedisplayObject, 0, 0);
}

// A text parameter converted by the text rule, as every action's text parameter is.
int32_t KESP_STDCALL floorTextAction(MapObject* map, int32_t, int32_t) {
    HostText text;
    convertHostText(reinterpret_cast<const uint16_t*>(hostCall(map, service::kNextParameter, -1, 0)), text);
    return text.text[0];
}

// A text parameter, then a text-result buffer for the formatted value ("5" and its zero).
int32_t KESP_STDCALL floorTextToBuffer(MapObject* map, int32_t token) {
    const int32_t widened = static_cast<int16_t>(token);
    return hostCall(map, service::kFirstExpressionParam, 1, widened) +
           hostCall(map, service::kTextResultBuffer, 0, 2);
}

}  // namespace

const Shape kShapes[] = {
    {"action_0/MaximizeCursor", Kind::kAction, action::kMaximizeCursor, floorAction<>, nullptr},
    {"action_1_value/SetCurrentLayer", Kind::kAction, action::kSetCurrentLayer, floorAction<>, nullptr},
    {"action_1_int/SetCurrentTileset", Kind::kAction, action::kSetCurrentTileset, floorAction<0>, nullptr},
    {"action_2_values/MoveCursor", Kind::kAction, action::kMoveCursor, floorAction<>, nullptr},
    // Tileset 9 is missing: the call path alone, not three copies of a 272-byte record.
    {"action_2_int/SwapTilesets", Kind::kAction, action::kSwapTilesets, floorAction<0, 0>, nullptr, 9},
    {"action_2_float/SetLayerScrollSpeed", Kind::kAction, action::kSetLayerScrollSpeed, floorAction<2, 2>,
     nullptr},
    // Sub-layer 9 is missing: the call path alone, not 64 random draws.
    {"action_3_int/RandomizeSubLayer", Kind::kAction, action::kRandomizeSubLayer, floorAction<0, 0, 0>, nullptr,
     9},
    {"action_4_int/SelectTilesetRange", Kind::kAction, action::kSelectTilesetRange, floorAction<0, 0, 0, 0>,
     nullptr},
    {"action_4_int/SetLayerTile", Kind::kAction, action::kSetLayerTile, floorAction<0, 0, 0, 0>, nullptr},
    {"action_4_int/SetSubLayerValue", Kind::kAction, action::kSetSubLayerValue, floorAction<0, 0, 0, 0>,
     nullptr},
    {"action_text/DeleteMapProperty", Kind::kAction, action::kDeleteMapProperty, floorTextAction, nullptr},
    {"action_object/DetachViewport", Kind::kAction, action::kDetachViewport, floorDetach, nullptr},
    {"condition_0/Trigger", Kind::kCondition, condition::kFileLoaded, floorAction<>, nullptr},
    {"condition_3_int/LayerTileTilesetX", Kind::kCondition, condition::kLayerTileTilesetX,
     floorAction<0, 0, 0>, nullptr},
    {"expression_int_0/LayerCount", Kind::kExpression, expression::kLayerCount, nullptr, floorNoCall},
    {"expression_int_1/LayerWidth", Kind::kExpression, expression::kLayerWidth, nullptr, floorExpression<0>},
    {"expression_int_2/SubLayerCellSize", Kind::kExpression, expression::kSubLayerCellSize, nullptr,
     floorExpression<0, 0>},
    {"expression_int_3/LayerTilesetX", Kind::kExpression, expression::kLayerTilesetX, nullptr,
     floorExpression<0, 0, 0>},
    {"expression_int_4/SubLayerIntVal", Kind::kExpression, expression::kSubLayerIntVal, nullptr,
     floorExpression<0, 0, 0, 0>},
    {"expression_int_text/MapIntProp", Kind::kExpression, expression::kMapIntProp, nullptr, floorExpression<1>},
    {"expression_float_1/LayerScrollX", Kind::kExpression, expression::kLayerScrollX, nullptr,
     floorExpression<0>},
    {"expression_float_4/SubLayerFloatVal", Kind::kExpression, expression::kSubLayerFloatVal, nullptr,
     floorExpression<0, 0, 0, 0>},
    {"expression_float_text/MapFloatProp", Kind::kExpression, expression::kMapFloatProp, nullptr,
     floorExpression<1>},
    {"expression_text_0/MapIterProp", Kind::kExpression, expression::kMapIterProp, nullptr, floorNoCall},
    {"expression_text_1/TilesetAbsPath", Kind::kExpression, expression::kTilesetAbsPath, nullptr,
     floorExpression<0>},
    {"expression_text_text/MapStrProp", Kind::kExpression, expression::kMapStrProp, nullptr, floorTextToBuffer},
};

const size_t kShapeCount = sizeof kShapes / sizeof kShapes[0];

void prepareParameters(BenchHost& host, const Shape& shape) {
    gInt = shape.intParam;
    gPointer = shape.id == action::kDetachViewport && shape.kind == Kind::kAction
                   ? static_cast<void*>(host.viewport.data())
                   : const_cast<char16_t*>(kWideName);
}

}  // namespace kesp::bench
