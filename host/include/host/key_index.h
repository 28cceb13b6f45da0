// A table from 64-bit keys to positions, kept in one array (open addressing with linear probing; a
// removal moves the entries after it back), so that a set of many members costs no allocation per
// member. The key ~0 is reserved for empty places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class KeyIndex {
public:
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};

    std::size_t size() const { return count_; }
    bool Contains(std::uint64_t key) const { return Find(key) != nullptr; }
    // The position of the key, or null.
    const std::size_t* Find(std::uint64_t key) const {
        const std::size_t at = PlaceOf(key);
        return at == kNowhere ? nullptr : &entries_[at].position;
    }
    // Gives the key its position; false when it had one (which is kept).
    bool Insert(std::uint64_t key, std::size_t position) {
        if ((count_ + 1) * 2 > entries_.size())
            Grow();
        const std::size_t mask = entries_.size() - 1;
        std::size_t i = Home(key, mask);
        for (; entries_[i].key != kNoKey; i = (i + 1) & mask)
            if (entries_[i].key == key)
                return false;
        entries_[i] = {key, position};
        ++count_;
        return true;
    }
    // Moves a key that is in the table to a new position.
    void Update(std::uint64_t key, std::size_t position) {
        if (const std::size_t at = PlaceOf(key); at != kNowhere)
            entries_[at].position = position;
    }
    // False when the key was not in the table.
    bool Erase(std::uint64_t key) {
        std::size_t gap = PlaceOf(key);
        if (gap == kNowhere)
            return false;
        const std::size_t mask = entries_.size() - 1;
        // Close the gap: an entry further on moves back into it unless its home lies after the gap.
        for (std::size_t next = (gap + 1) & mask; entries_[next].key != kNoKey; next = (next + 1) & mask) {
            const std::size_t home = Home(entries_[next].key, mask);
            if (((next - home) & mask) >= ((next - gap) & mask)) {
                entries_[gap] = entries_[next];
                gap = next;
            }
        }
        entries_[gap].key = kNoKey;
        --count_;
        return true;
    }
    // Room for `count` keys without growing.
    void Reserve(std::size_t count) {
        std::size_t places = 16;
        while (places < count * 2)
            places *= 2;
        if (places > entries_.size())
            Rebuild(places);
    }

private:
    struct Entry {
        std::uint64_t key = kNoKey;
        std::size_t position = 0;
    };

    static constexpr std::size_t kNowhere = ~std::size_t{0};

    // The index of the key's entry, or kNowhere.
    std::size_t PlaceOf(std::uint64_t key) const {
        if (entries_.empty())
            return kNowhere;
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = Home(key, mask);; i = (i + 1) & mask) {
            if (entries_[i].key == key)
                return i;
            if (entries_[i].key == kNoKey)
                return kNowhere;
        }
    }
    static std::size_t Home(std::uint64_t key, std::size_t mask) {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & mask;
    }
    void Grow() { Rebuild(entries_.empty() ? 16 : entries_.size() * 2); }
    void Rebuild(std::size_t places) {
        std::vector<Entry> old(places);
        old.swap(entries_);
        count_ = 0;
        for (const Entry& entry : old)
            if (entry.key != kNoKey)
                Insert(entry.key, entry.position);
    }

    std::vector<Entry> entries_;
    std::size_t count_ = 0;
};

} // namespace host
