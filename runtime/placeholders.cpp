// Stand-ins for the two commands not built yet: each tells the user so and fails.
#include <toolbelt/command_table.h>

namespace {

int NotAvailableYet() {
    sds_printf("\nThis command is not available yet.\n");
    return STATUS_ERROR;
}

} // namespace

// Weak, so that the command's own handler replaces its stand-in once it is built.
extern "C" __attribute__((weak)) int c_exoffset(ResultBuffer*) { return NotAvailableYet(); }
extern "C" __attribute__((weak)) int C_extrim(ResultBuffer*) { return NotAvailableYet(); }
