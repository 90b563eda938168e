/*
 * One line typed into a fresh interpreter must print its sum.
 */
#include <gtest/gtest.h>

#include "Harness.h"

TEST(Smoke, PrintsASum) {
    testing_support::Orsel o;
    EXPECT_EQ(o.Eval("=2+3"), "5");
}
