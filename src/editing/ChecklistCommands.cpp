#include "editing/ChecklistCommands.h"

#include "editing/frmNew.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/DialogRunner.h"
#include "mainwindow/MainForm.h"
#include "model/Limits.h"
#include "model/Lookups.h"

#include <QComboBox>

namespace {

// The first link to `name`, scanning checklists and their items in collection order.
struct Reference
{
    const Checklist* holder = nullptr;
    const Checkitem* item = nullptr;
};

Reference firstLinkTo(const Checklists& document, const QString& name)
{
    for (const auto& checklist : document) {
        if (!checklist->items)
            continue;
        for (const auto& item : *checklist->items)
            if (item->kind == CheckitemKind::Link && item->challenge == name)
                return {checklist.get(), item.get()};
    }
    return {};
}

} // namespace

bool ChecklistCommands::refuseWhenFull()
{
    if (m_form.state().currentDocument->Count() < maxElementCount)
        return false;
    m_form.dialogs().message(&m_form, QMessageBox::Critical, QStringLiteral("Add Checklist"),
                             QStringLiteral("The aircraft already has %1 checklists, the most that a checklist file "
                                            "can hold. No checklist can be added.")
                                 .arg(maxElementCount),
                             QMessageBox::Ok);
    return true;
}

bool ChecklistCommands::addChecklist(const QString& name)
{
    if (refuseWhenFull())
        return false;
    frmNew dialog(&m_form);
    dialog.initialize(frmNew::AddChecklist);
    if (!name.isEmpty())
        dialog.setChecklist({.name = name, .sound = QString(), .separator = false}, frmNew::NameEntry::Fixed);
    m_form.placeDialog(dialog, false);
    m_form.dialogs().run(dialog);
    if (dialog.cancelled())
        return false;

    DocumentState& state = m_form.state();
    state.dirty = true;
    const ChecklistValues entered = dialog.checklist();
    m_form.view().appendChecklistEntry(entered.name);
    Checklist& checklist = state.currentDocument->add(entered.name, entered.sound, false, entered.separator);
    checklist.zorder = static_cast<qint16>(m_form.view().Checklists()->count() - 2);
    return true;
}

void ChecklistCommands::mnuAdd_Click()
{
    if (!m_form.state().documentLoaded)
        return;
    // The menu leaves the chosen checklist as it was; the "(new)" entry, once chosen, is left as
    // a cancelled dialog leaves it.
    if (refuseWhenFull()) {
        if (m_form.view().currentChecklistEntry() == 0)
            m_form.selectNoChecklist();
        m_form.refreshControls();
        return;
    }
    if (addChecklist(QString()))
        m_form.view().selectChecklistEntry(m_form.view().Checklists()->count() - 1);
    else
        m_form.selectNoChecklist();
    m_form.refreshControls();
}

void ChecklistCommands::mnuRemove_Click()
{
    QString name;
    const int index = m_form.checklistIndexByName(name);
    if (index == 0)
        return;
    Checklists& document = *m_form.state().currentDocument;

    const Reference reference = firstLinkTo(document, name);
    if (reference.item) {
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QStringLiteral("Remove Checklist"),
                                 QStringLiteral("The checklist '%1' is referenced by another checklist and cannot be "
                                                "deleted.\r\n\r\n(Check Item %2 of Checklist '%3')")
                                     .arg(name, QString::number(reference.item->zorder + 1), reference.holder->key),
                                 QMessageBox::Ok);
        return;
    }

    // The checklist removed is the first of its name; when the name repeats, its entry need not
    // be the chosen one, and the entries must go on following zorder.
    const int entry = document.Item(index).zorder + 1;
    // The lists read the items of the checklist on show: they let go of them before it goes.
    m_form.view().clearRows();
    document.removeClosingGap(index);
    m_form.view().removeChecklistEntry(entry);
    m_form.selectNoChecklist();
    m_form.state().dirty = true;
    m_form.refreshControls();
}

void ChecklistCommands::mnuRenameChecklist_Click()
{
    QString oldName;
    const int index = m_form.checklistIndexByName(oldName);
    if (index == 0)
        return;
    Checklists& document = *m_form.state().currentDocument;
    Checklist& checklist = document.Item(index);

    frmNew dialog(&m_form);
    dialog.initialize(frmNew::EditChecklist);
    const ChecklistValues stored{checklist.key, checklist.sound, checklist.separator};
    dialog.setChecklist(stored);
    m_form.placeDialog(dialog, false);
    m_form.dialogs().run(dialog);

    const ChecklistValues entered = dialog.checklist();
    if (dialog.cancelled() || entered == stored)
        return;
    const QString& newName = entered.name;

    m_form.state().dirty = true;
    if (newName != oldName) {
        for (const auto& each : document) {
            if (!each->items)
                continue;
            for (const auto& item : *each->items)
                if (item->kind == CheckitemKind::Link && item->challenge == oldName)
                    item->challenge = newName;
        }
        // The edited checklist is the one on show: its own links to itself must read anew.
        m_form.view().rewriteRows(checklist);
    }
    checklist.key = newName;
    checklist.sound = entered.sound;
    checklist.separator = entered.separator;
    // The checklist edited is the first of its name, whose entry need not be the chosen one when
    // the name repeats: relabel its own entry and keep that one chosen.
    ChecklistView& view = m_form.view();
    const int entry = checklist.zorder + 1;
    view.setChecklistEntryText(entry, newName);
    view.setCurrentChecklistEntry(entry);
    // A name that an earlier checklist already has now finds that one; the lists must show the
    // items the commands act on.
    if (m_form.selectedChecklist() != &checklist) {
        view.fillItemLists(&document, newName);
        m_form.refreshControls();
        if (view.rowCount() > 0)
            view.selectRow(0);
    }
    m_form.refreshControls();
}

void ChecklistCommands::mnuRenameAircraft_Click()
{
    DocumentState& state = m_form.state();
    if (!state.documentLoaded)
        return;
    frmNew dialog(&m_form);
    dialog.initialize(frmNew::RenameAircraft);
    dialog.setAircraftName(state.currentAircraft);
    m_form.placeDialog(dialog, false);
    m_form.dialogs().run(dialog);
    const QString name = dialog.aircraftName();
    if (dialog.cancelled() || name == state.currentAircraft)
        return;
    state.dirty = true;
    state.currentAircraft = name;
    state.currentDocument->aircraft = name;
    m_form.setAircraftCaption();
}
