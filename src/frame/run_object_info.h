#pragma once
// RunObjectInfo: what GetRunObjectInfos tells the host about the extension, in host memory.
#include <cstddef>
#include <cstdint>

namespace kesp {

// The fixed settings written at bytes 20, 24, 26 and 32; their meanings are the host's.
constexpr uint32_t kSetting20 = 256;
constexpr uint8_t kSetting24 = 100;
constexpr uint16_t kSetting26 = 0;
constexpr uint16_t kSetting32 = 1;

struct RunObjectInfo {
    void* const* conditionRoutines;
    void* const* actionRoutines;
    void* const* expressionRoutines;
    uint16_t conditionCount;
    uint16_t actionCount;
    uint16_t expressionCount;
    uint16_t editDataSize;
    uint32_t setting20;
    uint8_t setting24;
    uint8_t notWritten25;
    uint16_t setting26;
    uint32_t identifier;
    uint16_t setting32;
};
static_assert(offsetof(RunObjectInfo, conditionRoutines) == 0);
static_assert(offsetof(RunObjectInfo, actionRoutines) == 4);
static_assert(offsetof(RunObjectInfo, expressionRoutines) == 8);
static_assert(offsetof(RunObjectInfo, conditionCount) == 12);
static_assert(offsetof(RunObjectInfo, actionCount) == 14);
static_assert(offsetof(RunObjectInfo, expressionCount) == 16);
static_assert(offsetof(RunObjectInfo, editDataSize) == 18);
static_assert(offsetof(RunObjectInfo, setting20) == 20);
static_assert(offsetof(RunObjectInfo, setting24) == 24);
static_assert(offsetof(RunObjectInfo, notWritten25) == 25);
static_assert(offsetof(RunObjectInfo, setting26) == 26);
static_assert(offsetof(RunObjectInfo, identifier) == 28);
static_assert(offsetof(RunObjectInfo, setting32) == 32);

// "KESP", first character in the most significant byte.
constexpr uint32_t kObjectIdentifier = 'K' << 24 | 'E' << 16 | 'S' << 8 | 'P';

}  // namespace kesp
