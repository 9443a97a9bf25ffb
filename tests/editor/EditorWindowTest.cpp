// The built plug-in's editor in a real X11 window: a test host loads Ostin.so, gives the
// editor a parent window on a private Xvfb, idles it and looks at the screen.
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/gui/CPoint.h"
#include "tests/editor/HostWindow.h"
#include "tests/editor/XvfbServer.h"
#include "tools/host/TestHost.h"

namespace {

constexpr int32_t kWidth = 451;
constexpr int32_t kHeight = 425;
constexpr CColor kMagenta{255, 0, 255, 255};

std::string output(const std::string& name) { return std::string(OSTIN_TEST_OUTPUT_DIR) + "/" + name; }

// The background picture as the editor should show it where no control lies.
class BackgroundPicture {
public:
    BackgroundPicture()
        : surface(cairo_image_surface_create_from_png((std::string(OSTIN_RESOURCE_DIR) + "/background.png").c_str()))
    {
    }
    ~BackgroundPicture() { cairo_surface_destroy(surface); }
    bool loaded() const
    {
        return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
               cairo_image_surface_get_width(surface) == kWidth && cairo_image_surface_get_height(surface) == kHeight;
    }
    CColor at(int32_t x, int32_t y) const
    {
        cairo_surface_flush(surface);
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                            size_t(y) * size_t(cairo_image_surface_get_stride(surface)));
        const uint32_t p = row[x];
        return CColor{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    }

private:
    cairo_surface_t* surface;
};

class EditorWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!server->running())
            GTEST_SKIP() << server->whyNot();
        window = std::make_unique<HostWindow>();
        ASSERT_TRUE(window->connected());
        errorsBefore = HostWindow::errors();
        ASSERT_TRUE(host.load(OSTIN_PLUGIN_PATH)) << host.error();
        host.open();
        window->createParent(kWidth, kHeight);
    }

    void TearDown() override
    {
        if (window != nullptr) {
            EXPECT_EQ(HostWindow::errors(), errorsBefore) << "X errors on the host's connection";
        }
    }

    void openEditor() { ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window->parent())), 1); }
    void idle(int times = 3)
    {
        for (int i = 0; i < times; ++i)
            host.dispatch(effEditIdle);
    }

    // The screen shows the editor: many colours, and the background where no control lies.
    void expectEditorShown(const std::string& png)
    {
        const HostWindow::Screenshot shot = window->screenshot(output(png));
        ASSERT_EQ(shot.width, kWidth);
        EXPECT_GT(shot.distinctColours(), 100u) << png;
        EXPECT_NE(shot.at(225, 212), kMagenta) << "the editor covers the parent";
        if (!background.loaded())
            return;
        for (const CPoint p : {CPoint(440, 50), CPoint(300, 242), CPoint(450, 424), CPoint(5, 290), CPoint(60, 20)})
            EXPECT_EQ(shot.at(p.h, p.v), background.at(p.h, p.v)) << png << " at " << p.h << "," << p.v;
    }

    static std::unique_ptr<XvfbServer> server;
    std::unique_ptr<HostWindow> window;
    TestHost host;
    BackgroundPicture background;
    int errorsBefore = 0;
};

std::unique_ptr<XvfbServer> EditorWindow::server;

TEST_F(EditorWindow, OpensAsAChildOfTheHostWindowAndShowsTheEditor)
{
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kWidth);
    EXPECT_EQ(rect->bottom - rect->top, kHeight);

    openEditor();
    EXPECT_EQ(window->children().size(), 1u);
    idle();
    expectEditorShown("editor-window.png");
    host.dispatch(effEditClose);
    EXPECT_TRUE(window->children().empty());
    EXPECT_EQ(window->screenshot().at(225, 212), kMagenta) << "closed: the host's own window shows again";
}

TEST_F(EditorWindow, ShowsItselfEvenWhenTheHostNeverIdles)
{
    openEditor();
    expectEditorShown("editor-window-no-idle.png");
    host.dispatch(effEditClose);
}

TEST_F(EditorWindow, ClosesAndReopensCleanly)
{
    for (int round = 0; round < 3; ++round) {
        openEditor();
        idle();
        EXPECT_EQ(window->children().size(), 1u) << round;
        expectEditorShown("editor-window-reopened.png");
        host.dispatch(effEditClose);
        EXPECT_TRUE(window->children().empty()) << round;
    }
    host.dispatch(effEditClose);  // a second close is harmless
    idle();                       // and so is idle while closed
}

TEST_F(EditorWindow, ClickInTheWindowReachesTheHostAsAnAutomatedChange)
{
    openEditor();
    idle();
    host.clearRecords();
    ASSERT_TRUE(window->clickChild(110, 340));  // voice 0's mute button
    idle();
    const std::vector<RecordedAutomation> changes = host.automation();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index, 143);
    EXPECT_EQ(changes[0].value, 1.0f);
    ASSERT_EQ(host.edits().size(), 2u);
    EXPECT_EQ(host.edits()[0].gesture, EditGesture::Begin);
    EXPECT_EQ(host.edits()[1].gesture, EditGesture::End);
    host.dispatch(effEditClose);
}

TEST_F(EditorWindow, SurvivesTheParentWindowGoingFirst)
{
    openEditor();
    idle();
    window->destroyParent();
    idle();  // the editor hears that its window went
    host.dispatch(effEditClose);

    // Without an idle between the parent's end and the close, too.
    window->createParent(kWidth, kHeight);
    openEditor();
    window->destroyParent();
    host.dispatch(effEditClose);

    // And the editor still opens in a new window afterwards.
    window->createParent(kWidth, kHeight);
    openEditor();
    idle();
    expectEditorShown("editor-window-after-lost-parent.png");
    host.dispatch(effEditClose);
}

TEST_F(EditorWindow, AParentThatDoesNotExistLeavesTheEditorWithoutAWindow)
{
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(0x7fffff1))), 1);
    idle();
    host.dispatch(effEditClose);
    openEditor();  // a good parent afterwards works
    idle();
    expectEditorShown("editor-window-after-bad-parent.png");
    host.dispatch(effEditClose);
}

TEST_F(EditorWindow, UnloadingWithTheEditorOpenIsSafe)
{
    openEditor();
    idle();
    host.close();  // effClose deletes the effect and its editor while the window is open
    EXPECT_TRUE(window->children().empty());
}

}  // namespace
