// Helpers of the tests of the host's sds_ functions: lists that release themselves, and lookups.
#pragma once

#include <sds.h>

#include <string>
#include <vector>

namespace host::testing {

// A list from the host (sds_buildlist, sds_entget, ...), released with sds_relrb at the end.
class HostList {
public:
    explicit HostList(ResultBuffer* list = nullptr) : list_(list) {}
    ~HostList() { sds_relrb(list_); }
    HostList(const HostList&) = delete;
    HostList& operator=(const HostList&) = delete;
    HostList(HostList&& other) noexcept : list_(other.list_) { other.list_ = nullptr; }
    HostList& operator=(HostList&& other) noexcept {
        std::swap(list_, other.list_);
        return *this;
    }

    ResultBuffer* get() const { return list_; }
    explicit operator bool() const { return list_ != nullptr; }

    // The first node of `type`, or null.
    ResultBuffer* Find(int type) const {
        for (ResultBuffer* node = list_; node; node = node->next)
            if (node->type == type)
                return node;
        return nullptr;
    }
    std::string Text(int type) const {
        ResultBuffer* node = Find(type);
        return node && node->value.string ? node->value.string : "";
    }
    std::vector<int> Types() const {
        std::vector<int> types;
        for (ResultBuffer* node = list_; node; node = node->next)
            types.push_back(node->type);
        return types;
    }
    int Count(int type) const {
        int count = 0;
        for (ResultBuffer* node = list_; node; node = node->next)
            count += node->type == type;
        return count;
    }

private:
    ResultBuffer* list_;
};

inline bool SameName(const EntityName& a, const EntityName& b) {
    return a.word[0] == b.word[0] && a.word[1] == b.word[1];
}

inline int Errno() {
    ResultBuffer value{};
    sds_getvar("ERRNO", &value);
    return value.value.integer;
}

// Makes an entity from a list built with sds_buildlist; gives its name (both words 0 on failure).
inline EntityName Make(ResultBuffer* list) {
    HostList owned(list);
    EntityName name{{0, 0}};
    sds_entmakex(owned.get(), &name);
    return name;
}

} // namespace host::testing
