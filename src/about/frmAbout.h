#pragma once

#include <QDialog>

class DialogRunner;
class ProgramLauncher;
class Registry;

// The About box: title, version and description, and a button that starts the system
// information tool. Modeless; it deletes itself when it closes.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(DialogRunner& dialogs, QWidget* parent = nullptr);
    ~frmAbout() override;

    // Where System Info looks for the tool and how it starts it; the system's own by default.
    void setSystemInfo(Registry& registry, ProgramLauncher& launcher);

    void cmdSysInfo_Click();

private:
    DialogRunner& m_dialogs;
    Registry* m_registry;
    ProgramLauncher* m_launcher;
};
