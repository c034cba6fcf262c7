#pragma once

#include "Platform/foundation/Rect.h"

#include <gtest/gtest.h>

// Compares the stored origin and size component by component, each to within
// a few units in the last place.
inline void expectRect(const platform::Rect& actual, const platform::Rect& expected)
{
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width);
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height);
}
