// The waits between the retries of a failed ad load: 2 seconds after the
// first failure, then twice as long after each further one, never more than
// 60 seconds. A successful load starts the count again.
//
//   float wait = retry.NextDelay();   // 2, 4, 8, 16, 32, 60, 60, ...
//   retry.Reset();                    // after a load that filled
#pragma once

class LoadRetry {
public:
    static constexpr float kFirstDelay = 2.0f;
    static constexpr float kLongestDelay = 60.0f;

    // The wait before the next retry; counts one more failure.
    float NextDelay() {
        float delay = kFirstDelay;
        for (int i = 0; i < failures && delay < kLongestDelay; ++i) {
            delay *= 2;
        }
        ++failures;
        return delay < kLongestDelay ? delay : kLongestDelay;
    }
    void Reset() { failures = 0; }
    int Failures() const { return failures; }

private:
    int failures = 0;
};
