// Routines not built yet: actions do nothing, expressions give their neutral value.
#include "frame/host_services.h"
#include "frame/routines/routines.h"

namespace kesp::routines {

KESP_ACTION(actLoadMap) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSaveMap) { (void)map; (void)param1; (void)param2; return 0; }

}  // namespace kesp::routines
