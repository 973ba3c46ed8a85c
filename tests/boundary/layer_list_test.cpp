// The layer list: adding, inserting and deleting layers, and which layer is current.
#include "tests/boundary/model_fixture.h"

namespace kesp::test {
namespace {

// Layers are told apart by their width: layer "A" is 1 wide, "B" 2, and so on.
class LayerListTest : public MapTest {
protected:
    void addNamed(const std::string& names) {
        for (char n : names) addLayer(n - 'A' + 1, 1);
    }
    std::string names() {
        std::string s;
        for (int32_t i = 0; i < value(expression::kLayerCount); ++i)
            s += static_cast<char>('A' + value(expression::kLayerWidth, {I(i)}) - 1);
        return s;
    }
    // The current layer's name, or '-' for none.
    char current() {
        const int32_t index = value(expression::kCurrentLayer);
        return index < 0 ? '-' : static_cast<char>('A' + value(expression::kLayerWidth, {I(index)}) - 1);
    }
};

TEST_F(LayerListTest, DeletingKeepsTheCurrentPosition) {
    struct Case {
        int32_t current, deleted;
        std::string left;
        char currentAfter;
        int32_t currentIndexAfter;
    };
    const std::vector<Case> cases = {
        {2, 0, "BC", '-', -1},  // the current position moved past the end
        {1, 0, "BC", 'C', 1},   // the layer that followed the current one moves in
        {1, 1, "AC", '-', -1},  // the current layer itself
        {0, 2, "AB", 'A', 0},   // after the current one: nothing changes
        {0, 3, "ABC", 'A', 0},  // out of range
        {0, -1, "ABC", 'A', 0},
        {-1, 0, "BC", '-', -1},
    };
    for (const Case& c : cases) {
        host.action(action::kDeleteAllLayers);
        addNamed("ABC");
        host.action(action::kSetCurrentLayer, {I(c.current)});
        host.action(action::kDeleteLayer, {I(c.deleted)});
        EXPECT_EQ(names(), c.left) << c.current << "/" << c.deleted;
        EXPECT_EQ(current(), c.currentAfter) << c.current << "/" << c.deleted;
        EXPECT_EQ(value(expression::kCurrentLayer), c.currentIndexAfter);
    }
}

TEST_F(LayerListTest, InsertingMakesTheNewLayerCurrent) {
    struct Case {
        int32_t index;
        std::string after;
        int32_t currentIndex;
    };
    const std::vector<Case> cases = {
        {-3, "DABC", 0}, {0, "DABC", 0}, {1, "ADBC", 1}, {3, "ABCD", 3}, {99, "ABCD", 3}};
    for (const Case& c : cases) {
        host.action(action::kDeleteAllLayers);
        addNamed("ABC");
        host.action(action::kSetCurrentLayer, {I(0)});
        host.action(action::kInsertLayer, {I(c.index), I(4), I(1)});
        EXPECT_EQ(names(), c.after) << c.index;
        EXPECT_EQ(value(expression::kCurrentLayer), c.currentIndex) << c.index;
        EXPECT_EQ(current(), 'D');
    }
}

TEST_F(LayerListTest, MovedLayersKeepTheirTilesSettingsAndSubLayers) {
    addNamed("AB");
    setTile(1, 0, 3, 4);
    host.action(action::kSetLayerOffset, {I(7), I(8)});
    host.action(action::kAddMediumSubLayer);
    host.action(action::kSetSubLayerValue, {I(0), I(1), I(0), I(500)});
    host.action(action::kInsertLayer, {I(0), I(1), I(1)});
    host.action(action::kInsertLayer, {I(0), I(1), I(1)});
    host.action(action::kDeleteLayer, {I(1)});
    EXPECT_EQ(names(), "AAB");
    EXPECT_EQ(tileId(2, 1, 0), id(3, 4));
    EXPECT_EQ(value(expression::kLayerOffsetX, {I(2)}), 7);
    EXPECT_EQ(value(expression::kSubLayerIntVal, {I(2), I(0), I(1), I(0)}), 500);
}

TEST_F(LayerListTest, CurrentLayerFollowsAddAndSetAndClearsOnDeleteAll) {
    EXPECT_EQ(value(expression::kCurrentLayer), -1);
    addNamed("AB");
    EXPECT_EQ(current(), 'B');
    host.action(action::kSetCurrentLayer, {I(0)});
    EXPECT_EQ(current(), 'A');
    host.action(action::kSetCurrentLayer, {I(-1)});
    EXPECT_EQ(current(), '-');
    host.action(action::kSetCurrentLayer, {I(1)});
    newFrame();
    host.action(action::kDeleteAllLayers);
    EXPECT_EQ(value(expression::kLayerCount), 0);
    EXPECT_EQ(current(), '-');
    EXPECT_FALSE(redraw());
}

TEST_F(LayerListTest, ManyAddsKeepEveryLayerReachable) {
    // The list's storage moves as it grows; the current layer must move with it.
    for (int32_t i = 1; i <= 40; ++i) {
        addLayer(i, 1);
        setTile(i - 1, 0, i, 0);
    }
    for (int32_t i = 1; i <= 40; ++i) EXPECT_EQ(tileId(i - 1, i - 1, 0), id(i, 0));
    host.action(action::kInsertLayer, {I(0), I(2), I(2)});
    setTile(1, 1, 9, 9);
    EXPECT_EQ(tileId(0, 1, 1), id(9, 9));
}

}  // namespace
}  // namespace kesp::test
