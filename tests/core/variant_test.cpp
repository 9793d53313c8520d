#include "platform/core/variant.h"

#include <gtest/gtest.h>

TEST(Variant, placeholder) { EXPECT_TRUE(Variant().isEmpty()); }
