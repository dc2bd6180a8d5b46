#pragma once

#include <QString>

// The kind code of a check item; what challenge and response hold depends on it.
enum class CheckitemKind : qint16 {
    CR = 0,    // challenge and expected response
    Link = 1,  // challenge: name of the linked checklist; response "COMPLETE"
    Pause = 2, // challenge "STOP UNTIL"; response: the condition ending the pause
    Query = 3, // challenge: a condition; response: the line break to skip to
    Break = 4, // challenge: the line break's text; response ""
};

// One line of a checklist.
struct Checkitem
{
    QString key; // "CI" + number, unique within its checklist; never shown or saved
    QString challenge;
    QString response;
    QString sound;
    QString notes;
    qint16 zorder = 0;
    CheckitemKind kind = CheckitemKind::CR;
};
