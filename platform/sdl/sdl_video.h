#pragma once
// Starts SDL's video part once, for the first window; SDL's own signal handlers stay off
// (the layer turns SIGINT and SIGTERM into WM_CLOSE itself). False when SDL cannot start.
bool EnsureSdlVideo();
// True once SDL's video part runs, so that there are events to read.
bool SdlVideoStarted();
