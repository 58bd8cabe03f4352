#pragma once
// A rectangle in screen units (x 0..1 from the left edge, y 0..1 from the bottom edge) as its four
// edges; the whole screen unless set. Text clip rectangles and screen-bitmap rectangles are these.
struct CVeskSgScreenRect {
    float m_fLeft = 0.0f;
    float m_fRight = 1.0f;
    float m_fTop = 1.0f;
    float m_fBottom = 0.0f;
};
