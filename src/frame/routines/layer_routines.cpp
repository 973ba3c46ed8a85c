// Routines not built yet: actions do nothing, expressions give their neutral value.
#include "frame/host_services.h"
#include "frame/routines/routines.h"

namespace kesp::routines {

KESP_ACTION(actSetLayerTileSize) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actResizeLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerScrollSpeed) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerTile) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetCurrentLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerWrapping) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerOffset) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerCollisionTileset) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerVisible) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerOpacity) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actClearLayerTile) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actFillLayerArea) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actAddLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetLayerTileset) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteAllLayers) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actClearLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actFillLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actInsertLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_CONDITION(condLayerTileTilesetX) { (void)map; (void)param1; (void)param2; return -1; }
KESP_CONDITION(condLayerTileTilesetY) { (void)map; (void)param1; (void)param2; return -1; }
KESP_CONDITION(condLayerTileId) { (void)map; (void)param1; (void)param2; return -1; }
KESP_EXPRESSION(expLayerWidth) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerHeight) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerWrapX) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerWrapY) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerOffsetX) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerOffsetY) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerScrollX) { (void)token; return floatResult(map, 0.0f); }
KESP_EXPRESSION(expLayerScrollY) { (void)token; return floatResult(map, 0.0f); }
KESP_EXPRESSION(expLayerTileWidth) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerTileHeight) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerTilesetX) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerTilesetY) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerTile) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerCount) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerTileId) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerTileset) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expLayerCollTileset) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expCurrentLayer) { (void)map; (void)token; return 0; }

}  // namespace kesp::routines
