#pragma once

#include "Timing.h"

#include <QString>

#include <vector>

// A measured pair: the command and its floor, or why it could not be measured.
struct PrintRowTimes
{
    QString operation;
    QString floorName;
    PairTimes times;
    double target = 0;
    QString problem;
};

// Print Preview and Export PDF of a long document, and Export PDF of a document with the longest
// aircraft name a file holds, each against a plain QPdfWriter drawing the same pages.
std::vector<PrintRowTimes> printOutputRows(int repetitions);
