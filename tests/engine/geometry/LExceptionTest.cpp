/*
 * Checks that an LException keeps its code through throwing, copying and assignment while dropping
 * the message text, and how what() turns the length-prefixed buffer into a C string.
 */
#include "engine/geometry/LException.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LExceptionTest, CarriesTheCodeAndAnEmptyMessage)
{
    const unsigned char text[] = "\x05hello";
    try {
        LException::Throw(-19, text);
    } catch (const std::exception& e) {
        const auto* le = dynamic_cast<const LException*>(&e);
        ASSERT_NE(le, nullptr);
        EXPECT_EQ(le->GetErrorCode(), -19);
        EXPECT_STREQ(e.what(), "");
    }

    LException a(-50, text);
    LException b(a);
    EXPECT_EQ(b.GetErrorCode(), -50);
    LException c;
    c = b;
    EXPECT_EQ(c.GetErrorCode(), -50);
    c.SetErrorCode(-108);
    c.SetErrorString(text);
    EXPECT_EQ(c.GetErrorCode(), -108);
    EXPECT_STREQ(c.what(), "");
}

TEST(LExceptionTest, WhatTerminatesAFullMessageOverItsLastCharacter)
{
    LException e;
    // Length 255 fills the buffer, so the terminator takes the last character's place and 254
    // remain.
    e.fErrorString[0] = 255;
    std::memset(e.fErrorString + 1, 'x', 255);
    EXPECT_EQ(std::strlen(e.what()), 254u);
    e.fErrorString[0] = 3;
    EXPECT_STREQ(e.what(), "xxx");
}
