#pragma once

#include <QByteArray>

namespace libxml {

// Hands back the memory of the part of `text` from `from` to before `end` that the parser has
// taken: a large file would otherwise be held whole beside the document made of it. The pages
// read as zeros afterwards.
void releaseRead(const QByteArray& text, qsizetype from, qsizetype end);

} // namespace libxml
