// UCSICON: ON and OFF show or hide the UCS icon (bit 1 of "UCSICON"); its other bits stay.
#include "commands/commands.h"

#include "host/session.h"

namespace host {

CommandTask RunUcsicon(Context& context) {
    int flags = IntegerVariable("UCSICON");
    Reply option = co_await context.Ask(
        {"Enter an option [ON/OFF] <" + std::string(flags & 1 ? "ON" : "OFF") + ">: ", "ON OFF"});
    if (option.kind == Reply::Kind::Enter)
        co_return STATUS_OK;
    int changed = option.IsKeyword("ON") ? flags | 1 : flags & ~1;
    Session::Get().SetVariable("UCSICON", VarValue::Short(changed));
    co_return STATUS_OK;
}

} // namespace host
