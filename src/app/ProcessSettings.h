#pragma once

// What the whole process runs with, set once before the first window: Qt keeps no settings of
// its own between runs, and paints on one thread.
void applyProcessSettings();
