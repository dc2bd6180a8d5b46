#pragma once

#include <QByteArray>
#include <QString>

// The calls of the Windows registry that the About box makes, as a layer of our own so that
// they can be answered where there is no registry.
class Registry
{
public:
    enum Root : quint32 { LocalMachine = 0x80000002 };
    enum ValueType : quint32 { String = 1, DoubleWord = 4 };
    using Key = quintptr;

    static constexpr quint32 allAccess = 0x2003F;

    virtual ~Registry() = default;

    // Opens the key path under root asking for the given access rights; false when it cannot.
    virtual bool openKey(Root root, const QString& path, quint32 access, Key& key) = 0;
    // Reads the named value into buffer, at most buffer.size() bytes; size receives the number
    // of bytes read. False when the value is missing or larger than the buffer.
    virtual bool queryValue(Key key, const QString& name, quint32& type, QByteArray& buffer, int& size) = 0;
    virtual void closeKey(Key key) = 0;
};

// The registry of this system. Linux has none, so every key is missing.
Registry& systemRegistry();
