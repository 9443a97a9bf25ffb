// Pictures for looking, not for shipping: a font test sheet and mock-ups of the assembled editor.
#pragma once

#include "tools/artwork/Artwork.h"

#include <string>

class Preview {
public:
    explicit Preview(const Artwork& artwork);
    // Reads the atlases and maps back from resourceDir and writes the previews into outDir.
    bool write(const std::string& resourceDir, const std::string& outDir) const;

private:
    bool writeLayoutCheck(const std::string& path) const;

    const Artwork& art;
};
