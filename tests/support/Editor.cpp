/*
 * Drives a real main window for the tests and reads back what it shows. An answer to a prompt is
 * scripted on the responder first and the command that raises the prompt is triggered after it, as
 * newDocument does with mnuNew. The answers reach their controls by object name. The readers take
 * texts from the view's lists and combo box, or items straight from the document.
 */
#include "support/Editor.h"

#include "editing/MultiLineTextBox.h"
#include "editing/WrapCheckBox.h"
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/frmKeyHelp.h"
#include "model/Lookups.h"
#include "support/Controls.h"
#include "support/Lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

void answerItem(ScriptedResponder& responder, CheckitemKind kind, const QString& challenge,
                const QString& response, const QString& notes)
{
    // Captured by value, because the answer runs when the prompt appears, after this function has
    // returned and its reference parameters may be gone.
    responder.expectDialog<frmNewItem>([=](frmNewItem& dialog) {
        // The kind is picked first, since the text boxes below are filled only if they are enabled
        // once it is set.
        kindOption(dialog, kind)->click();
        if (control<QLineEdit>(dialog, "challenge")->isEnabled())
            control<QLineEdit>(dialog, "challenge")->setText(challenge);
        if (control<QLineEdit>(dialog, "response")->isEnabled() &&
            control<QLineEdit>(dialog, "response")->isVisibleTo(&dialog))
            control<QLineEdit>(dialog, "response")->setText(response);
        control<MultiLineTextBox>(dialog, "notes")->setText(notes);
        // A failed check returns from this answer alone, before the click on OK.
        QVERIFY(control<QPushButton>(dialog, "OK")->isEnabled());
        control<QPushButton>(dialog, "OK")->click();
    });
}

void answerName(ScriptedResponder& responder, const QString& name, const QString& sound, bool separator)
{
    responder.expectDialog<frmNew>([=](frmNew& dialog) {
        control<QLineEdit>(dialog, "aircraft")->setText(name);
        control<QLineEdit>(dialog, "soundfile")->setText(sound);
        control<WrapCheckBox>(dialog, "chkSeparator")->setChecked(separator);
        control<QPushButton>(dialog, "OK")->click();
    });
}

// responder is declared before form in the class, so it exists when form takes its address and
// outlives form at destruction.
Editor::Editor() : form(&responder)
{
    form.show();
}

Editor::Editor(std::unique_ptr<Checklists> document, const Prologue& prologue) : Editor()
{
    form.document().reset(std::move(document), prologue, false);
}

QAction* Editor::action(const char* name) const
{
    return form.findChild<QAction*>(QLatin1String(name));
}

QPushButton* Editor::button(const char* name) const
{
    return form.findChild<QPushButton*>(QLatin1String(name));
}

void Editor::newDocument(const QString& aircraft, bool useDefaults)
{
    responder.expectDialog<frmNew>([=](frmNew& dialog) {
        control<QLineEdit>(dialog, "aircraft")->setText(aircraft);
        control<QCheckBox>(dialog, "chkUseDefault")->setChecked(useDefaults);
        control<QPushButton>(dialog, "OK")->click();
    });
    action("mnuNew")->trigger();
}

QStringList Editor::comboEntries() const
{
    QStringList entries;
    for (int i = 0; i < form.view().Checklists()->count(); ++i)
        entries.append(form.view().Checklists()->itemText(i));
    return entries;
}

QStringList Editor::challenges() const
{
    return rows(form.view().Challenges());
}

QStringList Editor::responses() const
{
    return rows(form.view().Responses());
}

QStringList Editor::enabledButtons() const
{
    QStringList enabled;
    // The result follows this fixed order, whatever the order on screen.
    for (const char* name : {"add", "remove", "modify", "moveUp", "moveDown"})
        if (button(name)->isEnabled())
            enabled.append(QLatin1String(name));
    return enabled;
}

QStringList Editor::itemsOf(const QString& checklist) const
{
    QStringList items;
    const Checklists& document = form.document().checklists();
    const int index = checklistIndexByName(document, checklist);
    // Index 0 stands for no checklist of that name, and a checklist may have no item collection;
    // either way the result is empty.
    if (index && document.Item(index).items)
        for (const Checkitem* item : document.Item(index).items->inZorder())
            items.append(item->challenge + QLatin1Char('|') + item->response);
    return items;
}

CheckWindow* Editor::checkWindow() const
{
    return form.findChild<CheckWindow*>();
}

FindWindow* Editor::findWindow() const
{
    return form.findChild<FindWindow*>();
}

frmKeyHelp* Editor::keyHelpWindow() const
{
    return form.findChild<frmKeyHelp*>();
}
