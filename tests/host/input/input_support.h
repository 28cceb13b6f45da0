// Helpers of the tests of the host's user input: a session with a fresh input state, the user's lines,
// and a small drawing made through sds_entmake.
#pragma once

#include "../result_chain.h"
#include "../sds_support.h"

#include "input/input_state.h"

#include "geometry/matrix.h"

#include "host/harness.h"
#include "host/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host::testing {

using P3 = std::array<double, 3>;

class InputTest : public ::testing::Test {
protected:
    InputTest() { ResetInput(); }
    ~InputTest() override { ResetInput(); }

    // The user's next lines, as a script has them.
    void Type(std::initializer_list<std::string_view> lines) { session_.Type(lines); }
    const std::string& Transcript() const { return session_.Transcript(); }
    Drawing& drawing() { return session_.drawing(); }

    // A layer record; flags 1 frozen, 4 locked; a negative colour is off.
    void Layer(const char* name, int flags = 0, int colour = 7) {
        Chain list{{TYPE_GROUP0, "LAYER"}, {2, name}, {70, flags}, {62, colour}, {6, "Continuous"}};
        ASSERT_EQ(sds_entmake(list.head()), STATUS_OK) << name;
    }

    EntityName Make(const Chain& list) {
        EntityName name{{0, 0}};
        EXPECT_EQ(sds_entmakex(list.head(), &name), STATUS_OK);
        return name;
    }
    EntityName Line(P3 from, P3 to, const char* layer = "0") {
        return Make(Chain{{TYPE_GROUP0, "LINE"}, {8, layer}, {10, from}, {11, to}});
    }
    EntityName Circle(P3 centre, double radius, const char* layer = "0") {
        return Make(Chain{{TYPE_GROUP0, "CIRCLE"}, {8, layer}, {10, centre}, {40, radius}});
    }

    // The handle of an entity as a script writes it.
    std::string Handle(const EntityName& entity) {
        const ObjectRef object = Session::Get().Resolve(entity);
        char text[24];
        std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(object.object->handle()));
        return text;
    }
    std::string Pick(const EntityName& entity) { return "::pick " + Handle(entity); }

    TestSession session_;
};

inline std::string Name(const EntityName& entity) {
    return std::to_string(entity.word[0]) + "," + std::to_string(entity.word[1]);
}

} // namespace host::testing
