/*
 * Shows the recent files as a submenu that is built anew from the list on each opening. Files
 * reported as used are added to that list as they come. A click leads to choose, which emits the
 * path for others to open, or drops it from the list when no file is there.
 */
#include "mainwindow/RecentFilesMenu.h"

#include "model/AppIdentity.h"
#include "session/RecentFiles.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"
#include "ui/FileUse.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

RecentFilesMenu::RecentFilesMenu(EditorContext& editor, RecentFiles& files, QWidget* parent)
    : QObject(parent), m_editor(editor), m_files(files)
{
    m_menu = new QMenu(QStringLiteral("Open &Recent"), parent);
    m_menu->setObjectName(QStringLiteral("mnuOpenRecent"));
    connect(m_menu, &QMenu::aboutToShow, this, &RecentFilesMenu::fill);
    connect(&FileUse::instance(), &FileUse::used, this, [this](const QString& path) { m_files.add(path); });
    fill();
}

void RecentFilesMenu::fill()
{
    m_menu->clear();
    const QStringList files = m_files.files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Index 0 gives "&1" and index 8 gives "&9"; index 9 gives "1&0", so the key 0 picks the
        // tenth entry.
        const QString number = i + 1 < 10 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString shown = QDir::toNativeSeparators(files[i]);
        // A single ampersand would vanish and mark the next letter as a mnemonic, so "R&D" goes in
        // as "R&&D".
        QAction* item = m_menu->addAction(number + u' ' + shown.replace(u'&', QStringLiteral("&&")));
        item->setData(files[i]);
        connect(item, &QAction::triggered, this, [this, path = files[i]] { choose(path); });
    }
    m_menu->addSeparator();
    QAction* clear = m_menu->addAction(QStringLiteral("&Clear List"));
    clear->setObjectName(QStringLiteral("mnuClearRecent"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        m_files.clear();
        fill();
    });
}

void RecentFilesMenu::choose(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        m_files.remove(path);
        m_editor.dialogs().message(
            m_editor.dialogParent(), QMessageBox::Information, QString::fromLatin1(AppIdentity::title),
            QStringLiteral("\"%1\" no longer exists. It has been removed from the list of recent files.")
                .arg(QDir::toNativeSeparators(path)),
            QMessageBox::Ok);
        fill();
        return;
    }
    emit chosen(path);
}
