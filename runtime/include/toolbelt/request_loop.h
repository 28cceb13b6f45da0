// How the request loop answers the host.
#pragma once

#include <sds.h>

// The link status that answers a request whose work ended with `status`: LINK_OK for STATUS_OK
// alone, LINK_ERROR for every other status (a cancelled command included).
inline short LinkStatusOf(int status) { return status == STATUS_OK ? LINK_OK : LINK_ERROR; }
