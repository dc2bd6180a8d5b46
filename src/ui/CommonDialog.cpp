#include "ui/CommonDialog.h"

#include "ui/DialogRunner.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeDatabase>

namespace {

// Icons and types from the name alone. Qt's own provider reads a file to tell its type, and a
// read of /proc/kmsg, a FIFO or a device can block the dialog for good.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = m_mimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase m_mimeTypes;
};

// Qt's dialog reads a double quote in its name box as the start of a list of quoted names, so
// that "Piper "Cub" Special" would be taken as "Cub". A name may hold double quotes on this
// system, and the dialog only ever chooses one file: the name box is one name.
class OneNameFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    QString chosenFile() const { return m_typedFile.isEmpty() ? selectedFiles().value(0) : m_typedFile; }

    void accept() override
    {
        m_typedFile.clear();
        auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = nameBox ? nameBox->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        QString path = directory().absoluteFilePath(typed);
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            nameBox->clear();
            return;
        }
        if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
            path += QLatin1Char('.') + defaultSuffix();
        m_typedFile = path;
        QDialog::accept();
    }

private:
    QString m_typedFile;
};

} // namespace

QStringList CommonDialog::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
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
    OneNameFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    NameOnlyIconProvider iconProvider;
    dialog.setIconProvider(&iconProvider);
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
        readOnlyBox = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
        readOnlyBox->setObjectName(QStringLiteral("readOnly"));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(readOnlyBox, grid->rowCount(), 0, 1, grid->columnCount());
    }

    for (;;) {
        if (runner.run(dialog) != QDialog::Accepted || dialog.chosenFile().isEmpty())
            return false;
        const QString chosen = QDir::cleanPath(QFileInfo(dialog.chosenFile()).absoluteFilePath());
        const QFileInfo info(chosen);
        if ((Flags & PathMustExist) && !info.absoluteDir().exists()) {
            runner.message(parent, QMessageBox::Warning, dialog.windowTitle(),
                           info.absolutePath() + QStringLiteral("\nThe folder does not exist."),
                           QMessageBox::Ok);
            continue;
        }
        if ((Flags & FileMustExist) && !info.exists()) {
            runner.message(parent, QMessageBox::Warning, dialog.windowTitle(),
                           chosen + QStringLiteral("\nFile not found."), QMessageBox::Ok);
            continue;
        }
        // A FIFO or a device would block the read or never end it.
        if ((Flags & FileMustExist) && !info.isFile()) {
            runner.message(parent, QMessageBox::Warning, dialog.windowTitle(),
                           chosen + QStringLiteral("\nThis is not a regular file."), QMessageBox::Ok);
            continue;
        }
        if (save && (Flags & OverwritePrompt) && info.exists()) {
            const auto answer = runner.message(
                parent, QMessageBox::Warning, dialog.windowTitle(),
                info.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                continue;
        }
        FileName = chosen;
        FileTitle = info.fileName();
        m_folder = info.absolutePath();
        Flags = readOnlyBox && readOnlyBox->isChecked() ? Flags | ReadOnly : Flags & ~ReadOnly;
        return true;
    }
}
