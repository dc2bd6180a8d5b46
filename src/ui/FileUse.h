#pragma once

#include <QObject>
#include <QString>

// Where the file commands tell that a file was opened, saved or imported, for whatever keeps a
// list of them; the commands need not know who listens.
class FileUse : public QObject
{
    Q_OBJECT
public:
    static FileUse& instance();
    static void tell(const QString& path) { emit instance().used(path); }

signals:
    void used(const QString& path);
};
