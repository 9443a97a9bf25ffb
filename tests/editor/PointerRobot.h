// Real input for the window tests: pointer moves, buttons and modifier keys synthesized by the
// X server itself (XTest), so they reach the editor as a user's would, with the server's own
// button and modifier state in every event.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gui/CPoint.h"

typedef struct _XDisplay Display;

class PointerRobot {
public:
    enum Key { Shift, Control, Alt };

    // Opens its own connection to DISPLAY; usable() is false without the XTest extension.
    PointerRobot();
    ~PointerRobot();
    PointerRobot(const PointerRobot&) = delete;
    PointerRobot& operator=(const PointerRobot&) = delete;

    bool usable() const { return display != nullptr && extension; }
    // Root coordinates; the tests' parent window sits at the root's origin.
    void moveTo(int32_t x, int32_t y);
    void press(int button = 1);
    void release(int button = 1);
    void keyDown(Key key);
    void keyUp(Key key);
    void wheel(int notches);  // positive: away from the user
    // Where the server has the pointer now (root coordinates).
    CPoint position() const;

    // Between every event the host gets a turn (an idle), as it would on its GUI thread.
    void setBetweenEvents(std::function<void()> turn) { between = std::move(turn); }

    // A press at from, moves in steps of at most one pixel per axis to to, and a release.
    void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int button = 1);
    void click(int32_t x, int32_t y, int button = 1);

private:
    void flush();

    Display* display = nullptr;
    bool extension = false;
    int32_t x = 0;
    int32_t y = 0;
    std::function<void()> between;
};
