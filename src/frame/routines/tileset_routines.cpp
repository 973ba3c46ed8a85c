// Routines not built yet: actions do nothing, expressions give their neutral value.
#include "frame/host_services.h"
#include "frame/routines/routines.h"

namespace kesp::routines {

KESP_ACTION(actAssignTilesetPath) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actAddTileset) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetTilesetTransparentColor) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetCurrentTileset) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSwapTilesets) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteTileset) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteAllTilesets) { (void)map; (void)param1; (void)param2; return 0; }
KESP_EXPRESSION(expTilesetWidth) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expTilesetHeight) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expTilesetCount) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expTilesetAbsPath) { (void)token; return textResult(map, ""); }
KESP_EXPRESSION(expCurrentTileset) { (void)map; (void)token; return 0; }

}  // namespace kesp::routines
