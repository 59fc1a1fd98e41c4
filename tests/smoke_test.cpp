/*
 * Constructs a Rig and succeeds, which shows the harness builds.
 */
#include "tests/harness.h"
TEST(Smoke, Builds) { qs::test::Rig rig; SUCCEED(); }
