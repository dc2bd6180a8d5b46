#include "print/PrintProgress.h"

#include <algorithm>
#include <limits>

namespace {

// How often the bar moves and the windows repaint; more often would slow the printout down.
constexpr qint64 updateMs = 40;

} // namespace

PrintProgressWindow::PrintProgressWindow(QWidget* parent, const QString& title, const QString& label,
                                         bool cancellable)
    : m_dialog(label, QStringLiteral("Cancel"), 0, 1, parent), m_cancellable(cancellable)
{
    if (!cancellable)
        m_dialog.setCancelButton(nullptr);
    m_dialog.setObjectName(QStringLiteral("printProgress"));
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(1000);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    m_dialog.setValue(0);
}

PrintProgress PrintProgressWindow::progress()
{
    return [this](qsizetype done, qsizetype total) { return advance(done, total); };
}

bool PrintProgressWindow::advance(qsizetype done, qsizetype total)
{
    if (m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < updateMs)
        return !cancelled();
    m_sinceUpdate.start();
    constexpr qsizetype most = std::numeric_limits<int>::max();
    const int maximum = static_cast<int>(std::clamp<qsizetype>(total, 1, most));
    if (m_dialog.maximum() != maximum)
        m_dialog.setMaximum(maximum);
    // Once shown, the dialog lets the windows paint and Cancel be pressed here.
    m_dialog.setValue(static_cast<int>(std::clamp<qsizetype>(done, 0, maximum)));
    return !cancelled();
}
