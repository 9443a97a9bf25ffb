// Opens font files once and hands the FreeType face to cairo without double ownership.
#include "tools/artwork/Typeface.h"

#include <cairo-ft.h>

#include <cstdio>
#include <cstdlib>

namespace {

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            std::fprintf(stderr, "ostin-artwork: FreeType failed to initialise\n");
            std::exit(1);
        }
        return l;
    }();
    return lib;
}

const cairo_user_data_key_t faceKey{};

void releaseFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

Typeface::Typeface(const std::string& path)
{
    if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "ostin-artwork: cannot open font %s (run tools/setup.sh)\n",
                     path.c_str());
        std::exit(1);
    }
    cairoFontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo may outlive us with cached scaled fonts, so the FreeType face goes with cairo's face.
    cairo_font_face_set_user_data(cairoFontFace, &faceKey, face, releaseFace);
}

Typeface::~Typeface()
{
    cairo_font_face_destroy(cairoFontFace);
}

namespace {
const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
const std::string liberation = "/usr/share/fonts/truetype/liberation/";
} // namespace

Typefaces::Typefaces()
    : sans(dejavu + "DejaVuSans.ttf"),
      sansBold(dejavu + "DejaVuSans-Bold.ttf"),
      condensed(dejavu + "DejaVuSansCondensed.ttf"),
      condensedBold(dejavu + "DejaVuSansCondensed-Bold.ttf"),
      narrowBold(liberation + "LiberationSansNarrow-Bold.ttf"),
      narrow(liberation + "LiberationSansNarrow-Regular.ttf")
{
}
