#pragma once

class MainForm;
class frmNewItem;
struct Checkitem;
struct Checklist;

// Add, Edit, Remove, Move Up and Move Down on the check items of the checklist on show. Each
// edits exactly the rows it changes, and a link may only name a checklist that exists.
class CheckItemCommands
{
public:
    explicit CheckItemCommands(MainForm& form) : m_form(form) {}

    void add_Click();
    void modify_Click();
    void remove_Click();
    void moveUp_Click() { move(-1); }
    void moveDown_Click() { move(+1); }

private:
    enum class LinkCheck { Passed, Discard, ShowAgain };

    // Shows the dialog until it is cancelled (false) or confirmed with a link that may be kept.
    bool confirm(frmNewItem& dialog, bool editing);
    LinkCheck linkCheck(const frmNewItem& dialog, bool editing);
    Checkitem* selectedItem(Checklist*& checklist) const;
    void move(int step);

    MainForm& m_form;
};
