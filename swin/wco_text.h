// The WCO text format of the configuration store, read from a line source and written to a line
// sink, so that a file and a memory block are read and written alike.
#pragma once
#include <cstdint>

#include "common/lines.h"
#include "swin/wco.h"

// Merges the lines into the store as wco_load merges a file: sections and keys are added or
// replaced, then empty sections and obsolete keys removed; nothing but those removals is left
// marked as modified. Malformed lines are skipped, never fatal.
int16_t wco_read(wco_store* s, line_source& lines);
// Writes the store in the WCO format (lines end in LF; the sink makes them what its medium needs).
// Modified flags stay as they are. 0 when the sink failed.
int16_t wco_write(const wco_store* s, line_sink& out);
