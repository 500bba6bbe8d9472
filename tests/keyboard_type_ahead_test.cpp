// SPDX-License-Identifier: MIT
// The keyboard buffer the presenters fill, and the choice of key source.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/presenter.h"
#include "platform/machine/streams.h"
#include "support/services_fixture.h"

namespace tarvenox {
namespace {

// Checks where pollKey takes its keys from and how the type-ahead buffer behaves. KeyPresenter
// claims to provide keys and records whether they were switched off, while a pipe and the null
// device serve as two kinds of standard input. usePresenter installs the presenter and the streams
// before chooseKeySource, because the choice depends on both.
struct KeyPresenter : Presenter {
    void service() override {}
    void shutdown() override {}
    bool providesKeys() const override { return true; }
    void setKeysEnabled(bool enabled) override { keysEnabled = enabled; }
    bool keysEnabled = true;
};

class KeySources : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ASSERT_EQ(pipe(fds), 0);
        nullDevice = open("/dev/null", O_RDONLY);
    }
    void TearDown() override {
        // The services are torn down first, while the descriptors given to them are still open.
        ServicesTest::TearDown();
        for (int fd : {fds[0], fds[1], nullDevice}) close(fd);
    }
    KeyPresenter* usePresenter(int input) {
        auto presenter = std::make_unique<KeyPresenter>();
        // Ownership moves to setPresenter, so this pointer is only for looking at the presenter
        // while it stays installed.
        KeyPresenter* raw = presenter.get();
        setPresenter(std::move(presenter));
        setProgramStreams(input, 1);
        chooseKeySource();
        return raw;
    }
    int fds[2] = {-1, -1};
    int nullDevice = -1;
};

TEST_F(KeySources, PresenterKeysComeInOrderAndTypeAheadCanBeDiscarded) {
    usePresenter(nullDevice);  // a character device, not redirected
    EXPECT_EQ(keySource(), KeySource::presenter);
    pushKey(singleKey('a'));
    pushKey(extendedKey(59));
    pushKey(doubleKey(0x8C, 0x8B));
    EXPECT_EQ(pollKey(), singleKey('a'));
    EXPECT_EQ(pollKey(), extendedKey(59));
    EXPECT_EQ(pollKey(), doubleKey(0x8C, 0x8B));
    EXPECT_TRUE(pollKey().empty());
    pushKey(singleKey(13));
    discardTypeAhead();
    EXPECT_TRUE(pollKey().empty());
}

TEST_F(KeySources, AFullBufferDropsNewKeysNotOldOnes) {
    usePresenter(nullDevice);
    // The values 0 to 199 all differ, so the n-th key taken must be n; losing an old key would
    // break the sequence. Key 0 must not count as empty, or the loop below would stop at once.
    for (int i = 0; i < 200; ++i) pushKey(singleKey(static_cast<std::uint8_t>(i)));
    int taken = 0;
    for (KeyText key = pollKey(); !key.empty(); key = pollKey()) {
        EXPECT_EQ(key, singleKey(static_cast<std::uint8_t>(taken)));
        ++taken;
    }
    // The bounds leave the exact capacity open: more than 15 keys must fit, and fewer than 200
    // shows that some were dropped.
    EXPECT_GT(taken, 15);
    EXPECT_LT(taken, 200);
}

TEST_F(KeySources, RedirectedInputWinsAndSilencesThePresenter) {
    KeyPresenter* presenter = usePresenter(fds[0]);
    EXPECT_EQ(keySource(), KeySource::redirectedInput);
    EXPECT_FALSE(presenter->keysEnabled);
    ASSERT_EQ(write(fds[1], "\r", 1), 1);
    EXPECT_EQ(pollKey(), singleKey(13));
    EXPECT_TRUE(pollKey().empty());  // open, nothing more: no wait
}

// Any input that is not a terminal gives the keys and its end ends the
// program, a device such as /dev/null included (cron, nohup); with a
// presenter that has keys, a device leaves them to it (a desktop launcher).
TEST_F(KeySources, AnInputThatIsNotATerminalIsRedirectedInput) {
    struct Case {
        const char* what;
        bool device;  // /dev/null, else a pipe whose writer has gone
        bool presenter;
        KeySource source;
    };
    for (const Case& c : {Case{"/dev/null", true, false, KeySource::redirectedInput},
                          Case{"/dev/null with a window", true, true, KeySource::presenter},
                          Case{"an ended pipe", false, false, KeySource::redirectedInput},
                          Case{"an ended pipe with a window", false, true, KeySource::redirectedInput}}) {
        SCOPED_TRACE(c.what);
        resetServices();
        int input = nullDevice;
        int ended[2] = {-1, -1};
        if (!c.device) {
            ASSERT_EQ(pipe(ended), 0);
            close(ended[1]);
            input = ended[0];
        }
        if (c.presenter) {
            usePresenter(input);
        } else {
            setProgramStreams(input, 1);
            chooseKeySource();
        }
        EXPECT_EQ(keySource(), c.source);
        EXPECT_TRUE(pollKey().empty());
        EXPECT_EQ(keyInputEnded(), c.source == KeySource::redirectedInput);
        if (ended[0] >= 0) close(ended[0]);
    }
}

}  // namespace
}  // namespace tarvenox
