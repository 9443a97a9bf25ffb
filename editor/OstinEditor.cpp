// The editor's lifecycle and its parameter traffic in both directions.
#include "editor/OstinEditor.h"

#include <map>
#include <thread>

#include "core/Ostin.h"
#include "params/ParameterLayout.h"
#include "params/ParameterTags.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/CMovieBitmap.h"
#include "platform/gui/CMovieButton.h"
#include "platform/gui/CSplashScreen.h"
#include "platform/gui/CVerticalSlider.h"
#include "platform/gui/CVerticalSwitch.h"

namespace {

// Builds the window from the stock layout table, finds its controls again by tag and carries
// values both ways. Changes from the plug-in enter through setParameter, which moves one control
// or a group of buttons; changes by the user enter through valueChanged, which turns a tag into a
// parameter and automates it. The pair published and readers keeps setParameter away from the
// control table while releaseFrame empties it. The background picture and the chosen page outlive
// a close, while the frame and its controls are made anew by each open().
constexpr int32_t kBackgroundPicture = 10000;
// The window's size when the background picture is missing.
constexpr int32_t kDefaultWidth = 451;
constexpr int32_t kDefaultHeight = 425;

}  // namespace

// The background picture is loaded here rather than in open(), so rect has the window's size
// before any window exists.
OstinEditor::OstinEditor(Ostin* owner)
    : AEffGUIEditor(owner), plugin(owner), backgroundBitmap(new CBitmap(kBackgroundPicture))
{
    const bool sized = backgroundBitmap->isLoaded();
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(sized ? backgroundBitmap->getHeight() : kDefaultHeight);
    rect.right = static_cast<int16_t>(sized ? backgroundBitmap->getWidth() : kDefaultWidth);
    setKnobMode(kLinearMode);
    if (plugin != nullptr)
        plugin->setEditorLink(this);
}

OstinEditor::~OstinEditor()
{
    // The plug-in gets a null link before the frame is released, so the link is withdrawn while
    // this object is still whole.
    if (plugin != nullptr)
        plugin->setEditorLink(nullptr);
    releaseFrame();
    // Gives up the reference that came with new in the constructor; it was kept so that every
    // open() could hand the same picture to a new frame.
    backgroundBitmap->forget();
}

bool OstinEditor::open(void* parentWindow)
{
    // A second open() without a close() drops the old frame first; otherwise the page lists would
    // still hold its views beside the new ones.
    if (frame != nullptr)
        releaseFrame();
    AEffGUIEditor::open(parentWindow);

    // One bitmap for each picture id, however many entries use it: 10007 serves all the level
    // sliders. This function's own references go once the controls exist.
    std::map<int32_t, CBitmap*> pictures;
    for (const StockControlEntry& entry : OstinStockLayout::controls())
        if (pictures.count(entry.picture) == 0)
            pictures[entry.picture] = new CBitmap(entry.picture);

    auto* newFrame = new CFrame(CRect(0, 0, rect.right, rect.bottom), parentWindow, this);
    newFrame->setBackground(backgroundBitmap);
    // createControl adds to `frame`, so the member is set before the loop.
    frame = newFrame;
    for (const StockControlEntry& entry : OstinStockLayout::controls())
        createControl(entry, pictures[entry.picture]);
    // Set once the control table is complete, and before the values are sent below: setParameter
    // ignores everything while this is false.
    published = true;

    setPage(page);
    if (CControl* connect = getControl(ostin::kTagConnectMode))
        connect->setValue(1.0f);
    for (const int32_t hidden : {ostin::kTagClearAll, ostin::kTagConnectHint})
        if (CControl* control = getControl(hidden))
            control->setVisible(false);
    OstinParameterManager* manager = plugin != nullptr ? plugin->getParameterManager() : nullptr;
    // Every parameter is sent, including those without a control, which getControl answers with
    // null. Without a manager the controls start at 0.
    for (int32_t index = 0; index < ostin::kParameterCount; ++index)
        setParameter(index, manager != nullptr ? manager->getEditorValue(index) : 0.0f);

    // The controls keep their own references.
    for (auto& entry : pictures)
        entry.second->forget();
    // A first picture now, so the window shows even if the host never idles.
    newFrame->redrawInvalid();
    return true;
}

// Makes the control for one entry and files it by tag and page. The switch has no default, so a
// new StockKind needs its own case here, or a null control would reach addView.
void OstinEditor::createControl(const StockControlEntry& entry, CBitmap* picture)
{
    CControl* control = nullptr;
    switch (entry.kind) {
    case StockKind::MovieBitmap:
        control = new CMovieBitmap(entry.rect, this, entry.tag, picture);
        break;
    case StockKind::MovieButton:
        control = new CMovieButton(entry.rect, this, entry.tag, picture);
        break;
    case StockKind::KickButton:
        control = new CKickButton(entry.rect, this, entry.tag, picture);
        break;
    case StockKind::VerticalSwitch:
        control = new CVerticalSwitch(entry.rect, this, entry.tag, picture);
        break;
    case StockKind::VerticalSlider:
        control = new CVerticalSlider(entry.rect, this, entry.tag, CPoint(0, 0), OstinStockLayout::kLevelHandleRange,
                                      picture, nullptr);
        break;
    case StockKind::SplashScreen:
        control = new CSplashScreen(entry.rect, this, entry.tag, picture, OstinStockLayout::aboutPictureRect());
        break;
    }
    frame->addView(control);
    // A control whose tag is outside the table is still shown but getControl cannot find it. If
    // two entries carry the same tag, the later one is found.
    if (entry.tag >= 0 && entry.tag < kTagCount)
        controlsByTag[static_cast<size_t>(entry.tag)] = control;
    // setPage shows and hides these two lists; entries marked Always go in neither and stay as
    // they are.
    if (entry.page == PanelPage::Mixer)
        mixerPageViews.push_back(control);
    else if (entry.page == PanelPage::Delay)
        delayPageViews.push_back(control);
}

void OstinEditor::close()
{
    releaseFrame();
    AEffGUIEditor::close();
}

void OstinEditor::releaseFrame()
{
    // The flag falls before the wait. setParameter raises readers before it reads the flag, so
    // either it sees false and touches no control, or its count is seen here and waited for.
    // Swapping either order would let a change use a control that is being released.
    published = false;
    // A parameter change already past the check finishes its few stores first.
    while (readers.load() != 0)
        std::this_thread::yield();
    controlsByTag.fill(nullptr);
    mixerPageViews.clear();
    delayPageViews.clear();
    if (frame != nullptr) {
        CFrame* closing = frame;
        // The member is cleared before forget(), so code that runs while the frame is destroyed no
        // longer finds it here.
        frame = nullptr;
        closing->forget();
    }
}

CControl* OstinEditor::getControl(int32_t tag) const
{
    if (tag < 0 || tag >= kTagCount)
        return nullptr;
    return controlsByTag[static_cast<size_t>(tag)];
}

void OstinEditor::setPage(int32_t newPage)
{
    // Stored even while closed, when the lists are empty and there is no switch to move; open()
    // calls this again with the stored page once the views exist.
    page = newPage;
    for (CView* view : mixerPageViews)
        view->setVisible(page == 0);
    for (CView* view : delayPageViews)
        view->setVisible(page == 1);
    if (CControl* pageSwitch = getControl(ostin::kTagPage))
        pageSwitch->setValue(page == 0 ? 0.0f : 1.0f);
}

void OstinEditor::parameterChanged(int index, float editorValue) { setParameter(index, editorValue); }

void OstinEditor::setParameter(int32_t index, float value)
{
    if (index < 0 || index >= ostin::kParameterCount)
        return;
    readers.fetch_add(1);
    if (published.load()) {
        // These two parameters have no control of their own: one value sets a whole group of
        // buttons, so they are handled before the lookup by tag.
        if (index == ostin::kSoloChannel)
            showSolo(value);
        else if (index == ostin::kPlayStop)
            showPlayStop(value);
        else if (CControl* control = getControl(index))
            control->setValue(value);
    }
    readers.fetch_sub(1);
}

void OstinEditor::showSolo(float value)
{
    for (int32_t tag = ostin::kTagSoloFirst; tag <= ostin::kTagSoloLast; ++tag)
        if (CControl* button = getControl(tag))
            button->setValue(0.0f);
    // Solo value v / 7 lights the button of voice v - 1; anything else lights none.
    if (!(value > 0.0f) || !(value <= 1.0f))
        return;
    // The inverse of the value sent by valueChanged: 3 / 7 gives 3 + first - 1 = first + 2, the
    // button of voice 2. The negated tests above also turn NaN away before this cast.
    const auto tag = static_cast<int32_t>(value * 7.0f + float(ostin::kTagSoloFirst) - 1.0f);
    if (tag >= ostin::kTagSoloFirst && tag <= ostin::kTagSoloLast)
        if (CControl* button = getControl(tag))
            button->setValue(1.0f);
}

void OstinEditor::showPlayStop(float value)
{
    const bool playing = value > 0.5f;
    if (CControl* play = getControl(ostin::kTagPlay))
        play->setValue(playing ? 1.0f : 0.0f);
    if (CControl* stop = getControl(ostin::kTagStop))
        stop->setValue(playing ? 0.0f : 1.0f);
}

int32_t OstinEditor::parameterOfTag(int32_t tag)
{
    const int index = ostin::tagToParameter(tag, 0);
    return index >= 0 && index < ostin::kParameterCount ? index : -1;
}

void OstinEditor::beginEdit(int32_t tag)
{
    const int32_t index = parameterOfTag(tag);
    // A tag that edits no parameter gives -1, and its gesture is not passed on.
    if (index >= 0)
        AEffGUIEditor::beginEdit(index);
}

void OstinEditor::endEdit(int32_t tag)
{
    const int32_t index = parameterOfTag(tag);
    if (index >= 0)
        AEffGUIEditor::endEdit(index);
}

void OstinEditor::automate(int32_t index, float value)
{
    // The range test also catches the -1 of parameterOfTag, so callers can pass that result
    // straight in.
    if (plugin != nullptr && index >= 0 && index < ostin::kParameterCount)
        plugin->setParameterAutomated(index, value);
}

void OstinEditor::valueChanged(CControl* control)
{
    if (control == nullptr)
        return;
    const int32_t tag = control->getTag();
    const float value = control->getValue();
    if (tag == ostin::kTagPage) {
        setPage(value >= 1.0f ? 1 : 0);
    } else if (tag == ostin::kTagPlay || tag == ostin::kTagStop) {
        // Only the press counts. The button's return to 0 would otherwise send the same setting a
        // second time.
        if (value == 1.0f)
            automate(ostin::kPlayStop, tag == ostin::kTagPlay ? 1.0f : 0.0f);
    } else if (tag >= ostin::kTagSoloFirst && tag <= ostin::kTagSoloLast) {
        // Switching on voice 2's button sends (2 + 1) / 7; switching off any of them sends 0,
        // which means no solo.
        automate(ostin::kSoloChannel, value == 0.0f ? 0.0f : float(tag - ostin::kTagSoloFirst + 1) / 7.0f);
    } else if (tag <= ostin::kTagAbout - 1 || (tag >= ostin::kTagVoiceSlotFirst && tag <= ostin::kTagVoiceSlotLast)) {
        // Tags outside both ranges, and not handled above, change nothing.
        automate(parameterOfTag(tag), value);
    }
}
