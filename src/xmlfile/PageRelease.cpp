/*
 * Gives the pages of a text already parsed back to the system while the rest is still in use.
 */
#include "xmlfile/PageRelease.h"

#include <sys/mman.h>
#include <unistd.h>

namespace libxml {

void releaseRead(const QByteArray& text, qsizetype from, qsizetype end)
{
    static const qsizetype page = sysconf(_SC_PAGESIZE);
    const auto start = reinterpret_cast<quintptr>(text.constData());
    // Rounds inward, so bytes outside the range survive: with 4096-byte pages, 1000 to 11000 frees
    // only 4096 to 8192.
    const quintptr first = (start + from + page - 1) / page * page;
    const quintptr last = (start + end) / page * page;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace libxml
