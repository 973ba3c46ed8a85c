#pragma once
// The one way routines reach the host: services are function pointers at fixed positions
// of the host's run header, each taking (object record, two 32-bit values).
#include <cstddef>
#include <cstdint>

#include "frame/host_text.h"
#include "frame/map_object.h"

namespace kesp {

namespace service {
constexpr size_t kRaiseCondition = 864;
constexpr size_t kTextResultBuffer = 872;
constexpr size_t kFirstExpressionParam = 876;
constexpr size_t kNextExpressionParam = 880;
constexpr size_t kHostInformation = 900;
constexpr size_t kRedisplayObject = 908;
constexpr size_t kNextParameter = 928;
}  // namespace service

using HostService = int32_t(KESP_STDCALL*)(void* object, int32_t, int32_t);

// Fetches the next expression parameter: (owner record, token, selector).
using ExpressionFetchRoutine = int32_t (*)(MapObject*, int32_t token, int32_t selector);

struct ExpressionFetchState {
    MapObject* owner;
    ExpressionFetchRoutine routine;
};
static_assert(sizeof(ExpressionFetchState) == 8);

// The routine a fresh state holds: fetches the first parameter and installs the next one.
int32_t fetchFirstExpressionParam(MapObject* owner, int32_t token, int32_t selector);

// Action and condition parameters, from the first on (service 928).
int32_t nextIntParam(MapObject* map);
float nextFloatParam(MapObject* map);
void* nextPointerParam(MapObject* map);
void nextTextParam(MapObject* map, HostText& out);

// Expression parameters for one routine call. Saves the state's routine on entry and puts
// it back on exit, so an expression parameter that is itself an expression of the same
// instance does not disturb this one's order.
class ExpressionParams {
public:
    ExpressionParams(MapObject* map, int32_t token);
    ~ExpressionParams();
    ExpressionParams(const ExpressionParams&) = delete;
    ExpressionParams& operator=(const ExpressionParams&) = delete;

    int32_t nextInt();
    uint32_t nextIndex() { return static_cast<uint32_t>(nextInt()); }
    const char* nextText();  // 8-bit text as the host gives it; never null

private:
    MapObject* map_;
    int32_t token_;
    ExpressionFetchRoutine saved_;
};

// Expression results: set the host's result-kind bit and return the 32-bit result.
int32_t floatResult(MapObject* map, float value);
int32_t textResult(MapObject* map, const char* text);
char* textResultBuffer(MapObject* map, uint32_t sizeWithTerminator);

void raiseCondition(MapObject* map, int32_t conditionId);
void requestHostInformation(MapObject* map, int32_t code, void* buffer);
// Asks the host to redisplay another object, through that object's own run header.
void redisplayObject(void* objectRecord);

}  // namespace kesp
