#pragma once

#include <QByteArray>
#include <QString>

// A tmpfs of 64 KiB on a folder, unmounted again when the guard goes. Mounting one needs root.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const QString& error() const { return m_error; }

    // Takes every free block but `room` bytes, so that a longer write fails part of the way.
    void fill(qint64 room = 0) const;

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};
