/*
 * Pins how numbers and times become text and back, above all which way halves go, since the
 * functions differ in that on purpose: some round the stored binary value, one the decimal a user
 * reads.
 */
#include <gtest/gtest.h>

#include "common/numbers.hpp"

using namespace tessary;

// A tie counts only if the binary value is exactly halfway: 0.125 is, and gives 0.13, but 1.005 is
// stored slightly below and gives 1.00. Negative ties move away from zero, and a result of zero
// loses its minus sign.
TEST(Numbers, ToFixedBreaksExactTiesUpward) {
    struct Case {
        double x;
        int digits;
        const char* expected;
    };
    const Case cases[] = {
        {0.125, 2, "0.13"}, {2.5, 0, "3"},   {-2.5, 0, "-3"},  {1.005, 2, "1.00"},
        {0.04, 1, "0.0"},   {-0.04, 1, "0.0"}, {12.25, 1, "12.3"}, {99.95, 1, "100.0"},
        {1e21, 0, "1000000000000000000000"}, {3, 1, "3.0"}, {2.675, 2, "2.67"},
    };
    for (const Case& c : cases) EXPECT_EQ(toFixed(c.x, c.digits), c.expected) << c.x;
}

// Halves go toward positive infinity here, so -0.5 becomes 0, whereas toFixed turns -2.5 into -3.
TEST(Numbers, RoundingGoesHalvesUpward) {
    EXPECT_EQ(roundHalfUp(-0.5), 0);
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(round1(0.05), 0.1);
    EXPECT_EQ(round1(-0.05), 0);
}

// For the grouped form, digits is a maximum: trailing zeros are dropped, and 999.999 carries over
// to "1,000".
TEST(Numbers, ShortestAndGroupedForms) {
    EXPECT_EQ(shortest(40), "40");
    EXPECT_EQ(shortest(2.5), "2.5");
    EXPECT_EQ(shortest(0.1 + 0.2), "0.30000000000000004");
    struct Case {
        double x;
        int digits;
        const char* expected;
    };
    const Case cases[] = {{1240, 2, "1,240"},        {12.5, 2, "12.5"},    {1234567.891, 2, "1,234,567.89"},
                          {0.125, 2, "0.13"},         {-1234.5, 2, "-1,234.5"}, {999.999, 2, "1,000"},
                          {100, 0, "100"},
                          // Halves of the decimal the user reads, as a browser's en-US format
                          // rounds them (toFixed rounds the binary value: 2.675 -> "2.67").
                          {2.675, 2, "2.68"},         {1.005, 2, "1.01"},   {1234.565, 2, "1,234.57"},
                          {-2.675, 2, "-2.68"},       {-1.005, 2, "-1.01"}, {0.005, 2, "0.01"},
                          {999.995, 2, "1,000"},      {1e15, 2, "1,000,000,000,000,000"},
                          {2.5, 0, "3"},              {-2.5, 0, "-3"},      {0.0049, 2, "0"},
                          {0.3333, 2, "0.33"},        {-0.001, 2, "0"},     {99.5, 0, "100"}};
    for (const Case& c : cases) EXPECT_EQ(formatGrouped(c.x, c.digits), c.expected) << c.x;
}

// Text that is no ISO time gives -1 instead of throwing.
TEST(Numbers, IsoTimesRoundTrip) {
    EXPECT_EQ(isoFromMs(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(isoFromMs(1797148800123), "2026-12-13T08:00:00.123Z");
    EXPECT_EQ(parseIsoUtcMs("2026-12-13T08:00:00.123Z"), 1797148800123);
    EXPECT_EQ(parseIsoUtcMs("yesterday"), -1);
}
