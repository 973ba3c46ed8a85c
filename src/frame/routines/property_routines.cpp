// Routines not built yet: actions do nothing, expressions give their neutral value.
#include "frame/host_services.h"
#include "frame/routines/routines.h"

namespace kesp::routines {

KESP_ACTION(actSetMapPropertyInt) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetMapPropertyFloat) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetMapPropertyText) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteMapProperty) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteAllMapProperties) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actIterateMapProperties) { (void)map; (void)param1; (void)param2; return 0; }
KESP_EXPRESSION(expMapIntProp) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expMapFloatProp) { (void)token; return floatResult(map, 0.0f); }
KESP_EXPRESSION(expMapStrProp) { (void)token; return textResult(map, ""); }
KESP_EXPRESSION(expMapIterProp) { (void)token; return textResult(map, ""); }

}  // namespace kesp::routines
