// Map properties: set, delete and iterate them, and read them as each kind.
#include <cstring>

#include "frame/declarations/ace_ids.h"
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "model/property_conversions.h"
#include "model/property_iteration.h"
#include "model/property_map.h"

namespace kesp::routines {
namespace {

// The event of one property: what "MapIterProp$(" reads is set before the host runs it.
void raiseOnMapProperty(void* context, const char* name) {
    auto* map = static_cast<MapObject*>(context);
    // The name is borrowed from the property map, not copied, so it is good only while this visit
    // lasts.
    map->iteratedPropertyName = name;
    raiseCondition(map, condition::kOnMapProperty);
}

// Copies text into a buffer from the host's text-result service.
int32_t hostTextResult(MapObject* map, const char* text) {
    // Counts the terminating zero as well: "12" needs 3 bytes.
    const size_t size = std::strlen(text) + 1;
    char* buffer = textResultBuffer(map, static_cast<uint32_t>(size));
    // Without a buffer the expression yields an empty text instead of a pointer to the caller's
    // local memory.
    if (!buffer) return textResult(map, "");
    std::memcpy(buffer, text, size);
    return textResult(map, buffer);
}

}  // namespace

int32_t KESP_STDCALL actSetMapPropertyInt(MapObject* map, int32_t, int32_t) {
    HostText name;
    // The name comes first in the parameter list, so it has to be fetched before the value.
    nextTextParam(map, name);
    MapProperty value{};
    value.type = kPropertyInt;
    value.intValue = nextIntParam(map);
    setProperty(*map->mapProperties, name.text, value);
    return 0;
}

int32_t KESP_STDCALL actSetMapPropertyFloat(MapObject* map, int32_t, int32_t) {
    HostText name;
    nextTextParam(map, name);
    // Starting from an empty-initialised value leaves the members of the other kinds at zero; type
    // tells readers which member counts.
    MapProperty value{};
    value.type = kPropertyFloat;
    value.floatValue = nextFloatParam(map);
    setProperty(*map->mapProperties, name.text, value);
    return 0;
}

int32_t KESP_STDCALL actSetMapPropertyText(MapObject* map, int32_t, int32_t) {
    HostText name;
    HostText text;
    // Two separate buffers are needed, because name and text are both in use when the property is
    // stored.
    nextTextParam(map, name);
    nextTextParam(map, text);
    MapProperty value{};
    value.type = kPropertyText;
    value.textValue = text.text;  // the map stores its own copy
    setProperty(*map->mapProperties, name.text, value);
    return 0;
}

int32_t KESP_STDCALL actDeleteMapProperty(MapObject* map, int32_t, int32_t) {
    HostText name;
    nextTextParam(map, name);
    removeProperty(*map->mapProperties, name.text);
    return 0;
}

int32_t KESP_STDCALL actDeleteAllMapProperties(MapObject* map, int32_t, int32_t) {
    clearProperties(*map->mapProperties);
    return 0;
}

int32_t KESP_STDCALL actIterateMapProperties(MapObject* map, int32_t, int32_t) {
    // The visitor calls raiseOnMapProperty for the names in the map, so the events run inside this
    // action, before it returns.
    visitPropertyNames(*map->mapProperties, raiseOnMapProperty, map);
    // Cleared so that expMapIterProp gives an empty text after the iteration instead of the last
    // name visited.
    map->iteratedPropertyName = nullptr;
    return 0;
}

int32_t KESP_STDCALL expMapIntProp(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    const MapProperty* property = findProperty(*map->mapProperties, params.nextText());
    // A missing name gives 0, the same as a stored 0; a property of another kind goes through
    // propertyAsInt.
    return property ? propertyAsInt(*property) : 0;
}

int32_t KESP_STDCALL expMapFloatProp(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    const MapProperty* property = findProperty(*map->mapProperties, params.nextText());
    return floatResult(map, property ? propertyAsFloat(*property) : 0.0f);
}

int32_t KESP_STDCALL expMapStrProp(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    const MapProperty* property = findProperty(*map->mapProperties, params.nextText());
    if (!property) return textResult(map, "");
    // Scratch space for a number turned into text. It ends with this function, so text that points
    // into it has to be copied out; the test below compares addresses, not contents.
    NumberText work;
    const char* text = propertyAsText(*property, work);
    // A stored text is handed out as it is; a formatted number goes to the host's buffer.
    return text == work.text ? hostTextResult(map, text) : textResult(map, text);
}

int32_t KESP_STDCALL expMapIterProp(MapObject* map, int32_t) {
    // Outside an iteration the name is null, and the result is an empty text.
    return textResult(map, map->iteratedPropertyName ? map->iteratedPropertyName : "");
}

}  // namespace kesp::routines
