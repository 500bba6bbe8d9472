// SPDX-License-Identifier: MIT
// The terminal's bytes and escape sequences as key texts, at times the test
// moves by hand.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/keyboard/terminal_key_decoder.h"
#include "platform/keyboard/terminal_key_pump.h"
#include "platform/keyboard/terminal_raw_mode.h"

namespace tarvenox {

// Feeds byte strings to TerminalKeyDecoder and compares the keys that come out, then repeats a
// short input through a real pseudo-terminal in raw mode. In the decoder tests a byte goes in with
// feed() and a key comes out of next(), both given the time by the caller, so no test sleeps to
// get past the Escape wait. The table covers finished input through decodeAll(); the single tests
// after it cover timing, split reads and clear(). PrintTo stands outside the unnamed namespace so
// that googletest finds it by argument-dependent lookup and prints readable keys when a comparison
// fails.
void PrintTo(const TerminalKey& k, std::ostream* os) {
    // STOP is tested first because stopKey has an empty text. The int casts show bytes as numbers:
    // singleKey('a') prints as (97).
    if (k.stop) *os << "STOP";
    else if (k.text.length == 1) *os << "(" << int(k.text.bytes[0]) << ")";
    else *os << "(" << int(k.text.bytes[0]) << "," << int(k.text.bytes[1]) << ")";
}

namespace {

// Shared by the decoder tests. Each test that uses it sets it first, directly or through
// decodeAll(), so their order does not matter.
std::uint64_t fakeNow = 0;

TerminalKey key(KeyText text) { return TerminalKey{false, text}; }
const TerminalKey stopKey{true, {}};

// Takes keys until next() has none ready at this time. Bytes still waiting for more input or for
// the wait to end stay in the decoder, so a later call with a later time can return more.
std::vector<TerminalKey> drain(TerminalKeyDecoder& decoder, std::uint64_t now) {
    std::vector<TerminalKey> keys;
    TerminalKey k;
    while (decoder.next(k, now)) keys.push_back(k);
    return keys;
}

// Decodes in two passes: what is ready at 1000, then what the end of the wait releases. The passes
// are joined, so the table does not show in which one a key came out; the tests with their own
// clock steps do that.
std::vector<TerminalKey> decodeAll(const std::string& bytes) {
    fakeNow = 1000;
    TerminalKeyDecoder decoder;
    decoder.feed(bytes.data(), bytes.size(), fakeNow);
    std::vector<TerminalKey> keys = drain(decoder, fakeNow);
    // Exactly the wait, not more: a lone Escape must be released at this very moment.
    fakeNow += TerminalKeyDecoder::escapeWaitMilliseconds;
    for (const TerminalKey& k : drain(decoder, fakeNow)) keys.push_back(k);
    return keys;
}

struct Case {
    const char* name;
    // A std::string with its own length, so that a case can hold a zero byte.
    std::string bytes;
    std::vector<TerminalKey> keys;
};

class TerminalKeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalKeyTable, DecodesToKeyTexts) {
    const Case& c = GetParam();
    EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.name;
}

using namespace std::string_literals;

// The NUL case needs the s suffix: a plain "\0" would convert to an empty string and feed nothing.
// An empty key list means the bytes must vanish without leaving stray keys, as for "\x1b[99~".
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalKeyTable,
    ::testing::Values(
        Case{"return", "\r", {key(singleKey(13))}},
        Case{"plain letters", "aZ", {key(singleKey('a')), key(singleKey('Z'))}},
        Case{"ctrl+c is a key", "\x03", {key(singleKey(3))}},
        Case{"ctrl+backslash is stop", "\x1c", {stopKey}},
        Case{"nul", "\0"s, {key(extendedKey(3))}},
        Case{"backspace", "\x7f", {key(singleKey(8))}},
        Case{"lone escape after the wait", "\x1b", {key(singleKey(27))}},
        Case{"two escapes", "\x1b\x1b", {key(singleKey(27)), key(singleKey(27))}},
        Case{"escape then a letter", "\x1bx", {key(singleKey(27)), key(singleKey('x'))}},
        Case{"arrows", "\x1b[A\x1b[D\x1b[C\x1b[B",
             {key(extendedKey(72)), key(extendedKey(75)), key(extendedKey(77)), key(extendedKey(80))}},
        Case{"arrows in application mode", "\x1bOA\x1bOB", {key(extendedKey(72)), key(extendedKey(80))}},
        Case{"shifted arrow", "\x1b[1;2A", {key(extendedKey(72))}},
        Case{"home and end", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH",
             {key(extendedKey(71)), key(extendedKey(79)), key(extendedKey(71)), key(extendedKey(79)),
              key(extendedKey(71))}},
        Case{"shift+home", "\x1b[1;2H", {key(extendedKey(119))}},
        Case{"insert delete", "\x1b[2~\x1b[3~", {key(extendedKey(82)), key(extendedKey(83))}},
        Case{"page up is roll down", "\x1b[5~\x1b[6~", {key(extendedKey(73)), key(extendedKey(81))}},
        Case{"f1-f4", "\x1bOP\x1bOQ\x1bOR\x1bOS",
             {key(extendedKey(59)), key(extendedKey(60)), key(extendedKey(61)), key(extendedKey(62))}},
        Case{"f5 f10", "\x1b[15~\x1b[21~", {key(extendedKey(63)), key(extendedKey(68))}},
        Case{"linux console f1 f5", "\x1b[[A\x1b[[E", {key(extendedKey(59)), key(extendedKey(63))}},
        Case{"f11 f12 are vf1 vf2", "\x1b[23~\x1b[24~", {key(extendedKey(133)), key(extendedKey(134))}},
        Case{"shift f1 f10 f11", "\x1b[1;2P\x1b[21;2~\x1b[23;2~",
             {key(extendedKey(84)), key(extendedKey(93)), key(extendedKey(135))}},
        Case{"ctrl f1 f10 f12", "\x1b[1;5P\x1b[21;5~\x1b[24;5~",
             {key(extendedKey(94)), key(extendedKey(103)), key(extendedKey(138))}},
        Case{"old xterm shift f1", "\x1bO2P", {key(extendedKey(84))}},
        Case{"rxvt shift and ctrl", "\x1b[12$\x1b[12^", {key(extendedKey(85)), key(extendedKey(95))}},
        Case{"unknown sequences are no keys", "\x1b[99~\x1b[?1;2c\x1b[I", {}},
        Case{"sequence then return", "\x1b[A\r", {key(extendedKey(72)), key(singleKey(13))}},
        Case{"utf-8 kana to shift-jis", "\xe3\x81\x82", {key(doubleKey(0x82, 0xA0))}},
        Case{"utf-8 half-width katakana", "\xef\xbd\xb1", {key(singleKey(0xB1))}},
        Case{"utf-8 without shift-jis form is dropped", "\xf0\x9f\x98\x80x", {key(singleKey('x'))}},
        Case{"stray continuation bytes dropped", "\x80\xbfq", {key(singleKey('q'))}},
        Case{"unfinished utf-8 dropped after the wait", "\xe3\x81", {}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        // googletest accepts only letters, digits and underscores here, so "ctrl+c is a key"
        // becomes ctrl_c_is_a_key. Names must stay unique after this change, too.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(TerminalKeyDecoder, HoldsALoneEscapeUntilTheWaitIsOver) {
    fakeNow = 500;
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b", 1, fakeNow);
    TerminalKey k;
    EXPECT_FALSE(decoder.next(k, fakeNow));
    // One millisecond short of the wait, so the Escape could still be the start of a sequence.
    fakeNow += TerminalKeyDecoder::escapeWaitMilliseconds - 1;
    EXPECT_FALSE(decoder.next(k, fakeNow));
    EXPECT_TRUE(decoder.holding());
    // The limit itself counts as over: the key is due when the elapsed time equals the wait.
    fakeNow += 1;
    ASSERT_TRUE(decoder.next(k, fakeNow));
    EXPECT_EQ(k, key(singleKey(27)));
    EXPECT_FALSE(decoder.holding());
}

TEST(TerminalKeyDecoder, ASequenceSplitAcrossReadsIsNotEscape) {
    fakeNow = 500;
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b", 1, fakeNow);
    TerminalKey k;
    // The clock goes from 500 to 530, which is still within the wait.
    fakeNow += 30;
    EXPECT_FALSE(decoder.next(k, fakeNow));
    decoder.feed("[", 1, fakeNow);
    fakeNow += 30;  // 60 ms after the Escape, 30 after the last byte
    EXPECT_FALSE(decoder.next(k, fakeNow));
    decoder.feed("1;5", 3, fakeNow);
    decoder.feed("P", 1, fakeNow);
    // The final P completes the sequence, so the key is due with the clock still at 560. It is the
    // 94 that the table gives for ctrl F1.
    ASSERT_TRUE(decoder.next(k, fakeNow));
    EXPECT_EQ(k, key(extendedKey(94)));
    // The parameter bytes were used up by the sequence and do not follow as keys of their own.
    EXPECT_FALSE(decoder.next(k, fakeNow));
}

// Unlike unfinished UTF-8, which the table shows being dropped, a broken-off escape sequence comes
// out as separate keys.
TEST(TerminalKeyDecoder, AnUnfinishedSequenceAfterTheWaitIsItsBytes) {
    fakeNow = 0;
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b[", 2, fakeNow);
    fakeNow = 100;
    // The parentheses around the vector keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(drain(decoder, fakeNow), (std::vector<TerminalKey>{key(singleKey(27)), key(singleKey('['))}));
}

TEST(TerminalKeyDecoder, UtfEightSplitAcrossReads) {
    fakeNow = 0;
    TerminalKeyDecoder decoder;
    decoder.feed("\xe3", 1, fakeNow);
    TerminalKey k;
    EXPECT_FALSE(decoder.next(k, fakeNow));
    // The clock stays at 0, so the character is finished by its bytes and not by the wait.
    decoder.feed("\x81\x82", 2, fakeNow);
    ASSERT_TRUE(decoder.next(k, fakeNow));
    EXPECT_EQ(k, key(doubleKey(0x82, 0xA0)));
}

TEST(TerminalKeyDecoder, ClearDiscardsHeldAndReadyKeys) {
    fakeNow = 0;
    TerminalKeyDecoder decoder;
    decoder.feed("ab\x1b", 3, fakeNow);
    decoder.clear();
    // Late enough for a held Escape to come out, as in the test of the unfinished sequence. A
    // clear() that dropped only the ready a and b would be noticed here.
    fakeNow = 100;
    EXPECT_TRUE(drain(decoder, fakeNow).empty());
}

TEST(TerminalKeyDecoder, ALongPasteIsDecodedWhole) {
    // All 1000 bytes go in with a single feed(), so none may be lost to a limit on what the
    // decoder stores.
    const std::string paste(1000, 'k');
    EXPECT_EQ(decodeAll(paste).size(), 1000u);
}

// Raw mode and reading through a pseudo-terminal.
TEST(TerminalRawMode, OnAndOffRestoresTheAttributes) {
    // The slave end is the terminal under test; the master end plays the person typing.
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    struct termios before {};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_TRUE(enterTerminalRawMode(slave));
    EXPECT_TRUE(terminalRawModeActive());
    struct termios raw {};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    // Without ISIG, Ctrl+C arrives as byte 3 instead of raising a signal; without ICANON, bytes
    // arrive before a line is finished.
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
    // With ICRNL set, Return would arrive as 10 and not as the 13 expected below.
    EXPECT_EQ(raw.c_iflag & ICRNL, 0u);

    // Keys typed at the terminal reach the decoder; nothing waits.
    TerminalKeyDecoder decoder;
    ASSERT_EQ(write(master, "\r\x1b[A", 4), 4);
    std::vector<TerminalKey> keys;
    // Gives the bytes about two seconds to arrive, as they may come in several reads.
    for (int tries = 0; tries < 2000 && keys.size() < 2; ++tries) {
        // Read directly through the decoder (pushKey belongs to the buffer).
        std::uint8_t buffer[16];
        const ssize_t got = read(slave, buffer, sizeof buffer);
        // Real time here, because the bytes really travel through the terminal.
        const std::uint64_t now = monotonicMilliseconds();
        if (got > 0) decoder.feed(buffer, static_cast<std::size_t>(got), now);
        // Drained even when the read brought nothing, since passing time alone can release a key.
        for (const TerminalKey& k : drain(decoder, now)) keys.push_back(k);
        if (keys.size() < 2) usleep(1000);
    }
    EXPECT_EQ(keys, (std::vector<TerminalKey>{key(singleKey(13)), key(extendedKey(72))}));

    // Must come before the close() calls, while the slave can still take its old attributes back.
    leaveTerminalRawMode();
    leaveTerminalRawMode();  // twice is harmless
    EXPECT_FALSE(terminalRawModeActive());
    struct termios after {};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    close(master);
    close(slave);
}

TEST(TerminalRawMode, RefusesWhatIsNoTerminal) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A pipe has no terminal attributes to save or change, so entry fails and raw mode must not
    // count as active.
    EXPECT_FALSE(enterTerminalRawMode(fds[0]));
    EXPECT_FALSE(terminalRawModeActive());
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace tarvenox
