/*
 * Builds a one-object scene and checks the object survives three steps.
 */
#include <gtest/gtest.h>
#include "support/Harness.h"
TEST(Smoke, Builds) { support::Harness h; h.BuildScene("x", [](engine::Scene& s){ s.CreateObject("a"); }); h.Step(3); EXPECT_NE(h.TryObject("a"), nullptr); }
