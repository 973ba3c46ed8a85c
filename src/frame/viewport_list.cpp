#include "frame/viewport_list.h"

#include <new>

namespace kesp {

ViewportList* createViewportList() { return new (std::nothrow) ViewportList{nullptr, nullptr}; }

bool appendViewport(ViewportList& list, void* viewport) {
    auto* node = new (std::nothrow) ViewportNode{list.tail, nullptr, viewport};
    if (!node) return false;
    (list.tail ? list.tail->next : list.head) = node;
    list.tail = node;
    return true;
}

void removeViewport(ViewportList& list, void* viewport) {
    for (ViewportNode* node = list.head; node;) {
        ViewportNode* next = node->next;
        if (node->viewport == viewport) {
            (node->prev ? node->prev->next : list.head) = next;
            (next ? next->prev : list.tail) = node->prev;
            delete node;
        }
        node = next;
    }
}

void destroyViewportList(ViewportList* list) {
    if (!list) return;
    for (ViewportNode* node = list->head; node;) {
        ViewportNode* next = node->next;
        delete node;
        node = next;
    }
    delete list;
}

}  // namespace kesp
