#include "frame/host_services.h"

namespace kesp {
namespace {

constexpr size_t kRunHeaderFieldOfRecord = 8;

int32_t fetchNextExpressionParam(MapObject* owner, int32_t token, int32_t selector) {
    return callOwnService(owner, service::kNextExpressionParam, selector, widenToken(token));
}

}  // namespace

int32_t fetchFirstExpressionParam(MapObject* owner, int32_t token, int32_t selector) {
    owner->exprFetch->routine = fetchNextExpressionParam;
    return callOwnService(owner, service::kFirstExpressionParam, selector, widenToken(token));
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
