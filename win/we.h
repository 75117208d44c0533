// Reports shown as system message boxes: the Win32 sink of common/report.h.
#pragma once

// Makes every report appear as a message box over the current owner window (win/owner.h).
// Programs call it at start.
void we_install();
