// Long seeded runs of random editing through a real main window. Every prompt is predicted
// from a mirror of what the window should hold, answered through the real dialog's controls,
// and after every step the window, the document and the mirror must agree. Runs of Undo and Redo
// come between the edits, and each seed ends by undoing and redoing every step.
//
// TALLYRUN_SEED=n runs that one seed, TALLYRUN_STEPS=n sets the steps per seed besides the
// presses of Undo and Redo, and TALLYRUN_TRACE=1 prints every step.

#include "editing/MultiLineTextBox.h"
#include "editing/WrapCheckBox.h"
#include "editing/frmAuthor.h"
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "editing/frmOrganize.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RowList.h"
#include "model/Limits.h"
#include "support/Controls.h"
#include "support/FileDialogs.h"
#include "support/Lists.h"
#include "support/ScriptedResponder.h"
#include "xmlfile/ChecklistReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

// Line break of the multi-line texts as the dialogs return them. Scripts type a plain line feed
// with setPlainText(), so the mirror replaces each one with this pair before it compares or stores
// the text.
const QString crLf = QStringLiteral("\r\n");
// First entry of the checklist chooser while a document is open. A checklist can bear the very
// same name, since checklistName() types it now and then; chooseEntry() treats such an entry as a
// request to add a checklist, showEntry() does not.
const QString newEntry = QStringLiteral("(new)");
const QString windowCaption = QStringLiteral("Tallyrun Editor v1.0");
// Rows of a list that are in view at once. run() first checks the real view against it, because
// scroll(), clickRow(), extendSelection() and verifyView() work out from it which rows a user
// could see.
constexpr int pageRows = 16;

const QStringList defaultNames = {
    QStringLiteral("Before Engine Start"),
    QStringLiteral("Starting Engine"),
    QStringLiteral("Run Up"),
    QStringLiteral("Line Up"),
    QStringLiteral("Takeoff"),
    QStringLiteral("Top of Climb"),
    QStringLiteral("Top of Descent"),
    QStringLiteral("After Landing"),
    QStringLiteral("Shutdown"),
};

// Texts as users type them: repeats, letter case, blanks, markup characters, place markers,
// non-Latin scripts and characters beyond 16 bits.
const QStringList words = {
    QStringLiteral("Flaps"),        QStringLiteral("flaps"),      QStringLiteral("FLAPS"),
    QStringLiteral("UP"),           QStringLiteral("20 deg."),    QStringLiteral("Fuel & Oil"),
    QStringLiteral("<Check>"),      QStringLiteral("\"Quoted\""), QStringLiteral("it's"),
    QStringLiteral("Café"),         QStringLiteral("Ölstand"),    QStringLiteral("€ 100"),
    QStringLiteral("中文"),         QStringLiteral("😀"),          QStringLiteral("a]]>b"),
    QStringLiteral("COMPLETE"),     QStringLiteral("STOP UNTIL"), QStringLiteral("OK"),
    QStringLiteral("Run %1 Check"), QStringLiteral("100%2"),      QStringLiteral("Transition Level/FL180"),
};

const QStringList checklistWords = {
    QStringLiteral("Takeoff"),
    QStringLiteral("Before Takeoff"),
    QStringLiteral("Landing"),
    QStringLiteral("Run Up"),
    QStringLiteral("A"),
    QStringLiteral("b"),
    QStringLiteral("Fuel & Oil"),
    QStringLiteral("<Climb>"),
    QStringLiteral("\"Cruise\""),
    QStringLiteral("Café"),
    QStringLiteral("😀 Fun"),
    QStringLiteral(" Spaced "),
    QStringLiteral("Run %1 Check"),
    QStringLiteral("Descent"),
    QStringLiteral("Ölstand"),
};

const QStringList soundNames = {QString(),
                                QString(),
                                QStringLiteral("flaps.wav"),
                                QStringLiteral("Flaps.WAV"),
                                QStringLiteral("a b.wav"),
                                QStringLiteral(" "),
                                QStringLiteral("ding & dong.wav")};

const QStringList addresses = {QString(), QStringLiteral("ann@example.com"),
                               QStringLiteral("ANN@EXAMPLE.COM"), QStringLiteral(" "),
                               QStringLiteral("<bob>")};

// Holds copies of the strings and not references to the document, so a value taken before a
// command can be compared after it. Equality covers the key and the zorder too: two lines with the
// same texts are still different when their keys differ.
struct ItemState
{
    QString key;
    QString challenge;
    QString response;
    QString sound;
    QString notes;
    int zorder = 0;
    CheckitemKind kind = CheckitemKind::CR;
    bool operator==(const ItemState&) const = default;
};

struct ChecklistState
{
    QString name;
    QString sound;
    bool separator = false;
    bool hidden = false;
    int zorder = 0;
    std::optional<std::vector<ItemState>> items; // none until the first item
    bool operator==(const ChecklistState&) const = default;
};

// A document in collection order, as a plain value.
struct DocumentSnapshot
{
    QString aircraft;
    std::vector<ChecklistState> checklists;
    bool operator==(const DocumentSnapshot&) const = default;
};

DocumentSnapshot snapshot(const Checklists* document)
{
    DocumentSnapshot result;
    if (!document)
        return result;
    result.aircraft = document->aircraft;
    for (const auto& checklist : *document) {
        ChecklistState state{checklist->key,    checklist->sound,  checklist->separator,
                             checklist->hidden, checklist->zorder, std::nullopt};
        if (checklist->items) {
            state.items.emplace();
            for (const auto& item : *checklist->items)
                state.items->push_back({item->key, item->challenge, item->response, item->sound, item->notes,
                                        item->zorder, item->kind});
        }
        result.checklists.push_back(std::move(state));
    }
    return result;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A snapshot as text, one line per checklist and item, with every field in it. verify() and run()
// compare these lists through QCOMPARE, which then names the first line that differs; comparing
// two structs would only say that they are unequal.
QStringList dump(const DocumentSnapshot& document)
{
    QStringList lines{QStringLiteral("aircraft ") + quoted(document.aircraft)};
    for (std::size_t c = 0; c < document.checklists.size(); ++c) {
        const ChecklistState& checklist = document.checklists[c];
        // The numbers go in one by one, the texts last and in a single call. A name such as Run %1
        // Check contains a place marker of its own, and a later arg() would fill that in; within
        // one call with several texts the inserted ones are not searched again.
        lines.append(
            QStringLiteral("checklist %1 zorder %2 separator %3 hidden %4 items %5 %6 sound %7")
                .arg(c)
                .arg(checklist.zorder)
                .arg(checklist.separator)
                .arg(checklist.hidden)
                .arg(checklist.items ? QString::number(checklist.items->size()) : QStringLiteral("none"),
                     quoted(checklist.name), quoted(checklist.sound)));
        if (!checklist.items)
            continue;
        for (const ItemState& item : *checklist.items)
            lines.append(QStringLiteral("  item zorder %1 kind %2 %3 %4 / %5 sound %6 notes %7")
                             .arg(item.zorder)
                             .arg(static_cast<int>(item.kind))
                             .arg(item.key, quoted(item.challenge), quoted(item.response), quoted(item.sound),
                                  quoted(item.notes)));
    }
    return lines;
}

// Positions in ascending zorder; equal zorders keep collection order.
template <class T> std::vector<std::size_t> displayOrder(const std::vector<T>& elements)
{
    // The result lists positions, not ranks: zorders {2, 0, 1} give {1, 2, 0}, that is, the second
    // element is shown first, then the third, then the first.
    std::vector<std::size_t> order(elements.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return elements[a].zorder < elements[b].zorder; });
    return order;
}

// What a saved file keeps of a document, in display order. `asSaved` supplies the texts that
// the format does not store but the reader fills in.
QStringList fileContent(const DocumentSnapshot& document, bool asSaved)
{
    // Keys, zorder numbers, the hidden flag and the difference between no items and an empty
    // collection are left out; the order of the lines alone stands for the zorders. The same
    // function runs over the mirror with asSaved true and over the reread file with false, and the
    // two lists must match.
    QStringList lines{QStringLiteral("aircraft ") + quoted(document.aircraft)};
    for (std::size_t c : displayOrder(document.checklists)) {
        const ChecklistState& checklist = document.checklists[c];
        lines.append(QStringLiteral("checklist separator %1 %2 sound %3")
                         .arg(checklist.separator)
                         .arg(quoted(checklist.name), quoted(checklist.sound)));
        if (!checklist.items)
            continue;
        for (std::size_t i : displayOrder(*checklist.items)) {
            const ItemState& item = (*checklist.items)[i];
            QString challenge = item.challenge;
            QString response = item.response;
            // Three texts follow from the kind and not from what the mirror holds: a Pause reads
            // back with the challenge STOP UNTIL, a Link with the response COMPLETE, a Break with
            // an empty response.
            if (asSaved && item.kind == CheckitemKind::Pause)
                challenge = QStringLiteral("STOP UNTIL");
            if (asSaved && item.kind == CheckitemKind::Link)
                response = QStringLiteral("COMPLETE");
            if (asSaved && item.kind == CheckitemKind::Break)
                response.clear();
            lines.append(
                QStringLiteral("  kind %1 %2 / %3 sound %4 notes %5")
                    .arg(static_cast<int>(item.kind))
                    .arg(quoted(challenge), quoted(response), quoted(item.sound), quoted(item.notes)));
        }
    }
    return lines;
}

// Exact, case-sensitive comparison. When a name repeats, the winner is the first in the
// collection, which need not be the one shown higher up: the zorders play no part here. Entries,
// links and edits of a repeated name all end at this one, and -1 means that no checklist has the
// name.
int firstNamed(const DocumentSnapshot& document, const QString& name)
{
    for (std::size_t i = 0; i < document.checklists.size(); ++i)
        if (document.checklists[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Counts links whose challenge names no checklist. verify() compares the count before and after a
// step, so links that were already without a target do not fail later steps.
int danglingLinks(const DocumentSnapshot& document)
{
    int count = 0;
    for (const ChecklistState& checklist : document.checklists)
        if (checklist.items)
            for (const ItemState& item : *checklist.items)
                count += item.kind == CheckitemKind::Link && firstNamed(document, item.challenge) < 0;
    return count;
}

template <class Items> int linkCount(const Items& items)
{
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [](const auto& item) { return item.kind == CheckitemKind::Link; }));
}

QStringList namesInZorder(const DocumentSnapshot& document)
{
    QStringList names;
    for (std::size_t c : displayOrder(document.checklists))
        names.append(document.checklists[c].name);
    return names;
}

QString displayText(const ItemState& item)
{
    if (item.kind == CheckitemKind::Link)
        return QStringLiteral("<link=\"") + item.challenge + QStringLiteral("\">");
    return item.challenge;
}

QString optionalText(const std::optional<QString>& text)
{
    return text ? quoted(*text) : QStringLiteral("<absent>");
}

QStringList listRows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

// What Undo or Redo of a step shows: the step's last change, by the collection position of the
// checklist it touched (in the state reached) and the row.
struct Shown
{
    // The item kinds use both checklist and row, the checklist kinds only checklist, and a Reorder
    // needs neither. RemovedChecklist differs in one point: undoOrRedo() looks its position up
    // before it moves to the other state, since the checklist is gone afterwards.
    enum Kind { Nothing, Item, RemovedItem, AddedChecklist, EditedChecklist, RemovedChecklist, Reorder };
    Kind kind = Nothing;
    int checklist = -1;
    int row = -1;
    int count = 1; // an item's: the rows of the block that ends at `row`
};

struct HistoryStep
{
    QString text;
    Shown redo;
    Shown undo;
    int listedBefore = -1; // the checklist the lists showed before the step
};

// What the window should hold and show: the document, the state fields and the view, kept by
// applying each command's rules to plain values.
struct Mirror
{
    bool loaded = false;
    DocumentSnapshot document;
    QString aircraft;
    Prologue prologue;
    bool dirty = false;
    // -1 is no entry and 0 is the entry for a new checklist. Entry n above 0 belongs to the
    // checklist whose zorder is n - 1, which is why zorder + 1 turns up where an entry is chosen
    // for a checklist.
    int entry = -1; // the combo box's current entry
    // While the user's choice of "(new)" adds a checklist, the lists still show the one before.
    std::optional<int> listedUnderNew;
    int row = -1;    // the selected row of the lists
    int anchor = -1; // the selected rows are a block from here to `row`
    // One row selected, or none.
    void select(int selected)
    {
        row = selected;
        anchor = selected;
    }
    // The block of `count` rows that ends at `last`, the last one current.
    void selectBlock(int last, int count)
    {
        row = last;
        anchor = last - count + 1;
    }
    int blockFirst() const { return std::min(row, anchor); }
    int blockLast() const { return std::max(row, anchor); }
    int blockCount() const { return row < 0 ? 0 : blockLast() - blockFirst() + 1; }
    // Left as it is while no row is selected: finishStep() copies the notes only for a valid row,
    // so after the only line is removed the label is expected to keep its former text.
    QString notes; // the Notes label
    int untitledCount = 0;
    QString title;
    QString path;

    // The history: steps[i] leads from states[i] to states[i + 1].
    struct State
    {
        DocumentSnapshot document;
        Prologue prologue;
    };
    // There is one state more than there are steps, and index says which state is current. Whole
    // copies are kept, so going back is an assignment and does not depend on any inverse of an
    // edit.
    std::vector<State> states;
    std::vector<HistoryStep> steps;
    int index = 0;
    int clean = 0; // the state last saved or made by New; -1 once its step is gone
    // The dirty flag that belongs to the clean state. It is true after New, where the untouched
    // document counts as changed, and false after a save.
    bool cleanDirty = false;
    std::optional<QByteArray> startFile; // the file last saved in states[0]

    void restartHistory()
    {
        // Takes the fields as they are now, so newDocument() sets the document and dirty before it
        // calls this. With dirty set late, an undo back to the start would be expected to clear
        // the flag.
        states = {{document, prologue}};
        steps.clear();
        index = 0;
        clean = 0;
        cleanDirty = dirty;
        startFile.reset();
    }
    // The edit just made to `document` or `prologue` is one step, and drops the steps undone.
    void record(const QString& text, Shown redo, Shown undo)
    {
        // Cuts off what was undone. With the index at 3 of 5 steps, states 0 to 3 and steps 0 to 2
        // stay; had state 5 been the saved one, it can no longer be reached and clean becomes -1,
        // so no undo or redo makes the document unchanged until another save or New.
        states.resize(std::size_t(index) + 1);
        steps.resize(std::size_t(index));
        if (clean > index)
            clean = -1;
        states.push_back({document, prologue});
        // The step remembers the checklist on show, which is what an undone addition goes back to.
        // For that reason the commands that add a checklist call record() before showEntry().
        steps.push_back({text, redo, undo, listedUnderNew.value_or(shown())});
        ++index;
        dirty = true;
    }
    // The last two steps are one, named after the last: a link's new checklist and its line.
    void joinLastSteps()
    {
        // Adding a checklist and then the link gives states A, B, C and two steps. The middle
        // state B goes, and the remaining step leads from A to C with the text and the views of
        // the second one; only the checklist listed before is taken from the first. At least two
        // steps must exist, and index must stand behind them.
        HistoryStep joined = steps.back();
        joined.listedBefore = steps[steps.size() - 2].listedBefore;
        steps.resize(steps.size() - 2);
        steps.push_back(joined);
        states.erase(states.end() - 2);
        --index;
    }
    int stepCount() const { return static_cast<int>(steps.size()); }
    // Moves the contents only. The chosen entry and the rows are left to show(), which needs both
    // what was on show before and the state reached.
    void goTo(int state)
    {
        index = state;
        document = states[std::size_t(state)].document;
        prologue = states[std::size_t(state)].prologue;
        aircraft = document.aircraft;
        dirty = index == clean ? cleanDirty : true;
    }

    QStringList entries() const
    {
        return loaded ? QStringList{newEntry} + namesInZorder(document) : QStringList{};
    }
    QString entryText() const
    {
        const QStringList all = entries();
        return entry >= 0 && entry < all.size() ? all.at(entry) : QString();
    }
    // The checklist on show: the first one named as the chosen entry; -1 for none.
    int shown() const { return entry > 0 ? firstNamed(document, entryText()) : -1; }
    // Pointers into the document's own item vector, in display order. They are stale as soon as a
    // line is added or erased, so callers ask again after each change.
    std::vector<const ItemState*> rows() const
    {
        std::vector<const ItemState*> result;
        const int c = shown();
        if (c < 0 || !document.checklists[std::size_t(c)].items)
            return result;
        const auto& items = *document.checklists[std::size_t(c)].items;
        for (std::size_t i : displayOrder(items))
            result.push_back(&items[i]);
        return result;
    }
    int rowCount() const { return static_cast<int>(rows().size()); }
    // The item on the selected row, found by its key as the commands find it.
    ItemState* selectedItem()
    {
        const int c = shown();
        if (c < 0 || row < 0)
            return nullptr;
        // row has to be below rowCount() here, as at() throws beyond it. Keys are unique within a
        // checklist, which verifyDocument() checks, so the line found is the one shown on that
        // row.
        const QString key = rows().at(std::size_t(row))->key;
        for (ItemState& item : *document.checklists[std::size_t(c)].items)
            if (item.key == key)
                return &item;
        return nullptr;
    }
};

// The fields of the check item dialog.
struct ItemFields
{
    CheckitemKind kind = CheckitemKind::CR;
    QString challenge;
    QString response;
    QString sound;
    QString notes;
};

// What selecting a kind writes into the dialog.
void selectKind(ItemFields& fields, CheckitemKind kind)
{
    // CR and Query write nothing, so the texts left by the kind before stay. A Break gets OK as
    // its response, although the stored line has none: the dialog enables OK only while both texts
    // are filled, and the callers clear this response again before they store the line.
    fields.kind = kind;
    if (kind == CheckitemKind::Link)
        fields.response = QStringLiteral("COMPLETE");
    else if (kind == CheckitemKind::Pause)
        fields.challenge = QStringLiteral("STOP UNTIL");
    else if (kind == CheckitemKind::Break)
        fields.response = QStringLiteral("OK");
}

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Plays one seed. A command method typically draws its random choices first, applies the expected
// effect to m_mirror and hands m_responder a script for each dialog, in the order they will open;
// only then does it press the real control. That order is needed because the dialogs are answered
// while the press is still running. finishStep() then compares window, document and mirror. Many
// methods also press when the command should be unavailable, having changed nothing in the mirror,
// which checks that the window does nothing either.
class Session
{
public:
    // m_form takes the address of m_responder in this list, so the responder has to be declared
    // ahead of the form: it is then built earlier and destroyed later.
    Session(quint32 seed, int steps, const QString& folder)
        : m_rng(seed), m_seed(seed), m_steps(steps), m_folder(folder), m_form(&m_responder),
          m_trace(qEnvironmentVariableIsSet("TALLYRUN_TRACE"))
    {
        m_form.fileActions().setApplicationFolder(folder);
        m_form.show();
        m_view = &m_form.view();
        for (const char* name : {"add", "modify", "remove", "moveUp", "moveDown"})
            m_buttons.push_back(m_form.findChild<QPushButton*>(QLatin1String(name)));
        // The clipboard outlives a session, and what the seed before left on it could enable Paste
        // while m_clipboard still says that there is nothing to paste.
        QGuiApplication::clipboard()->clear();
    }

    const Checklists* shownDocument() const
    {
        return m_form.document().isLoaded() ? &m_form.document().checklists() : nullptr;
    }

    void run()
    {
        QCOMPARE(m_view->pageRows(), pageRows);
        m_action = QStringLiteral("first New");
        // The first New cannot be cancelled and gets a name in any case, so from here on a
        // document is loaded for the rest of the run.
        newDocument(true);
        m_saveNext = percent(70);
        if (!finishStep(snapshot(nullptr)))
            return;
        // Presses of Undo and Redo come on top of the steps that edit, so that they crowd out none.
        for (int edits = 1; edits <= m_steps; edits += m_historyStep ? 0 : 1) {
            ++m_step;
            // Taken before the command, so that verify() can tell whether the document changed and
            // whether links lost their targets.
            const DocumentSnapshot before = snapshot(shownDocument());
            randomStep();
            if (!finishStep(before))
                return;
            // Besides the saves drawn at random, one comes after each 250 edits and one at the
            // end. A press of Undo or Redo does not advance the count, so without the first test
            // each press made while it stands at 250 would save too.
            if (!m_historyStep && (edits % 250 == 0 || edits == m_steps)) {
                m_action = QStringLiteral("save");
                save();
                if (!finishStep(snapshot(shownDocument())))
                    return;
            }
        }

        // Undoing every step gives back the document the history started with, and saving it the
        // file saved then; without such a file, the one saved there on the first way back is the
        // one to give back the second time. Redoing every step gives back the last state.
        for (;;) {
            if (!runHistory(true))
                return;
            // Read before save(), which replaces startFile while the index is 0. A value here
            // means that state 0 was saved earlier, so the bytes written now must equal those;
            // without one the loop redoes everything and comes round once more, and the second
            // round then has a value.
            const std::optional<QByteArray> startFile = m_mirror.startFile;
            save(true);
            m_action = QStringLiteral("save as, with every step undone");
            if (!finishStep(snapshot(shownDocument())))
                return;
            if (startFile) {
                QCOMPARE(*m_mirror.startFile, *startFile);
                break;
            }
            if (!runHistory(false))
                return;
        }
        if (!runHistory(false))
            return;
        QCOMPARE(dump(snapshot(shownDocument())), dump(m_mirror.states.back().document));
    }

    // Undoes or redoes every step, one press at a time.
    bool runHistory(bool undo)
    {
        while (undo ? m_mirror.index > 0 : m_mirror.index < m_mirror.stepCount()) {
            ++m_step;
            // randomStep() clears these two at its start, but it is not called here; a scroll left
            // over from the last edit would otherwise demand its top row after each press.
            m_expectedTop.reset();
            m_paging.reset();
            undoOrRedo(undo);
            // The reached document serves as the one before, because verify() skips the checks
            // that need the real one while m_historyStep is set.
            if (!finishStep(m_mirror.document))
                return false;
        }
        return true;
    }

private:
    // Random choices.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // pick(100) gives 0 to 99, so percent(0) is never true and percent(100) is always true.
    // planClosing() relies on both ends: 100 for the first New, 0 to end a chain of link
    // questions.
    bool percent(int p) { return pick(100) < p; }
    template <class T> const T& oneOf(const QList<T>& list)
    {
        return list.at(pick(static_cast<int>(list.size())));
    }

    QString caseVariant(const QString& text)
    {
        // Swaps the case of each character: Takeoff becomes tAKEOFF. A text without letters that
        // have a case would come back unchanged, so it gets an x at its end; the result differs
        // from the argument either way.
        QString variant;
        for (QChar c : text)
            variant += c.isUpper() ? c.toLower() : c.toUpper();
        return variant == text ? text + QLatin1Char('x') : variant;
    }
    QString anyText()
    {
        // Out of 100 draws about 8 are empty, 8 consist of one to three blanks, 8 have a blank at
        // each end, 16 are two words and the other 60 a single one. Callers that need a text have
        // to deal with the empty one, as the first New does.
        const int r = pick(100);
        if (r < 8)
            return QString();
        if (r < 16)
            return QString(1 + pick(3), QLatin1Char(' '));
        if (r < 24)
            return QLatin1Char(' ') + oneOf(words) + QLatin1Char(' ');
        if (r < 40) {
            // One draw a statement: the operands of + run in an order each compiler chooses.
            const QString second = oneOf(words);
            const QString first = oneOf(words);
            return first + QLatin1Char(' ') + second;
        }
        return oneOf(words);
    }
    QString existingName() { return m_mirror.document.checklists[std::size_t(pick(checklistCount()))].name; }
    // A checklist name as typed into the name dialog: often one in use or one differing from it
    // in letter case only; sometimes empty, which the dialog refuses.
    QString checklistName()
    {
        // The bands are tested in order, and one that needs a checklist falls through to the next
        // while there is none. In an empty document the draws 6 to 43 therefore all end as one or
        // two blanks.
        const int r = pick(100);
        if (r < 6)
            return QString();
        if (r < 30 && checklistCount() > 0)
            return existingName();
        if (r < 40 && checklistCount() > 0)
            return caseVariant(existingName());
        if (r < 44)
            return QString(1 + pick(2), QLatin1Char(' '));
        if (r < 46)
            return newEntry;
        return oneOf(checklistWords);
    }
    QString linkTarget()
    {
        // Half of the draws name a checklist that exists, if there is one. The case variants and
        // the words, half of them with a 2 added, may name none and then lead to the question in
        // itemDialogs(); an empty target keeps OK disabled instead.
        const int r = pick(100);
        if (r < 50 && checklistCount() > 0)
            return existingName();
        if (r < 65 && checklistCount() > 0)
            return caseVariant(existingName());
        if (r < 67)
            return QString();
        const bool numbered = !percent(50);
        const QString word = oneOf(checklistWords);
        return numbered ? word + QStringLiteral(" 2") : word;
    }
    QStringList noteLines()
    {
        QStringList lines;
        for (int i = pick(4); i > 0; --i)
            lines.append(percent(20) ? QString() : anyText());
        return lines;
    }
    int checklistCount() const { return static_cast<int>(m_mirror.document.checklists.size()); }

    // Presses a button or uses its shortcut, as a user would.
    void press(QPushButton* button, QKeyCombination shortcut)
    {
        // The shortcut is typed into the challenge list, whichever control had the focus before.
        // Button and shortcut must lead to the same result, also when the button is disabled: the
        // caller's mirror then holds no change, and both ways have to do nothing.
        if (percent(25))
            QTest::keyClick(m_view->Challenges(), shortcut.key(), shortcut.keyboardModifiers());
        else
            button->click();
    }
    void press(const char* actionName, std::optional<QKeyCombination> shortcut = std::nullopt)
    {
        if (shortcut && percent(25))
            QTest::keyClick(m_view->Challenges(), shortcut->key(), shortcut->keyboardModifiers());
        else
            m_form.findChild<QAction*>(QLatin1String(actionName))->trigger();
    }

    // The combo box's current entry becomes `entry`, which runs its handler when it changed.
    void chooseEntry(int entry)
    {
        // A combo box reports only a change of its entry, so choosing the current one again has no
        // effect in the window and must have none in the mirror.
        if (entry == m_mirror.entry)
            return;
        // Read before the entry changes. While the new checklist's dialog is open the chooser
        // already stands on (new), but the lists still show this one, and record() stores it as
        // the checklist to return to.
        const int listed = m_mirror.shown();
        m_mirror.entry = entry;
        // Compares the text and not the number, so an entry whose checklist is itself called (new)
        // starts an addition as well. The command sets the entry itself, to the added checklist or
        // to -1, hence the return.
        if (entry >= 0 && m_mirror.entryText() == newEntry) {
            m_mirror.listedUnderNew = listed;
            addChecklistCommand();
            m_mirror.listedUnderNew.reset();
            return;
        }
        m_mirror.select(m_mirror.rowCount() > 0 ? 0 : -1);
    }

    // The window choosing an entry itself shows its checklist, whatever its name.
    void showEntry(int entry)
    {
        // Differs from chooseEntry() in two ways: no command starts for the text (new), and the
        // first row is selected again even when the entry was the current one before.
        m_mirror.entry = entry;
        m_mirror.select(entry >= 0 && m_mirror.rowCount() > 0 ? 0 : -1);
    }

    void addChecklistCommand()
    {
        // An added checklist goes to the end, and with entry 0 taken its entry equals the new
        // count. Cancelling leaves no entry chosen, even when one was chosen before the command.
        if (planAddChecklist(QString()))
            showEntry(checklistCount());
        else
            chooseEntry(-1);
    }

    // One showing of the name dialog for a new checklist; `given` is the fixed name of a link's
    // target. True when a checklist was added.
    bool planAddChecklist(const QString& given)
    {
        // All choices are drawn here and captured by value, as the script runs later, inside the
        // press that opens the dialog. Drawing in the script would tie the sequence of random
        // numbers to the window's behaviour.
        const QString name = given.isEmpty() ? checklistName() : given;
        const QString sound = percent(40) ? oneOf(soundNames) : QString();
        const bool separator = percent(30);
        const Closing closing = planClosing();
        const bool confirmed = closing.ok && !name.isEmpty();
        m_responder.expectDialog<frmNew>([=](frmNew& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("New Checklist"));
            QCOMPARE(control<QLabel>(dialog, "Label1")->text(),
                     QStringLiteral("Enter Checklist Name (e.g., Engine Start):"));
            QVERIFY(control<QLineEdit>(dialog, "soundfile")->isVisibleTo(&dialog));
            QVERIFY(!control<QCheckBox>(dialog, "chkUseDefault")->isVisibleTo(&dialog));
            QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), given);
            QCOMPARE(control<QLineEdit>(dialog, "aircraft")->isEnabled(), given.isEmpty());
            QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), !given.isEmpty());
            QCOMPARE(control<QLineEdit>(dialog, "soundfile")->text(), QString());
            QVERIFY(!control<WrapCheckBox>(dialog, "chkSeparator")->isChecked());
            if (given.isEmpty())
                control<QLineEdit>(dialog, "aircraft")->setText(name);
            control<QLineEdit>(dialog, "soundfile")->setText(sound);
            if (separator)
                control<WrapCheckBox>(dialog, "chkSeparator")->findChild<QCheckBox*>()->click();
            close(dialog, closing, !name.isEmpty());
        });
        if (!confirmed)
            return false;
        m_action += QStringLiteral(", added %1").arg(quoted(name));
        // Evaluated before the insertion, checklistCount() is the zorder after the last one. In
        // the record below the checklist is already in, so its position is the count less one.
        m_mirror.document.checklists.push_back(
            {name, sound, separator, false, checklistCount(), std::nullopt});
        m_mirror.record(QStringLiteral("Add Checklist"), {Shown::AddedChecklist, checklistCount() - 1},
                        {Shown::RemovedChecklist, checklistCount() - 1});
        return true;
    }

    // How the user leaves a dialog: OK, or Cancel by button or by Escape. OK while it is
    // disabled leaves the dialog open, and the user cancels.
    struct Closing
    {
        bool ok;
        bool escape;
    };
    Closing planClosing(int okPercent = 85)
    {
        const bool ok = percent(okPercent);
        return {ok, percent(30)};
    }
    static void close(OkCancelDialog& dialog, Closing closing, bool okEnabled)
    {
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), okEnabled);
        // A click on a disabled OK must do nothing, so the dialog has to be visible still; the
        // code then goes on to Cancel or Escape, since an unanswered dialog would block the run.
        if (closing.ok) {
            control<QPushButton>(dialog, "OK")->click();
            if (okEnabled)
                return;
            QVERIFY2(dialog.isVisible(), "a disabled OK closed the dialog");
        }
        if (closing.escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            control<QPushButton>(dialog, "Cancel")->click();
    }

    // One showing of the check item dialog, which must show `fields`; the user changes them and
    // closes it. Returns true when OK closed it; `fields` then holds what was entered.
    bool planItemDialog(bool editing, ItemFields& fields, bool giveUp)
    {
        // shown is what the dialog must open with, entered is built up step by step to what it
        // must hold when it is left. After Cancel at the link question the next call gets the
        // entered values as its shown ones, which checks that nothing typed was lost.
        const ItemFields shown = fields;
        ItemFields entered = fields;
        std::optional<CheckitemKind> kind;
        if (percent(editing ? 25 : 45)) {
            // Links come twice as often: they lead to the most questions.
            const auto chosen = static_cast<CheckitemKind>(std::max(0, pick(6) - 1));
            if (chosen != entered.kind) {
                kind = chosen;
                selectKind(entered, chosen);
            }
        }
        // Fixed texts cannot be typed over: the challenge of a Pause, the response of a Link or a
        // Break. The test uses the kind after the change above, because the script types only
        // after it has clicked that kind.
        const bool challengeEditable = entered.kind != CheckitemKind::Pause;
        const bool responseEditable =
            entered.kind != CheckitemKind::Link && entered.kind != CheckitemKind::Break;
        std::optional<QString> challenge;
        std::optional<QString> response;
        std::optional<QString> sound;
        std::optional<QString> notes;
        // An empty field is filled in 92 of 100 cases and a filled one changed in 40, so OK is
        // mostly enabled while disabled cases still come up. What is typed can be empty as well,
        // since both sources return empty texts at times.
        if (challengeEditable && percent(entered.challenge.isEmpty() ? 92 : 40))
            challenge = entered.kind == CheckitemKind::Link ? linkTarget() : anyText();
        if (responseEditable && percent(entered.response.isEmpty() ? 92 : 40))
            response = anyText();
        if (percent(30))
            sound = oneOf(soundNames);
        if (percent(30))
            notes = noteLines().join(QLatin1Char('\n'));
        if (challenge)
            entered.challenge = *challenge;
        if (response)
            entered.response = *response;
        if (sound)
            entered.sound = *sound;
        if (notes)
            entered.notes = QString(*notes).replace(QLatin1Char('\n'), crLf);
        // Both texts must have at least one character; blanks are enough. For Link, Pause and
        // Break one of the two is filled by selectKind(), so the other decides.
        const bool okEnabled = !entered.challenge.isEmpty() && !entered.response.isEmpty();
        // giveUp makes the chance of OK zero, so itemDialogs() is sure to come to an end.
        const Closing closing = planClosing(giveUp ? 0 : 88);

        m_responder.expectDialog<frmNewItem>([=](frmNewItem& dialog) {
            QCOMPARE(dialog.windowTitle(),
                     editing ? QStringLiteral("Edit Check Item") : QStringLiteral("New Check Item"));
            QCOMPARE(dialog.kind(), shown.kind);
            QVERIFY(kindOption(dialog, shown.kind)->isChecked());
            QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), shown.challenge);
            QCOMPARE(control<QLineEdit>(dialog, "response")->text(), shown.response);
            QCOMPARE(control<QLineEdit>(dialog, "soundfile")->text(), shown.sound);
            QCOMPARE(control<MultiLineTextBox>(dialog, "notes")->text(), shown.notes);
            QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(),
                     !shown.challenge.isEmpty() && !shown.response.isEmpty());
            if (kind)
                kindOption(dialog, *kind)->click();
            QCOMPARE(dialog.kind(), entered.kind);
            QCOMPARE(control<QLineEdit>(dialog, "challenge")->isEnabled(), challengeEditable);
            if (entered.kind != CheckitemKind::Break)
                QCOMPARE(control<QLineEdit>(dialog, "response")->isEnabled(), responseEditable);
            QCOMPARE(control<QLineEdit>(dialog, "response")->isVisibleTo(&dialog),
                     entered.kind != CheckitemKind::Break);
            if (challenge)
                control<QLineEdit>(dialog, "challenge")->setText(*challenge);
            if (response)
                control<QLineEdit>(dialog, "response")->setText(*response);
            if (sound)
                control<QLineEdit>(dialog, "soundfile")->setText(*sound);
            if (notes)
                control<MultiLineTextBox>(dialog, "notes")->setPlainText(*notes);
            QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), entered.challenge);
            QCOMPARE(control<QLineEdit>(dialog, "response")->text(), entered.response);
            QCOMPARE(control<MultiLineTextBox>(dialog, "notes")->text(), entered.notes);
            close(dialog, closing, okEnabled);
        });
        fields = entered;
        return closing.ok && okEnabled;
    }

    // The check item dialog with the link check: the fields to store, or none.
    std::optional<ItemFields> itemDialogs(bool editing, ItemFields fields)
    {
        // Cleared at the start, so that addItem(), insertItem() and editItem() see only what this
        // run of dialogs did when they decide whether to join two steps.
        m_linkAddedChecklist = false;
        for (int showing = 0;; ++showing) {
            // One dialog per round. The seventh showing, number 6, is left by Cancel, so the loop
            // ends there at the latest.
            if (!planItemDialog(editing, fields, showing >= 6))
                return std::nullopt;
            // Looked up in the mirror by exact name, so a target that differs from a checklist
            // only in letter case counts as missing and brings up the question.
            if (fields.kind != CheckitemKind::Link || firstNamed(m_mirror.document, fields.challenge) >= 0)
                return fields;
            const QString text =
                QStringLiteral("Checklist '") + fields.challenge +
                QStringLiteral(
                    "' does not exist. You cannot create a link to a checklist that does not exist. Do "
                    "you want to create the checklist now? \r\n\r\n") +
                (editing ? QStringLiteral(
                               "Note: Clicking 'No' will cause any changes to the check item you are "
                               "trying to edit to be discarded. Clicking 'Cancel' will return you to the "
                               "Edit Check Item form.")
                         : QStringLiteral(
                               "Note: Clicking 'No' will cause the check item you are trying to add to "
                               "be discarded. Clicking 'Cancel' will return you to the Add Check Item "
                               "form."));
            const QString title =
                editing ? QStringLiteral("Edit Check Item Error") : QStringLiteral("Add Check Item Error");
            // 0 is Yes, 1 No, 2 Cancel and 3 Escape, which has to act like Cancel. The answer is
            // drawn before the script is queued, as the rest of this round depends on it.
            const int answer = pick(4);
            m_responder.expect(QStringLiteral("link question"), [=](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                if (!box) {
                    ScriptedResponder::failUnexpected(dialog, "QMessageBox");
                    return;
                }
                QCOMPARE(box->text(), text);
                QCOMPARE(box->windowTitle(), title);
                QCOMPARE(box->icon(), QMessageBox::NoIcon);
                QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                if (answer == 3)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->button(answer == 0   ? QMessageBox::Yes
                                : answer == 1 ? QMessageBox::No
                                              : QMessageBox::Cancel)
                        ->click();
            });
            // Yes opens the dialog for a new checklist with the target as its fixed name. If that
            // one is cancelled, neither test here applies and the item dialog comes back, exactly
            // as after Cancel.
            if (answer == 0 && planAddChecklist(fields.challenge)) {
                m_linkAddedChecklist = true;
                return fields;
            }
            if (answer == 1)
                return std::nullopt;
        }
    }

    void addItem()
    {
        m_action = QStringLiteral("add item");
        if (m_mirror.entry > 0) {
            if (auto fields = itemDialogs(false, ItemFields{})) {
                if (fields->kind == CheckitemKind::Break)
                    fields->response.clear();
                // Asked for only after the dialogs: the link check may have added a checklist, and
                // growing the vector would leave an earlier reference dangling.
                const int shown = m_mirror.shown();
                ChecklistState& checklist = m_mirror.document.checklists[std::size_t(shown)];
                if (!checklist.items)
                    checklist.items.emplace();
                auto& items = *checklist.items;
                QString key;
                // The search starts behind the number of lines and skips keys in use. With CI2 and
                // CI3 left after CI1 was removed, it starts at 3, finds CI3 taken and settles on
                // CI4.
                for (auto number = items.size() + 1;; ++number) {
                    key = QStringLiteral("CI%1").arg(number);
                    if (std::none_of(items.begin(), items.end(),
                                     [&](const ItemState& i) { return i.key == key; }))
                        break;
                }
                items.push_back({key, fields->challenge, fields->response, fields->sound, fields->notes,
                                 static_cast<int>(items.size()), fields->kind});
                m_mirror.select(static_cast<int>(items.size()) - 1);
                m_mirror.record(QStringLiteral("Add Check Item"), {Shown::Item, shown, m_mirror.row},
                                {Shown::RemovedItem, shown, m_mirror.row});
                // One press of Undo has to take back both the line and the checklist made for it.
                if (m_linkAddedChecklist)
                    m_mirror.joinLastSteps();
            }
        }
        press(m_buttons[0], Qt::CTRL | Qt::Key_A);
    }

    void editItem()
    {
        m_action = QStringLiteral("edit item");
        // A block has no one line to edit.
        if (const ItemState* item = m_mirror.blockCount() > 1 ? nullptr : m_mirror.selectedItem()) {
            const QString key = item->key;
            ItemFields fields{item->kind, item->challenge, item->response, item->sound, item->notes};
            // The dialog applies the kind's texts when it opens, so a Break starts with the
            // response OK although its stored response is empty.
            selectKind(fields, item->kind);
            if (auto entered = itemDialogs(true, fields)) {
                if (entered->kind == CheckitemKind::Break)
                    entered->response.clear();
                // The link check may have added a checklist, so the item is looked up again.
                ItemState* stored = m_mirror.selectedItem();
                QVERIFY(stored && stored->key == key);
                const ItemState changed{key,
                                        entered->challenge,
                                        entered->response,
                                        entered->sound,
                                        entered->notes,
                                        stored->zorder,
                                        entered->kind};
                // OK without a change makes no step. The comparison takes the response of a Break
                // after it was cleared, so opening such a line and pressing OK counts as no
                // change.
                if (!(changed == *stored)) {
                    *stored = changed;
                    // The zorders of the lines run from 0 without gaps, so the zorder is the row.
                    const Shown shown{Shown::Item, m_mirror.shown(), changed.zorder};
                    m_mirror.record(QStringLiteral("Edit Check Item"), shown, shown);
                    if (m_linkAddedChecklist)
                        m_mirror.joinLastSteps();
                } else if (m_linkAddedChecklist) {
                    // The line already was this link, and its missing checklist has now been made.
                    // Only the addition is a step, but it carries the name of the edit.
                    m_mirror.steps.back().text = QStringLiteral("Edit Check Item");
                }
            }
        }
        press(m_buttons[1], Qt::CTRL | Qt::Key_E);
    }

    void removeItem()
    {
        m_action = QStringLiteral("remove item");
        if (m_mirror.blockCount() > 1) {
            removeBlock();
            return;
        }
        if (const ItemState* item = m_mirror.selectedItem()) {
            auto& items = *m_mirror.document.checklists[std::size_t(m_mirror.shown())].items;
            const int zorder = item->zorder;
            items.erase(items.begin() + (item - items.data()));
            // Closes the gap: zorders 0, 1, 2, 3 without the line at 1 become 0, 1, 2.
            for (ItemState& other : items)
                if (other.zorder > zorder)
                    --other.zorder;
            m_mirror.record(QStringLiteral("Remove Check Item"),
                            {Shown::RemovedItem, m_mirror.shown(), zorder},
                            {Shown::Item, m_mirror.shown(), zorder});
            // The line that moved up takes the selection; behind the last row it is the new last
            // one. Removing row 2 of three gives min(2, 1) = 1, and removing the only line gives
            // -1, no selection.
            m_mirror.select(std::min(m_mirror.row, static_cast<int>(items.size()) - 1));
        }
        press(m_buttons[2], Qt::CTRL | Qt::Key_X);
    }

    // The block goes as one step, by the button, Ctrl+X or Delete; the line after it is selected.
    void removeBlock()
    {
        // Rows and zorders are the same numbers, so the block can be cut out by its zorders.
        // Removing rows 2 and 3 of six leaves zorders 0, 1, 4 and 5; the last two drop by 2, and
        // row 2, the first line behind the block, is selected.
        const int first = m_mirror.blockFirst();
        const int last = m_mirror.blockLast();
        const int count = last - first + 1;
        const int shown = m_mirror.shown();
        auto& items = *m_mirror.document.checklists[std::size_t(shown)].items;
        std::erase_if(items,
                      [&](const ItemState& item) { return item.zorder >= first && item.zorder <= last; });
        for (ItemState& other : items)
            if (other.zorder > last)
                other.zorder -= count;
        m_action += QStringLiteral(" block %1-%2").arg(first).arg(last);
        // Undo brings back the whole block selected with its last row current, so the row given is
        // last together with the count; Redo needs only the row where the block began.
        m_mirror.record(QStringLiteral("Remove Check Items"), {Shown::RemovedItem, shown, first},
                        {Shown::Item, shown, last, count});
        m_mirror.select(std::min(first, static_cast<int>(items.size()) - 1));
        const int how = pick(3);
        if (how == 0)
            m_buttons[2]->click();
        else
            QTest::keyClick(anyList(), how == 1 ? Qt::Key_X : Qt::Key_Delete,
                            how == 1 ? Qt::ControlModifier : Qt::NoModifier);
    }

    // Shift with a click on a row in view or a move key: the block reaches the row.
    void extendSelection()
    {
        m_action = QStringLiteral("extend selection");
        const int rows = m_mirror.rowCount();
        if (rows == 0 || m_mirror.row < 0)
            return;
        RowList* list = anyList();
        // Only the current row moves in this method; the anchor stays, so the block grows, shrinks
        // or turns over to the other side.
        const int row = m_mirror.row;
        const Qt::Key keys[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
        const int choice = pick(7);
        // A click instead of a key, on a row in view. The scroll bar counts in rows, so its value
        // is the first visible row, and the range ends at the last line of a short list.
        if (choice == 6) {
            const int top = list->verticalScrollBar()->value();
            const int target = top + pick(std::min(pageRows, rows - top));
            m_action += QStringLiteral(" click %1 in %2").arg(target).arg(list->objectName());
            m_mirror.row = target;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              rowRect(list, target).center());
            return;
        }
        const Qt::Key key = keys[choice];
        m_action += QStringLiteral(" %1 in %2").arg(key).arg(list->objectName());
        switch (key) {
        case Qt::Key_Up:
            m_mirror.row = std::max(0, row - 1);
            break;
        case Qt::Key_Down:
            m_mirror.row = std::min(rows - 1, row + 1);
            break;
        case Qt::Key_Home:
            m_mirror.row = 0;
            break;
        case Qt::Key_End:
            m_mirror.row = rows - 1;
            break;
        default:
            // How far a page goes is left to the view. finishStep() reads the row reached, checks
            // its direction and, as m_pagingExtends is set, moves only the current row of the
            // mirror and not the anchor.
            m_paging = {row, key == Qt::Key_PageDown};
            m_pagingExtends = true;
            break;
        }
        list->setFocus();
        QTest::keyClick(list, key, Qt::ShiftModifier);
    }

    // A block moves by one row past its neighbour, which goes to the other end.
    void moveBlock(bool up)
    {
        const int first = m_mirror.blockFirst();
        const int last = m_mirror.blockLast();
        const int count = last - first + 1;
        const int step = up ? -1 : 1;
        if (up ? first > 0 : last < m_mirror.rowCount() - 1) {
            const int shown = m_mirror.shown();
            auto& items = *m_mirror.document.checklists[std::size_t(shown)].items;
            // Moving rows 2 and 3 up gives them zorders 1 and 2, and the neighbour at 1 goes to 3,
            // the block's former last row. The set of zorders stays the same, so no gap arises.
            for (ItemState& item : items) {
                if (item.zorder >= first && item.zorder <= last)
                    item.zorder += step;
                else if (item.zorder == (up ? first - 1 : last + 1))
                    item.zorder = up ? last : first;
            }
            m_mirror.record(up ? QStringLiteral("Move Check Items Up")
                               : QStringLiteral("Move Check Items Down"),
                            {Shown::Item, shown, last + step, count}, {Shown::Item, shown, last, count});
            // The last row becomes the current one, whichever end was current before.
            m_mirror.selectBlock(last + step, count);
        }
        press(m_buttons[up ? 3 : 4], Qt::CTRL | (up ? Qt::Key_U : Qt::Key_D));
    }

    void moveItem(bool up)
    {
        if (m_mirror.blockCount() > 1) {
            m_action = up ? QStringLiteral("move block up") : QStringLiteral("move block down");
            moveBlock(up);
            return;
        }
        m_action = up ? QStringLiteral("move up") : QStringLiteral("move down");
        const int step = up ? -1 : 1;
        const int target = m_mirror.row + step;
        // Also false without a selection, when row is -1; the target 0 of a move down could pass
        // the other tests.
        if (m_mirror.row >= 0 && target >= 0 && target < m_mirror.rowCount()) {
            ItemState* moving = m_mirror.selectedItem();
            auto& items = *m_mirror.document.checklists[std::size_t(m_mirror.shown())].items;
            const auto neighbour = std::find_if(items.begin(), items.end(), [&](const ItemState& i) {
                return i.zorder == moving->zorder + step;
            });
            QVERIFY(neighbour != items.end());
            std::swap(moving->zorder, neighbour->zorder);
            m_mirror.record(
                up ? QStringLiteral("Move Check Item Up") : QStringLiteral("Move Check Item Down"),
                {Shown::Item, m_mirror.shown(), target}, {Shown::Item, m_mirror.shown(), m_mirror.row});
            m_mirror.select(target);
        }
        press(m_buttons[up ? 3 : 4], Qt::CTRL | (up ? Qt::Key_U : Qt::Key_D));
    }

    void addChecklist()
    {
        m_action = QStringLiteral("add checklist");
        addChecklistCommand();
        press("mnuAdd", Qt::SHIFT | Qt::CTRL | Qt::Key_A);
    }

    void removeChecklist()
    {
        m_action = QStringLiteral("remove checklist");
        if (m_mirror.entry > 0) {
            // The checklist on show goes, which for a repeated name is the first one in the
            // collection and need not be the one whose entry was chosen.
            const int target = m_mirror.shown();
            const QString name = m_mirror.document.checklists[std::size_t(target)].name;
            m_action += QStringLiteral(" (entry %1) %2").arg(m_mirror.entry).arg(quoted(name));
            std::optional<QString> refusal;
            // The refusal names the first link found in collection order, of checklists and then
            // of lines, but gives its number as displayed, counted from 1. A link inside the
            // checklist itself blocks the removal too, as the holder is not compared with the
            // target.
            for (const ChecklistState& holder : m_mirror.document.checklists) {
                if (!holder.items || refusal)
                    continue;
                for (const ItemState& item : *holder.items) {
                    if (item.kind == CheckitemKind::Link && item.challenge == name) {
                        refusal = QStringLiteral("The checklist '") + name +
                                  QStringLiteral(
                                      "' is referenced by another checklist and cannot be deleted.\r\n\r\n"
                                      "(Check Item ") +
                                  QString::number(item.zorder + 1) + QStringLiteral(" of Checklist '") +
                                  holder.name + QStringLiteral("')");
                        break;
                    }
                }
            }
            if (refusal) {
                m_responder.expectMessage(*refusal, QStringLiteral("Remove Checklist"), QMessageBox::Critical,
                                          QMessageBox::Ok, QMessageBox::Ok);
            } else {
                auto& checklists = m_mirror.document.checklists;
                const int zorder = checklists[std::size_t(target)].zorder;
                checklists.erase(checklists.begin() + target);
                for (ChecklistState& other : checklists)
                    if (other.zorder > zorder)
                        --other.zorder;
                m_mirror.record(QStringLiteral("Remove Checklist"), {Shown::RemovedChecklist, target},
                                {Shown::AddedChecklist, target});
                m_mirror.entry = -1;
                m_mirror.select(-1);
            }
        }
        press("mnuRemove", Qt::SHIFT | Qt::CTRL | Qt::Key_X);
    }

    void editChecklist()
    {
        m_action = QStringLiteral("edit checklist");
        if (m_mirror.entry > 0) {
            const int target = m_mirror.shown();
            const ChecklistState old = m_mirror.document.checklists[std::size_t(target)];
            const int r = pick(100);
            const QString name = r < 40 ? old.name : r < 55 ? caseVariant(old.name) : checklistName();
            m_action += QStringLiteral(" (entry %1) %2 to %3")
                            .arg(m_mirror.entry)
                            .arg(quoted(old.name), quoted(name));
            const QString sound = percent(30) ? oneOf(soundNames) : old.sound;
            const bool toggle = percent(25);
            const bool separator = old.separator != toggle;
            const Closing closing = planClosing();
            m_responder.expectDialog<frmNew>([=](frmNew& dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Checklist"));
                QCOMPARE(control<QLabel>(dialog, "Label1")->text(), QStringLiteral("Change Checklist Name:"));
                QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), old.name);
                QVERIFY(control<QLineEdit>(dialog, "aircraft")->isEnabled());
                QCOMPARE(control<QLineEdit>(dialog, "soundfile")->text(), old.sound);
                QCOMPARE(control<WrapCheckBox>(dialog, "chkSeparator")->isChecked(), old.separator);
                control<QLineEdit>(dialog, "aircraft")->setText(name);
                control<QLineEdit>(dialog, "soundfile")->setText(sound);
                if (toggle)
                    control<WrapCheckBox>(dialog, "chkSeparator")->findChild<QCheckBox*>()->click();
                close(dialog, closing, !name.isEmpty());
            });
            if (closing.ok && !name.isEmpty() &&
                (name != old.name || sound != old.sound || separator != old.separator)) {
                // Links follow a renamed checklist by text. With a repeated name a link cannot say
                // which one it means, so the links to the old name follow even if another
                // checklist still bears it.
                for (ChecklistState& each : m_mirror.document.checklists)
                    if (each.items && name != old.name)
                        for (ItemState& item : *each.items)
                            if (item.kind == CheckitemKind::Link && item.challenge == old.name)
                                item.challenge = name;
                ChecklistState& edited = m_mirror.document.checklists[std::size_t(target)];
                edited.name = name;
                edited.sound = sound;
                edited.separator = separator;
                const Shown shown{Shown::EditedChecklist, target};
                m_mirror.record(QStringLiteral("Edit Checklist"), shown, shown);
                // The edited checklist's own entry stays chosen; if the new name is an earlier
                // checklist's, the lists show that one, as for any entry of a repeated name.
                show(shown, target, QString());
            }
        }
        press("mnuRenameChecklist", Qt::SHIFT | Qt::CTRL | Qt::Key_E);
    }

    void organize()
    {
        m_action = QStringLiteral("organize");
        if (checklistCount() > 0) {
            struct Move
            {
                int select;
                bool up;
                bool upEnabled;
                bool downEnabled;
                QStringList entriesAfter;
                int selectedAfter;
                bool byMouse;
            };
            // The window finds the checklist to choose again by the name its entry showed.
            const QString shownName = m_mirror.entry > 0 ? m_mirror.entryText() : QString();
            QStringList entries = namesInZorder(m_mirror.document);
            const QStringList initial = entries;
            const DocumentSnapshot unorganized = m_mirror.document;
            const int n = static_cast<int>(entries.size());
            std::vector<Move> moves;
            auto& checklists = m_mirror.document.checklists;
            // Up to six moves, each worked out on the mirror's checklists and noted with the list
            // contents and the selection expected after it. The script then only compares, and
            // needs no look at the mirror, which by then is in its final order.
            for (int count = pick(7); count > 0; --count) {
                const int i = pick(n);
                const bool up = percent(50);
                int selected = i;
                const bool enabled = up ? i > 0 : i < n - 1;
                if (enabled) {
                    const int step = up ? -1 : 1;
                    // The dialog finds the checklist to move by name, so a repeated name leads to
                    // the first one. The swap is made only if its neighbour by zorder bears the
                    // name shown next to the selected row. With X, Y, X at zorders 2, 0, 1, moving
                    // row 1 up finds the first X, whose neighbour is another X and not Y, and
                    // nothing moves.
                    const int s = firstNamed(m_mirror.document, entries[i]);
                    const auto t =
                        std::find_if(checklists.begin(), checklists.end(), [&](const ChecklistState& c) {
                            return c.zorder == checklists[std::size_t(s)].zorder + step;
                        });
                    if (t != checklists.end() && t->name == entries[i + step]) {
                        checklists[std::size_t(s)].zorder += step;
                        t->zorder -= step;
                        entries[i] = t->name;
                        entries[i + step] = checklists[std::size_t(s)].name;
                        selected = i + step;
                    }
                }
                moves.push_back({i, up, i > 0, i < n - 1, entries, selected, percent(50)});
            }
            const bool escape = percent(15);
            m_responder.expectDialog<frmOrganize>([=](frmOrganize& dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Organize Checklists"));
                QListWidget* box = control<QListWidget>(dialog, "boxChecklists");
                QPushButton* moveUp = control<QPushButton>(dialog, "moveUp");
                QPushButton* moveDown = control<QPushButton>(dialog, "moveDown");
                QCOMPARE(listRows(box), initial);
                QCOMPARE(box->currentRow(), 0);
                QVERIFY(!moveUp->isEnabled());
                QCOMPARE(moveDown->isEnabled(), n > 1);
                for (const Move& move : moves) {
                    box->scrollToItem(box->item(move.select));
                    if (move.byMouse)
                        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                                          box->visualItemRect(box->item(move.select)).center());
                    else
                        box->setCurrentRow(move.select);
                    QCOMPARE(box->currentRow(), move.select);
                    QCOMPARE(moveUp->isEnabled(), move.upEnabled);
                    QCOMPARE(moveDown->isEnabled(), move.downEnabled);
                    (move.up ? moveUp : moveDown)->click();
                    QCOMPARE(listRows(box), move.entriesAfter);
                    QCOMPARE(box->currentRow(), move.selectedAfter);
                }
                if (escape) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                    QVERIFY2(dialog.isVisible(), "Escape closed the Organize dialog");
                }
                control<QPushButton>(dialog, "OK")->click();
            });
            // Moves that cancel out make no step, yet mark the document changed.
            if (m_mirror.document == unorganized) {
                // With clean at -1, goTo() marks each state as changed until the next save or New,
                // since no stored state counts as saved any more.
                m_mirror.dirty = true;
                m_mirror.clean = -1;
            } else
                m_mirror.record(QStringLiteral("Organize Checklists"), {Shown::Reorder}, {Shown::Reorder});
            show({Shown::Reorder}, -1, shownName);
        }
        press("mnuOrganize", Qt::SHIFT | Qt::CTRL | Qt::Key_O);
    }

    // The check items the clipboard holds, as Paste adds them.
    std::vector<ItemFields> m_clipboard;
    // Or the checklist it holds, whole.
    std::optional<ChecklistState> m_clipboardChecklist;

    void copyItem()
    {
        m_action = QStringLiteral("copy");
        // The block's lines, in the order they are shown.
        if (m_mirror.selectedItem()) {
            // The two clipboard fields exclude each other: a copy fills one and empties the other,
            // as the real clipboard holds one thing at a time. Without a selected line both stay,
            // because Copy is then unavailable.
            m_clipboard.clear();
            for (int row = m_mirror.blockFirst(); row <= m_mirror.blockLast(); ++row) {
                const ItemState* item = m_mirror.rows().at(std::size_t(row));
                m_clipboard.push_back(
                    {item->kind, item->challenge, item->response, item->sound, item->notes});
            }
            m_clipboardChecklist.reset();
        }
        press("mnuCopy", Qt::CTRL | Qt::Key_C);
    }

    void copyChecklist()
    {
        m_action = QStringLiteral("copy checklist");
        if (m_mirror.entry > 0) {
            // A full copy made now, so edits and renames between Copy and Paste do not reach it.
            m_clipboardChecklist = m_mirror.document.checklists[std::size_t(m_mirror.shown())];
            m_clipboard.clear();
        }
        press("mnuCopyChecklist");
    }

    // Paste of a whole checklist: after the others, named as a copy when its name is taken, its
    // lines keyed afresh in their order, with the fixed texts of their kinds.
    void pasteChecklist()
    {
        ChecklistState pasted = *m_clipboardChecklist;
        // A name in use gets the first free number from 2 on: with Landing and Landing (2) in the
        // document, a copy of Landing becomes Landing (3). A free name stays as it was copied.
        if (firstNamed(m_mirror.document, pasted.name) >= 0)
            for (int n = 2;; ++n) {
                const QString name = pasted.name + QStringLiteral(" (%1)").arg(n);
                if (firstNamed(m_mirror.document, name) < 0) {
                    pasted.name = name;
                    break;
                }
            }
        m_action += QLatin1Char(' ') + quoted(pasted.name);
        std::vector<ItemState> lines;
        if (pasted.items)
            for (std::size_t i : displayOrder(*pasted.items)) {
                // Keys and zorders count through the displayed order. Lines CI1 and CI2 with
                // zorders 1 and 0 arrive as CI2's line with key CI1 and zorder 0, then CI1's line
                // with key CI2 and zorder 1.
                ItemState line = (*pasted.items)[i];
                line.key = QStringLiteral("CI%1").arg(lines.size() + 1);
                line.zorder = static_cast<int>(lines.size());
                if (line.kind == CheckitemKind::Link)
                    line.response = QStringLiteral("COMPLETE");
                else if (line.kind == CheckitemKind::Pause)
                    line.challenge = QStringLiteral("STOP UNTIL");
                else if (line.kind == CheckitemKind::Break)
                    line.response.clear();
                lines.push_back(line);
            }
        // Links are pasted whether or not their targets exist here, so verify() is told how many
        // may be without one.
        m_linksCopied = linkCount(lines);
        // Set even if the copied checklist had no collection: after Paste there is an empty one.
        pasted.items = std::move(lines);
        pasted.hidden = false;
        pasted.zorder = checklistCount();
        m_mirror.document.checklists.push_back(std::move(pasted));
        m_mirror.record(QStringLiteral("Paste Checklist"), {Shown::AddedChecklist, checklistCount() - 1},
                        {Shown::RemovedChecklist, checklistCount() - 1});
        showEntry(checklistCount());
    }

    // Replace All in the lines' texts through the replace window, with QString::replace as the
    // oracle: the texts a kind fixes and a link's challenge stay.
    void replaceAll()
    {
        m_action = QStringLiteral("replace all");
        // The window shows the very checklist a change was made in, which the mirror cannot show
        // when an earlier one has its name.
        QSet<QString> names;
        for (const ChecklistState& checklist : m_mirror.document.checklists)
            names.insert(checklist.name);
        // Leaves without touching the window, so this step only checks that nothing changed.
        if (!m_mirror.loaded || names.size() != qsizetype(m_mirror.document.checklists.size()))
            return;
        // Each checklist with lines has a 30 percent chance to supply the search text, and the
        // last one to do so wins; otherwise it stays a. The piece is at most three 16-bit units
        // long and can cut a character beyond 16 bits in two.
        QString find = QStringLiteral("a");
        for (const ChecklistState& checklist : m_mirror.document.checklists)
            if (checklist.items && !checklist.items->empty() && percent(30)) {
                const QString& text =
                    (*checklist.items)[std::size_t(pick(int(checklist.items->size())))].challenge;
                if (!text.isEmpty()) {
                    const int at = pick(int(text.size()));
                    const int length = 1 + pick(3);
                    find = text.mid(at, length);
                }
            }
        const QString with =
            oneOf(QStringList{QString(), QStringLiteral("X"), QStringLiteral("Flaps"), QStringLiteral("a b"),
                              QStringLiteral("\u00df"), QStringLiteral("STOP")});
        const bool matchCase = percent(50);
        const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        m_action +=
            QStringLiteral(" %1 with %2%3").arg(quoted(find), quoted(with), matchCase ? " (case)" : "");

        // Worked out on a copy, because the outcome is known only at the end: if one resulting
        // text cannot be held, the whole command is refused and the mirror must stay as it is.
        DocumentSnapshot replaced = m_mirror.document;
        std::optional<Shown> first;
        Shown last;
        bool refused = false;
        for (std::size_t c = 0; c < replaced.checklists.size(); ++c) {
            if (!replaced.checklists[c].items)
                continue;
            for (ItemState& line : *replaced.checklists[c].items) {
                const ItemState before = line;
                // Tested by kind: a Link keeps both texts, a Pause its challenge and a Break its
                // response. The notes are replaced for all of them.
                if (line.kind != CheckitemKind::Link && line.kind != CheckitemKind::Pause)
                    line.challenge.replace(find, with, cs);
                if (line.kind != CheckitemKind::Link && line.kind != CheckitemKind::Break)
                    line.response.replace(find, with, cs);
                line.notes.replace(find, with, cs);
                if (line == before)
                    continue;
                for (const auto& [now, was] :
                     {std::pair{&line.challenge, &before.challenge},
                      std::pair{&line.response, &before.response}, std::pair{&line.notes, &before.notes}})
                    refused = refused || (*now != *was && firstUnholdable(*now, false) >= 0);
                // Collected in collection order, not display order. Redo shows the last change and
                // Undo the first, as an undo runs through the changes backwards and ends at the
                // first.
                const Shown shown{Shown::Item, static_cast<int>(c), line.zorder};
                if (!first)
                    first = shown;
                last = shown;
            }
        }

        m_form.findChild<QAction*>(QStringLiteral("mnuReplace"))->trigger();
        auto* window = m_form.findChild<FindWindow*>();
        QVERIFY(window && window->isReplacing());
        control<QLineEdit>(*window, "findText")->setText(find);
        control<QLineEdit>(*window, "replaceText")->setText(with);
        control<QCheckBox>(*window, "matchCase")->setChecked(matchCase);
        control<QCheckBox>(*window, "wholeWords")->setChecked(false);
        control<QCheckBox>(*window, "replaceItemTexts")->setChecked(true);
        control<QCheckBox>(*window, "replaceChecklistNames")->setChecked(false);
        control<QCheckBox>(*window, "searchSoundFiles")->setChecked(false);
        if (first && refused)
            m_responder.expect(QStringLiteral("refusal"), [](QDialog& dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace All"));
                dialog.reject();
            });
        const int shownBefore = m_mirror.shown();
        control<QPushButton>(*window, "replaceAll")->click();
        window->close();
        m_form.activateWindow();
        if (!first || refused)
            return;
        m_mirror.document = std::move(replaced);
        m_mirror.record(QStringLiteral("Replace All"), last, *first);
        show(last, shownBefore, QString());
    }

    // Another program puts LCR item records on the clipboard, as the reader reads them back.
    void foreignText()
    {
        m_action = QStringLiteral("foreign text on the clipboard");
        // The reader takes no spaces at the ends of a text.
        const auto stripped = [](QString text) {
            while (text.startsWith(QLatin1Char(' ')))
                text.remove(0, 1);
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            return text;
        };
        const auto recordText = [&] { return stripped(anyText()); };
        QString lines;
        m_clipboard.clear();
        for (int n = 1 + pick(3); n > 0; --n) {
            ItemFields item;
            item.kind = static_cast<CheckitemKind>(pick(5));
            const QString first = item.kind == CheckitemKind::Link ? stripped(linkTarget()) : recordText();
            // The records vary in the blanks around the letter and the colon and in the line
            // ending, and each form must read back as the same fields.
            switch (item.kind) {
            case CheckitemKind::Link:
                lines += QStringLiteral("Z: ") + first + crLf;
                item.challenge = first;
                item.response = QStringLiteral("COMPLETE");
                break;
            case CheckitemKind::Pause:
                lines += QStringLiteral("P:") + first + crLf;
                item.challenge = QStringLiteral("STOP UNTIL");
                item.response = first;
                break;
            case CheckitemKind::Break:
                lines += QStringLiteral("  B:   ") + first + QStringLiteral("\n");
                item.challenge = first;
                break;
            default:
                item.challenge = first;
                item.response = recordText();
                lines += (item.kind == CheckitemKind::Query ? QStringLiteral("Q: ") : QStringLiteral("C: ")) +
                         first + crLf + QStringLiteral("R: ") + item.response + crLf;
                break;
            }
            if (percent(30)) {
                item.sound = recordText();
                lines += QStringLiteral("S: ") + item.sound + crLf;
            }
            if (percent(30)) {
                item.notes = recordText();
                lines += QStringLiteral("N: ") + item.notes + crLf;
            }
            m_clipboard.push_back(item);
        }
        m_clipboardChecklist.reset();
        // No command is pressed: the step is over when the text is on the clipboard. A later paste
        // finds out whether the records were read as expected, and verifyView() already checks
        // that Paste is enabled for them while a checklist is chosen.
        QGuiApplication::clipboard()->setText(lines);
    }

    // New lines in the mirror's checklist on show, with the keys Add would give them one by one,
    // shown from row `at` on; the rows from there move down.
    void insertInMirror(const std::vector<ItemFields>& lines, int at)
    {
        ChecklistState& checklist = m_mirror.document.checklists[std::size_t(m_mirror.shown())];
        if (!checklist.items)
            checklist.items.emplace();
        auto& items = *checklist.items;
        const int count = static_cast<int>(lines.size());
        // Room is made first. With three lines and two new ones at row 1, the old rows 1 and 2
        // become 3 and 4, and the new lines take 1 and 2. A row equal to the number of lines
        // appends and moves nothing.
        for (ItemState& item : items)
            if (item.zorder >= at)
                item.zorder += count;
        for (int i = 0; i < count; ++i) {
            const ItemFields& fields = lines[std::size_t(i)];
            QString key;
            for (auto number = items.size() + 1;; ++number) {
                key = QStringLiteral("CI%1").arg(number);
                if (std::none_of(items.begin(), items.end(),
                                 [&](const ItemState& item) { return item.key == key; }))
                    break;
            }
            items.push_back(
                {key, fields.challenge, fields.response, fields.sound, fields.notes, at + i, fields.kind});
        }
    }

    void pasteItems()
    {
        m_action = QStringLiteral("paste");
        // A copied checklist can be pasted into any open document, while lines need a chosen
        // checklist to go into.
        if (m_mirror.loaded && m_clipboardChecklist) {
            pasteChecklist();
        } else if (m_mirror.entry > 0 && !m_clipboard.empty()) {
            const int shown = m_mirror.shown();
            // After the selected lines; after all others while none is selected.
            const int at = m_mirror.row >= 0 ? m_mirror.blockLast() + 1 : m_mirror.rowCount();
            insertInMirror(m_clipboard, at);
            const int count = static_cast<int>(m_clipboard.size());
            // The pasted lines come out as one selected block, the last of them current: two lines
            // at row 3 select rows 3 and 4.
            m_mirror.selectBlock(at + count - 1, count);
            m_linksCopied = linkCount(m_clipboard);
            m_mirror.record(m_clipboard.size() == 1 ? QStringLiteral("Paste Check Item")
                                                    : QStringLiteral("Paste Check Items"),
                            {Shown::Item, shown, m_mirror.row, count}, {Shown::RemovedItem, shown, at});
        }
        press("mnuPaste", Qt::CTRL | Qt::Key_V);
    }

    // As Add, the new line shown before the selected one.
    void insertItem()
    {
        m_action = QStringLiteral("insert item");
        if (m_mirror.entry > 0) {
            if (auto fields = itemDialogs(false, ItemFields{})) {
                if (fields->kind == CheckitemKind::Break)
                    fields->response.clear();
                const int shown = m_mirror.shown();
                const int at = m_mirror.row >= 0 ? m_mirror.row : m_mirror.rowCount();
                insertInMirror({*fields}, at);
                m_mirror.select(at);
                m_mirror.record(QStringLiteral("Insert Check Item"), {Shown::Item, shown, at},
                                {Shown::RemovedItem, shown, at});
                if (m_linkAddedChecklist)
                    m_mirror.joinLastSteps();
            }
        }
        press("mnuInsertItem", QKeyCombination(Qt::Key_Insert));
    }

    void duplicateChecklist()
    {
        m_action = QStringLiteral("duplicate checklist");
        if (m_mirror.entry > 0) {
            ChecklistState copy = m_mirror.document.checklists[std::size_t(m_mirror.shown())];
            // Unlike Paste, a copy in place gets a number without asking whether its name is free,
            // since the original has it. Keys, hidden flag and item order are taken over
            // unchanged, and a checklist without a collection stays without.
            for (int n = 2;; ++n) {
                const QString name = copy.name + QStringLiteral(" (%1)").arg(n);
                if (firstNamed(m_mirror.document, name) < 0) {
                    copy.name = name;
                    break;
                }
            }
            m_action += QLatin1Char(' ') + quoted(copy.name);
            if (copy.items)
                m_linksCopied = linkCount(*copy.items);
            copy.zorder = checklistCount();
            m_mirror.document.checklists.push_back(std::move(copy));
            m_mirror.record(QStringLiteral("Duplicate Checklist"),
                            {Shown::AddedChecklist, checklistCount() - 1},
                            {Shown::RemovedChecklist, checklistCount() - 1});
            showEntry(checklistCount());
        }
        press("mnuDuplicate");
    }

    void renameAircraft()
    {
        m_action = QStringLiteral("rename aircraft");
        const QString old = m_mirror.aircraft;
        const int r = pick(100);
        // Typing the old name again must make no step, and an empty one keeps OK disabled.
        const QString name = r < 30 ? old : r < 45 ? caseVariant(old) : r < 50 ? QString() : anyText();
        const Closing closing = planClosing();
        m_responder.expectDialog<frmNew>([=](frmNew& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Aircraft"));
            QCOMPARE(control<QLabel>(dialog, "Label1")->text(), QStringLiteral("Change Aircraft Name:"));
            QVERIFY(!control<QLineEdit>(dialog, "soundfile")->isVisibleTo(&dialog));
            QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), old);
            control<QLineEdit>(dialog, "aircraft")->setText(name);
            close(dialog, closing, !name.isEmpty());
        });
        if (closing.ok && !name.isEmpty() && name != old) {
            m_mirror.aircraft = name;
            m_mirror.document.aircraft = name;
            // No view is named for either direction, so Undo and Redo leave the chosen entry and
            // the rows as they are.
            m_mirror.record(QStringLiteral("Rename Aircraft"), {}, {});
        }
        press("mnuRenameAircraft", Qt::CTRL | Qt::Key_R);
    }

    void editAuthor()
    {
        m_action = QStringLiteral("author");
        const Prologue old = m_mirror.prologue;
        const std::optional<QString> author = percent(50) ? std::optional(anyText()) : std::nullopt;
        const std::optional<QString> eMail = percent(40) ? std::optional(oneOf(addresses)) : std::nullopt;
        const std::optional<QString> description =
            percent(40) ? std::optional(noteLines().join(QLatin1Char('\n'))) : std::nullopt;
        Prologue entered = old;
        if (author)
            entered.Author = *author;
        if (eMail)
            entered.eMail = *eMail;
        if (description)
            entered.Description = QString(*description).replace(QLatin1Char('\n'), crLf);
        // An author or a description is enough for OK; an e-mail address alone is not.
        const bool okEnabled = !entered.Author.isEmpty() || !entered.Description.isEmpty();
        const Closing closing = planClosing();
        m_responder.expectDialog<frmAuthor>([=](frmAuthor& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Author Information"));
            QCOMPARE(control<QLineEdit>(dialog, "Author")->text(), old.Author);
            QCOMPARE(control<QLineEdit>(dialog, "eMail")->text(), old.eMail);
            QCOMPARE(control<MultiLineTextBox>(dialog, "Description")->text(), old.Description);
            if (author)
                control<QLineEdit>(dialog, "Author")->setText(*author);
            if (eMail)
                control<QLineEdit>(dialog, "eMail")->setText(*eMail);
            if (description)
                control<MultiLineTextBox>(dialog, "Description")->setPlainText(*description);
            QCOMPARE(control<MultiLineTextBox>(dialog, "Description")->text(), entered.Description);
            close(dialog, closing, okEnabled);
        });
        if (closing.ok && okEnabled &&
            (entered.Author != old.Author || entered.eMail != old.eMail ||
             entered.Description != old.Description)) {
            // The prologue is no part of the document value, but record() stores it beside the
            // document, so this edit is undone with the same history.
            m_mirror.prologue = entered;
            m_mirror.record(QStringLiteral("Edit Author Information"), {}, {});
        }
        press("mnuAuthor");
    }

    void pickChecklist()
    {
        m_action = QStringLiteral("choose checklist");
        QComboBox* combo = m_view->Checklists();
        const int count = combo->count();
        if (count == 0)
            return;
        if (percent(50)) {
            // Mostly the user goes back to the longest checklist, so that lists grow
            // beyond a page.
            int entry = pick(count);
            if (percent(75) && checklistCount() > 0) {
                const auto& checklists = m_mirror.document.checklists;
                const auto longest =
                    std::max_element(checklists.begin(), checklists.end(), [](const auto& a, const auto& b) {
                        return (a.items ? a.items->size() : 0) < (b.items ? b.items->size() : 0);
                    });
                entry = longest->zorder + 1;
            }
            if (entry == m_mirror.entry)
                return;
            m_action += QStringLiteral(" %1").arg(entry);
            // Comes before the combo box is set, because an entry called (new) opens a dialog at
            // once and its script must be waiting.
            chooseEntry(entry);
            combo->setCurrentIndex(entry);
            return;
        }
        const int current = m_mirror.entry;
        // From no entry, -1, Up leads to -2 and is skipped by the range test, while Down leads to
        // 0 and so starts an addition. Home and End go to the ends of the list.
        const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Up, current - 1},
                                                {Qt::Key_Down, current + 1},
                                                {Qt::Key_Home, 0},
                                                {Qt::Key_End, count - 1}};
        const auto [key, entry] = keys[pick(4)];
        m_action += QStringLiteral(" by key %1").arg(key);
        if (entry >= 0 && entry < count)
            chooseEntry(entry);
        QTest::keyClick(combo, key);
    }

    // Both lists share one selection and one scroll position, so a gesture in either must have the
    // same effect.
    RowList* anyList() { return percent(50) ? m_view->Challenges() : m_view->Responses(); }

    void clickRow()
    {
        m_action = QStringLiteral("click row");
        const int rows = m_mirror.rowCount();
        if (rows == 0)
            return;
        RowList* list = anyList();
        const int top = list->verticalScrollBar()->value();
        QVERIFY2(top < rows, qPrintable(QStringLiteral("top row %1 of %2 rows").arg(top).arg(rows)));
        // With a top of 4 and 10 rows, six are left in view and the draw covers rows 4 to 9; with
        // 40 rows it covers 4 to 19.
        const int row = top + pick(std::min(pageRows, rows - top));
        m_action += QStringLiteral(" %1 in %2").arg(row).arg(list->objectName());
        m_mirror.select(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, row).center());
    }

    void scroll()
    {
        m_action = QStringLiteral("scroll");
        RowList* list = anyList();
        QScrollBar* bar = list->verticalScrollBar();
        const int top = pick(bar->maximum() + 1);
        m_action += QStringLiteral(" %1 to %2").arg(list->objectName()).arg(top);
        // The selection is kept in view: with row 2 selected, scrolling to 5 selects row 5; with
        // row 30 it selects 20, the last of the 16 rows from 5. A current row still in view, and
        // its block, stay as they are.
        if (top != bar->value() && m_mirror.rowCount() > 0) {
            if (m_mirror.row < top)
                m_mirror.select(top);
            else if (m_mirror.row >= top + pageRows)
                m_mirror.select(top + pageRows - 1);
        }
        bar->setValue(top);
        // Kept for verifyView(), which otherwise only asks that both lists agree on the top row
        // and that the selected row is in view.
        m_expectedTop = top;
    }

    void listKeys()
    {
        m_action = QStringLiteral("keys in list");
        const int rows = m_mirror.rowCount();
        if (rows == 0 || m_mirror.row < 0)
            return;
        RowList* list = anyList();
        const Qt::Key keys[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
        const Qt::Key key = keys[pick(6)];
        m_action += QStringLiteral(" %1 in %2").arg(key).arg(list->objectName());
        const int row = m_mirror.row;
        // Without Shift a move key ends a block: select() puts the anchor on the new row. At the
        // ends of the list Up and Down have nowhere to go, but still reduce a block to one row.
        switch (key) {
        case Qt::Key_Up:
            m_mirror.select(std::max(0, row - 1));
            break;
        case Qt::Key_Down:
            m_mirror.select(std::min(rows - 1, row + 1));
            break;
        case Qt::Key_Home:
            m_mirror.select(0);
            break;
        case Qt::Key_End:
            m_mirror.select(rows - 1);
            break;
        default:
            m_paging = {row, key == Qt::Key_PageDown};
            break;
        }
        QTest::keyClick(list, key);
    }

    void newDocument(bool first)
    {
        m_action = QStringLiteral("new document");
        if (m_mirror.dirty) {
            const bool discard = percent(60);
            m_responder.expectMessage(m_mirror.title +
                                          QStringLiteral(" has been updated. Do you want to save your work?"),
                                      QStringLiteral("Leaving Tallyrun Editor"), QMessageBox::NoIcon,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                      discard ? QMessageBox::No : QMessageBox::Cancel);
            if (!discard) {
                press("mnuNew");
                return;
            }
        }
        QString name = anyText();
        if (first && name.isEmpty())
            name = QStringLiteral("Cessna 172");
        const bool defaults = percent(60);
        const Closing closing = planClosing(first ? 100 : 85);
        m_responder.expectDialog<frmNew>([=](frmNew& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("New Checklist"));
            QCOMPARE(control<QLabel>(dialog, "Label1")->text(),
                     QStringLiteral("Enter Aircraft Name (e.g., Socata TBM-700):"));
            QVERIFY(control<QCheckBox>(dialog, "chkUseDefault")->isChecked());
            QVERIFY(!control<QLineEdit>(dialog, "soundfile")->isVisibleTo(&dialog));
            control<QLineEdit>(dialog, "aircraft")->setText(name);
            if (!defaults)
                control<QCheckBox>(dialog, "chkUseDefault")->click();
            close(dialog, closing, !name.isEmpty());
        });
        // The author fields are not reset: the mirror keeps its prologue, and the new history
        // starts with it.
        if (closing.ok && !name.isEmpty()) {
            m_mirror.loaded = true;
            m_mirror.dirty = true;
            m_mirror.aircraft = name;
            ++m_mirror.untitledCount;
            m_mirror.title = QStringLiteral("Aircraft %1").arg(m_mirror.untitledCount);
            m_mirror.path.clear();
            m_mirror.document = DocumentSnapshot{name, {}};
            if (defaults)
                for (const QString& each : defaultNames)
                    m_mirror.document.checklists.push_back(
                        {each, QString(), false, false, checklistCount(), {}});
            m_mirror.entry = -1;
            m_mirror.select(-1);
            // dirty is already true at this point, so state 0 is the clean state and yet counts as
            // changed; undoing everything before the first save leaves the document marked.
            m_mirror.restartHistory();
            chooseEntry(defaults ? 1 : -1);
        }
        press("mnuNew");
    }

    void save(bool asNewFile = false)
    {
        // Save alone is pressed only for a document that already has a file; without one this
        // method goes through Save As.
        const bool saveAs = asNewFile || m_mirror.path.isEmpty() || percent(50);
        if (saveAs) {
            // The counter gives each saved file its own name within the seed, so no question about
            // overwriting comes up.
            const QString path =
                QDir(m_folder).filePath(QStringLiteral("seed%1-%2.xml").arg(m_seed).arg(++m_saves));
            m_responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) {
                QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
                chooseFile(dialog, path);
            });
            m_mirror.path = path;
            m_mirror.title = QFileInfo(path).fileName();
            m_mirror.dirty = false;
            m_action = QStringLiteral("save as");
            press("mnuSaveAs");
        } else {
            m_mirror.dirty = false;
            m_action = QStringLiteral("save");
            press("mnuSave");
        }
        // The current state becomes the clean one, and coming back to it by Undo or Redo clears
        // the dirty mark again.
        m_mirror.clean = m_mirror.index;
        m_mirror.cleanDirty = false;
        compareWithFile(m_mirror.path);
        if (m_mirror.index == 0)
            m_mirror.startFile = fileBytes(m_mirror.path);
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        // qFail() marks the test as failed but does not leave the function; finishStep() notices
        // it afterwards.
        if (!file.open(QIODevice::ReadOnly))
            QTest::qFail(qPrintable(QStringLiteral("cannot read ") + path), __FILE__, __LINE__);
        return file.readAll();
    }

    // Makes the view show what Undo or Redo shows of `shown`. `shownBefore` is the checklist the
    // lists showed, `shownName` the name of the entry chosen, both from before the step;
    // `listedBefore`, for an Undo, the checklist the lists showed before the step was made;
    // `removedOnShow`, that a removed checklist was on show or its entry chosen.
    void show(const Shown& shown, int shownBefore, const QString& shownName, int listedBefore = -1,
              bool removedOnShow = false)
    {
        // Only the view part of the mirror changes here: entry, row and anchor. The document must
        // already be in the state to be shown, since zorders and names are read from it.
        Mirror& m = m_mirror;
        const auto showFirstRow = [&m] { m.select(m.rowCount() > 0 ? 0 : -1); };
        switch (shown.kind) {
        case Shown::Nothing:
            break;
        case Shown::AddedChecklist:
            showEntry(m.document.checklists[std::size_t(shown.checklist)].zorder + 1);
            break;
        case Shown::RemovedChecklist:
            // One that was not on show changes nothing on show.
            if (!removedOnShow)
                break;
            // An undone addition goes back to the checklist listed before it. The position still
            // fits, as additions go to the end of the collection and shift no other. A redone
            // removal passes -1 and leaves no entry chosen.
            if (listedBefore >= 0) {
                showEntry(m.document.checklists[std::size_t(listedBefore)].zorder + 1);
            } else {
                m.entry = -1;
                m.select(-1);
            }
            break;
        case Shown::Reorder: {
            // The checklist on show is chosen again by the name its entry showed.
            const int c = shownName.isEmpty() ? -1 : firstNamed(m.document, shownName);
            showEntry(c >= 0 ? m.document.checklists[std::size_t(c)].zorder + 1 : -1);
            break;
        }
        case Shown::EditedChecklist:
            m.entry = m.document.checklists[std::size_t(shown.checklist)].zorder + 1;
            // The row is kept while the same checklist stays on show. A new name that an earlier
            // checklist bears makes the lists show that one, and they start at its first row.
            if (m.shown() != shownBefore)
                showFirstRow();
            break;
        case Shown::Item:
        case Shown::RemovedItem:
            if (shownBefore != shown.checklist) {
                m.entry = m.document.checklists[std::size_t(shown.checklist)].zorder + 1;
                showFirstRow();
            }
            // False when an earlier checklist has the same name and is shown instead; the recorded
            // row means nothing there. A removed line's row is limited to the last one left, or to
            // -1 when none is.
            if (m.shown() == shown.checklist)
                m.select(shown.kind == Shown::RemovedItem ? std::min(shown.row, m.rowCount() - 1)
                                                          : shown.row);
            if (m.shown() == shown.checklist && shown.kind == Shown::Item && shown.count > 1 &&
                shown.row < m.rowCount())
                m.selectBlock(shown.row, shown.count);
            break;
        }
    }

    // One press of Undo or Redo, from the Edit menu or by a shortcut in the focused control.
    void undoOrRedo(bool undo)
    {
        // Tells run() not to count this step and verify() to leave out the checks that compare
        // with the document before.
        m_historyStep = true;
        m_action = undo ? QStringLiteral("undo") : QStringLiteral("redo");
        Mirror& m = m_mirror;
        if (undo ? m.index > 0 : m.index < m.stepCount()) {
            const HistoryStep& step = m.steps[std::size_t(undo ? m.index - 1 : m.index)];
            m_action += QLatin1Char(' ') + step.text;
            // A copy: what the window shows may add a checklist, a step that replaces this one.
            const Shown shown = undo ? step.undo : step.redo;
            const int listedBefore = undo ? step.listedBefore : -1;
            // These values describe the window before the press, so they have to be read before
            // goTo() replaces the document. The position of a checklist about to vanish is valid
            // only here.
            const int shownBefore = m.shown();
            const QString shownName = m.entry > 0 ? m.entryText() : QString();
            const int removedEntry = shown.kind == Shown::RemovedChecklist
                                         ? m.document.checklists[std::size_t(shown.checklist)].zorder + 1
                                         : -1;
            // Either the lists show the removed checklist or the chooser stands on its entry. The
            // two can differ when a name repeats, as the lists then show the first of that name.
            const bool removedOnShow =
                removedEntry > 0 && (shown.checklist == shownBefore || m.entry == removedEntry);
            m.goTo(m.index + (undo ? -1 : 1));
            // Removing entry 2 while entry 4 is chosen leaves the same checklist chosen, whose
            // entry is now 3; show() does not do this, so it follows after the call.
            show(shown, shownBefore, shownName, listedBefore, removedOnShow);
            // The chooser keeps the entry chosen when one above it goes.
            if (!removedOnShow && removedEntry > 0 && m.entry > removedEntry)
                --m.entry;
        }
        // Half of the presses use the menu action, which works whatever has the focus; the others
        // type the shortcut where the focus is, since a focused control could swallow such a key.
        if (percent(50)) {
            m_action += QStringLiteral(" by menu");
            m_form.findChild<QAction*>(QLatin1String(undo ? "mnuUndo" : "mnuRedo"))->trigger();
            return;
        }
        const QKeyCombination keys[] = {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y,
                                        Qt::SHIFT | Qt::CTRL | Qt::Key_Z};
        const QKeyCombination key = undo ? keys[0] : keys[1 + pick(2)];
        // Menu shortcuts go to the active window only.
        if (QApplication::activeWindow() != &m_form) {
            m_form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&m_form));
        }
        QWidget* focused = QApplication::focusWidget();
        m_action +=
            QStringLiteral(" by key in ") + (focused ? focused->objectName() : QStringLiteral("no control"));
        QTest::keyClick(focused ? focused : static_cast<QWidget*>(&m_form), key.key(),
                        key.keyboardModifiers());
    }

    // The saved file reads back as the document, less what the format does not carry.
    void compareWithFile(const QString& path)
    {
        QCOMPARE(m_responder.pending(), 0);
        const ReadResult read = readChecklistFile(path);
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? loadErrorMessage(read.error()) : QString()));
        const DocumentSnapshot reread = snapshot(read->document.get());
        // The reader numbers zorders and keys from 0 in the order of the file, and each checklist
        // has a collection, even with no lines. Keys thus differ from those the commands give,
        // which start at 1; they are checked here and left out of fileContent().
        for (std::size_t c = 0; c < reread.checklists.size(); ++c) {
            const ChecklistState& checklist = reread.checklists[c];
            QCOMPARE(checklist.zorder, static_cast<int>(c));
            QVERIFY(!checklist.hidden);
            QVERIFY(checklist.items);
            for (std::size_t i = 0; i < checklist.items->size(); ++i) {
                QCOMPARE((*checklist.items)[i].zorder, static_cast<int>(i));
                QCOMPARE((*checklist.items)[i].key, QStringLiteral("CI%1").arg(i));
            }
        }
        QCOMPARE(fileContent(reread, false), fileContent(m_mirror.document, true));
        const Prologue& prologue = m_mirror.prologue;
        const auto present = [](const QString& text) {
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        QCOMPARE(optionalText(read->author.Author), optionalText(present(prologue.Author)));
        // The address is stored only together with an author: without one it has to be missing
        // from the file, even though the mirror still holds it.
        QCOMPARE(optionalText(read->author.eMail),
                 optionalText(prologue.Author.isEmpty() ? std::nullopt : present(prologue.eMail)));
        QCOMPARE(optionalText(read->author.Description), optionalText(present(prologue.Description)));
    }

    void randomStep()
    {
        // What the last step expected of scrolling and paging must not be held against this one.
        m_expectedTop.reset();
        m_paging.reset();
        m_historyStep = false;
        // A run started earlier goes on before anything else is drawn, so no edit falls between
        // its presses.
        if (m_historyRun > 0) {
            --m_historyRun;
            undoOrRedo(m_runUndoes);
            return;
        }
        if (std::exchange(m_saveNext, false)) {
            save();
            return;
        }
        // Any edit drops the steps undone, so Redo mostly follows at once.
        const bool undone = m_mirror.index < m_mirror.stepCount();
        // With steps undone, half of the draws go on in the history, and of these at least 70
        // percent redo; otherwise one in twenty starts an undo.
        if (m_mirror.loaded && percent(undone ? 50 : 5)) {
            // A run of Undo or of Redo, now and then one press more than there are steps.
            m_runUndoes = !undone || (m_mirror.index > 0 && percent(30));
            const int steps = m_runUndoes ? m_mirror.index : m_mirror.stepCount() - m_mirror.index;
            // Back to a new document not saved yet more often, which stays changed there.
            const bool unsavedStart = m_mirror.clean == 0 && m_mirror.cleanDirty;
            // The press below is the first of the run, so this is the number that follow it. With
            // three steps to go, pick(4) gives 0 to 3 and up to four presses in all, one of which
            // finds nothing to do; the other range stops at eight presses. The lower limit of 1
            // keeps pick() valid when there is no step at all.
            m_historyRun = pick(percent(unsavedStart ? 25 : 3) ? steps + 1 : std::clamp(steps, 1, 8));
            undoOrRedo(m_runUndoes);
            return;
        }
        // Item commands need a chosen checklist; without one, the user mostly picks one first.
        if (m_mirror.entry <= 0 && percent(60)) {
            pickChecklist();
            return;
        }
        if (m_mirror.rowCount() > pageRows && percent(10)) {
            scroll();
            return;
        }
        // One draw out of 1000 picks the command, and the width of a band is its weight: adding an
        // item has 200, New has 1. A long checklist that is spared from removal falls through to
        // the next test and is edited instead. Moving a limit changes what the seeds go through.
        const int r = pick(1000);
        if (r < 200)
            addItem();
        else if (r < 250)
            insertItem();
        else if (r < 350)
            editItem();
        else if (r < 410)
            removeItem();
        else if (r < 480)
            moveItem(true);
        else if (r < 550)
            moveItem(false);
        else if (r < 580)
            addChecklist();
        else if (r < 595 && (m_mirror.rowCount() <= pageRows || percent(20)))
            removeChecklist(); // seldom a long one, so that long lists survive
        else if (r < 660)
            editChecklist();
        else if (r < 685)
            organize();
        else if (r < 700)
            renameAircraft();
        else if (r < 715)
            editAuthor();
        else if (r < 770)
            pickChecklist();
        else if (r < 810)
            clickRow();
        else if (r < 850)
            extendSelection();
        else if (r < 914)
            scroll();
        else if (r < 917)
            copyChecklist();
        else if (r < 920)
            replaceAll();
        else if (r < 950)
            listKeys();
        else if (r < 962)
            copyItem();
        else if (r < 966)
            foreignText();
        else if (r < 978)
            pasteItems();
        else if (r < 984)
            duplicateChecklist();
        else if (r < 999)
            save(); // a clean document shows any command that marks it dirty needlessly
        else {
            const int made = m_mirror.untitledCount;
            newDocument(false);
            // Mostly a new document is saved at once, so that its history starts with a file.
            m_saveNext = m_mirror.untitledCount != made && percent(70);
        }
    }

    QString context() const
    {
        // The action comes last, as it can contain a place marker from a typed name; put in
        // earlier, it would be filled by the next value.
        return QStringLiteral("seed %1, step %2; replay with TALLYRUN_SEED=%1 (%3)")
            .arg(m_seed)
            .arg(m_step)
            .arg(m_action);
    }

    // Ends a step: lets the window settle, takes over the row a page key reached, refreshes the
    // expected notes and then verifies. The order matters, as the notes belong to the row that
    // paging has just set. False stops the run, because a mirror that no longer agrees with the
    // window cannot predict further steps.
    bool finishStep(const DocumentSnapshot& before)
    {
        // Painting after every step would take most of the run; every fiftieth step is painted.
        m_form.setUpdatesEnabled(m_step % 50 == 0);
        QCoreApplication::processEvents();
        if (!QTest::currentTestFailed()) {
            if (m_paging) {
                const int row = m_view->selectedRow().value();
                if (m_paging->second ? row < m_paging->first : row > m_paging->first)
                    QTest::qFail(qPrintable(QStringLiteral("paging went the wrong way to row %1").arg(row)),
                                 __FILE__, __LINE__);
                if (std::exchange(m_pagingExtends, false))
                    m_mirror.row = row;
                else
                    m_mirror.select(row);
            }
            if (m_mirror.row >= 0)
                m_mirror.notes = m_mirror.rows().at(std::size_t(m_mirror.row))->notes;
            if (m_trace)
                qInfo("%s: %s", qPrintable(context()), qPrintable(m_mirror.entries().join(QLatin1Char('|'))));
            verify(before);
        }
        if (QTest::currentTestFailed()) {
            qInfo("failed at %s", qPrintable(context()));
            return false;
        }
        return true;
    }

    void verify(const DocumentSnapshot& before)
    {
        const ChecklistDocument& open = m_form.document();
        QCOMPARE(m_responder.pending(), 0);
        QCOMPARE(open.isLoaded(), m_mirror.loaded);
        // The values are compared first and turned into text only if they differ, which spares two
        // long lists per step.
        const DocumentSnapshot document = snapshot(shownDocument());
        if (!(document == m_mirror.document))
            QCOMPARE(dump(document), dump(m_mirror.document));
        // A step may mark the document changed without changing it, but not the reverse. Undo and
        // Redo are left out because they can lead back to the saved state.
        if (!m_historyStep && !(document == before))
            QVERIFY2(open.dirty(), "the document changed but is not marked dirty");
        // Paste and Duplicate Checklist copy links as they are, naming a checklist or not; every
        // other command keeps them naming a checklist.
        const int linksCopied = std::exchange(m_linksCopied, 0);
        if (!m_historyStep)
            QVERIFY2(danglingLinks(document) <= danglingLinks(before) + linksCopied,
                     "a link names a missing checklist");
        QCOMPARE(open.dirty(), m_mirror.dirty);
        const QUndoStack& stack = static_cast<EditorContext&>(m_form).history().stack();
        QCOMPARE(stack.count(), m_mirror.stepCount());
        QCOMPARE(stack.index(), m_mirror.index);
        for (const bool undo : {true, false}) {
            const QAction* action = m_form.findChild<QAction*>(QLatin1String(undo ? "mnuUndo" : "mnuRedo"));
            // The step to undo lies before the current state, the one to redo behind it: at index
            // 2 these are steps[1] and steps[2].
            const int step = undo ? m_mirror.index - 1 : m_mirror.index;
            const bool enabled = step >= 0 && step < m_mirror.stepCount();
            const QString caption = undo ? QStringLiteral("&Undo") : QStringLiteral("&Redo");
            QCOMPARE(action->isEnabled(), enabled);
            QCOMPARE(action->text(),
                     enabled ? caption + QLatin1Char(' ') + m_mirror.steps[std::size_t(step)].text : caption);
        }
        // A failed QCOMPARE returns only from the function it stands in, so the result has to be
        // asked for after each of these calls.
        verifyDocument(document);
        if (QTest::currentTestFailed())
            return;
        verifyView(document);
        if (QTest::currentTestFailed())
            return;

        if (open.isLoaded())
            QCOMPARE(open.aircraft(), m_mirror.aircraft);
        const Prologue& prologue = open.prologue();
        QCOMPARE(prologue.Author, m_mirror.prologue.Author);
        QCOMPARE(prologue.eMail, m_mirror.prologue.eMail);
        QCOMPARE(prologue.Description, m_mirror.prologue.Description);
        QCOMPARE(open.filePath(), m_mirror.path);
        QCOMPARE(m_form.windowTitle(), windowCaption + QStringLiteral(" - ") + m_mirror.title);
        QCOMPARE(m_form.findChild<QLabel*>(QStringLiteral("aircraftName"))->text(),
                 QStringLiteral("Aircraft: ") + m_mirror.aircraft);
    }

    // What holds of any document the commands leave behind.
    static void verifyDocument(const DocumentSnapshot& document)
    {
        // By value, as the list is sorted for the test: sorted zorders must read 0, 1, 2 and so
        // on. A gap or a repeated number breaks the lookups that take a zorder for a row or an
        // entry.
        const auto isPermutation = [](std::vector<int> zorders) {
            std::sort(zorders.begin(), zorders.end());
            for (std::size_t i = 0; i < zorders.size(); ++i)
                if (zorders[i] != static_cast<int>(i))
                    return false;
            return true;
        };
        std::vector<int> checklistZorders;
        for (const ChecklistState& checklist : document.checklists) {
            checklistZorders.push_back(checklist.zorder);
            QVERIFY(!checklist.hidden);
            if (!checklist.items)
                continue;
            std::vector<int> itemZorders;
            QSet<QString> keys;
            for (const ItemState& item : *checklist.items) {
                itemZorders.push_back(item.zorder);
                QVERIFY2(
                    !keys.contains(item.key),
                    qPrintable(QStringLiteral("key %1 repeats in %2").arg(item.key, quoted(checklist.name))));
                keys.insert(item.key);
                bool number = false;
                // CI followed by a number above 0 without a leading zero. The flag is set while
                // the number is parsed, which the order of the operands places before its test.
                QVERIFY2(item.key.startsWith(QLatin1String("CI")) && item.key.mid(2).toUInt(&number) > 0 &&
                             number && !item.key.startsWith(QLatin1String("CI0")),
                         qPrintable(item.key));
                if (item.kind == CheckitemKind::Break)
                    QCOMPARE(item.response, QString());
            }
            QVERIFY2(isPermutation(itemZorders),
                     qPrintable(QStringLiteral("item zorders of ") + quoted(checklist.name)));
        }
        QVERIFY2(isPermutation(checklistZorders), "checklist zorders");
    }

    void verifyView(const DocumentSnapshot& document)
    {
        QComboBox* combo = m_view->Checklists();
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
        QCOMPARE(entries, m_mirror.loaded ? QStringList{newEntry} + namesInZorder(document) : QStringList{});
        QCOMPARE(combo->currentIndex(), m_mirror.entry);

        // The lists show the first checklist named as the chosen entry.
        QStringList challenges;
        QStringList responses;
        QStringList keys;
        // Worked out from the real combo box and the real document, not from the mirror, so the
        // lists are checked against what the window itself claims to show.
        const int shown = combo->currentIndex() > 0 ? firstNamed(document, combo->currentText()) : -1;
        if (shown >= 0 && document.checklists[std::size_t(shown)].items) {
            const auto& items = *document.checklists[std::size_t(shown)].items;
            for (std::size_t i : displayOrder(items)) {
                challenges.append(displayText(items[i]));
                responses.append(items[i].response);
                keys.append(items[i].key);
            }
        }
        RowList* challengeList = m_view->Challenges();
        RowList* responseList = m_view->Responses();
        QCOMPARE(rows(challengeList), challenges);
        QCOMPARE(rows(responseList), responses);
        QCOMPARE(itemKeys(*m_view), keys);

        const int row = m_mirror.row;
        QCOMPARE(currentRow(challengeList), row);
        QCOMPARE(currentRow(responseList), row);
        if (row >= 0) {
            QVERIFY(selectedRows(challengeList).contains(row));
            QVERIFY(selectedRows(responseList).contains(row));
        }
        // One block that holds the current row; both lists show it.
        const int block = m_mirror.blockCount();
        // The number of rows together with the first and the last one below leaves no room for a
        // gap in the block.
        QCOMPARE(selectedRows(challengeList).size(), block);
        QCOMPARE(selectedRows(responseList), selectedRows(challengeList));
        if (block > 0) {
            QCOMPARE(selectedRows(challengeList).first(), m_mirror.blockFirst());
            QCOMPARE(selectedRows(challengeList).last(), m_mirror.blockLast());
        }
        const int top = challengeList->verticalScrollBar()->value();
        QCOMPARE(responseList->verticalScrollBar()->value(), top);
        if (m_expectedTop)
            QCOMPARE(top, *m_expectedTop);
        // The selected row must be in view after any step, also after Undo and Redo or a long
        // paste.
        if (row >= 0)
            QVERIFY2(row >= top && row < top + pageRows,
                     qPrintable(QStringLiteral("row %1 selected, top row %2").arg(row).arg(top)));
        QCOMPARE(m_view->Notes()->text(), m_mirror.notes);

        const int rows = static_cast<int>(keys.size());
        const bool chosen = m_mirror.loaded && m_mirror.entry > 0;
        const bool selected = rows > 0 && row >= 0;
        QCOMPARE(m_buttons[0]->isEnabled(), chosen);
        // Edit is for one line only; the moves move the whole block.
        QCOMPARE(m_buttons[1]->isEnabled(), selected && m_mirror.blockCount() == 1);
        QCOMPARE(m_buttons[2]->isEnabled(), selected);
        QCOMPARE(m_buttons[3]->isEnabled(), selected && m_mirror.blockFirst() > 0);
        QCOMPARE(m_buttons[4]->isEnabled(), selected && m_mirror.blockLast() < rows - 1);
        const auto action = [this](const char* name) {
            return m_form.findChild<QAction*>(QLatin1String(name));
        };
        QCOMPARE(action("mnuRenameChecklist")->isEnabled(), chosen);
        QCOMPARE(action("mnuRemove")->isEnabled(), chosen);
        QCOMPARE(action("mnuOrganize")->isEnabled(), m_mirror.loaded && combo->count() > 1);
        QCOMPARE(action("mnuAdd")->isEnabled(), m_mirror.loaded);
        QCOMPARE(action("mnuSave")->isEnabled(), m_mirror.loaded);
        QCOMPARE(action("mnuCopy")->isEnabled(), selected);
        QCOMPARE(action("mnuPaste")->isEnabled(),
                 m_mirror.loaded && (m_clipboardChecklist || (chosen && !m_clipboard.empty())));
        QCOMPARE(action("mnuCopyChecklist")->isEnabled(), chosen);
        QCOMPARE(action("mnuDuplicate")->isEnabled(), chosen);
        QCOMPARE(action("mnuInsertItem")->isEnabled(), chosen);
    }

    // The single source of chance. A seed replays only while the draws come in the same number and
    // order, so a draw added, dropped or moved changes what the seeds go through, including the
    // cases listed for particular seeds below. The C++ standard does not fix the algorithms of the
    // distributions either, so another standard library may give other runs.
    std::mt19937 m_rng;
    quint32 m_seed;
    int m_steps;
    QString m_folder;
    ScriptedResponder m_responder;
    MainForm m_form;
    ChecklistView* m_view = nullptr;
    std::vector<QPushButton*> m_buttons; // add, modify, remove, moveUp, moveDown
    Mirror m_mirror;
    bool m_trace;
    int m_step = 0;
    int m_saves = 0;
    QString m_action;
    std::optional<int> m_expectedTop;
    std::optional<std::pair<int, bool>> m_paging; // row before PageUp or PageDown, and which
    bool m_historyStep = false;                   // the step is a press of Undo or Redo
    int m_historyRun = 0;                         // presses left of the run under way
    bool m_runUndoes = false;
    bool m_saveNext = false;
    bool m_pagingExtends = false;      // the paging key was pressed with Shift
    int m_linksCopied = 0;             // links the step pasted or duplicated
    bool m_linkAddedChecklist = false; // the item dialog's link check added a checklist
};

} // namespace

// Each row of data is one seed with a window and a folder of its own, so the seeds can also be run
// one at a time.
class TestRandomEditing : public QObject
{
    Q_OBJECT
private slots:
    void randomEditing_data()
    {
        QTest::addColumn<quint32>("seed");
        bool single = false;
        const quint32 seed = qEnvironmentVariable("TALLYRUN_SEED").toUInt(&single);
        if (single) {
            QTest::addRow("seed %u", seed) << seed;
            return;
        }
        // 1, 3 and 5 reach a checklist named "(new)" chosen again by the window, and a removal
        // at the end of the lists undone and redone; 2, 9 and 10 end in a history that a New not
        // saved at once started, and 2 and 9 undo back to it; 59 duplicates a checklist whose link
        // names no checklist.
        for (quint32 each : {1u, 2u, 3u, 4u, 5u, 6u, 9u, 10u, 59u})
            QTest::addRow("seed %u", each) << each;
    }
    void randomEditing()
    {
        QFETCH(quint32, seed);
        // Declared before the session, so the folder is still there while the window exists and is
        // deleted with its files at the end of the seed.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(QStringLiteral(TALLYRUN_DTD_PATH),
                            folder.filePath(QStringLiteral("Checklist13.dtd"))));
        QElapsedTimer timer;
        timer.start();
        const int steps = environmentNumber("TALLYRUN_STEPS", 1200);
        // A temporary, so the window and its responder are gone when the statement ends, before
        // the time is printed. run() returns nothing when a step fails: the failure is already
        // recorded in the test.
        Session(seed, steps, folder.path()).run();
        qInfo("seed %u: %d steps in %lld ms", seed, steps, timer.elapsed());
    }
};

QTEST_MAIN(TestRandomEditing)
#include "tst_randomediting.moc"
