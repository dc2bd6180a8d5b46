#pragma once

#include "mainwindow/DocumentState.h"

class DialogRunner;
class QWidget;

// What a command sees of the editor: the open document and its state, the one modal seam and
// where its dialogs go. Commands never reach the window itself, so each can be read and tested
// on its own.
class EditorContext
{
public:
    virtual const DocumentState& state() const = 0;
    virtual DocumentState& state() = 0;
    virtual DialogRunner& dialogs() const = 0;
    // The window that owns the command's dialogs and message boxes.
    virtual QWidget* dialogParent() = 0;
    virtual void placeDialog(QWidget& dialog, bool centre) = 0;

protected:
    ~EditorContext() = default;
};
