#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A row of a named-case table: the name a failure is found by (it becomes
// the test's name, so `ctest -R same_identity_twice` runs one row, and CTest
// runs the rows in parallel, each on its own free port) and what the row
// does to the fixture it is given.
template <typename Fixture>
struct NetCase {
    std::string name;
    std::function<void(Fixture&)> run;

    friend std::ostream& operator<<(std::ostream& out, const NetCase& row) { return out << row.name; }
};

// The test name generator for INSTANTIATE_TEST_SUITE_P over NetCase rows.
struct NetCaseName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};
