/*
 * Holds a queue of scripted answers and uses up one per prompt. For each prompt, run records the
 * dialog, shows it, hands it to the front answer and returns its result without starting an event
 * loop of its own. A prompt without an answer, one of the wrong type or an answer that leaves its
 * dialog open becomes a test failure and a rejected dialog.
 */
#include "support/ScriptedResponder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

namespace {

QString describe(const QDialog& dialog)
{
    QString text = QString::fromLatin1(dialog.metaObject()->className()) + QStringLiteral(" \"") +
                   dialog.windowTitle() + QLatin1Char('"');
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        text += QStringLiteral(": ") + box->text();
    return text;
}

} // namespace

// Leftover answers only produce a warning here, not a test failure.
ScriptedResponder::~ScriptedResponder()
{
    if (!m_answers.empty())
        qWarning("ScriptedResponder: %d scripted prompt(s) never shown, first: %s", pending(),
                 qPrintable(m_answers.front().first));
}

void ScriptedResponder::expect(const QString& what, Answer answer)
{
    m_answers.emplace_back(what, std::move(answer));
}

void ScriptedResponder::expectMessage(const QString& text, const QString& title, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons, QMessageBox::StandardButton press)
{
    expect(QStringLiteral("message \"") + text + QLatin1Char('"'), [=](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box) {
            failUnexpected(dialog, "QMessageBox");
            return;
        }
        // A mismatch returns from the lambda before the click, so run then finds the dialog still
        // open and rejects it.
        QCOMPARE(box->text(), text);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->icon(), icon);
        QCOMPARE(box->standardButtons(), buttons);
        QAbstractButton* button = box->button(press);
        QVERIFY2(button, "the button to press is not on the message box");
        button->click();
    });
}

int ScriptedResponder::run(QDialog& dialog)
{
    m_shown.append(describe(dialog));
    if (m_answers.empty()) {
        failUnexpected(dialog, "no prompt");
        return dialog.result();
    }
    // Taken off the queue before it runs, so a prompt opened from within the answer gets the next
    // one.
    Answer answer = std::move(m_answers.front().second);
    m_answers.pop_front();

    bool finished = false;
    // The flag is needed because result() is 0 both for a rejected dialog and for one still open.
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
    dialog.show();
    answer(dialog);
    QObject::disconnect(connection);
    if (!finished) {
        QTest::qFail(qPrintable(QStringLiteral("the answer left the dialog open: ") + describe(dialog)),
                     __FILE__, __LINE__);
        dialog.reject();
    }
    return dialog.result();
}

void ScriptedResponder::failUnexpected(QDialog& dialog, const char* expected)
{
    QTest::qFail(qPrintable(QStringLiteral("unexpected prompt ") + describe(dialog) +
                            QStringLiteral(" (expected ") + QString::fromLatin1(expected) + QLatin1Char(')')),
                 __FILE__, __LINE__);
    dialog.reject();
}
