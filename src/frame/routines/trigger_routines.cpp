// Trigger conditions: the host evaluates them when the map raises them; they are always true.
#include "frame/routines/routines.h"

namespace kesp::routines {

KESP_CONDITION(conditionTrigger) {
    (void)map;
    (void)param1;
    (void)param2;
    return 1;
}

}  // namespace kesp::routines
