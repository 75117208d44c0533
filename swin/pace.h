// Painting at a steady pace: while a long run changes texts faster than anyone reads them, the
// windows that show them take every text at once but paint at most every pace_interval_ms, in one
// paint of whatever changed, and always before a box or a dialog opens.
#pragma once

constexpr unsigned long pace_interval_ms = 50;

// A window whose changed texts may wait for the next paced paint.
class paced_view {
public:
    virtual void paint_pending() = 0;

protected:
    ~paced_view() = default;
};

// Whether views keep changed texts for the next paced paint (else they paint them at once).
bool pace_on();
// The view has something to paint; it is remembered until then.
void pace_pending(paced_view* view);
// A view that goes away is not painted any more.
void pace_forget(paced_view* view);
// Paints what waits when the last paint is pace_interval_ms old or more.
void pace_paint_due();
// Paints what waits now: at the end of a step, before a box or a dialog.
void pace_paint_now();

// Pacing for the life of the object; when the outermost one ends, what waits is painted.
class paced_painting {
public:
    paced_painting();
    ~paced_painting();
    paced_painting(const paced_painting&) = delete;
    paced_painting& operator=(const paced_painting&) = delete;
};
