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

// A whole checklist on the clipboard: the editor's own form holds its name, sound file,
// separator and every line; the text is its LCR records.
inline constexpr char checklistMimeType[] = "application/x-tallyrun-checklist";

std::unique_ptr<QMimeData> checklistMimeData(const Checklist& checklist);

// Whether the data holds a checklist in the editor's own form.
bool offersChecklist(const QMimeData* data);

struct PastedChecklistValues
{
    ChecklistValues checklist;
    QList<CheckitemValues> items;
};
using PastedChecklist = Result<PastedChecklistValues, QString>;

// The checklist of the editor's own form, or why it cannot be pasted, for the user. Its lines
// have the fixed texts of their kinds; hostile data gives an error, never a document that Save
// cannot write.
PastedChecklist pastedChecklist(const QMimeData* data);
