#pragma once
// The one way routines reach the host: services are function pointers at fixed positions
// of the host's run header, each taking (object record, two 32-bit values). Parameter
// fetches are defined here, inline, because they are the hottest path of every call: each
// compiles to the service call itself, in the routine that makes it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/host_text.h"
#include "frame/map_object.h"
#include "platform/record_fields.h"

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

// What the parameter services are asked for.
enum ParamSelector : int32_t { kSelectInt = 0, kSelectFloat = 2, kSelectPointer = -1 };
enum ExpressionSelector : int32_t { kExprInt = 0, kExprText = 1 };

[[gnu::always_inline]] inline int32_t callService(void* object, const void* runHeader, size_t position,
                                                  int32_t a, int32_t b) {
    return readField<HostService>(runHeader, position)(object, a, b);
}

[[gnu::always_inline]] inline int32_t callOwnService(MapObject* map, size_t position, int32_t a, int32_t b) {
    return callService(map, map->runHeader, position, a, b);
}

// The expression services take the routine's 16-bit token widened with its sign.
inline int32_t widenToken(int32_t token) { return static_cast<int16_t>(token); }

// Fetches the next expression parameter: (owner record, token, selector).
using ExpressionFetchRoutine = int32_t (*)(MapObject*, int32_t token, int32_t selector);

// The instance's expression state that the record points to, as the record's readers expect
// it: the owner and a routine that fetches the first parameter and installs the next one.
// Routines themselves take their parameters through ExpressionParams.
struct ExpressionFetchState {
    MapObject* owner;
    ExpressionFetchRoutine routine;
};
static_assert(sizeof(ExpressionFetchState) == 8);

int32_t fetchFirstExpressionParam(MapObject* owner, int32_t token, int32_t selector);

// Action and condition parameters, from the first on (service 928).
[[gnu::always_inline]] inline int32_t nextIntParam(MapObject* map) {
    return callOwnService(map, service::kNextParameter, kSelectInt, 0);
}

[[gnu::always_inline]] inline float nextFloatParam(MapObject* map) {
    const int32_t bits = callOwnService(map, service::kNextParameter, kSelectFloat, 0);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

[[gnu::always_inline]] inline void* nextPointerParam(MapObject* map) {
    return reinterpret_cast<void*>(callOwnService(map, service::kNextParameter, kSelectPointer, 0));
}

inline void nextTextParam(MapObject* map, HostText& out) {
    convertHostText(static_cast<const uint16_t*>(nextPointerParam(map)), out);
}

// Expression parameters for one routine call: the first from service 876, each later one
// from 880, with the token widened from 16 bits with its sign. Which one comes next is this
// object's own, so an expression parameter that is itself an expression of the same
// instance starts again at 876 without disturbing this call's order; in straight-line
// routine code the choice is made at compile time.
class ExpressionParams {
public:
    ExpressionParams(MapObject* map, int32_t token) : map_(map), token_(widenToken(token)) {}

    [[gnu::always_inline]] int32_t nextInt() { return next(kExprInt); }
    [[gnu::always_inline]] uint32_t nextIndex() { return static_cast<uint32_t>(nextInt()); }
    // 8-bit text as the host gives it; never null.
    [[gnu::always_inline]] const char* nextText() {
        const char* text = reinterpret_cast<const char*>(next(kExprText));
        return text ? text : "";
    }

private:
    [[gnu::always_inline]] int32_t next(int32_t selector) {
        const size_t position = started_ ? service::kNextExpressionParam : service::kFirstExpressionParam;
        started_ = true;
        return callOwnService(map_, position, selector, token_);
    }

    MapObject* map_;
    int32_t token_;
    bool started_ = false;
};

// Expression results: set the host's result-kind bit and return the 32-bit result.
inline int32_t floatResult(MapObject* map, float value) {
    map->headerFlags |= kFloatResultFlag;
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline int32_t textResult(MapObject* map, const char* text) {
    map->headerFlags |= kTextResultFlag;
    return reinterpret_cast<int32_t>(text);
}

inline char* textResultBuffer(MapObject* map, uint32_t sizeWithTerminator) {
    return reinterpret_cast<char*>(callOwnService(map, service::kTextResultBuffer, 0,
                                                  static_cast<int32_t>(sizeWithTerminator)));
}

inline void raiseCondition(MapObject* map, int32_t conditionId) {
    callOwnService(map, service::kRaiseCondition, conditionId, 0);
}

inline void requestHostInformation(MapObject* map, int32_t code, void* buffer) {
    callOwnService(map, service::kHostInformation, code, reinterpret_cast<int32_t>(buffer));
}

// Asks the host to redisplay another object, through that object's own run header (which
// stands where a MapObject holds its own).
inline void redisplayObject(void* objectRecord) {
    callService(objectRecord, readField<void*>(objectRecord, offsetof(MapObject, runHeader)),
                service::kRedisplayObject, 0, 0);
}

}  // namespace kesp
