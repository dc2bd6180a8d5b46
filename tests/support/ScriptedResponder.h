#pragma once

#include "ui/DialogRunner.h"

#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>

class QDialog;

// Answers the windows' modal prompts in a test, in the order the test scripted them. Each
// answer receives the real dialog, shown but not modal, and must close it. A prompt nobody
// scripted, or an answer that leaves its dialog open, fails the test at once and is cancelled,
// so a test never hangs.
class ScriptedResponder : public DialogRunner
{
public:
    using Answer = std::function<void(QDialog&)>;

    ~ScriptedResponder() override;

    void expect(const QString& what, Answer answer);

    // A dialog of type D; act fills its controls and closes it.
    template <class D> void expectDialog(std::function<void(D&)> act)
    {
        expect(QString::fromLatin1(D::staticMetaObject.className()), [act](QDialog& dialog) {
            auto* typed = qobject_cast<D*>(&dialog);
            if (!typed) {
                failUnexpected(dialog, D::staticMetaObject.className());
                return;
            }
            act(*typed);
        });
    }

    // A message box with exactly these texts, icon and buttons, answered with press.
    void expectMessage(const QString& text, const QString& title, QMessageBox::Icon icon,
                       QMessageBox::StandardButtons buttons, QMessageBox::StandardButton press);

    int run(QDialog& dialog) override;

    // The scripted answers not used yet.
    int pending() const { return static_cast<int>(m_answers.size()); }
    // What was shown, one line per prompt: class name and window title.
    const QStringList& shown() const { return m_shown; }

    static void failUnexpected(QDialog& dialog, const char* expected);

private:
    std::deque<std::pair<QString, Answer>> m_answers;
    QStringList m_shown;
};
