#pragma once
// Starts SDL's video part once, for the first window; SDL's own signal handlers stay off
// (the layer turns SIGINT and SIGTERM into WM_CLOSE itself). False when SDL cannot start,
// and when the only driver SDL found is one that shows nothing (dummy, offscreen) while
// SDL_VIDEODRIVER does not ask for it: without a display the program ends instead of
// running unseen. SdlVideoProblem then says why.
bool EnsureSdlVideo();
// True once SDL's video part runs, so that there are events to read.
bool SdlVideoStarted();
// True when the running driver is one of SDL's headless ones (dummy, offscreen).
bool SdlVideoHeadless();
// Why the last start of the video part or of a window failed.
const char* SdlVideoProblem();
