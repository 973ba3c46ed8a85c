#include "frame/host_services.h"

#include <cstring>

#include "platform/record_fields.h"

namespace kesp {
namespace {

constexpr size_t kRunHeaderFieldOfRecord = 8;

int32_t callService(void* object, const void* runHeader, size_t position, int32_t a, int32_t b) {
    return readField<HostService>(runHeader, position)(object, a, b);
}

int32_t callOwnService(MapObject* map, size_t position, int32_t a, int32_t b) {
    return callService(map, map->runHeader, position, a, b);
}

enum ParamSelector : int32_t { kSelectInt = 0, kSelectFloat = 2, kSelectPointer = -1 };
enum ExpressionSelector : int32_t { kExprInt = 0, kExprText = 1 };

int32_t widenToken(int32_t token) { return static_cast<int16_t>(token); }

int32_t fetchNextExpressionParam(MapObject* owner, int32_t token, int32_t selector) {
    return callOwnService(owner, service::kNextExpressionParam, selector, widenToken(token));
}

}  // namespace

int32_t fetchFirstExpressionParam(MapObject* owner, int32_t token, int32_t selector) {
    owner->exprFetch->routine = fetchNextExpressionParam;
    return callOwnService(owner, service::kFirstExpressionParam, selector, widenToken(token));
}

int32_t nextIntParam(MapObject* map) {
    return callOwnService(map, service::kNextParameter, kSelectInt, 0);
}

float nextFloatParam(MapObject* map) {
    const int32_t bits = callOwnService(map, service::kNextParameter, kSelectFloat, 0);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void* nextPointerParam(MapObject* map) {
    return reinterpret_cast<void*>(callOwnService(map, service::kNextParameter, kSelectPointer, 0));
}

void nextTextParam(MapObject* map, HostText& out) {
    convertHostText(static_cast<const uint16_t*>(nextPointerParam(map)), out);
}

ExpressionParams::ExpressionParams(MapObject* map, int32_t token)
    : map_(map), token_(token), saved_(map->exprFetch->routine) {
    map->exprFetch->routine = fetchFirstExpressionParam;
}

ExpressionParams::~ExpressionParams() { map_->exprFetch->routine = saved_; }

int32_t ExpressionParams::nextInt() {
    return map_->exprFetch->routine(map_->exprFetch->owner, token_, kExprInt);
}

const char* ExpressionParams::nextText() {
    const int32_t p = map_->exprFetch->routine(map_->exprFetch->owner, token_, kExprText);
    const char* text = reinterpret_cast<const char*>(p);
    return text ? text : "";
}

int32_t floatResult(MapObject* map, float value) {
    map->headerFlags |= kFloatResultFlag;
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

int32_t textResult(MapObject* map, const char* text) {
    map->headerFlags |= kTextResultFlag;
    return reinterpret_cast<int32_t>(text);
}

char* textResultBuffer(MapObject* map, uint32_t sizeWithTerminator) {
    return reinterpret_cast<char*>(callOwnService(map, service::kTextResultBuffer, 0,
                                                  static_cast<int32_t>(sizeWithTerminator)));
}

void raiseCondition(MapObject* map, int32_t conditionId) {
    callOwnService(map, service::kRaiseCondition, conditionId, 0);
}

void requestHostInformation(MapObject* map, int32_t code, void* buffer) {
    callOwnService(map, service::kHostInformation, code, reinterpret_cast<int32_t>(buffer));
}

void redisplayObject(void* objectRecord) {
    callService(objectRecord, readField<void*>(objectRecord, kRunHeaderFieldOfRecord),
                service::kRedisplayObject, 0, 0);
}

}  // namespace kesp
