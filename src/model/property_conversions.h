#pragma once
// A map property read as each of the three kinds, whatever kind it holds.
#include "model/map_property.h"
#include "model/number_text.h"

namespace kesp {

// Integer: itself. Float: truncated toward zero; outside the signed 32-bit range or NaN,
// -2147483648. Text: read as a decimal integer.
int32_t propertyAsInt(const MapProperty& property);

// Float: itself. Integer: the nearest float. Text: read as a floating-point number.
float propertyAsFloat(const MapProperty& property);

// Text: the property's own text. Integer and float: formatted into work, which is returned.
const char* propertyAsText(const MapProperty& property, NumberText& work);

}  // namespace kesp
