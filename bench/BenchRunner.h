#pragma once

#include "ui/DialogRunner.h"

#include <QDialog>

#include <cstdio>
#include <functional>
#include <utility>

// Answers the one prompt the benchmark expects next; any other prompt is cancelled and
// counted, so that a benchmark whose command asked something unforeseen fails.
class BenchRunner : public DialogRunner
{
public:
    std::function<void(QDialog&)> next;
    int unexpected = 0;

    int run(QDialog& dialog) override
    {
        if (!next) {
            ++unexpected;
            std::fprintf(stderr, "unexpected prompt: %s \"%s\"\n", dialog.metaObject()->className(),
                         qPrintable(dialog.windowTitle()));
            dialog.reject();
            return dialog.result();
        }
        std::exchange(next, nullptr)(dialog);
        return dialog.result();
    }
};
