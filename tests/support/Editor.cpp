#include "support/Editor.h"

#include "editing/frmNew.h"
#include "mainwindow/ChecklistView.h"
#include "model/Lookups.h"
#include "support/Controls.h"
#include "support/Lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

Editor::Editor() : form(&responder)
{
    form.show();
}

Editor::Editor(std::unique_ptr<Checklists> document, const Prologue& prologue) : Editor()
{
    form.showLoadedDocument(std::move(document), prologue, false);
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
    form.mnuNew_Click();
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
    if (index && document.Item(index).items)
        for (const Checkitem* item : document.Item(index).items->inZorder())
            items.append(item->challenge + QLatin1Char('|') + item->response);
    return items;
}
