/*
 * Runs the Open and Save As file dialogs and hands the choice back through the object's own
 * fields. The caller fills in DefaultExt, Filter, FilterIndex, Flags and FileName, then calls
 * ShowOpen or ShowSave, which share one body in show. A true result means FileName, FileTitle and
 * the ReadOnly bit of Flags describe the chosen file. The folder of the last accepted choice is
 * remembered between calls for presets that carry no path.
 */
#include "mainwindow/CommonDialog.h"

#include "mainwindow/DialogRunner.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

// Turns "description|patterns" pairs into Qt's form: "All Files|*.*|Checklist Files|*.xml" gives
// "All Files (*)" and "Checklist Files (*.xml)". A last description without a pattern is dropped.
QStringList CommonDialog::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        // In Qt "*.*" would demand a dot in the name, so files without an extension would be
        // missing from the list.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(parts.at(i) + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters;
}

bool CommonDialog::ShowOpen(DialogRunner& runner, QWidget* parent)
{
    return show(runner, parent, false);
}

bool CommonDialog::ShowSave(DialogRunner& runner, QWidget* parent)
{
    return show(runner, parent, true);
}

bool CommonDialog::show(DialogRunner& runner, QWidget* parent, bool save)
{
    // Qt's own dialog, so that the read-only box can sit in its layout and tests can drive it;
    // the overwrite question goes through the runner like every other prompt.
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Existence is checked below, so that its message goes through the runner too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    QString suffix = DefaultExt;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    const QStringList filters = nameFilters(Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1, so 2 picks filters.at(1). A value out of range leaves the choice
    // to the dialog.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(FilterIndex - 1));
    const QFileInfo preset(FileName);
    if (preset.isAbsolute()) {
        dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
    } else {
        // A preset that is not a path is a suggested name (the aircraft's): it opens in the
        // folder used last, and a "/" in it cannot be part of a file name.
        if (!m_folder.isEmpty())
            dialog.setDirectory(m_folder);
        if (!FileName.isEmpty())
            dialog.selectFile(QString(FileName).replace(QLatin1Char('/'), QLatin1Char('-')));
    }

    QCheckBox* readOnlyBox = nullptr;
    if (!save) {
        // The dialog is its parent and deletes it, so the box must be read before show returns.
        readOnlyBox = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
        readOnlyBox->setObjectName(QStringLiteral("readOnly"));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(readOnlyBox, grid->rowCount(), 0, 1, grid->columnCount());
    }

    // A refused choice brings the same dialog back with its state intact; only cancelling or an
    // accepted file ends the loop.
    for (;;) {
        if (runner.run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const QString chosen = QDir::cleanPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
        const QFileInfo info(chosen);
        if ((Flags & PathMustExist) && !info.absoluteDir().exists()) {
            runner.message(parent, QMessageBox::Warning, dialog.windowTitle(),
                           info.absolutePath() + QStringLiteral("\nThe folder does not exist."), QMessageBox::Ok);
            continue;
        }
        // isFile also refuses a folder, which exists but cannot be opened as a document.
        if ((Flags & FileMustExist) && !info.isFile()) {
            runner.message(parent, QMessageBox::Warning, dialog.windowTitle(),
                           chosen + QStringLiteral("\nFile not found."), QMessageBox::Ok);
            continue;
        }
        if (save && (Flags & OverwritePrompt) && info.exists()) {
            const auto answer = runner.message(parent, QMessageBox::Warning, dialog.windowTitle(),
                                               info.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                continue;
        }
        // The results are stored only after every check has passed, so a cancelled dialog leaves
        // FileName, FileTitle and the remembered folder as they were.
        FileName = chosen;
        FileTitle = info.fileName();
        m_folder = info.absolutePath();
        // Only the ReadOnly bit changes. For a save there is no box, so the bit is cleared.
        Flags = readOnlyBox && readOnlyBox->isChecked() ? Flags | ReadOnly : Flags & ~ReadOnly;
        return true;
    }
}
