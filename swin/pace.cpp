#include "swin/pace.h"

#include <windows.h>

namespace {

// The installer has two paced views, the status line and the text lines.
constexpr int max_views = 8;

struct pace_state {
    int depth = 0;
    paced_view* pending[max_views] = {};
    int count = 0;
    DWORD painted_at = 0;
};
pace_state pace;

}  // namespace

bool pace_on() { return pace.depth > 0; }

void pace_pending(paced_view* view)
{
    for (int i = 0; i < pace.count; ++i)
        if (pace.pending[i] == view) return;
    // More views than slots: the extra one paints at once rather than never.
    if (pace.count == max_views) {
        view->paint_pending();
        return;
    }
    pace.pending[pace.count++] = view;
}

void pace_forget(paced_view* view)
{
    for (int i = 0; i < pace.count; ++i)
        if (pace.pending[i] == view) {
            pace.pending[i] = pace.pending[--pace.count];
            return;
        }
}

void pace_paint_now()
{
    pace.painted_at = GetTickCount();
    // A view painting may not add itself again, but take the list first in case one does.
    paced_view* views[max_views];
    const int n = pace.count;
    for (int i = 0; i < n; ++i) views[i] = pace.pending[i];
    pace.count = 0;
    for (int i = 0; i < n; ++i) views[i]->paint_pending();
}

void pace_paint_due()
{
    if (pace.count > 0 && GetTickCount() - pace.painted_at >= pace_interval_ms) pace_paint_now();
}

paced_painting::paced_painting()
{
    if (pace.depth++ == 0) pace.painted_at = GetTickCount();
}

paced_painting::~paced_painting()
{
    if (--pace.depth == 0) pace_paint_now();
}
