#include "model/tileset_list.h"

#include "images/host_graphics.h"

namespace kesp {
namespace {

void destroySurface(Surface*& surface) {
    if (!surface) return;
    kespSurfaceDestruct(surface);
    delete surface;
    surface = nullptr;
}

}  // namespace

TilesetList* createTilesetList() {
    auto* list = new TilesetList;
    arrayInitEmpty(*list);
    return list;
}

void destroyTileset(Tileset& tileset) {
    destroySurface(tileset.image);
    destroySurface(tileset.derivedImage);
}

void clearTilesetList(TilesetList& list) {
    for (Tileset* t = list.first; t != list.last; ++t) destroyTileset(*t);
    arrayFreeStorage(list);
}

void destroyTilesetList(TilesetList* list) {
    if (!list) return;
    clearTilesetList(*list);
    delete list;
}

}  // namespace kesp
