/*
 * Passes once the report header compiles and the test program runs.
 */
#include "platform/report/report.h"
#include <gtest/gtest.h>
TEST(Smoke, Nothing) { SUCCEED(); }
