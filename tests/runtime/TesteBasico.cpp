/*
 * Checks only that the test binary builds and runs a test.
 */
#include <gtest/gtest.h>
TEST(Basico, Compila) { SUCCEED(); }
