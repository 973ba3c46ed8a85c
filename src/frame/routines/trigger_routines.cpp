// Trigger conditions: the host evaluates them when the map raises them; they are always true.
#include "frame/routines/routines.h"

namespace kesp::routines {

int32_t KESP_STDCALL conditionTrigger(MapObject*, int32_t, int32_t) {
    return 1;
}

}  // namespace kesp::routines
