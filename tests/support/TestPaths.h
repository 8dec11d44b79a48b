#pragma once

// Where the tests find the source tree (shipped configuration) and the build tree (the executable,
// test-output/). The paths live in one small generated unit per build tree, so that no other test
// unit's compile line names a folder and two checkouts share their compiler cache.
const char* GameSourceDir();
const char* GameBinaryDir();
