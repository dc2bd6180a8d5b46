#pragma once

#include <QString>

// The document's author block.
struct Prologue
{
    QString Author;
    QString eMail;
    QString Description;
};
