#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Checklist files made to hold up the parser: each is to be refused, quickly, with a reason.
struct CraftedFile
{
    QString label;
    QByteArray contents;
    QString reason; // a part of the refusal's reason
};

std::vector<CraftedFile> craftedFiles();
