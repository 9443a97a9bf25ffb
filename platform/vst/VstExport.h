// Marks the plug-in's entry point for export; everything else stays hidden.
#pragma once

#if defined(_WIN32)
// The module definition file names the one export; cdecl names stay undecorated.
#define VST_EXPORT
#else
#define VST_EXPORT __attribute__((visibility("default")))
#endif
