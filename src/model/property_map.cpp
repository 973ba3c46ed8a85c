/*
 * Stores properties by name in a binary search tree kept balanced by height, so that sibling
 * subtrees differ by at most one level. Inserting and removing recurse downwards, and each call
 * returns the new root of its subtree for the caller to link in and rebalance. A node and its name
 * share one heap block, while a text value is a second block owned by the node. Both ways of
 * storing a property go through one function, which copies the value before it changes the tree.
 */
#include "model/property_map.h"

#include <cstdlib>
#include <cstring>

#include "model/plain_object.h"

namespace kesp {
namespace {

// strcmp compares bytes as unsigned char and sorts a prefix first: the name order.
int compareNames(const char* a, const char* b) { return std::strcmp(a, b); }

int32_t heightOf(const PropertyNode* node) { return node ? node->height : 0; }

void updateHeight(PropertyNode* node) {
    const int32_t l = heightOf(node->left);
    const int32_t r = heightOf(node->right);
    node->height = 1 + (l > r ? l : r);
}

// Lifts the left child, which must exist, above node. The child's right subtree holds names
// between the two, so it becomes node's left subtree and the name order is kept.
PropertyNode* rotateRight(PropertyNode* node) {
    PropertyNode* top = node->left;
    node->left = top->right;
    top->right = node;
    // node now lies below top, so its height must be settled before top's is computed from it.
    updateHeight(node);
    updateHeight(top);
    return top;
}

PropertyNode* rotateLeft(PropertyNode* node) {
    PropertyNode* top = node->right;
    node->right = top->left;
    top->left = node;
    updateHeight(node);
    updateHeight(top);
    return top;
}

// Restores the balance of a subtree whose children differ in height by at most two.
PropertyNode* rebalance(PropertyNode* node) {
    updateHeight(node);
    const int32_t balance = heightOf(node->left) - heightOf(node->right);
    if (balance > 1) {
        // A left child that leans right needs its own rotation first, or the tall part would only
        // change sides. With 3 over 1 over 2, the first rotation gives 3 over 2 over 1, and the
        // second puts 2 above 1 and 3. Equal heights, possible after a removal, need only the
        // single rotation.
        if (heightOf(node->left->left) < heightOf(node->left->right))
            node->left = rotateLeft(node->left);
        return rotateRight(node);
    }
    if (balance < -1) {
        if (heightOf(node->right->right) < heightOf(node->right->left))
            node->right = rotateRight(node->right);
        return rotateLeft(node);
    }
    return node;
}

PropertyNode* insertNode(PropertyNode* root, PropertyNode* fresh) {
    if (!root) return fresh;
    if (compareNames(fresh->name(), root->name()) < 0)
        root->left = insertNode(root->left, fresh);
    else
        root->right = insertNode(root->right, fresh);
    return rebalance(root);
}

// Unlinks the smallest node of a non-empty subtree and returns the rebalanced rest. The unlinked
// node keeps its old links, which the caller overwrites.
PropertyNode* detachLeftmost(PropertyNode* root, PropertyNode*& leftmost) {
    if (!root->left) {
        leftmost = root;
        return root->right;
    }
    root->left = detachLeftmost(root->left, leftmost);
    return rebalance(root);
}

PropertyNode* removeNode(PropertyNode* root, const char* name, PropertyNode*& removed) {
    if (!root) return nullptr;
    const int c = compareNames(name, root->name());
    if (c < 0) {
        root->left = removeNode(root->left, name, removed);
    } else if (c > 0) {
        root->right = removeNode(root->right, name, removed);
    } else {
        // The node is only unlinked here; removeProperty frees it. If the name is absent, removed
        // stays null.
        removed = root;
        if (!root->left) return root->right;
        if (!root->right) return root->left;
        PropertyNode* successor = nullptr;
        // The smallest name on the right is above the whole left subtree and below the rest of the
        // right one, so its node can take the vacant place.
        PropertyNode* right = detachLeftmost(root->right, successor);
        successor->left = root->left;
        successor->right = right;
        return rebalance(successor);
    }
    return rebalance(root);
}

PropertyNode* findNode(PropertyNode* node, const char* name) {
    while (node) {
        const int c = compareNames(name, node->name());
        if (c == 0) return node;
        node = c < 0 ? node->left : node->right;
    }
    return nullptr;
}

void releaseValue(MapProperty& value) {
    if (value.type == kPropertyText) std::free(value.textValue);
}

// A copy of value that owns its own text; false when memory ran out.
bool copyValue(const MapProperty& value, MapProperty& copy) {
    // For a text, copy briefly shares the original's pointer, until the allocation below replaces
    // it.
    copy = value;
    if (value.type != kPropertyText) return true;
    const char* text = value.textValue ? value.textValue : "";
    const size_t size = std::strlen(text) + 1;
    copy.textValue = static_cast<char*>(std::malloc(size));
    if (!copy.textValue) return false;
    std::memcpy(copy.textValue, text, size);
    return true;
}

// Children go first, because their links are read from the node being freed.
void freeSubtree(PropertyNode* node) {
    if (!node) return;
    freeSubtree(node->left);
    freeSubtree(node->right);
    releaseValue(node->value);
    std::free(node);
}

// Adds a node for a name known to be absent; takes ownership of value on success.
bool insertNew(PropertyMap& map, const char* name, const MapProperty& value) {
    const size_t nameSize = std::strlen(name) + 1;
    if (nameSize > SIZE_MAX - sizeof(PropertyNode)) return false;
    auto* node = static_cast<PropertyNode*>(std::malloc(sizeof(PropertyNode) + nameSize));
    if (!node) return false;
    node->left = node->right = nullptr;
    node->height = 1;
    node->value = value;
    std::memcpy(reinterpret_cast<char*>(node + 1), name, nameSize);
    map.root = insertNode(map.root, node);
    ++map.count;
    return true;
}

bool store(PropertyMap& map, const char* name, const MapProperty& value, bool replace) {
    PropertyNode* existing = findNode(map.root, name);
    if (existing && !replace) return true;
    MapProperty copy;
    // Copying before the old value is released lets value refer to the entry being replaced, and a
    // failed copy leaves the map as it was.
    if (!copyValue(value, copy)) return false;
    if (existing) {
        releaseValue(existing->value);
        existing->value = copy;
        return true;
    }
    if (insertNew(map, name, copy)) return true;
    // insertNew takes over the copy only on success, so its text is freed here.
    releaseValue(copy);
    return false;
}

}  // namespace

PropertyMap* createPropertyMap() { return newPlain<PropertyMap>(nullptr, 0u); }

void destroyPropertyMap(PropertyMap* map) {
    if (!map) return;
    clearProperties(*map);
    deletePlain(map);
}

bool setProperty(PropertyMap& map, const char* name, const MapProperty& value) {
    return store(map, name, value, true);
}

bool insertPropertyIfAbsent(PropertyMap& map, const char* name, const MapProperty& value) {
    return store(map, name, value, false);
}

bool removeProperty(PropertyMap& map, const char* name) {
    PropertyNode* removed = nullptr;
    map.root = removeNode(map.root, name, removed);
    if (!removed) return false;
    releaseValue(removed->value);
    std::free(removed);
    --map.count;
    return true;
}

void clearProperties(PropertyMap& map) {
    freeSubtree(map.root);
    map.root = nullptr;
    map.count = 0;
}

const MapProperty* findProperty(const PropertyMap& map, const char* name) {
    const PropertyNode* node = findNode(map.root, name);
    // The pointer leads into the node itself: replacing the value changes what it shows, and
    // removing the property ends its life.
    return node ? &node->value : nullptr;
}

const PropertyNode* firstProperty(const PropertyMap& map) {
    const PropertyNode* node = map.root;
    while (node && node->left) node = node->left;
    return node;
}

// Nodes keep no parent link: the successor is the smallest name above node's, found from
// the root.
const PropertyNode* nextProperty(const PropertyMap& map, const PropertyNode* node) {
    // Each step left records a larger name, and later ones are closer to node's. With c above a
    // and e, starting from a records c and then finds nothing nearer; starting from e records
    // nothing, so the walk ends with null.
    const PropertyNode* successor = nullptr;
    for (const PropertyNode* at = map.root; at;) {
        if (compareNames(node->name(), at->name()) < 0) {
            successor = at;
            at = at->left;
        } else {
            at = at->right;
        }
    }
    return successor;
}

}  // namespace kesp
