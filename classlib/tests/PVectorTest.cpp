#include <gtest/gtest.h>

#include <vector>

#include "ExpectFatalError.h"
#include "PVector.h"

namespace {

// An element that logs its deletion, to check ownership and order.
class Tracked {
public:
    Tracked(int id, std::vector<int>& deleted) : id_(id), deleted_(deleted) {}
    virtual ~Tracked() { deleted_.push_back(id_); }
    int Id() const { return id_; }

private:
    int id_;
    std::vector<int>& deleted_;
};

TEST(PVector, GrowsByHalfPlusOneFromTwo) {
    const struct {
        std::size_t capacity;
        std::int64_t index;
        std::size_t grown;
    } cases[] = {
        {0, 0, 2},
        {0, 1, 2},
        {2, 2, 4},
        {4, 4, 7},
        {7, 7, 11},
        {11, 11, 17},
        {17, 17, 26},
        {26, 26, 40},
        {4, 3, 4},
        {10, 9, 10},
        {4, 6, 7},
        // Beyond even the grown capacity: the rule repeats until the index fits.
        {0, 5, 7},
    };
    for (const auto& c : cases) {
        std::vector<int> deleted;
        PVector<Tracked> vector(c.capacity);
        for (std::size_t slot = 0; slot < c.capacity; ++slot) {
            vector[slot] = new Tracked(static_cast<int>(slot), deleted);
        }
        EXPECT_EQ(vector[c.index] == nullptr, static_cast<std::size_t>(c.index) >= c.capacity);
        EXPECT_EQ(vector.Capacity(), c.grown) << "capacity " << c.capacity << " index " << c.index;
        // Old slots keep their elements, new slots are null.
        for (std::size_t slot = 0; slot < vector.Capacity(); ++slot) {
            if (slot < c.capacity) {
                EXPECT_EQ(vector[slot]->Id(), static_cast<int>(slot));
            } else {
                EXPECT_EQ(vector[slot], nullptr);
            }
        }
    }
}

TEST(PVector, NegativeIndexIsFatalWithItsContext) {
    PVector<int> vector(4);
    ExpectFatalError([&] { vector[-1]; }, "PVector", "Operator[] - index less than zero");
    EXPECT_EQ(vector.Capacity(), 4u);
    const PVector<int>& readOnly = vector;
    ExpectFatalError([&] { readOnly[-1]; }, "PVector", "Operator[] - index less than zero");
}

TEST(PVector, ReadOnlyAccessDoesNotGrow) {
    PVector<int> vector(2);
    int* element = new int(5);
    vector[1] = element;
    const PVector<int>& readOnly = vector;
    EXPECT_EQ(readOnly[1], element);
    EXPECT_EQ(readOnly[0], nullptr);
    ExpectFatalError([&] { readOnly[2]; }, "PVector", "Operator[] - index beyond capacity");
    EXPECT_EQ(vector.Capacity(), 2u);
}

TEST(PVector, DestructionDeletesEveryElementFromTheLastSlotDown) {
    std::vector<int> deleted;
    {
        PVector<Tracked> vector(4);
        for (int slot = 1; slot <= 3; ++slot) vector[slot] = new Tracked(slot, deleted);
    }
    EXPECT_EQ(deleted, std::vector<int>({3, 2, 1}));
}

TEST(PVector, DeleteAllEmptiesButKeepsTheCapacity) {
    std::vector<int> deleted;
    PVector<Tracked> vector(3);
    vector[0] = new Tracked(0, deleted);
    vector[2] = new Tracked(2, deleted);
    vector.DeleteAll();
    EXPECT_EQ(deleted, std::vector<int>({2, 0}));
    EXPECT_EQ(vector.Capacity(), 3u);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(vector[slot], nullptr);
}

TEST(PVector, RemoveDeletesAndShiftsDownToTheFirstEmptySlot) {
    const struct {
        std::vector<int> slots;  // ids by slot, 0 for an empty slot
        std::int64_t removed;
        std::vector<int> expected;
        std::vector<int> deleted;
    } cases[] = {
        {{0, 1, 2, 3, 4}, 2, {0, 1, 3, 4, 0}, {2}},
        {{0, 1, 2, 3, 4}, 4, {0, 1, 2, 3, 0}, {4}},
        {{0, 1, 2, 0, 4}, 1, {0, 2, 0, 0, 4}, {1}},
        // An empty slot: nothing deleted, the later ones still move down.
        {{0, 1, 0, 3, 4}, 0, {1, 0, 0, 3, 4}, {}},
        {{0, 1, 2, 0, 0}, 7, {0, 1, 2, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> deleted;
        {
            PVector<Tracked> vector(c.slots.size());
            for (std::size_t slot = 0; slot < c.slots.size(); ++slot) {
                if (c.slots[slot] != 0) vector[slot] = new Tracked(c.slots[slot], deleted);
            }
            vector.Remove(c.removed);
            EXPECT_EQ(deleted, c.deleted) << "Remove(" << c.removed << ")";
            for (std::size_t slot = 0; slot < c.slots.size(); ++slot) {
                EXPECT_EQ(vector[slot] == nullptr ? 0 : vector[slot]->Id(), c.expected[slot])
                    << "Remove(" << c.removed << ") slot " << slot;
            }
            deleted.clear();
        }
        // Each remaining element is deleted exactly once.
        std::vector<int> remaining;
        for (auto it = c.expected.rbegin(); it != c.expected.rend(); ++it) {
            if (*it != 0) remaining.push_back(*it);
        }
        EXPECT_EQ(deleted, remaining);
    }
    PVector<int> vector(2);
    ExpectFatalError([&] { vector.Remove(-1); }, "PVector", "Trying to remove elem outside array");
}

}  // namespace
