/*
 * Manages the tileset records and the surfaces they own, and keeps the caller's current pointer
 * meaningful while the array changes. Appending and deleting turn that pointer into a position,
 * change the array, then derive the pointer again. Surfaces are released before their record goes,
 * since the array functions only move or free bytes.
 */
#include "model/tileset_list.h"

#include <cstring>

#include "model/plain_object.h"

namespace kesp {
namespace {

void releaseSurface(Surface*& surface, ImageRelease release) {
    // A null release only drops the pointer; once it is null, a second call does nothing.
    if (surface && release) release(surface);
    surface = nullptr;
}

}  // namespace

TilesetList* createTilesetList() {
    auto* list = newPlain<TilesetList>();
    if (list) arrayInitEmpty(*list);
    return list;
}

void destroyTileset(Tileset& tileset, ImageRelease release) {
    releaseSurface(tileset.image, release);
    releaseSurface(tileset.derivedImage, release);
}

void clearTilesetList(TilesetList& list, ImageRelease release) {
    for (Tileset* t = list.first; t != list.last; ++t) destroyTileset(*t, release);
    arrayFreeStorage(list);
}

void destroyTilesetList(TilesetList* list, ImageRelease release) {
    if (!list) return;
    clearTilesetList(*list, release);
    deletePlain(list);
}

uint32_t currentTilesetPosition(const TilesetList& list, const Tileset* current) {
    return current ? static_cast<uint32_t>(current - list.first) : kNoTileset;
}

Tileset* appendTileset(TilesetList& list, Tileset*& current, uint32_t windowValue) {
    // Taken before the append, because realloc may move the records and leave current pointing
    // into freed memory.
    const uint32_t position = currentTilesetPosition(list, current);
    Tileset fresh{};
    fresh.transparentColor = kDefaultTransparentColor;
    fresh.windowValue = windowValue;
    Tileset* added = arrayAppend(list, fresh);
    current = position == kNoTileset ? nullptr : list.first + position;
    return added;
}

bool deleteTileset(TilesetList& list, Tileset*& current, uint32_t index, ImageRelease release) {
    Tileset* doomed = arrayAt(list, index);
    if (!doomed) return false;
    uint32_t position = currentTilesetPosition(list, current);
    if (position == index) position = kNoTileset;
    destroyTileset(*doomed, release);
    arrayRemove(list, index);
    // A position of none or past the end gives null. With A, B, C and B current, deleting index 0
    // keeps position 1, so C becomes current.
    current = arrayAt(list, position);
    return true;
}

bool swapTilesets(TilesetList& list, uint32_t a, uint32_t b) {
    Tileset* first = arrayAt(list, a);
    Tileset* second = arrayAt(list, b);
    if (!first || !second) return false;
    Tileset held;
    std::memcpy(&held, first, sizeof held);
    std::memcpy(first, second, sizeof held);
    std::memcpy(second, &held, sizeof held);
    return true;
}

void deleteAllTilesets(TilesetList& list, Tileset*& current, ImageRelease release) {
    clearTilesetList(list, release);
    current = nullptr;
}

void assignTilesetPath(Tileset& tileset, const char* text) {
    // A text of 255 bytes or more fills the copy without a terminator, so the last byte is set
    // separately.
    std::strncpy(tileset.path, text, kPathFieldSize - 1);
    tileset.path[kPathFieldSize - 1] = '\0';
}

}  // namespace kesp
