// Value lists written as tables in tests: each item is a type code and a value, and the chain owns
// its nodes and texts (it does not use the host's heap).
#pragma once

#include <sds.h>

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace host::testing {

struct Item {
    int type;
    std::variant<const char*, double, int, std::array<double, 3>, EntityName, std::nullptr_t> value;
    // Integers go into the 32-bit member for these types, else into the 16-bit one.
    bool longInteger = false;
};

class Chain {
public:
    Chain(std::initializer_list<Item> items) : Chain(std::vector<Item>(items)) {}
    explicit Chain(const std::vector<Item>& items) {
        for (const Item& item : items) {
            ResultBuffer& rb = nodes_.emplace_back();
            rb = {};
            rb.type = static_cast<int16_t>(item.type);
            if (const auto* text = std::get_if<const char*>(&item.value)) {
                rb.value.string = texts_.emplace_back(*text).data();
            } else if (const auto* real = std::get_if<double>(&item.value)) {
                rb.value.real = *real;
            } else if (const auto* integer = std::get_if<int>(&item.value)) {
                if (item.longInteger) {
                    rb.value.longInteger = *integer;
                } else {
                    rb.value.integer = static_cast<int16_t>(*integer);
                }
            } else if (const auto* point = std::get_if<std::array<double, 3>>(&item.value)) {
                for (int i = 0; i < 3; ++i) {
                    rb.value.point[i] = (*point)[static_cast<size_t>(i)];
                }
            } else if (const auto* name = std::get_if<EntityName>(&item.value)) {
                rb.value.name = *name;
            }
        }
        for (size_t i = 0; i + 1 < nodes_.size(); ++i) {
            nodes_[i].next = &nodes_[i + 1];
        }
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    const ResultBuffer* head() const { return nodes_.empty() ? nullptr : &nodes_.front(); }
    ResultBuffer* head() { return nodes_.empty() ? nullptr : &nodes_.front(); }

private:
    std::deque<ResultBuffer> nodes_;
    std::deque<std::string> texts_;
};

} // namespace host::testing
