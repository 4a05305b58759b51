#pragma once

// WASI has no dup(), so googletest's stream capture is built out on wasm (GTEST_HAS_STREAM_REDIRECTION
// 0) and these take its place: they capture what the C++ streams write, which is all the game writes.
// Forced into every wasm test source, so the suites call the same names on both targets.

#include <string>

namespace testing::internal {

void CaptureStdout();
std::string GetCapturedStdout();
void CaptureStderr();
std::string GetCapturedStderr();

}  // namespace testing::internal
