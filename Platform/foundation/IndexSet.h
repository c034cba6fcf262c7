#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

namespace platform {

// A half-open range of indexes [lower, upper).
struct IndexRange {
    int lower = 0;
    int upper = 0;
    int count() const { return upper - lower; }
    bool operator==(const IndexRange&) const = default;
};

// An ordered set of distinct non-negative indexes, as the list views and the
// selectable arrays exchange them. Stored sorted, iterated in ascending order.
class IndexSet {
public:
    using const_iterator = std::vector<int>::const_iterator;

    IndexSet() = default;
    explicit IndexSet(int index);
    explicit IndexSet(IndexRange range);
    IndexSet(std::initializer_list<int> indexes);
    template <typename Iterator>
    IndexSet(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            insert(static_cast<int>(*first));
    }

    bool isEmpty() const { return indexes.empty(); }
    int count() const { return static_cast<int>(indexes.size()); }
    int count(IndexRange range) const;
    bool contains(int index) const;
    bool contains(const IndexSet& other) const;
    std::optional<int> first() const;
    std::optional<int> last() const;
    // The smallest member greater than / less than `index`.
    std::optional<int> indexGreaterThan(int index) const;
    std::optional<int> indexLessThan(int index) const;
    // Maximal runs of consecutive members, ascending.
    std::vector<IndexRange> ranges() const;

    void insert(int index);
    void insert(IndexRange range);
    void insert(const IndexSet& other);
    void remove(int index);
    void remove(IndexRange range);
    void remove(const IndexSet& other);
    void removeAll() { indexes.clear(); }
    // Moves every member >= `start` by `delta`; a negative delta first drops
    // the members in [start + delta, start), which the moved ones replace.
    void shift(int start, int delta);

    IndexSet united(const IndexSet& other) const;
    IndexSet intersected(const IndexSet& other) const;
    IndexSet subtracted(const IndexSet& other) const;
    IndexSet symmetricDifference(const IndexSet& other) const;

    const_iterator begin() const { return indexes.begin(); }
    const_iterator end() const { return indexes.end(); }
    const std::vector<int>& values() const { return indexes; }

    bool operator==(const IndexSet&) const = default;

private:
    std::vector<int> indexes;
};

} // namespace platform
