/*
 * Creates the shared hub on first use; later calls return it.
 */
#include "ui/FileUse.h"

FileUse& FileUse::instance()
{
    static FileUse hub;
    return hub;
}
