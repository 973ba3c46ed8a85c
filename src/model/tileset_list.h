#pragma once
// The map's tileset list, the release of a tileset's surfaces, and the current-tileset
// rule. The current tileset is a pointer into the array (viewports read it), so every
// operation that changes the array takes it and keeps it at the right position. Operations
// that destroy tilesets release their surfaces through the owner's ImageRelease, which may
// be null only where tilesets never hold one (the map core built for the tools).
#include <cstdint>

#include "model/record_array.h"
#include "model/tileset.h"

namespace kesp {

using TilesetList = RecordArray<Tileset>;

constexpr uint32_t kNoTileset = UINT32_MAX;

TilesetList* createTilesetList();  // null when memory cannot be had
void destroyTileset(Tileset& tileset, ImageRelease release);  // releases image and derivedImage
void clearTilesetList(TilesetList& list, ImageRelease release);
void destroyTilesetList(TilesetList* list, ImageRelease release);

// Position of the current tileset, or kNoTileset.
uint32_t currentTilesetPosition(const TilesetList& list, const Tileset* current);

// Appends a tileset with the values of a new one (empty path, no images, magenta) and the
// given window value. Existing positions keep their tilesets, so `current` names the same
// position afterwards even when the array moved. Returns the new record, or null when
// memory cannot be had.
Tileset* appendTileset(TilesetList& list, Tileset*& current, uint32_t windowValue);

// The tileset at index (unsigned) becomes current; any other index leaves none.
inline void setCurrentTileset(TilesetList& list, Tileset*& current, uint32_t index) {
    current = arrayAt(list, index);
}

// Deletes tileset index and moves the later ones down; the current position stays where
// it was (none when it was the deleted one or is now past the end). False when index is
// out of range.
bool deleteTileset(TilesetList& list, Tileset*& current, uint32_t index, ImageRelease release);

// Exchanges two whole records; the current position is kept. False when either index is
// out of range.
bool swapTilesets(TilesetList& list, uint32_t a, uint32_t b);

// Destroys every tileset; none is current afterwards.
void deleteAllTilesets(TilesetList& list, Tileset*& current, ImageRelease release);

// Stores text as the tileset's path, cut to the field.
void assignTilesetPath(Tileset& tileset, const char* text);

}  // namespace kesp
