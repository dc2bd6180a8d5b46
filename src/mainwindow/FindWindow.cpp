/*
 * Provides the window for both Find and Replace, which share one set of controls. It does no
 * searching itself: buttons emit signals, and the receiver reads the text and options and answers
 * through setStatus. setReplacing switches between the two modes by showing or hiding the
 * replacement controls, and their hidden state is in turn what isReplacing and options go by. An
 * event filter on the search box keeps the undo and redo keys for the text typed there.
 */
#include "mainwindow/FindWindow.h"

#include "mainwindow/ToolWindow.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// CustomizeWindowHint turns off the default window decorations, so only the title, system menu and
// close button named here remain. The controls have the window as parent and are deleted with it.
FindWindow::FindWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_text(new QLineEdit(this)), m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_aircraft(new QCheckBox(QStringLiteral("Search the &aircraft's name"), this)),
      m_soundFiles(new QCheckBox(QStringLiteral("Search &sound file names"), this)),
      m_next(new QPushButton(QStringLiteral("&Next"), this)),
      m_previous(new QPushButton(QStringLiteral("&Previous"), this)), m_status(new QLabel(this)),
      m_replaceLabel(new QLabel(QStringLiteral("Replace w&ith:"), this)), m_replacement(new QLineEdit(this)),
      m_wholeWords(new QCheckBox(QStringLiteral("Whole w&ords"), this)),
      m_itemTexts(new QCheckBox(QStringLiteral("Check item &texts"), this)),
      m_checklistNames(new QCheckBox(QStringLiteral("Checklist na&mes"), this)),
      m_replace(new QPushButton(QStringLiteral("&Replace"), this)),
      m_replaceAll(new QPushButton(QStringLiteral("Replace A&ll"), this))
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find"));
    makeToolWindow(this);
    setFont(Twips::arial(8.25));
    auto* label = new QLabel(QStringLiteral("Find &what:"), this);
    label->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("findText"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_aircraft->setObjectName(QStringLiteral("searchAircraft"));
    m_soundFiles->setObjectName(QStringLiteral("searchSoundFiles"));
    m_next->setObjectName(QStringLiteral("findNext"));
    m_next->setDefault(true);
    m_previous->setObjectName(QStringLiteral("findPrevious"));
    m_status->setObjectName(QStringLiteral("findStatus"));
    // The status quotes the search text and checklist names, so a text such as "<b>" must appear
    // as typed and not be taken for rich text.
    m_status->setTextFormat(Qt::PlainText);
    m_replaceLabel->setBuddy(m_replacement);
    m_replacement->setObjectName(QStringLiteral("replaceText"));
    m_wholeWords->setObjectName(QStringLiteral("wholeWords"));
    m_itemTexts->setObjectName(QStringLiteral("replaceItemTexts"));
    // On from the start, so that Replace has somewhere to look before the user ticks anything.
    m_itemTexts->setChecked(true);
    m_checklistNames->setObjectName(QStringLiteral("replaceChecklistNames"));
    m_replace->setObjectName(QStringLiteral("replaceOne"));
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(m_next, 0, 2);
    layout->addWidget(m_matchCase, 1, 1);
    layout->addWidget(m_previous, 1, 2);
    layout->addWidget(m_aircraft, 2, 1);
    layout->addWidget(m_soundFiles, 3, 1);
    layout->addWidget(m_status, 4, 0, 1, 3);
    // Replace's part, below Find's.
    layout->addWidget(m_replaceLabel, 5, 0);
    layout->addWidget(m_replacement, 5, 1);
    layout->addWidget(m_replace, 5, 2);
    layout->addWidget(m_wholeWords, 6, 1);
    layout->addWidget(m_replaceAll, 6, 2);
    layout->addWidget(m_itemTexts, 7, 1);
    layout->addWidget(m_checklistNames, 8, 1);
    layout->setColumnStretch(1, 1);
    // Starts as Find. This has to follow the creation of the layout, which setReplacing uses to
    // work out the size.
    setReplacing(false);

    m_text->installEventFilter(this);
    // A default button answers Enter by itself only in a QDialog, and this is a plain QWidget, so
    // Enter in the search box is wired to Next.
    connect(m_text, &QLineEdit::returnPressed, m_next, &QPushButton::click);
    connect(m_next, &QPushButton::clicked, this, &FindWindow::nextRequested);
    connect(m_previous, &QPushButton::clicked, this, &FindWindow::previousRequested);
    // A status describes the last search, so it is cleared as soon as the text changes.
    connect(m_text, &QLineEdit::textChanged, m_status, &QLabel::clear);
    connect(m_replace, &QPushButton::clicked, this, &FindWindow::replaceRequested);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindWindow::replaceAllRequested);
}

// Switches the mode and fits the window to it. What was typed or ticked in the hidden controls is
// kept for the next switch.
void FindWindow::setReplacing(bool replacing)
{
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    for (QWidget* part :
         std::initializer_list<QWidget*>{m_replaceLabel, m_replacement, m_wholeWords, m_itemTexts,
                                         m_checklistNames, m_replace, m_replaceAll})
        part->setVisible(replacing);
    // Replace never changes the aircraft's name.
    m_aircraft->setVisible(!replacing);
    // The layout must take in the controls just shown or hidden before sizeHint is asked, or the
    // height would be that of the other mode.
    layout()->activate();
    // The width is the same in both modes: 5400 twips, or 3.75 inches at 1440 to the inch. Only
    // the height follows the visible controls.
    resize(Twips::toPixelsX(5400), sizeHint().height());
}

bool FindWindow::isReplacing() const
{
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // whole window is closed, and the mode would be lost.
    return !m_replace->isHidden();
}

QString FindWindow::replacement() const
{
    return m_replacement->text();
}

// The values are matched to the fields of ReplaceOptions by position, so their order here must
// follow the declaration.
ReplaceOptions FindWindow::replaceOptions() const
{
    return {caseSensitivity(), m_wholeWords->isChecked(), m_itemTexts->isChecked(),
            m_checklistNames->isChecked(), m_soundFiles->isChecked()};
}

QString FindWindow::text() const
{
    return m_text->text();
}

Qt::CaseSensitivity FindWindow::caseSensitivity() const
{
    return m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// The list is filled by position, like that of replaceOptions. The aircraft's name is left out
// while replacing, even if its box, hidden then, is still ticked from Find.
SearchOptions FindWindow::options() const
{
    // While replacing, the search stops only where Replace may change something.
    if (isReplacing())
        return {caseSensitivity(),
                false,
                m_soundFiles->isChecked(),
                m_wholeWords->isChecked(),
                m_itemTexts->isChecked(),
                m_checklistNames->isChecked(),
                false};
    // The remaining fields keep the defaults of SearchOptions, so boxes ticked for Replace have no
    // effect on a plain Find.
    return {caseSensitivity(), m_aircraft->isChecked(), m_soundFiles->isChecked()};
}

void FindWindow::setStatus(const QString& status)
{
    m_status->setText(status);
}

QString FindWindow::status() const
{
    return m_status->text();
}

// Selecting the old text lets the user type a new one straight over it, or press Enter to search
// for it again.
void FindWindow::focusText()
{
    m_text->setFocus();
    m_text->selectAll();
}

// Handles each key press in two stages: first it claims the key as ShortcutOverride, then it acts
// on the KeyPress that follows. Other keys and events take the normal path.
bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Undo and Redo in the text box are the box's, whatever keys the platform gives them: the
    // editor's Undo and Redo have the same keys and work from this window too.
    if (watched != m_text || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QWidget::eventFilter(watched, event);
    // The comparison covers key and modifiers together, so Ctrl+Shift+Z counts as redo and not as
    // undo.
    const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
    const bool undo = pressed == QKeyCombination(Qt::CTRL | Qt::Key_Z);
    const bool redo = pressed == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
                      pressed == QKeyCombination(Qt::SHIFT | Qt::CTRL | Qt::Key_Z);
    if (!undo && !redo)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override tells Qt that the box wants the key, so it arrives as an ordinary
        // KeyPress instead of setting off the menu shortcut.
        event->accept();
        return true;
    }
    if (undo)
        m_text->undo();
    else
        m_text->redo();
    // Stops the event here, so the line edit does not handle the same key a second time and undo
    // two steps.
    return true;
}
