/*
 * Stands in for a registry by refusing every call; since openKey fails, GetKeyValue has no key to
 * read or close.
 */
#include "about/Registry.h"

namespace {

class NoRegistry : public Registry
{
public:
    bool openKey(Root, const QString&, quint32, Key&) override { return false; }
    bool queryValue(Key, const QString&, quint32&, QByteArray&, int&) override { return false; }
    void closeKey(Key) override {}
};

} // namespace

Registry& systemRegistry()
{
    static NoRegistry registry;
    return registry;
}
