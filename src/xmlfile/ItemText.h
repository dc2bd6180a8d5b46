#pragma once

#include <QString>

// A challenge/response item written as one text, as older checklist files do: "Flaps - UP".
struct ItemText
{
    QString challenge;
    QString response;
};

// Every hyphen separates pieces: the last piece is the response, the pieces before it (less
// empty ones) joined with " - " are the challenge. A text without a hyphen is all response,
// taken unchanged.
ItemText parseItemText(QString text);
