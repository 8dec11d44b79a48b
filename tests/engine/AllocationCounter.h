#pragma once

// Every allocation this test program has made so far, for tests that a stretch of work makes none.
long AllocationCount();
