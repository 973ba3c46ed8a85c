/*
 * Fetches expression parameters through one stored pointer: the first call uses service 876 and
 * swaps in the routine that uses 880 afterwards.
 */
#include "frame/host_services.h"

namespace kesp {
namespace {

int32_t fetchNextExpressionParam(MapObject* owner, int32_t token, int32_t selector) {
    return callOwnService(owner, service::kNextExpressionParam, selector, widenToken(token));
}

}  // namespace

int32_t fetchFirstExpressionParam(MapObject* owner, int32_t token, int32_t selector) {
    owner->exprFetch->routine = fetchNextExpressionParam;
    return callOwnService(owner, service::kFirstExpressionParam, selector, widenToken(token));
}

}  // namespace kesp
