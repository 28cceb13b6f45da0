// Test helper: a fixture that checks after each test that it left no live graphics object and no
// wrong release behind, and clears the failures it armed.
#pragma once

#include "standin/gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GdiCheckedTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::TakeGdiFaults();
        before_ = standin::LiveGdiObjects();
    }
    void TearDown() override {
        standin::ClearGdiFailures();
        EXPECT_EQ(standin::LiveGdiObjects(), before_) << "graphics objects leaked";
        EXPECT_EQ(standin::TakeGdiFaults(), std::vector<std::string>{});
    }

private:
    standin::GdiObjectCounts before_;
};
