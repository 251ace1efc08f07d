#pragma once
// Golden text files of the report tests: tests/report/data/golden/<name>.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Compares text with the golden file; LL_UPDATE_GOLDEN=1 writes the file instead.
inline void ExpectGolden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(LL_TEST_DATA) + "/golden/" + name + ".txt";
    if (std::getenv("LL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << "golden file " << path;
}
