#pragma once

#include <QElapsedTimer>

#include <algorithm>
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

// Milliseconds that `timed` took; `prepare` runs before it, untimed.
inline double timeMs(const std::function<void()>& timed, const std::function<void()>& prepare = {})
{
    if (prepare)
        prepare();
    QElapsedTimer timer;
    timer.start();
    timed();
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
