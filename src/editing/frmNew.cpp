/*
 * Lays out one dialog for four naming tasks and switches between them with one table row per mode.
 * The constructor creates and places the controls of all modes, some on the same spot; initialize
 * then shows those the mode uses and sets the caption, prompt and height. Values go in through
 * setAircraftName or setChecklist and come out through getters that read the widgets directly,
 * hidden or not. The OK button follows the name box through its textChanged signal.
 */
#include "editing/frmNew.h"

#include "editing/WrapCheckBox.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct ModeSettings
{
    const char* caption;
    const char* prompt;
    bool useDefaultVisible;
    bool checklistFieldsVisible;
    int height;
};

// Indexed by the Mode value, so the rows must stay in the order of that enum. No row shows both
// the default check box and the checklist fields, which share the space from 1200 twips down. The
// height leaves room for the lowest visible control: the name box ends at 600 + 375 = 975 within
// 1845, the separator at 2160 + 495 = 2655 within 3390.
constexpr ModeSettings modeSettings[] = {
    {"New Checklist", "Enter Aircraft Name (e.g., Socata TBM-700):", true, false, 2460},
    {"New Checklist", "Enter Checklist Name (e.g., Engine Start):", false, true, 3390},
    {"Edit Aircraft", "Change Aircraft Name:", false, false, 1845},
    {"Edit Checklist", "Change Checklist Name:", false, true, 3390},
};

constexpr int dialogWidth = 5820;
constexpr int designHeight = 3390;

} // namespace

frmNew::frmNew(QWidget* parent)
    : OkCancelDialog(true, parent), m_label1(new QLabel(this)), m_aircraft(newTextBox(this)),
      m_chkUseDefault(new QCheckBox(QStringLiteral("Use default checklist categories"), this)),
      m_label3(new QLabel(QStringLiteral("Enter Sound File (e.g., flaps.wav):"), this)),
      m_soundfile(newTextBox(this)),
      m_chkSeparator(new WrapCheckBox(QStringLiteral("Add Separator (Note: If checked, a separator will be "
                                                     "inserted just before this Checklist in Fly! II)"),
                                      this))
{
    setObjectName(QStringLiteral("frmNew"));
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_aircraft->setObjectName(QStringLiteral("aircraft"));
    m_chkUseDefault->setObjectName(QStringLiteral("chkUseDefault"));
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_soundfile->setObjectName(QStringLiteral("soundfile"));
    m_chkSeparator->setObjectName(QStringLiteral("chkSeparator"));
    addOkCancel();
    Twips::setWindowSize(this, dialogWidth, designHeight);
    m_label1->setTextFormat(Qt::PlainText);
    m_label3->setTextFormat(Qt::PlainText);
    // Each label names the box under it, for screen readers.
    m_label1->setBuddy(m_aircraft);
    m_label3->setBuddy(m_soundfile);
    Twips::place(m_label1, 240, 240, 3975, 255);
    Twips::place(m_aircraft, 240, 600, 3855, 375);
    Twips::place(m_chkUseDefault, 240, 1200, 3855, 495);
    Twips::place(m_label3, 240, 1200, 3975, 255);
    Twips::place(m_soundfile, 240, 1560, 3855, 375);
    Twips::place(m_chkSeparator, 240, 2160, 3855, 495);

    // Names are taken as typed: a name of blanks is a name.
    connect(m_aircraft, &QLineEdit::textChanged, this,
            [this](const QString& text) { OK()->setEnabled(!text.isEmpty()); });

    // The name box starts empty, and clearing an empty box emits no textChanged, so the button's
    // first state has to be set directly.
    OK()->setEnabled(false);
    m_aircraft->clear();
    m_chkUseDefault->setChecked(true);
    // One chain serves all modes, as Tab skips hidden controls.
    setTabOrder(m_aircraft, m_chkUseDefault);
    setTabOrder(m_chkUseDefault, m_soundfile);
    setTabOrder(m_soundfile, m_chkSeparator);
}

void frmNew::initialize(int mode)
{
    // The mode becomes an index into modeSettings, so values outside 0 to 3 must stop here.
    if (mode < NewDocument || mode > EditChecklist)
        return;
    const ModeSettings& settings = modeSettings[mode];
    setWindowTitle(QString::fromLatin1(settings.caption));
    m_label1->setText(QString::fromLatin1(settings.prompt));
    m_chkUseDefault->setVisible(settings.useDefaultVisible);
    m_label3->setVisible(settings.checklistFieldsVisible);
    m_soundfile->setVisible(settings.checklistFieldsVisible);
    m_chkSeparator->setVisible(settings.checklistFieldsVisible);
    Twips::setWindowSize(this, dialogWidth, settings.height);
}

void frmNew::setAircraftName(const QString& name)
{
    m_aircraft->setText(name);
}

QString frmNew::aircraftName() const
{
    return m_aircraft->text();
}

bool frmNew::useDefaults() const
{
    return m_chkUseDefault->isChecked();
}

void frmNew::setChecklist(const ChecklistValues& checklist, NameEntry entry)
{
    m_aircraft->setText(checklist.name);
    // Set on each call, so a box disabled for a fixed name opens again with the next editable one.
    // A disabled box still emits textChanged on setText, so OK follows a fixed name too.
    m_aircraft->setEnabled(entry == NameEntry::Editable);
    m_soundfile->setText(checklist.sound);
    m_chkSeparator->setChecked(checklist.separator);
}

ChecklistValues frmNew::checklist() const
{
    return {
        .name = m_aircraft->text(), .sound = m_soundfile->text(), .separator = m_chkSeparator->isChecked()};
}
