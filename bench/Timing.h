#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// glibc leaves freed small blocks in its fast bins and merges them at the next large request,
// which may fall into whatever runs next. A large request at the end of each run makes every
// run pay for the blocks it freed itself.
inline void settleHeap()
{
    // volatile: the compiler drops an unused malloc/free pair, and with it the request.
    void* volatile block = std::malloc(64 * 1024);
    std::free(block);
}

// Milliseconds that `timed` took; `prepare` runs before it, untimed.
inline double timeMs(const std::function<void()>& timed, const std::function<void()>& prepare = {})
{
    if (prepare)
        prepare();
    settleHeap();
    QElapsedTimer timer;
    timer.start();
    timed();
    settleHeap();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct PairTimes
{
    double product = 0;
    double floor = 0;
};

// Medians of the operation and its floor, run in turns so that drift of the machine (caches,
// frequency, other load) falls on both alike. One untimed round first warms both.
inline PairTimes timePair(int repetitions, const std::function<double()>& product,
                          const std::function<double()>& floor)
{
    product();
    floor();
    std::vector<double> productTimes;
    std::vector<double> floorTimes;
    for (int i = 0; i < repetitions; ++i) {
        if (i % 2) {
            floorTimes.push_back(floor());
            productTimes.push_back(product());
        } else {
            productTimes.push_back(product());
            floorTimes.push_back(floor());
        }
    }
    return {median(productTimes), median(floorTimes)};
}

// For rows that sit near their target: `rounds` rounds of timePair, and the round whose ratio
// is the median of the rounds' ratios, so that one busy spell of the machine cannot flip the row.
inline PairTimes timeRounds(int rounds, int repetitions, const std::function<double()>& product,
                            const std::function<double()>& floor)
{
    std::vector<PairTimes> measured;
    for (int round = 0; round < std::max(1, rounds); ++round)
        measured.push_back(timePair(repetitions, product, floor));
    std::sort(measured.begin(), measured.end(), [](const PairTimes& a, const PairTimes& b) {
        return a.product * b.floor < b.product * a.floor;
    });
    return measured[measured.size() / 2];
}
