// Routines not built yet: actions do nothing, expressions give their neutral value.
#include "frame/host_services.h"
#include "frame/routines/routines.h"

namespace kesp::routines {

KESP_ACTION(actAddSmallSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actFillSubLayerAtCursor) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actAddSubLayerWithSizeAndDefault) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetSubLayerValue) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actAddMediumSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actAddLargeSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actAddSmallSubLayerWithDefault) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actAddSubLayerWithSize) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actSetSubLayerFloatValue) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actFillSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actFillSubLayerFloat) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actClearSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actLinkAnimationSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actLinkTilesetSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actFillSubLayerAtCursorFloat) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actRandomizeSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actLinkFrameOffsetSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteAllSubLayers) { (void)map; (void)param1; (void)param2; return 0; }
KESP_ACTION(actDeleteSubLayer) { (void)map; (void)param1; (void)param2; return 0; }
KESP_EXPRESSION(expSubLayerByteVal) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expSubLayerIntVal) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expSubLayerFloatVal) { (void)token; return floatResult(map, 0.0f); }
KESP_EXPRESSION(expSubLayerCount) { (void)map; (void)token; return 0; }
KESP_EXPRESSION(expSubLayerCellSize) { (void)map; (void)token; return 0; }

}  // namespace kesp::routines
