// Resources on Linux: a lookup in the table the build embeds into the library.
#include "platform/os/ResourceLoader.h"

#include <cstring>

#include "platform/os/linux/EmbeddedResource.h"

ResourceData ResourceLoader::find(int32_t id, const char* type)
{
    if (type == nullptr)
        return {};
    for (size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& entry = kEmbeddedResources[i];
        if (entry.id == id && std::strcmp(entry.type, type) == 0)
            return {entry.bytes, entry.size};
    }
    return {};
}

void ResourceLoader::setModuleHandle(void*) {}
