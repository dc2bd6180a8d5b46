/*
 * Keeps a copy of unsaved work on disk while the document is dirty, and offers copies left from an
 * earlier run. Change signals start two timers; the first to end makes the bytes and hands them to
 * a single worker thread, whose result comes back through the event loop. m_id names the open
 * document's copy and is empty while there is none. A clean or replaced document queues the copy's
 * removal behind the writes.
 */
#include "mainwindow/RecoveryKeeper.h"

#include "document/ChecklistDocument.h"
#include "model/AppIdentity.h"
#include "session/RecoveryStore.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/ChecklistReader.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString copyText(const RecoveryCopy& copy)
{
    const QString name =
        copy.originalPath.isEmpty()
            ? copy.title
            : QStringLiteral("%1 (%2)").arg(copy.title, QDir::toNativeSeparators(copy.originalPath));
    QString text =
        QStringLiteral("%1 had changes that were not saved when the editor ended without closing it. "
                       "A copy of it was kept on %2.")
            .arg(name, QLocale().toString(copy.time, QLocale::ShortFormat));
    if (!copy.problem.isEmpty())
        return text + QStringLiteral("\n\nThe copy cannot be restored. ") + copy.problem +
               QStringLiteral("\n\nDiscard deletes it; Later keeps it for the next start.");
    return text +
           QStringLiteral("\n\nRestore opens it with those changes; Discard deletes the copy; Later keeps "
                          "it for the next start.");
}

} // namespace

RecoveryKeeper::RecoveryKeeper(EditorContext& editor, RecoveryStore& store)
    : m_editor(editor), m_store(store), m_applicationFolder(applicationFolder())
{
    m_writer.setMaxThreadCount(1); // one at a time, in the order asked
    m_idle.setSingleShot(true);
    m_deadline.setSingleShot(true);
    setDelays(1000, 10000);
    connect(&m_idle, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&m_deadline, &QTimer::timeout, this, &RecoveryKeeper::writeNow);

    ChecklistDocument* document = &editor.document();
    connect(document, &ChecklistDocument::documentReset, this, &RecoveryKeeper::documentReset);
    connect(document, &ChecklistDocument::dirtyChanged, this, [this](bool dirty) {
        if (dirty)
            changed();
        else
            removeCopy();
    });
    for (auto signal : {&ChecklistDocument::checklistsReordered, &ChecklistDocument::authorChanged})
        connect(document, signal, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::itemInserted, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::itemRemoved, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::itemsRemoved, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::itemChanged, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::itemMoved, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::checklistAdded, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::checklistRemoved, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::checklistRenamed, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::checklistChanged, this, &RecoveryKeeper::changed);
    connect(document, &ChecklistDocument::aircraftChanged, this, &RecoveryKeeper::changed);
}

RecoveryKeeper::~RecoveryKeeper()
{
    // The editor ends normally: what it kept is no longer needed.
    removeCopy();
    // The queued tasks use this object and its store, so none may outlive it; the wait also lets
    // the removal just queued finish.
    m_writer.waitForDone();
}

void RecoveryKeeper::setDelays(int idleMs, int deadlineMs)
{
    m_idle.setInterval(idleMs);
    m_deadline.setInterval(deadlineMs);
}

// Each change restarts the idle timer but not a running deadline. With 1000 and 10000 ms, edits
// every 500 ms keep putting the idle timer off, and the copy is still written 10 seconds after the
// first of them.
void RecoveryKeeper::changed()
{
    m_idle.start();
    if (!m_deadline.isActive())
        m_deadline.start();
}

void RecoveryKeeper::documentReset()
{
    // A reset made by restore is passed over: restore has already removed the old copy and sets
    // the new id itself.
    if (m_restoring)
        return;
    // The document before is gone: saved, or discarded by the user.
    removeCopy();
    const ChecklistDocument& document = m_editor.document();
    if (document.isLoaded() && document.dirty()) {
        changed();
    } else if (document.isLoaded() && !document.filePath().isEmpty()) {
        // A file just opened: a copy of it that a crash left is offered once the open is done.
        const QString path = document.filePath();
        // The zero timer fires only once control is back in the event loop, so the prompt does not
        // come up in the middle of the reset.
        QTimer::singleShot(0, this, [this, path] { offer(path); });
    }
}

void RecoveryKeeper::writeNow()
{
    m_idle.stop();
    m_deadline.stop();
    const ChecklistDocument& document = m_editor.document();
    if (!document.isLoaded() || !document.dirty())
        return;
    QString refusal;
    // The bytes are made here, before the task starts, so the worker never reads the document
    // while it is being edited.
    QByteArray bytes =
        RecoveryStore::copyBytes(document.checklists(), document.aircraft(), document.prologue(), &refusal);
    // What Save would refuse is told when the user saves; the last copy that could be made stays.
    if (!refusal.isEmpty())
        return;
    if (m_id.isEmpty())
        m_id = m_store.newId();
    m_writer.start([this, id = m_id, bytes = std::move(bytes), path = document.filePath(),
                    title = document.title(), readOnly = document.isReadOnly(),
                    time = QDateTime::currentDateTime()] {
        const QString failure = m_store.write(id, bytes, path, title, time, readOnly);
        // The report may show a dialog, which has to happen on the keeper's thread, not the
        // worker's.
        QMetaObject::invokeMethod(
            this, [this, failure] { written(failure); }, Qt::QueuedConnection);
    });
    emit copyStarted();
}

void RecoveryKeeper::written(const QString& failure)
{
    if (!failure.isEmpty() && !m_failureTold) {
        // Told once; editing goes on, and later writes try again without a word.
        m_failureTold = true;
        m_editor.dialogs().message(
            m_editor.dialogParent(), QMessageBox::Warning, QString::fromLatin1(AppIdentity::title),
            QStringLiteral(
                "Recovery copies of the open document cannot be written to %1: %2.\n\nEditing goes on; "
                "save your work to keep it. This is not told again until the editor is started anew.")
                .arg(QDir::toNativeSeparators(m_store.folder()), failure),
            QMessageBox::Ok);
    }
    emit copyWritten(failure.isEmpty());
}

// The task takes its own copy of the id before m_id is cleared, and the single worker runs it
// after any write already queued; otherwise a late write could bring the copy back. The next write
// then takes a fresh id.
void RecoveryKeeper::removeCopy()
{
    m_idle.stop();
    m_deadline.stop();
    if (m_id.isEmpty())
        return;
    m_writer.start([this, id = m_id] { m_store.remove(id); });
    m_id.clear();
}

// Returns when the worker is idle, but the results are queued events: copyWritten follows only
// once the event loop runs.
void RecoveryKeeper::waitForWrites()
{
    m_writer.waitForDone();
}

void RecoveryKeeper::offerLeftovers()
{
    offer(QString());
}

// An empty path offers the leftovers of every file, else only those whose original path is the
// same once made absolute: "a.xml" opened in /work matches /work/a.xml.
void RecoveryKeeper::offer(const QString& path)
{
    const QString wanted = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    for (const RecoveryCopy& copy : m_store.leftovers(m_applicationFolder)) {
        if (!wanted.isEmpty() && QFileInfo(copy.originalPath).absoluteFilePath() != wanted)
            continue;
        if (offerCopy(copy))
            return; // one document at a time: the others wait for the next start
    }
}

// True ends the offering: the user chose Restore, even if the save prompt then stopped it or the
// copy could not be read. False moves on to the next copy.
bool RecoveryKeeper::offerCopy(const RecoveryCopy& copy)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(AppIdentity::title), copyText(copy),
                    QMessageBox::NoButton, m_editor.dialogParent());
    box.setObjectName(QStringLiteral("recoveryPrompt"));
    QPushButton* restoreButton = nullptr;
    if (copy.problem.isEmpty())
        restoreButton = box.addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* laterButton = box.addButton(QStringLiteral("&Later"), QMessageBox::RejectRole);
    box.setDefaultButton(restoreButton ? restoreButton : laterButton);
    box.setEscapeButton(laterButton);
    m_editor.dialogs().run(box);
    if (box.clickedButton() == discardButton) {
        m_store.discard(copy);
        return false;
    }
    // restoreButton is null for a copy with a problem, and clickedButton is null when no button
    // was pressed; without the first test the two would match and the unusable copy would be
    // restored.
    if (!restoreButton || box.clickedButton() != restoreButton)
        return false;
    // The document on show goes first, as before any other open.
    if (m_editor.promptSaveChanges())
        return true;
    restore(copy);
    return true;
}

void RecoveryKeeper::restore(const RecoveryCopy& copy)
{
    const QString id = m_store.adopt(copy);
    // Without an id the copy is read from where it lies; m_id then stays empty, and the next write
    // makes a new id.
    const QString copyPath =
        id.isEmpty() ? copy.copyPath : m_store.folder() + u'/' + id + QStringLiteral(".xml");
    // Read before the document is touched, so a failure leaves the open document and its own copy
    // as they were.
    ReadResult read = readChecklistFile(copyPath, m_applicationFolder);
    if (!read.ok()) {
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Critical,
                                   QString::fromLatin1(loadChecklistTitle), loadErrorMessage(read.error()),
                                   QMessageBox::Ok);
        return;
    }
    // Removes the copy of the document being replaced, which m_id still names. The restored copy's
    // id is set only at the end, so a removal during the reset cannot hit it.
    removeCopy();
    ChecklistDocument& document = m_editor.document();
    Prologue prologue = document.prologue();
    read->author.applyTo(prologue);
    document.restoreFile(copy.originalPath, copy.title, copy.readOnly);
    m_restoring = true;
    document.reset(std::move(read->document), prologue, true);
    m_restoring = false;
    // The copy stays until the document is saved or discarded.
    m_id = id;
}
