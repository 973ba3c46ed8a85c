// The viewport link: attaching and detaching viewport records, and the accessors a viewport
// reads the map through.
#include <cstring>
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "frame/viewport_list.h"
#include "model/layer.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {

// Checks the two actions that link a viewport record to a map object, and the accessors in the
// map's record through which layers and sub-layers are reached. Attaching adds the viewport to the
// map's linked list, writes the map's address into it and marks its display as changed. Detaching
// takes out every entry for the viewport, clears that address and redisplays the viewport at once.
// The two constants are the offsets of the viewport fields these actions write.
constexpr size_t kDisplayChanged = 252, kMapObject = 680;

// Follows the list from its head, which gives the order of attachment; a viewport attached twice
// appears twice.
std::vector<void*> attached(SimHost& host) {
    std::vector<void*> records;
    for (ViewportNode* n = host.record().viewports->head; n; n = n->next) records.push_back(n->viewport);
    return records;
}

class Viewports : public ::testing::Test {
public:
    void SetUp() override { ASSERT_EQ(host.create(), 0); }
    SimHost host;
};

TEST_F(Viewports, AttachPointsTheViewportHereAndAsksForRedisplay) {
    auto v = host.makeForeignRecord();
    v->at<void*>(kMapObject) = v.get();  // something stale
    v->at<int32_t>(kDisplayChanged) = 0;
    host.action(action::kAttachViewport, {P(v.get())});
    EXPECT_EQ(v->at<void*>(kMapObject), host.map());
    EXPECT_EQ(v->at<int32_t>(kDisplayChanged), 1);
    EXPECT_EQ(attached(host), std::vector<void*>{v.get()});
    // Attaching only sets the mark in the viewport; the redisplay call belongs to detaching.
    EXPECT_TRUE(host.redisplayed.empty());
}

TEST_F(Viewports, NeitherActionTouchesTheRedrawFlag) {
    auto v = host.makeForeignRecord();
    // Both starting values are needed: 0 shows that the actions do not raise the flag, 1 that they
    // do not clear it.
    for (uint8_t redraw : {0, 1}) {
        host.record().redraw = redraw;
        host.action(action::kAttachViewport, {P(v.get())});
        EXPECT_EQ(host.record().redraw, redraw);
        host.action(action::kDetachViewport, {P(v.get())});
        EXPECT_EQ(host.record().redraw, redraw);
    }
}

TEST_F(Viewports, DetachRemovesEveryRepeatAndKeepsTheOthersInOrder) {
    auto a = host.makeForeignRecord();
    auto b = host.makeForeignRecord();
    auto c = host.makeForeignRecord();
    // Viewport a is at the head, in the middle and at the tail, so its removal has to relink the
    // list in all three places. The casts give the braced list one element type.
    for (void* v : {(void*)a.get(), (void*)b.get(), (void*)a.get(), (void*)c.get(), (void*)a.get()})
        host.action(action::kAttachViewport, {P(v)});
    EXPECT_EQ(attached(host), (std::vector<void*>{a.get(), b.get(), a.get(), c.get(), a.get()}));
    host.action(action::kDetachViewport, {P(a.get())});
    EXPECT_EQ(attached(host), (std::vector<void*>{b.get(), c.get()}));
    EXPECT_EQ(a->at<void*>(kMapObject), nullptr);
    EXPECT_EQ(b->at<void*>(kMapObject), host.map());
    // Three entries are removed, yet the viewport is redisplayed once.
    EXPECT_EQ(host.redisplayed, std::vector<void*>{a.get()});
}

TEST_F(Viewports, DetachingANeverAttachedViewportStillClearsAndRedisplaysIt) {
    auto kept = host.makeForeignRecord();
    auto stranger = host.makeForeignRecord();
    host.action(action::kAttachViewport, {P(kept.get())});
    // Written by hand, as this viewport was never attached; otherwise there would be no pointer
    // for the detach to clear.
    stranger->at<void*>(kMapObject) = host.map();
    host.action(action::kDetachViewport, {P(stranger.get())});
    EXPECT_EQ(stranger->at<void*>(kMapObject), nullptr);
    EXPECT_EQ(host.redisplayed, std::vector<void*>{stranger.get()});
    EXPECT_EQ(attached(host), std::vector<void*>{kept.get()});
}

TEST_F(Viewports, AViewportOfAnotherMapObjectIsRepointedAndStaysInItsList) {
    SimHost other;
    ASSERT_EQ(other.create(), 0);
    auto v = other.makeForeignRecord();  // its run header reaches the other host
    other.action(action::kAttachViewport, {P(v.get())});
    // The second attach overwrites the pointer in the viewport but does not tell the other map, so
    // the viewport is now in both lists.
    host.action(action::kAttachViewport, {P(v.get())});
    EXPECT_EQ(v->at<void*>(kMapObject), host.map());
    EXPECT_EQ(attached(other), std::vector<void*>{v.get()});
    EXPECT_EQ(attached(host), std::vector<void*>{v.get()});

    // Detaching from the other map object clears the pointer, whichever map it showed, and
    // redisplays through the viewport's own run header.
    other.action(action::kDetachViewport, {P(v.get())});
    EXPECT_EQ(v->at<void*>(kMapObject), nullptr);
    EXPECT_TRUE(attached(other).empty());
    EXPECT_EQ(attached(host), std::vector<void*>{v.get()});
    // The pointer is already null here, but the viewport is still in this map's list. It is
    // removed and redisplayed a second time, again through the other host.
    host.action(action::kDetachViewport, {P(v.get())});
    EXPECT_EQ(other.redisplayed, (std::vector<void*>{v.get(), v.get()}));
    EXPECT_TRUE(host.redisplayed.empty());
}

TEST_F(Viewports, NoObjectMeansNothingIsWrittenOrCalled) {
    auto v = host.makeForeignRecord();
    host.action(action::kAttachViewport, {P(v.get())});
    host.action(action::kAttachViewport, {P(nullptr)});
    // Without the null check there would be an entry in redisplayed or a write through a null
    // pointer.
    host.action(action::kDetachViewport, {P(nullptr)});
    EXPECT_EQ(attached(host), std::vector<void*>{v.get()});
    EXPECT_TRUE(host.redisplayed.empty());
}

TEST_F(Viewports, LayerAccessorsGiveNullOutsideTheLayers) {
    MapObject& map = host.record();
    EXPECT_EQ(map.getLayerCount(&map), 0u);
    // 0xFFFFFFFF is what -1 becomes as an unsigned index. With no layers, even index 0 must give
    // null.
    for (uint32_t index : {0u, 1u, 0xFFFFFFFFu}) EXPECT_EQ(map.getLayer(&map, index), nullptr) << index;
}

TEST_F(Viewports, AccessorsReachTheLayersAndSubLayersInPlace) {
    host.action(action::kAddLayer, {I(3), I(2)});
    host.action(action::kAddLayer, {I(4), I(4)});
    // The sub-layer action works on the current layer, so this selects the second one and leaves
    // the first without sub-layers.
    host.action(action::kSetCurrentLayer, {I(1)});
    host.action(action::kAddSmallSubLayer);
    MapObject& map = host.record();
    EXPECT_EQ(map.getLayerCount(&map), 2u);
    Layer* first = map.getLayer(&map, 0);
    Layer* second = map.getLayer(&map, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The accessor gives the address inside the map's own list, not a copy, so it is only good
    // until the list moves.
    EXPECT_EQ(first, map.layers->first);
    EXPECT_EQ(second->width, 4u);
    for (uint32_t index : {2u, 0xFFFFFFFFu}) EXPECT_EQ(map.getLayer(&map, index), nullptr) << index;
    EXPECT_EQ(map.getSubLayerCount(first), 0u);
    EXPECT_EQ(map.getSubLayer(first, 0), nullptr);
    EXPECT_EQ(map.getSubLayerCount(second), 1u);
    EXPECT_EQ(map.getSubLayer(second, 0), second->subLayers.first);
    EXPECT_EQ(map.getSubLayer(second, 1), nullptr);
}

TEST_F(Viewports, SubLayerAccessorsReadTheLayerTheyAreGiven) {
    SubLayer subLayers[2] = {};
    Layer layer;
    std::memset(&layer, 0, sizeof layer);
    // Two elements on the stack, with both end pointers just behind the second. The layer belongs
    // to no map, so the accessors can find these elements only through the layer passed to them.
    layer.subLayers = RecordArray<SubLayer>{subLayers, subLayers + 2, subLayers + 2};
    MapObject& map = host.record();
    EXPECT_EQ(map.getSubLayerCount(&layer), 2u);
    EXPECT_EQ(map.getSubLayer(&layer, 0), &subLayers[0]);
    EXPECT_EQ(map.getSubLayer(&layer, 1), &subLayers[1]);
    for (uint32_t index : {2u, 0xFFFFFFFFu}) EXPECT_EQ(map.getSubLayer(&layer, index), nullptr) << index;
}

}  // namespace
}  // namespace kesp::test
