// The GDI+ flat interface (mingw-w64's system headers) for the GDI+ backend's .cpp files only.
#pragma once

#include "platform/gui/win32/WindowsApi.h"

#include <objidl.h>

#include <gdiplus.h>
