/*
 * Reads a property as an integer, a float or a text by switching on its stored type. A type other
 * than the three known ones gives 0, 0.0 or an empty text.
 */
#include "model/property_conversions.h"

namespace kesp {
namespace {

const char* ownText(const MapProperty& property) {
    // A null text reads as empty, so it converts to 0 or 0.0.
    return property.textValue ? property.textValue : "";
}

// -3.7 gives -3. The upper bound is exclusive because 2147483648 is one above the largest int32_t,
// and casting a float outside the range is undefined in C++.
int32_t truncateFloat(float value) {
    // Written so that NaN fails the range test.
    if (value >= -2147483648.0f && value < 2147483648.0f) return static_cast<int32_t>(value);
    return INT32_MIN;
}

}  // namespace

int32_t propertyAsInt(const MapProperty& property) {
    switch (property.type) {
        case kPropertyInt: return property.intValue;
        case kPropertyFloat: return truncateFloat(property.floatValue);
        case kPropertyText: return parseDecimalInt(ownText(property));
        default: return 0;
    }
}

float propertyAsFloat(const MapProperty& property) {
    switch (property.type) {
        case kPropertyInt: return static_cast<float>(property.intValue);
        case kPropertyFloat: return property.floatValue;
        case kPropertyText: return parseLeadingFloat(ownText(property));
        default: return 0.0f;
    }
}

const char* propertyAsText(const MapProperty& property, NumberText& work) {
    switch (property.type) {
        case kPropertyInt: formatInt(property.intValue, work); return work.text;
        case kPropertyFloat: formatFloat(property.floatValue, work); return work.text;
        case kPropertyText: return ownText(property);
        default: return "";
    }
}

}  // namespace kesp
