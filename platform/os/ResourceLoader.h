// The library's own resources (pictures, glyph maps) by integer id and type name.
#pragma once

#include <cstddef>
#include <cstdint>

struct ResourceData {
    const uint8_t* bytes = nullptr;
    size_t size = 0;

    bool empty() const { return bytes == nullptr || size == 0; }
};

class ResourceLoader {
public:
    // Any thread: the bytes of resource id of type ("DATA", "TYPOGRID_MAP"), valid while the
    // library is loaded; empty when there is no such resource.
    static ResourceData find(int32_t id, const char* type);
    // Windows: the DLL's module handle (from DllMain). Elsewhere ignored.
    static void setModuleHandle(void* module);
};
