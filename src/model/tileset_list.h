#pragma once
// The map's tileset list and the release of a tileset's surfaces.
#include "model/record_array.h"
#include "model/tileset.h"

namespace kesp {

using TilesetList = RecordArray<Tileset>;

TilesetList* createTilesetList();
void destroyTileset(Tileset& tileset);  // destroys and frees image and derivedImage
void clearTilesetList(TilesetList& list);
void destroyTilesetList(TilesetList* list);

}  // namespace kesp
