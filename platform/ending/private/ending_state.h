// SPDX-License-Identifier: MIT
#pragma once
// Where the ways out have got, in one place: a way out that is met again on
// its own way (a STOP tested during the break path, a failure during the
// report or the end steps) only ends, or carries on with the next step.
// Private to the room: only the ending's own files reach private/.
namespace tarvenox {

struct EndingState {
    bool breaking = false;   // the break path is running
    bool reporting = false;  // the failure report is running
    int stepsDone = 0;       // end steps begun so far
};

extern EndingState endingState;

// Marks a way out as running for as long as it is in scope (in-process
// tests leave a way out by a throw).
class RunningMark {
public:
    explicit RunningMark(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningMark() { flag_ = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& flag_;
};

}  // namespace tarvenox
