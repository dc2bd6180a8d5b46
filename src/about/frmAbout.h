#pragma once

#include <QDialog>

class DialogRunner;
class ProgramLauncher;
class QLabel;
class QPushButton;
class Registry;

// The About box: title, version and description, and a button that starts the system
// information tool. Modeless; it deletes itself when it closes.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(DialogRunner& dialogs, QWidget* parent = nullptr);
    ~frmAbout() override;

    QLabel* picIcon() const { return m_picIcon; }
    QLabel* lblTitle() const { return m_lblTitle; }
    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblDescription() const { return m_lblDescription; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdSysInfo() const { return m_cmdSysInfo; }

    // Where System Info looks for the tool and how it starts it; the system's own by default.
    void setSystemInfo(Registry& registry, ProgramLauncher& launcher);

    void cmdSysInfo_Click();

private:
    DialogRunner& m_dialogs;
    Registry* m_registry;
    ProgramLauncher* m_launcher;
    QLabel* m_picIcon;
    QLabel* m_lblTitle;
    QLabel* m_lblVersion;
    QLabel* m_lblDescription;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdSysInfo;
};
