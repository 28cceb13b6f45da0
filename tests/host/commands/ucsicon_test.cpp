// UCSICON: ON and OFF touch bit 1 of the variable only; Enter keeps it.
#include "command_test_support.h"

#include "host/session.h"

namespace host::testing {
namespace {

class UcsiconTest : public CommandTest {};

TEST_F(UcsiconTest, OnAndOffTouchTheFirstBitOnly) {
    struct Case {
        int before;
        const char* option;
        int after;
    };
    for (Case c :
         {Case{3, "OFF", 2}, Case{2, "ON", 3}, Case{0, "_ON", 1}, Case{1, "off", 0}, Case{2, "", 2}}) {
        Session::Get().SetVariable("UCSICON", VarValue::Short(c.before));
        EXPECT_EQ(Words({"UCSICON", c.option}), STATUS_OK);
        EXPECT_EQ(Variable("UCSICON"), std::to_string(c.after)) << c.before << " " << c.option;
        EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    }
}

} // namespace
} // namespace host::testing
