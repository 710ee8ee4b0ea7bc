#pragma once
// A test run once for each vector unit given, that unit forced as the widest (skipped where
// the processor lacks it), and the limit lifted after.

#include <gtest/gtest.h>

#include <string>

#include "platform/vector_unit.h"

class EachVectorUnit : public testing::TestWithParam<VectorUnit> {
protected:
    void SetUp() override {
        LimitVectorUnit(GetParam());
        if (WidestVectorUnit() != GetParam()) GTEST_SKIP() << "the processor lacks " << VectorUnitName(GetParam());
    }
    void TearDown() override { LimitVectorUnit(VectorUnit::Avx2); }
};

// The unit's name as the test's name.
inline std::string VectorUnitTestName(const testing::TestParamInfo<VectorUnit>& info) {
    return VectorUnitName(info.param);
}
