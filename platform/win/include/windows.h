// The Windows interface as far as the system uses it, implemented by the stand-in layer.
#pragma once

#include <windef.h>
#include <winnls.h>
