// One run of the editor's window with recovery on, driven from the command line, for the tests
// that kill the editor and start it again:
//   recovery_session edit AIRCRAFT EDITS ITEMS [FILE]   edits a new document of ITEMS items (or
//       FILE), printing "edit N HASH" after each edit, "writing" as a copy is handed to the writing thread
//       and "written HASH" after each copy; then waits
//       to be killed, or ends normally when its input says "exit"
//   recovery_session restore SAVEAS   answers Restore to the first copy offered and saves it,
//       printing "saved PATH" and "left N" (the files left in the recovery folder), or "none"
#include "mainwindow/MainForm.h"
#include "mainwindow/RecoveryKeeper.h"
#include "session/RecoveryStore.h"
#include "support/Documents.h"
#include "support/FileDialogs.h"
#include "support/ScriptedResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray documentHash(const ChecklistDocument& document)
{
    return hashOf(
        RecoveryStore::copyBytes(document.checklists(), document.aircraft(), document.prologue(), nullptr));
}

} // namespace

int main(int argc, char* argv[])
{
    // Named as the editor names itself, which is not the name of this program's file.
    QCoreApplication::setApplicationName(QStringLiteral("Tallyrun Editor"));
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    ScriptedResponder responder;
    // Before the window, whose keeper writes to it until the window goes.
    RecoveryStore store;
    MainForm form(&responder);
    form.fileActions().setApplicationFolder(QStringLiteral(TALLYRUN_DATA_DIR));
    form.show();
    RecoveryKeeper& keeper = form.keepRecoveryCopies(store);
    keeper.setApplicationFolder(QStringLiteral(TALLYRUN_DATA_DIR));

    if (arguments.value(1) == u"restore") {
        if (store.leftovers(QStringLiteral(TALLYRUN_DATA_DIR)).isEmpty()) {
            say("none");
            return 0;
        }
        responder.expect(QStringLiteral("recovery prompt"), [](QDialog& dialog) {
            for (QAbstractButton* button : static_cast<QMessageBox&>(dialog).buttons())
                if (button->text() == u"&Restore")
                    button->click();
            if (dialog.isVisible())
                dialog.reject();
        });
        keeper.offerLeftovers();
        if (!form.document().isLoaded()) {
            say("none");
            return 0;
        }
        const QString saveAs = arguments.value(2);
        if (form.document().filePath().isEmpty())
            responder.expectDialog<QFileDialog>(
                [saveAs](QFileDialog& dialog) { chooseFile(dialog, saveAs); });
        form.fileActions().mnuSave_Click();
        keeper.waitForWrites();
        say("saved " + QFile::encodeName(form.document().filePath()));
        const QStringList left =
            QDir(store.folder()).entryList({QStringLiteral("*.xml"), QStringLiteral("*.json")}, QDir::Files);
        say("left " + QByteArray::number(left.size()));
        return 0;
    }

    keeper.setDelays(150, 600);
    const QString aircraft = arguments.value(2);
    const int edits = arguments.value(3).toInt();
    const int items = arguments.value(4).toInt();
    if (const QString file = arguments.value(5); !file.isEmpty()) {
        form.fileActions().openPath(file, false);
    } else {
        auto document = std::make_unique<Checklists>();
        document->aircraft = aircraft;
        std::vector<ItemSpec> specs;
        for (int i = 0; i < items; ++i)
            specs.push_back({CheckitemKind::CR, QStringLiteral("Item %1").arg(i), QStringLiteral("ON")});
        addChecklist(*document, QStringLiteral("Preflight"), specs);
        form.document().nameUntitled();
        form.document().reset(std::move(document), Prologue(), true);
    }
    QObject::connect(&keeper, &RecoveryKeeper::copyStarted, [] { say("writing"); });
    QObject::connect(&keeper, &RecoveryKeeper::copyWritten, [&](bool ok) {
        QFile copy(store.folder() + u'/' + keeper.copyId() + QStringLiteral(".xml"));
        say(ok && copy.open(QIODevice::ReadOnly) ? "written " + hashOf(copy.readAll())
                                                 : QByteArray("failed"));
    });
    // "exit" on the input closes the window as Exit does, answering No to the save prompt.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        if (::read(STDIN_FILENO, line, sizeof line - 1) <= 0)
            return;
        responder.expectMessage(form.document().title() +
                                    QStringLiteral(" has been updated. Do you want to save your work?"),
                                QStringLiteral("Leaving Tallyrun Editor"), QMessageBox::NoIcon,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        form.close();
    });
    for (int i = 1; i <= edits; ++i) {
        form.document().renameAircraft(QStringLiteral("%1 %2").arg(aircraft).arg(i));
        static_cast<EditorContext&>(form).markChanged();
        say("edit " + QByteArray::number(i) + ' ' + documentHash(form.document()));
        QTest::qWait(40);
    }
    say("idle");
    QObject::connect(&app, &QApplication::lastWindowClosed, [] { say("exited"); });
    return QApplication::exec();
}
