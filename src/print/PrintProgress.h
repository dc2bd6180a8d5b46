#pragma once

#include "print/ChecklistPrintout.h"

#include <QElapsedTimer>
#include <QProgressDialog>

class QWidget;

// The progress of a printout that takes a while: a window with a bar, and Cancel where the work
// can be withdrawn, shown once the work looks like taking more than a second. It is modal to the
// whole application, so that nothing changes the document meanwhile, and the windows go on
// painting while it is up.
class PrintProgressWindow
{
public:
    PrintProgressWindow(QWidget* parent, const QString& title, const QString& label, bool cancellable = true);

    // For printDocument: moves the bar on, and says false once the user has cancelled.
    PrintProgress progress();
    bool cancelled() const { return m_cancellable && m_dialog.wasCanceled(); }

private:
    bool advance(qsizetype done, qsizetype total);

    QProgressDialog m_dialog;
    QElapsedTimer m_sinceUpdate;
    bool m_cancellable;
};
