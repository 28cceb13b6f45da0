// The order in which the library's static objects are built when it is loaded (and destroyed, in
// reverse, when it leaves the process): the framework's module state, the tables of the layer tools
// that live for the whole run, then those of the selection and settings tools, then the module
// objects (g_library), then the application object theApp. A family puts the mark of its place on
// each such definition:
//
//     std::map<int, CStringArray> g_layerIsoStates TOOLBELT_LAYER_TABLES;
#pragma once

#if defined(__GNUC__)
#define TOOLBELT_STARTUP_PLACE(n) __attribute__((init_priority(n)))
#else
#define TOOLBELT_STARTUP_PLACE(n)
#endif

#define TOOLBELT_LAYER_TABLES TOOLBELT_STARTUP_PLACE(1001)
#define TOOLBELT_SELECT_TABLES TOOLBELT_STARTUP_PLACE(1002)
#define TOOLBELT_MODULE_OBJECTS TOOLBELT_STARTUP_PLACE(1003)
#define TOOLBELT_APPLICATION TOOLBELT_STARTUP_PLACE(1004)
