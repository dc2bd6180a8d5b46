/*
 * Exercises RecentFiles through the settings file it keeps under XDG_CONFIG_HOME. Before each test
 * init empties a temporary folder and points the variable there, so a test starts without a stored
 * list and cannot build on another. Where it matters that the list is stored, one object adds and
 * a fresh one reads. Other cases first put damaged contents, or a plain file, where the settings
 * belong and check what list comes out.
 */
#include "session/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Numbers run from first, so paths(3) gives file1 to file3, while paths(1, 3) gives file3 alone.
QStringList paths(int count, int first = 1)
{
    QStringList list;
    for (int i = first; i < first + count; ++i)
        list.append(QStringLiteral("/data/file%1.xml").arg(i));
    return list;
}

} // namespace

class RecentFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // This removes the folder itself too, so it has to be made again.
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        // Set anew for each test, because settingsFileFollowsTheConfigHome unsets it and later
        // tests would then work in the home folder's .config.
        qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
    }

    void settingsFileFollowsTheConfigHome()
    {
        QCOMPARE(settingsFilePath(), m_home.path() + QStringLiteral("/tallyrun-editor/tallyrun-editor.conf"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(settingsFilePath(),
                 QDir::homePath() + QStringLiteral("/.config/tallyrun-editor/tallyrun-editor.conf"));
    }

    void listKeepsTheLatestFirst_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("most recent first")
            << paths(3) << QStringList{paths(1, 3)[0], paths(1, 2)[0], paths(1, 1)[0]};
        QStringList twelve = paths(12);
        QStringList lastTen;
        // Of twelve added, the ten latest stay: file12 down to file3, so file1 and file2 drop out.
        for (int i = 12; i >= 3; --i)
            lastTen.append(QStringLiteral("/data/file%1.xml").arg(i));
        QTest::newRow("ten at most") << twelve << lastTen;
        // Adding 1, 2, 1 gives 1, 2: the second add moves the entry to the front.
        QTest::newRow("again goes first, once") << QStringList{paths(1, 1)[0], paths(1, 2)[0], paths(1, 1)[0]}
                                                << QStringList{paths(1, 1)[0], paths(1, 2)[0]};
        QTest::newRow("a relative path is made absolute")
            << QStringList{QStringLiteral("rel/x.xml")}
            << QStringList{QDir::currentPath() + QStringLiteral("/rel/x.xml")};
    }
    void listKeepsTheLatestFirst()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        for (const QString& path : added)
            RecentFiles().add(path);
        // Another object, as another window or a later run reads it.
        QCOMPARE(RecentFiles().files(), expected);
        // Qt keeps settings of its own under this name; using the list must not create that file.
        QVERIFY(!QFile::exists(m_home.filePath("QtProject.conf")));
    }

    void removeAndClear()
    {
        RecentFiles recent;
        for (const QString& path : paths(3))
            recent.add(path);
        recent.remove(paths(1, 2)[0]);
        QCOMPARE(recent.files(), (QStringList{paths(1, 3)[0], paths(1, 1)[0]}));
        recent.clear();
        QCOMPARE(recent.files(), QStringList());
    }

    void badSettingsFileGivesTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // The length is given because the zero byte would otherwise end the contents after two
        // bytes.
        QTest::newRow("garbage") << QByteArray("\xff\xfe\x00[[[=\n\x01\x02", 10);
        QTest::newRow("wrong type") << QByteArray("[recent]\nfiles=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10)\n");
        QTest::newRow("relative and repeated paths")
            << QByteArray("[recent]\nfiles=/a.xml, ../b.xml, /a.xml, /c.xml\n");
    }
    void badSettingsFileGivesTheDefaults()
    {
        QFETCH(QByteArray, contents);
        const QString path = settingsFilePath();
        QDir().mkpath(QFileInfo(path).path());
        {
            // The inner scope closes the file, so its contents are written out before RecentFiles
            // reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        RecentFiles recent;
        const QStringList files = recent.files();
        for (const QString& file : files)
            QVERIFY2(QDir::isAbsolutePath(file), qPrintable(file));
        // The set drops repeats, so equal sizes mean that no path occurs twice.
        QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), files.size());
        // Adding works on, and replaces what could not be read.
        recent.add(QStringLiteral("/new.xml"));
        QCOMPARE(RecentFiles().files().value(0), QStringLiteral("/new.xml"));
    }

    void unwritableSettingsFileKeepsTheList()
    {
        // Where the folder belongs lies a file: nothing can be written, whoever runs the test.
        QFile blocker(m_home.filePath("tallyrun-editor"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecentFiles recent;
        recent.add(QStringLiteral("/a.xml"));
        // An entry that could not be stored is not kept in memory either.
        QCOMPARE(recent.files(), QStringList());
        recent.clear();
        QCOMPARE(QFileInfo(blocker).size(), 0);
    }

    // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
    // the comparison.
    void writtenWhole()
    {
        RecentFiles recent;
        recent.add(QStringLiteral("/a.xml"));
        // No file of its own is left beside it: the settings are replaced at once.
        QCOMPARE(QDir(QFileInfo(settingsFilePath()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("tallyrun-editor.conf")});
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(RecentFilesTest)
#include "tst_recentfiles.moc"
