// SPDX-License-Identifier: MIT
// Keys from a redirected standard input: bytes become keys without ever
// blocking, double-byte characters stay whole, and the end is reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/keyboard/redirected_input.h"

namespace tarvenox {
namespace {

// Sends bytes through a pipe and checks the keys read back at its other end. Tests write with
// send, take keys one at a time with next, and close the writer to make the input end. The reader
// keeps state between calls, so it is reset before and after each test.
class RedirectedInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(fds), 0);
        resetRedirectedInput();
    }
    void TearDown() override {
        closeWriter();
        close(fds[0]);
        resetRedirectedInput();
    }
    void send(const char* bytes, std::size_t n) { ASSERT_EQ(write(fds[1], bytes, n), static_cast<ssize_t>(n)); }
    void closeWriter() {
        if (fds[1] >= 0) close(fds[1]);
        // Marked as closed, so that TearDown does not close the descriptor again after a test has
        // ended the input itself.
        fds[1] = -1;
    }
    InputState next(KeyText& key) { return readRedirectedKey(fds[0], key); }
    int fds[2] = {-1, -1};
};

TEST_F(RedirectedInput, BytesAndDoubleByteCharactersAsKeys) {
    // Split in two, since \x8ba would be read as one hex escape. The count takes in the final zero
    // byte: six bytes, five keys.
    send("\r\x1b\x8c\x8b" "a\x00", 6);
    KeyText key;
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, singleKey(13));
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, singleKey(27));
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, doubleKey(0x8C, 0x8B));
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, singleKey('a'));
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, singleKey(0));
    EXPECT_EQ(next(key), InputState::nothingYet);  // open and empty: no wait
}

TEST_F(RedirectedInput, LeadByteWaitsForItsTrail) {
    send("\x82", 1);
    KeyText key;
    EXPECT_EQ(next(key), InputState::nothingYet);
    send("\xA0", 1);
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, doubleKey(0x82, 0xA0));
}

TEST_F(RedirectedInput, LoneLeadByteAtTheEndIsOneKeyThenTheEnd) {
    send("x\xE0", 2);
    closeWriter();
    KeyText key;
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, singleKey('x'));
    // With the writer gone no trail byte can follow, so E0 comes out as a single key before the
    // end.
    ASSERT_EQ(next(key), InputState::key);
    EXPECT_EQ(key, singleKey(0xE0));
    EXPECT_EQ(next(key), InputState::ended);
    EXPECT_EQ(next(key), InputState::ended);
}

TEST_F(RedirectedInput, EmptyInputEnds) {
    closeWriter();
    KeyText key;
    EXPECT_EQ(next(key), InputState::ended);
}

}  // namespace
}  // namespace tarvenox
