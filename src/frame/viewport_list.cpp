/*
 * Keeps head and tail in step with the nodes: where a node has no neighbour on one side, the
 * list's own pointer on that side is updated instead.
 */
#include "frame/viewport_list.h"

#include "model/plain_object.h"

namespace kesp {

ViewportList* createViewportList() { return newPlain<ViewportList>(nullptr, nullptr); }

bool appendViewport(ViewportList& list, void* viewport) {
    auto* node = newPlain<ViewportNode>(list.tail, nullptr, viewport);
    // Nothing has been linked yet, so a failed allocation leaves the list as it was.
    if (!node) return false;
    (list.tail ? list.tail->next : list.head) = node;
    list.tail = node;
    return true;
}

void removeViewport(ViewportList& list, void* viewport) {
    for (ViewportNode* node = list.head; node;) {
        // Saved first, because the node may be freed before the loop moves on.
        ViewportNode* next = node->next;
        if (node->viewport == viewport) {
            (node->prev ? node->prev->next : list.head) = next;
            (next ? next->prev : list.tail) = node->prev;
            deletePlain(node);
        }
        node = next;
    }
}

void destroyViewportList(ViewportList* list) {
    if (!list) return;
    for (ViewportNode* node = list->head; node;) {
        ViewportNode* next = node->next;
        deletePlain(node);
        node = next;
    }
    deletePlain(list);
}

}  // namespace kesp
