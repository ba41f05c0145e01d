// The demo scene of the quiver executable, built into this test for the windowed screenshot.
#include "app/demo.cpp"  // NOLINT: one translation unit of the app, shared with the test
