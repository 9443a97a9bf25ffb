// The table of pictures: file names as resources/Ostin.rc lists them, sizes and states as the layout needs.
#include "tools/artwork/Artwork.h"

#include "tools/artwork/AboutArt.h"
#include "tools/artwork/BackgroundArt.h"
#include "tools/artwork/ControlArt.h"
#include "tools/artwork/Layout.h"
#include "tools/artwork/PageArt.h"

#include <cstdio>

namespace {

// Draws every picture and both font atlases once, in the Artwork constructor, and keeps them in
// memory for its lifetime. Pictures live in a map keyed by file name, which serves both as the
// lookup key for picture() and as the output name in writeTo(). Writing carries on past failures
// and reports them together through one result.
std::unique_ptr<FontAtlas> makeLargeFont(const Typefaces& faces)
{
    // Read-outs: tall narrow digits on a 13-pixel grid; space and j as the map's users expect.
    FontAtlasStyle style{&faces.narrowBold, 28.5, layout::largeCell, layout::largeBaseline, 0, 13,
                       {{' ', 5}, {'j', 6}}};
    return std::make_unique<FontAtlas>(style);
}

std::unique_ptr<FontAtlas> makeSmallFont(const Typefaces& faces)
{
    FontAtlasStyle style{&faces.narrow, 11, 16, 12, 4, 5, {{' ', 4}, {'j', 3}}};
    return std::make_unique<FontAtlas>(style);
}

} // namespace

Artwork::Artwork(const Typefaces& faces)
    : large(makeLargeFont(faces)), small(makeSmallFont(faces))
{
    // Needed only while the pictures are drawn; the canvases it returns belong to the map.
    const ControlArt controls(faces);
    // Each key is also the file name on disk, so renaming one means changing the resource list and
    // the callers of picture() with it.
    pictures["background.png"] = BackgroundArt(faces).paint();
    pictures["delay-mode.png"] = controls.selector(20, 18, {"ms", "sync"});
    pictures["clock-mode.png"] = controls.selector(20, 27, {"host", "reset", "int"});
    pictures["connection-mode.png"] = controls.selector(20, 18, {"wire", "play"});
    pictures["page-switch.png"] = controls.pageSwitch();
    pictures["fx-mute.png"] = controls.toggle(32, 9, "mute");
    pictures["slider-handle.png"] = controls.sliderHandle();
    pictures["mixer-page.png"] = PageArt(faces).mixer();
    pictures["mute-button.png"] = controls.toggle(15, 9, "M");
    pictures["solo-button.png"] = controls.toggle(15, 9, "S");
    pictures["clock-rate.png"] = controls.selector(16, 29, {"1/32", "1/16", "1/8"}, 7);
    pictures["stop-button.png"] = controls.stopButton();
    pictures["play-button.png"] = controls.playButton();
    pictures["delay-page.png"] = PageArt(faces).delay();
    pictures["midi-only.png"] = controls.toggle(42, 11, "MIDI only");
    pictures["copy-button.png"] = controls.pushButton(42, 11, "copy");
    pictures["paste-button.png"] = controls.pushButton(42, 11, "paste");
    pictures["about.png"] = AboutArt(faces).about();
    pictures["connection-hint.png"] = AboutArt(faces).connectionHint();
    pictures["clear-all.png"] = controls.pushButton(42, 10, "clear all");
}

// An unknown name throws std::out_of_range instead of returning an empty picture. The reference
// stays valid as long as this object lives.
const Canvas& Artwork::picture(const std::string& fileName) const
{
    return *pictures.at(fileName);
}

bool Artwork::writeTo(const std::string& directory) const
{
    bool ok = true;
    // Only ever clears ok, so a later success cannot hide an earlier failure.
    auto report = [&ok](bool written, const std::string& path) {
        if (!written) {
            std::fprintf(stderr, "ostin-artwork: cannot write %s\n", path.c_str());
            ok = false;
        }
    };
    for (const auto& [name, canvas] : pictures)
        report(canvas->writePng(directory + "/" + name), directory + "/" + name);
    const std::pair<const FontAtlas*, const char*> fonts[] = {{large.get(), "font-large"},
                                                              {small.get(), "font-small"}};
    for (const auto& [font, stem] : fonts) {
        // A problem with a font makes the result false, but its atlas and map are still written
        // below and can be looked at.
        for (const std::string& problem : font->problems()) {
            std::fprintf(stderr, "ostin-artwork: %s: %s\n", stem, problem.c_str());
            ok = false;
        }
        // For directory "out" the large font becomes out/font-large.png and out/font-large.map.
        // The separator is added here, and the directory is not created.
        const std::string base = directory + "/" + stem;
        report(font->atlas().writePng(base + ".png"), base + ".png");
        report(writeBytes(base + ".map", font->map().encode()), base + ".map");
    }
    return ok;
}
