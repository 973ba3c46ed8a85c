/*
 * Checks a map object from its own pointers inwards: first the containers that later steps
 * dereference, then the layers, the tilesets and the property tree. brokenInvariant returns as
 * soon as a step reports a fault, so each step may rely on the earlier ones. The tree walk shares
 * its state by reference, so that one recursion covers order, balance and count.
 */
#include "tests/host/map_invariants.h"

#include <cstring>

#include "frame/host_services.h"
#include "tests/host/layer_invariants.h"

namespace kesp::test {
namespace {

template <class T>
bool pointsToRecord(const RecordArray<T>& a, const T* element) {
    // Null means none is chosen. An element equal to last is refused, since last is one past the
    // end.
    return !element || (element >= a.first && element < a.last);
}

// In-order walk of the property tree: names strictly ascending as byte strings, heights
// balanced and as recorded, the type one of the three, texts present. Returns the height.
int checkTree(const PropertyNode* node, const char*& previous, uint32_t& count, std::string& broken) {
    if (!node || !broken.empty()) return 0;
    const int left = checkTree(node->left, previous, count, broken);
    // The left subtree has been walked by now, so previous is the name just before this one; an
    // equal name fails too.
    if (previous && std::strcmp(previous, node->name()) >= 0) broken = "property names out of order";
    if (node->value.type > kPropertyText) broken = "property of an unknown type";
    if (node->value.type == kPropertyText && !node->value.textValue) broken = "text property without text";
    previous = node->name();
    ++count;
    const int right = checkTree(node->right, previous, count, broken);
    const int height = 1 + (left > right ? left : right);
    // A missing child counts as height 0 and a leaf as 1. A node with one leaf child has height 2
    // and passes; a chain of three gives its top 0 against 2 and fails.
    if (left - right > 1 || right - left > 1 || node->height != height) broken = "property tree out of balance";
    return height;
}

}  // namespace

std::string brokenInvariant(const MapObject& map) {
    if (!map.exprFetch || map.exprFetch->owner != &map) return "expression state not this object's";
    if (!map.layers || !map.tilesets || !map.mapProperties) return "a container missing";
    if (std::string broken = brokenLayerInvariant(*map.layers); !broken.empty()) return broken;
    if (!pointsToRecord(*map.layers, map.currentLayer)) return "current layer outside the layers";

    const RecordArray<Tileset>& tilesets = *map.tilesets;
    // Checked before the loop below, which ends only when t equals last and would run on if first
    // lay beyond it.
    if (tilesets.first > tilesets.last || tilesets.last > tilesets.endOfStorage) return "tileset array out of order";
    if (!pointsToRecord(tilesets, map.currentTileset)) return "current tileset outside the tilesets";
    for (const Tileset* t = tilesets.first; t != tilesets.last; ++t)
        if (strnlen(t->path, sizeof t->path) == sizeof t->path)
            return "tileset " + std::to_string(t - tilesets.first) + ": path not terminated in its field";

    const char* previous = nullptr;
    uint32_t count = 0;
    std::string broken;
    checkTree(map.mapProperties->root, previous, count, broken);
    if (!broken.empty()) return broken;
    if (count != map.mapProperties->count) return "property count differs from the properties held";
    if (map.iteratedPropertyName) return "an iterated property name outside an iteration";
    return {};
}

}  // namespace kesp::test
