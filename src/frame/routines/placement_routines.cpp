// Routines not built yet: actions do nothing, expressions give their neutral value.
#include "frame/host_services.h"
#include "frame/routines/routines.h"

namespace kesp::routines {

KESP_ACTION(actClearTilesAtCursor) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actFillLayerAreaWithMethod) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actPlaceTilesAtCursor) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actPlaceTilesAt) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actPasteLayerTiles) { (void)map; (void)param1; (void)param2; return 0; }

}  // namespace kesp::routines
