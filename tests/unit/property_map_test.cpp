// The ordered property map against a reference map, and its storing rules.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/property_iteration.h"
#include "model/property_map.h"

namespace kesp {
namespace {

// Drives the property map through inserts, overwrites, removals and walks, and checks its
// contents, name order, tree height and ownership of text. A std::map that receives the same
// random changes gives the expected contents, and small helpers build values and collect the names
// in walking order. Each test starts from an empty map and clears it at the end, since the nodes
// and texts are released by that call.
MapProperty intValue(int32_t v) {
    MapProperty p{};
    p.type = kPropertyInt;
    p.intValue = v;
    return p;
}

// The value points at the caller's own buffer; the copy is made when the map stores it.
MapProperty textValue(char* text) {
    MapProperty p{};
    p.type = kPropertyText;
    p.textValue = text;
    return p;
}

std::vector<std::string> namesInOrder(const PropertyMap& map) {
    std::vector<std::string> names;
    for (const PropertyNode* n = firstProperty(map); n; n = nextProperty(map, n)) names.push_back(n->name());
    return names;
}

// The greatest height a height-balanced tree of count nodes can have: the last height
// whose sparsest such tree (N(h) = N(h-1) + N(h-2) + 1 nodes) still fits in count.
int32_t avlHeightBound(uint32_t count) {
    // Heights count nodes, so the sparsest trees of height 1, 2, 3 and 4 have 1, 2, 4 and 7 nodes.
    // For a count of 5 the loop accepts 1, 2 and 4, stops at 7 and returns 3; a count of 0 returns
    // 0.
    int32_t h = 0;
    // a is the sparsest size for height h + 1, and b is the one for the height after it.
    for (uint64_t a = 1, b = 2; a <= count; ++h) {
        const uint64_t next = a + b + 1;
        a = b;
        b = next;
    }
    return h;
}

TEST(PropertyMap, FollowsAReferenceMapThroughRandomChanges) {
    PropertyMap map{nullptr, 0};
    std::map<std::string, int32_t> reference;  // std::string compares bytes as unsigned
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        // One to three letters out of four make only 84 different names, so the 4000 steps keep
        // meeting names that are already present as well as absent ones.
        std::string name(1 + random() % 3, 'a');
        // The byte 0xE9 is negative where char is signed, so a signed comparison would sort it
        // before the letters and fail the order check.
        for (char& c : name) c = static_cast<char>("aB\xE9z"[random() % 4]);
        const int32_t v = static_cast<int32_t>(random());
        switch (random() % 4) {
            case 0:
            case 1:
                ASSERT_TRUE(setProperty(map, name.c_str(), intValue(v)));
                reference[name] = v;
                break;
            case 2:
                // The call must report success even when the name exists and its value is left
                // alone, just as emplace leaves the reference entry.
                ASSERT_TRUE(insertPropertyIfAbsent(map, name.c_str(), intValue(v)));
                reference.emplace(name, v);
                break;
            default:
                // Removing an absent name must return false, in step with erase returning 0.
                EXPECT_EQ(removeProperty(map, name.c_str()), reference.erase(name) == 1);
        }
        ASSERT_EQ(map.count, reference.size());
    }
    std::vector<std::string> expected;
    for (const auto& [name, v] : reference) {
        expected.push_back(name);
        const MapProperty* p = findProperty(map, name.c_str());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->intValue, v);
    }
    EXPECT_EQ(namesInOrder(map), expected);
    clearProperties(map);
    EXPECT_EQ(map.count, 0u);
    EXPECT_EQ(firstProperty(map), nullptr);
}

TEST(PropertyMap, StaysBalancedForNamesGivenInOrder) {
    PropertyMap map{nullptr, 0};
    char name[16];
    for (int i = 0; i < 5000; ++i) {
        // Zero padding makes byte order equal to number order, so the names arrive sorted. Without
        // rebalancing, such input would turn the tree into a chain of 5000 nodes.
        std::snprintf(name, sizeof name, "p%05d", i);
        setProperty(map, name, intValue(i));
    }
    // The bound is 17 for 5000 nodes, and 15 for the 2500 left after every second name is removed.
    EXPECT_LE(map.root->height, avlHeightBound(5000));
    for (int i = 0; i < 5000; i += 2) {
        std::snprintf(name, sizeof name, "p%05d", i);
        removeProperty(map, name);
    }
    EXPECT_LE(map.root->height, avlHeightBound(2500));
    clearProperties(map);
}

TEST(PropertyMap, TextValuesAreCopiedAndTheFirstInsertWins) {
    PropertyMap map{nullptr, 0};
    char text[] = "first";
    setProperty(map, "t", textValue(text));
    // Changing the caller's buffer must not reach the stored value.
    text[0] = 'F';
    EXPECT_STREQ(findProperty(map, "t")->textValue, "first");
    EXPECT_NE(findProperty(map, "t")->textValue, text);

    char second[] = "second";
    insertPropertyIfAbsent(map, "t", textValue(second));
    EXPECT_STREQ(findProperty(map, "t")->textValue, "first");

    // Setting a property to its own text copies before the old text is freed.
    setProperty(map, "t", *findProperty(map, "t"));
    EXPECT_STREQ(findProperty(map, "t")->textValue, "first");
    setProperty(map, "t", intValue(3));
    EXPECT_EQ(findProperty(map, "t")->type, kPropertyInt);
    clearProperties(map);
}

TEST(PropertyMap, NameWalkSkipsRemovedNamesAndKeepsItsNamesAlive) {
    PropertyMap map{nullptr, 0};
    for (const char* name : {"a", "b", "c", "d"}) setProperty(map, name, intValue(0));
    // The visitor is a plain function pointer and cannot capture, so its state travels through the
    // context pointer.
    struct Walk {
        PropertyMap* map;
        std::vector<std::string> seen;
    } walk{&map, {}};
    visitPropertyNames(
        map,
        [](void* context, const char* name) {
            auto* w = static_cast<Walk*>(context);
            w->seen.push_back(name);
            // The first visit, to "a", removes "c" before the walk gets there, and each visit
            // removes its own name. "bb" is added during the walk and sorts after "b", yet it must
            // not be visited, which leaves "a", "b", "d" as seen and "bb" alone in the map.
            if (w->seen.size() == 1) removeProperty(*w->map, "c");
            removeProperty(*w->map, name);
            setProperty(*w->map, "bb", intValue(1));
            // The property was removed above, so this comparison reads the name after its node has
            // gone from the map.
            EXPECT_EQ(w->seen.back(), name) << "the walk's name outlives its property";
        },
        &walk);
    EXPECT_EQ(walk.seen, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(namesInOrder(map), std::vector<std::string>{"bb"});
    clearProperties(map);
}

}  // namespace
}  // namespace kesp
