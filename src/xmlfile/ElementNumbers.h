#pragma once

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <QtGlobal>

#include <utility>
#include <vector>

namespace libxml {

// The elements of the file numbered in document order as a text reader goes through them: the
// number of an element is what finds its start tag in the text again, for a line that is right
// beyond 65535 and the position of its "<", which libxml2 does not keep.
struct ElementNumbers
{
    explicit ElementNumbers(const xmlTextReaderPtr& reader) : reader(reader) {}

    // The reader has moved onto a node.
    void landed();
    // The reader is about to go through `subtree` without handing out its nodes; endSkip once it has.
    void beginSkip(const xmlNode* subtree);
    void endSkip();

    // The number of `node` among the elements of the file, 0 if it cannot be told. `standing`:
    // the stream stands on the current node, whose subtree is whole; else libxml2 is reporting
    // while the reader moves, and has freed what it passed.
    qint64 ordinalOf(const xmlNode* node, bool standing) const;
    // The element of the file that stands for `node`: an element of an entity's text is told
    // at the element that holds the first reference to the entity from the reader's node on.
    const xmlNode* inFile(const xmlNode* node) const;

private:
    qint64 aheadOrdinal(const xmlNode* node) const;

    const xmlTextReaderPtr& reader;
    qint64 ordinal = 0;                                  // of the last element the reader stood on
    std::vector<std::pair<const xmlNode*, qint64>> open; // the elements open by depth, numbered
    const xmlNode* skipping = nullptr;                   // the subtree the reader goes through
    std::vector<const xmlNode*> skipped;                 // its elements, numbered from skippedFrom + 1
    qint64 skippedFrom = 0;
};

} // namespace libxml
