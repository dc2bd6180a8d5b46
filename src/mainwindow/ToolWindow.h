#pragma once

class QWidget;

// A window that stays open beside the editor (Find, Check Checklists, the keyboard reference):
// announced to screen readers as the window it is, by its title, and closed by Escape or Ctrl+W
// as a dialog is.
void makeToolWindow(QWidget* window);
