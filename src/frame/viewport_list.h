#pragma once
// The attached viewports of one map object: a doubly linked list of viewport records in
// attachment order. The list owns its entries, never the records they point to.
namespace kesp {

struct ViewportNode {
    ViewportNode* prev;
    ViewportNode* next;
    void* viewport;
};

struct ViewportList {
    ViewportNode* head;
    ViewportNode* tail;
};

ViewportList* createViewportList();  // null when memory cannot be had
bool appendViewport(ViewportList& list, void* viewport);
void removeViewport(ViewportList& list, void* viewport);  // every entry equal to it
void destroyViewportList(ViewportList* list);

}  // namespace kesp
