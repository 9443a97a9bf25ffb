// ostin-artwork: renders the editor's pictures, font atlases and glyph maps into resources/.
//
//   build-x/tools/artwork/ostin-artwork resources/                 regenerate the committed files
//   build-x/tools/artwork/ostin-artwork resources/ --preview DIR    also write a font test sheet
//                                                                   and editor mock-ups into DIR
//
// The output depends only on this program, cairo, FreeType and the Debian font files it opens
// (fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation), so a rerun reproduces the files.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Preview.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
        std::fprintf(stderr, "usage: %s RESOURCE_DIR [--preview PREVIEW_DIR]\n", argv[0]);
        return 2;
    }
    const std::string resources = argv[1];
    const Typefaces faces;
    const Artwork artwork(faces);
    if (!artwork.writeTo(resources))
        return 1;
    if (argc == 4 && !Preview(artwork).write(resources, argv[3]))
        return 1;
    return 0;
}
