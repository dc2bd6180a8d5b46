#pragma once

#include "document/ChecklistDocument.h"
#include "model/Result.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QMimeData;

// Check items on the clipboard: as LCR text, which any text editor takes, and in a format of the
// editor's own that keeps every field, line breaks in the notes and spaces at the ends included.
inline constexpr char checkitemsMimeType[] = "application/x-tallyrun-checkitems";

// The item as Export LCR Format writes it, and in the editor's own format.
std::unique_ptr<QMimeData> checkitemMimeData(const Checkitem& item);
// The items, in the order given, both ways.
std::unique_ptr<QMimeData> checkitemsMimeData(const std::vector<const Checkitem*>& items);

// Whether the data offers something Paste can try: the editor's own format or text.
bool offersCheckitems(const QMimeData* data);

// The items to paste, at least one, or why nothing can be pasted, for the user.
using PastedCheckitems = Result<QList<CheckitemValues>, QString>;

// The items of the editor's own format when it holds sound ones, else those of the text read
// as LCR item records; the own format's reason when there is no text. Each item has the fixed
// texts of its kind. Hostile data gives an error, never a document that Save cannot write.
PastedCheckitems pastedCheckitems(const QMimeData* data);
