/*
 * Edits one check item in a dialog whose boxes and labels change with the selected kind. Two
 * tables drive this: modeTexts holds wording for adding or editing, and kindLayouts says per kind
 * which boxes are open, what text is put into them and how they are labelled. Selecting an option
 * and calling setKind both end in layoutForKind, which reads the kind back from the option
 * buttons, the one record of it. Typed and fixed texts alike reach updateOk through textChanged.
 * initialize must run before the dialog is shown, since the constructor leaves the sound and notes
 * labels without text.
 */
#include "editing/frmNewItem.h"

#include "editing/MultiLineTextBox.h"
#include "model/FixedTexts.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

struct ModeTexts
{
    const char* caption;
    const char* soundLabel;
    const char* notesLabel;
};

// Indexed by Mode, Add being 0 and Edit 1; the same index picks from the label pairs in
// kindLayouts.
constexpr ModeTexts modeTexts[] = {
    {"New Check Item", "Enter Challenge Sound File (e.g., Flaps.wav):", "Enter Notes:"},
    {"Edit Check Item", "Change Challenge Sound File:", "Change Notes:"},
};

// How the dialog looks for one kind. A fixed text is written into its box when the kind is
// selected and stays there when another kind is selected later; the user may keep or edit it.
struct KindLayout
{
    bool challengeEnabled;
    bool responseEnabled;
    bool responseShown;
    QStringView fixedChallenge; // null: the box keeps its text
    // Null likewise leaves the box alone; a text is written even when the box is disabled or
    // hidden.
    QStringView fixedResponse;
    const char* challengeLabel[2]; // add, edit
    const char* responseLabel[2];  // nullptr: Label2 is hidden and keeps its text
};

// Indexed by the kind's code.
constexpr KindLayout kindLayouts[] = {
    {true,
     true,
     true,
     nullptr,
     nullptr,
     {"Enter Checklist Challenge (e.g., Flaps):", "Change Checklist Challenge (e.g., Flaps):"},
     {"Enter Checklist Response (e.g., 20 deg.):", "Change Checklist Response (e.g., 20 deg.):"}},
    {true,
     false,
     true,
     {},
     FixedText::linkResponse,
     {"Enter Checklist Link (e.g., Before Takeoff Checklist):",
      "Change Checklist Link (e.g., Before Takeoff Checklist):"},
     {"Checklist Link Response is always:", "Checklist Link Response is always:"}},
    {false,
     true,
     true,
     FixedText::pauseChallenge,
     {},
     {"Checklist Pause Challenge is always:", "Checklist Pause Challenge is always:"},
     {"Enter Pause Condition (e.g., Transition Level/FL180):",
      "Change Pause Condition (e.g., Transition Level/FL180):"}},
    {true,
     true,
     true,
     nullptr,
     nullptr,
     {"Enter Checklist Condition (e.g., Aircraft Is Powered):",
      "Change Checklist Condition (e.g., Aircraft Is Powered):"},
     {"Enter Checklist Line Break (e.g., Aircraft Powered):",
      "Change Checklist Line Break (e.g., Aircraft Powered):"}},
    // The hidden response holds "OK" so that a line break's challenge alone satisfies the OK rule.
    {true,
     true,
     false,
     {},
     u"OK",
     {"Enter Checklist Line Break (e.g., The Line):", "Change Checklist Line Break (e.g., The Line):"},
     {nullptr, nullptr}},
};

QLineEdit* addTextBox(QWidget* parent, const char* name, int top)
{
    auto* box = OkCancelDialog::newTextBox(parent);
    box->setObjectName(QLatin1String(name));
    Twips::place(box, 240, top, 3975, 375);
    return box;
}

// Some wordings of the challenge and response labels are wider than the 3975 twips of their
// boxes; the labels reach to the notes box's right edge, clear of the buttons above them.
QLabel* addLabel(QWidget* parent, const char* name, int top, int width)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    Twips::place(label, 240, top, width, 255);
    return label;
}

constexpr int labelWidth = 3975;
constexpr int wideLabelWidth = 5415;
constexpr int notesTop = 5880;
constexpr int notesHeight = 1935;
constexpr int bottomMargin = 120;

} // namespace

// Members are initialised in the order the class declares them. addOption parents its button to
// m_frame1, so that member must stay declared before the option buttons.
frmNewItem::frmNewItem(QWidget* parent)
    : OkCancelDialog(false, parent), m_frame1(new QGroupBox(QStringLiteral("Check Item Type"), this)),
      m_chkCR(addOption("chkCR", "Challenge/Response Checkitem", 360)),
      m_chkLink(addOption("chkLink", "Checklist Link", 720)),
      m_chkPause(addOption("chkPause", "Checklist Pause", 1080)),
      m_chkQuery(addOption("chkQuery", "Checklist Conditional", 1440)),
      m_chkBreak(addOption("chkBreak", "Checklist Line Break", 1800)),
      m_label1(addLabel(this, "Label1", 2640, wideLabelWidth)),
      m_challenge(addTextBox(this, "challenge", 3000)),
      m_label2(addLabel(this, "Label2", 3600, wideLabelWidth)),
      m_response(addTextBox(this, "response", 3960)), m_label3(addLabel(this, "Label3", 4560, labelWidth)),
      m_soundfile(addTextBox(this, "soundfile", 4920)), m_label4(addLabel(this, "Label4", 5520, labelWidth)),
      m_notes(new MultiLineTextBox(MultiLineTextBox::EnterKey::PressesDefault, this))
{
    setObjectName(QStringLiteral("frmNewItem"));
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_notes->setObjectName(QStringLiteral("notes"));
    addOkCancel();
    Twips::setWindowSize(this, 5895, 8055);
    Twips::place(m_frame1, 240, 120, 3975, 2295);
    // The full notes height would run past the bottom of the client area inside the window's frame.
    const int clientHeight = Twips::fromPixelsY(height());
    // The height is cut once the client area is below 5880 + 1935 + 120 = 7935 twips: at 7650 the
    // box gets 7650 - 120 - 5880 = 1650, at 8055 the full 1935. height() is current here because
    // the window was sized above.
    Twips::place(m_notes, 240, notesTop, 5415, std::min(notesHeight, clientHeight - bottomMargin - notesTop));
    m_label1->setWordWrap(true);
    // Each label names the box under it, for screen readers.
    m_label1->setBuddy(m_challenge);
    m_label2->setBuddy(m_response);
    m_label3->setBuddy(m_soundfile);
    m_label4->setBuddy(m_notes);

    for (QRadioButton* option : options())
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            // A change of kind toggles two buttons, the old one off and the new one on; answering
            // only the second lays the dialog out once.
            if (checked)
                layoutForKind();
        });
    connect(m_challenge, &QLineEdit::textChanged, this, &frmNewItem::updateOk);
    connect(m_response, &QLineEdit::textChanged, this, &frmNewItem::updateOk);

    // The boxes are already empty, so the clears below emit no textChanged and updateOk does not
    // run for them.
    OK()->setEnabled(false);
    m_challenge->clear();
    m_response->clear();
    m_soundfile->clear();
    m_notes->setText(QString());
    // CR has no fixed text, so both boxes stay empty and OK stays disabled. The labels get their
    // Add wording, from the initial value of m_mode.
    setKind(CheckitemKind::CR);
}

// The top is measured inside the group box, not the dialog. Having that parent in common also
// makes the buttons exclude one another, as Qt's radio buttons do among siblings.
QRadioButton* frmNewItem::addOption(const char* name, const char* caption, int top)
{
    auto* option = new QRadioButton(QString::fromLatin1(caption), m_frame1);
    option->setObjectName(QLatin1String(name));
    Twips::place(option, 240, top, 3495, 255);
    return option;
}

void frmNewItem::initialize(int mode)
{
    if (mode != Add && mode != Edit)
        return;
    // Stored before wordLabels, which picks the challenge and response wording by it. As
    // layoutForKind calls wordLabels too, mode and kind may be set in either order.
    m_mode = static_cast<Mode>(mode);
    const ModeTexts& texts = modeTexts[mode];
    setWindowTitle(QString::fromLatin1(texts.caption));
    m_label3->setText(QString::fromLatin1(texts.soundLabel));
    m_label4->setText(QString::fromLatin1(texts.notesLabel));
    wordLabels();
}

CheckitemKind frmNewItem::kind() const
{
    if (m_chkCR->isChecked())
        return CheckitemKind::CR;
    if (m_chkLink->isChecked())
        return CheckitemKind::Link;
    if (m_chkQuery->isChecked())
        return CheckitemKind::Query;
    if (m_chkBreak->isChecked())
        return CheckitemKind::Break;
    // With this fallback the result is one of five kinds whatever setKind was given, so
    // layoutForKind and wordLabels can use it as an index into kindLayouts.
    return CheckitemKind::Pause;
}

void frmNewItem::setKind(CheckitemKind kind)
{
    QRadioButton* option = optionFor(kind);
    {
        // Without the blocker, the toggled handler would lay the dialog out once before the call
        // below does it again. The signal alone would not do either: it is not emitted when the
        // option is already checked.
        const QSignalBlocker blocker(option);
        option->setChecked(true);
    }
    layoutForKind();
}

void frmNewItem::setItem(const CheckitemValues& item)
{
    m_challenge->setText(item.challenge);
    // A line break's response arrives empty when item() produced it, which empties the box here
    // until setKind writes "OK" back. With the kind set first, the empty text would stay and keep
    // the OK button disabled.
    m_response->setText(item.response);
    m_soundfile->setText(item.sound);
    m_notes->setText(item.notes);
    setKind(item.kind);
}

CheckitemValues frmNewItem::item() const
{
    const CheckitemKind selected = kind();
    return {.challenge = m_challenge->text(),
            .response = selected == CheckitemKind::Break ? QString() : m_response->text(),
            .sound = m_soundfile->text(),
            .notes = m_notes->text(),
            .kind = selected};
}

// Drives both the signal wiring and the focus policy, so an option missing here would not
// rearrange the dialog when selected.
std::array<QRadioButton*, 5> frmNewItem::options() const
{
    return {m_chkCR, m_chkLink, m_chkPause, m_chkQuery, m_chkBreak};
}

QRadioButton* frmNewItem::optionFor(CheckitemKind kind) const
{
    switch (kind) {
    case CheckitemKind::CR:
        return m_chkCR;
    case CheckitemKind::Link:
        return m_chkLink;
    case CheckitemKind::Query:
        return m_chkQuery;
    case CheckitemKind::Break:
        return m_chkBreak;
    default:
        return m_chkPause;
    }
}

void frmNewItem::layoutForKind()
{
    const KindLayout& layout = kindLayouts[static_cast<int>(kind())];
    m_response->setVisible(true);
    m_label2->setVisible(true);
    m_challenge->setEnabled(layout.challengeEnabled);
    m_response->setEnabled(layout.responseEnabled);
    // From Break to CR, for example, the response box still holds "OK", now visible and editable,
    // because both fixed texts of CR are null.
    if (!layout.fixedChallenge.isNull())
        m_challenge->setText(layout.fixedChallenge.toString());
    if (!layout.fixedResponse.isNull())
        m_response->setText(layout.fixedResponse.toString());
    m_response->setVisible(layout.responseShown);
    m_label2->setVisible(layout.responseShown);
    wordLabels();

    // The selected kind is the group's one Tab stop, so the keyboard enters the group there;
    // the arrow keys still move between all five.
    for (QRadioButton* option : options())
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void frmNewItem::wordLabels()
{
    const KindLayout& layout = kindLayouts[static_cast<int>(kind())];
    m_label1->setText(QString::fromLatin1(layout.challengeLabel[m_mode]));
    // Null for a line break, whose Label2 is hidden; the next kind with a response wording
    // replaces the old text.
    if (const char* responseLabel = layout.responseLabel[m_mode])
        m_label2->setText(QString::fromLatin1(responseLabel));
}

// Runs for each change to either box, including fixed texts written by layoutForKind, and counts
// disabled and hidden boxes like the others. The sound file and notes may stay empty.
void frmNewItem::updateOk()
{
    // Texts are taken as typed: blanks count.
    OK()->setEnabled(!m_challenge->text().isEmpty() && !m_response->text().isEmpty());
}
