/*
 * Opens the editor's windows one after another and checks what Qt's accessibility layer tells a
 * screen reader about them. A table maps a window's name to a scenario, which starts from a fresh
 * Editor, brings the window up and calls a look function while it is open. The data-driven tests
 * take a name from that table, pass their assertions in as the look function, and then check that
 * it ran exactly once. Two further tests skip the table and drive the checklist chooser directly,
 * comparing its name, value and drop-down list as the document changes.
 */
#include "about/frmAbout.h"
#include "editing/frmAuthor.h"
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "editing/frmOrganize.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindAction.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/frmKeyHelp.h"
#include "support/Controls.h"
#include "support/Editor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// What a screen reader is told a control is called.
QString accessibleName(QWidget* widget)
{
    // The interface can be null for an object Qt has no accessible face for. That gives an empty
    // name, so everyControlHasAName reports such a widget as unnamed instead of crashing on it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Decides what counts as needing a name. The casts also match subclasses, so a push button, check
// box or radio button passes as a QAbstractButton and a list or tree as a QAbstractItemView.
// Labels, frames and plain container widgets match nothing and are left out.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// The controls a user reaches in the window as it stands, leaving out the parts of a control (a
// combo box's drop-down list) and those of another window inside it.
QList<QWidget*> controlsOf(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // findChildren also descends into child windows, whose widgets report a different window()
        // and are skipped here. isVisibleTo asks whether the widget would show if the window did,
        // so a control hidden for the current item kind is skipped, and the answer does not depend
        // on the window itself being on screen.
        if (!isControl(widget) || widget->window() != &window || !widget->isVisibleTo(&window))
            continue;
        bool part = false;
        // Looks at the whole chain of parents, not only the nearest one, because a control's inner
        // parts can sit inside plain containers. The line edit within a spin box, for example, has
        // the spin box above it and is dropped, while the spin box itself is kept.
        for (QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget())
            part = part || isControl(up);
        if (!part)
            controls.append(widget);
    }
    return controls;
}

// Opens one window of the editor as a user would and hands it to look, while it is open.
using Look = std::function<void(QWidget&)>;
using Scenario = std::function<void(Editor&, const Look&)>;

// Builds a scenario for a dialog of type D opened by the named menu action. The scenario is kept
// in a static table and runs long after this function returns, so it captures by value; action is
// kept as a bare pointer and must therefore be a string literal or something else that lives as
// long.
template <class D> Scenario dialogOf(const char* action, bool withDocument = true)
{
    return [=](Editor& editor, const Look& look) {
        if (withDocument)
            editor.newDocument(QStringLiteral("Cessna 172"));
        // The answer is registered before the action is triggered, since the dialog is looked at
        // and closed while trigger() is still running. Registered afterwards, it would come too
        // late.
        editor.responder.expectDialog<D>([look](D& dialog) {
            look(dialog);
            // Organize has no way to cancel: a user closes it with OK.
            static_cast<QDialog&>(dialog).done(QDialog::Rejected);
        });
        editor.action(action)->trigger();
    };
}

// Builds a scenario for the item dialog in one of its kinds. For "modify" there must first be an
// item to change, so one is added through the same dialog before the one under test is opened.
Scenario itemDialog(const char* button, CheckitemKind kind)
{
    return [=](Editor& editor, const Look& look) {
        editor.newDocument(QStringLiteral("Cessna 172"));
        editor.form.view().Checklists()->setCurrentIndex(1);
        // Wrapped in a QByteArray so that the text is compared; a bare == on two const char* would
        // compare addresses.
        if (QByteArray(button) == "modify") {
            answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"));
            editor.button("add")->click();
        }
        // Registered only after the preparing add is finished, so this answer goes to the dialog
        // under test. The kind is clicked before look runs, because the labels, and with them the
        // names expected in namesOfControls_data, differ from kind to kind. "Edit condition", for
        // instance, opens on a challenge and response item and is switched to Query here.
        editor.responder.expectDialog<frmNewItem>([=](frmNewItem& dialog) {
            kindOption(dialog, kind)->click();
            look(dialog);
            dialog.reject();
        });
        editor.button(button)->click();
    };
}

// The keys are the names the test rows use and must match them letter for letter. Looking up an
// unknown key in a const QMap yields an empty function, and calling that throws
// std::bad_function_call.
const QMap<QString, Scenario>& scenarios()
{
    static const QMap<QString, Scenario> all = {
        {QStringLiteral("main window"), [](Editor& editor, const Look& look) { look(editor.form); }},
        {QStringLiteral("main window with a document"),
         [](Editor& editor, const Look& look) {
             // The "&" in the aircraft name and the entry at index 2 both matter: a row of
             // namesOfControls_data expects "Aircraft: B&W Special, Starting Engine" from this
             // scenario.
             editor.newDocument(QStringLiteral("B&W Special"));
             editor.form.view().Checklists()->setCurrentIndex(2);
             look(editor.form);
         }},
        {QStringLiteral("New"), dialogOf<frmNew>("mnuNew", false)},
        {QStringLiteral("Add Checklist"), dialogOf<frmNew>("mnuAdd")},
        {QStringLiteral("Edit Checklist"), dialogOf<frmNew>("mnuRenameChecklist")},
        {QStringLiteral("Rename Aircraft"), dialogOf<frmNew>("mnuRenameAircraft")},
        {QStringLiteral("Organize Checklists"), dialogOf<frmOrganize>("mnuOrganize")},
        {QStringLiteral("Author Information"), dialogOf<frmAuthor>("mnuAuthor")},
        {QStringLiteral("Add challenge and response"), itemDialog("add", CheckitemKind::CR)},
        {QStringLiteral("Add link"), itemDialog("add", CheckitemKind::Link)},
        {QStringLiteral("Add pause"), itemDialog("add", CheckitemKind::Pause)},
        {QStringLiteral("Add line break"), itemDialog("add", CheckitemKind::Break)},
        {QStringLiteral("Edit challenge and response"), itemDialog("modify", CheckitemKind::CR)},
        {QStringLiteral("Edit condition"), itemDialog("modify", CheckitemKind::Query)},
        {QStringLiteral("save prompt"),
         [](Editor& editor, const Look& look) {
             editor.newDocument(QStringLiteral("Cessna 172"));
             // The prompt is rejected, not answered with Yes or No, so nothing is saved by looking
             // at it.
             editor.responder.expect(QStringLiteral("save prompt"), [look](QDialog& box) {
                 look(box);
                 box.reject();
             });
             editor.action("mnuClose")->trigger();
         }},
        {QStringLiteral("Open"), dialogOf<QFileDialog>("mnuOpen", false)},
        {QStringLiteral("Keyboard Reference"),
         [](Editor& editor, const Look& look) {
             // This window does not block: trigger() returns with it still open, so look is called
             // afterwards and no answer is registered. The Find, Check Checklists and About
             // scenarios work the same way.
             editor.action("mnuKeyHelp")->trigger();
             look(*editor.keyHelpWindow());
         }},
        {QStringLiteral("Find"),
         [](Editor& editor, const Look& look) {
             editor.newDocument(QStringLiteral("Cessna 172"));
             editor.action("mnuFind")->trigger();
             look(*editor.findWindow());
         }},
        {QStringLiteral("Check Checklists"),
         [](Editor& editor, const Look& look) {
             editor.newDocument(QStringLiteral("Cessna 172"));
             editor.action("mnuCheck")->trigger();
             look(*editor.checkWindow());
         }},
        {QStringLiteral("About"),
         [](Editor& editor, const Look& look) {
             editor.action("mnuAbout")->trigger();
             const QList<frmAbout*> boxes = editor.form.findChildren<frmAbout*>();
             // On failure QCOMPARE returns from this lambda only, before look is called. The box
             // is searched for among the form's children, so it has to be parented to the form.
             QCOMPARE(boxes.size(), 1);
             look(*boxes.first());
         }},
    };
    return all;
}

// The control of that name, or the one it hands its focus to (the separator's box).
QWidget* namedControl(QWidget& window, const char* name)
{
    // A composite control can carry the object name while an inner widget takes the focus. A
    // reader announces the widget with the focus, so that is the one whose name is checked.
    QWidget* widget = control<QWidget>(window, name);
    return widget->focusProxy() ? widget->focusProxy() : widget;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        // The rows come from the table itself, so a scenario added there is tested here without
        // further work.
        for (const QString& name : scenarios().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyControlHasAName()
    {
        QFETCH(QString, window);
        Editor editor;
        // Counts the calls of the look function. Without it a scenario whose window never opened
        // would pass, as none of the assertions inside would have run.
        int looked = 0;
        scenarios()[window](editor, [&looked](QWidget& shown) {
            ++looked;
            // All unnamed controls are gathered before the check, so one failure lists them
            // together, as class name and object name.
            QStringList unnamed;
            for (QWidget* widget : controlsOf(shown))
                if (accessibleName(widget).trimmed().isEmpty())
                    unnamed.append(QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                                   widget->objectName());
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        });
        QCOMPARE(looked, 1);
    }

    // label: the label whose text names the control, as its labelling relation tells a reader.
    void namesOfControls_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("label");
        // Adds a row titled "window: control", such as "New: aircraft". An empty label means that
        // only the name is checked, not the labelling relation.
        const auto row = [](const char* window, const char* control, const char* name, const char* label) {
            QTest::addRow("%s: %s", window, control) << QString::fromLatin1(window) << QByteArray(control)
                                                     << QString::fromLatin1(name) << QByteArray(label);
        };
        row("main window", "Checklists", "Aircraft:", "aircraftName");
        row("main window", "Challenges", "Challenge", "Label2");
        row("main window", "Responses", "Response", "Label3");
        row("main window", "VHNotes", "Hide Notes", "");
        row("main window", "moveDown", "Move Down", "");
        // The name stays as the label shows it: an "&" in it is no access key.
        row("main window with a document", "Checklists", "Aircraft: B&W Special, Starting Engine",
            "aircraftName");
        row("New", "aircraft", "Enter Aircraft Name (e.g., Socata TBM-700):", "Label1");
        row("New", "chkUseDefault", "Use default checklist categories", "");
        row("Add Checklist", "aircraft", "Enter Checklist Name (e.g., Engine Start):", "Label1");
        row("Add Checklist", "soundfile", "Enter Sound File (e.g., flaps.wav):", "Label3");
        row("Add Checklist", "chkSeparator",
            "Add Separator (Note: If checked, a separator will be inserted just before this Checklist in "
            "Fly! II)",
            "");
        row("Edit Checklist", "aircraft", "Change Checklist Name:", "Label1");
        row("Rename Aircraft", "aircraft", "Change Aircraft Name:", "Label1");
        row("Add challenge and response", "challenge", "Enter Checklist Challenge (e.g., Flaps):", "Label1");
        row("Add challenge and response", "response", "Enter Checklist Response (e.g., 20 deg.):", "Label2");
        row("Add challenge and response", "soundfile",
            "Enter Challenge Sound File (e.g., Flaps.wav):", "Label3");
        row("Add challenge and response", "notes", "Enter Notes:", "Label4");
        row("Add challenge and response", "chkBreak", "Checklist Line Break", "");
        row("Add link", "challenge", "Enter Checklist Link (e.g., Before Takeoff Checklist):", "Label1");
        row("Add link", "response", "Checklist Link Response is always:", "Label2");
        row("Add pause", "challenge", "Checklist Pause Challenge is always:", "Label1");
        row("Add pause", "response", "Enter Pause Condition (e.g., Transition Level/FL180):", "Label2");
        row("Add line break", "challenge", "Enter Checklist Line Break (e.g., The Line):", "Label1");
        row("Edit challenge and response", "challenge",
            "Change Checklist Challenge (e.g., Flaps):", "Label1");
        row("Edit challenge and response", "soundfile", "Change Challenge Sound File:", "Label3");
        row("Edit challenge and response", "notes", "Change Notes:", "Label4");
        row("Edit condition", "response", "Change Checklist Line Break (e.g., Aircraft Powered):", "Label2");
        row("Author Information", "Author", "Enter Author's Name:", "Label1");
        row("Author Information", "eMail", "Enter Author's e-mail Addres (optional):", "Label2");
        row("Author Information", "Description", "Enter Description:", "Label3");
        row("Author Information", "Cancel", "Cancel", "");
        // Qt's item views report no labelling relation.
        row("Organize Checklists", "boxChecklists", "Checklists", "");
        row("Organize Checklists", "moveUp", "Move Up", "");
        row("Find", "findText", "Find what:", "");
        row("Check Checklists", "problems", "Problems", "");
        row("About", "cmdSysInfo", "System Info...", "");
        row("About", "cmdOK", "OK", "");
    }

    void namesOfControls()
    {
        QFETCH(QString, window);
        QFETCH(QByteArray, control);
        QFETCH(QString, name);
        QFETCH(QByteArray, label);
        Editor editor;
        int looked = 0;
        scenarios()[window](editor, [&](QWidget& shown) {
            ++looked;
            // Resolved through namedControl because a row may name a control, such as
            // chkSeparator, that passes its focus on.
            QWidget* widget = namedControl(shown, control.constData());
            QCOMPARE(accessibleName(widget), name);
            // Leaves the lambda only. The name has been compared and the call counted by now, so
            // the test still ends with its check of looked.
            if (label.isEmpty())
                return;
            // The leading :: is needed: the fetched variable control hides the function template
            // of the same name.
            QAccessibleInterface* labelFace =
                QAccessible::queryAccessibleInterface(::control<QLabel>(shown, label.constData()));
            // A widget may have several relations, so one match is enough. Comparing pointers
            // works because Qt caches the interface of an object and returns the same one for
            // repeated queries.
            bool related = false;
            for (const auto& [other, relation] :
                 QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label))
                related = related || (other == labelFace && relation == QAccessible::Label);
            QVERIFY2(related, "the label is not the control's labelling relation");
        });
        QCOMPARE(looked, 1);
    }

    // The chooser keeps what Qt's own combo box offers a reader: its entry and its list.
    void checklistChooserShowsItsEntryAndList()
    {
        Editor editor;
        editor.newDocument(QStringLiteral("Cessna 172"));
        QComboBox* chooser = editor.form.view().Checklists();
        chooser->setCurrentIndex(2);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chooser);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("Starting Engine"));
        QCOMPARE(face->childCount(), 1);
        QCOMPARE(face->child(0)->object(), chooser->view());
        QCOMPARE(face->indexOfChild(face->child(0)), 0);
        QAccessibleActionInterface* actions = face->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        // Opens and closes the list through the accessible actions, as a reader would, without the
        // mouse or keyboard. The last check makes sure that doing so leaves the chosen entry
        // alone.
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(chooser->view()->isVisible());
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!chooser->view()->isVisible());
        QCOMPARE(chooser->currentIndex(), 2);
    }

    // A reader tells which checklist is on show from the chooser at any time: its name is the
    // label and the chosen entry, its drop-down list has that entry selected, and with none
    // chosen neither names one, whether or not the list was ever opened.
    void checklistChooserTellsTheChosenEntry()
    {
        Editor editor;
        QComboBox* chooser = editor.form.view().Checklists();
        // Queried once and kept for the whole test, so the later comparisons show that the same
        // interface follows the document as it is created, changed and closed.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chooser);
        // Returns the chooser's name, its value and the entries selected in its list, in that
        // order. Selected entries are joined with "|", so a leftover second selection would show
        // up as "Run Up|Preflight" and fail the comparison.
        const auto told = [&] {
            // The list's own interface reads its selection; offscreen, where Qt sends no events, its
            // cache of rows does not follow the entries added and removed.
            QAccessibleInterface* list = face->child(0);
            auto* view = list ? qobject_cast<QAbstractItemView*>(list->object()) : nullptr;
            QStringList selected;
            if (view && view->selectionModel())
                for (const QModelIndex& row : view->selectionModel()->selectedRows())
                    selected.append(row.data().toString());
            return QStringList{face->text(QAccessible::Name), face->text(QAccessible::Value),
                               selected.join(QLatin1Char('|'))};
        };
        QCOMPARE(told(), (QStringList{"Aircraft:", "", ""}));
        editor.newDocument(QStringLiteral("Cessna 172"));
        QCOMPARE(told(), (QStringList{"Aircraft: Cessna 172, Before Engine Start", "Before Engine Start",
                                      "Before Engine Start"}));
        chooser->setCurrentIndex(3);
        QCOMPARE(told(), (QStringList{"Aircraft: Cessna 172, Run Up", "Run Up", "Run Up"}));
        // Removing the checklist on show leaves no entry chosen, index -1. The name then falls
        // back to the label alone, without the comma and entry, and both value and selection are
        // empty.
        editor.action("mnuRemove")->trigger();
        QCOMPARE(chooser->currentIndex(), -1);
        QCOMPARE(told(), (QStringList{"Aircraft: Cessna 172", "", ""}));
        // Undo has to bring back the choice as well as the checklist: "Run Up" is expected in all
        // three places again.
        editor.action("mnuUndo")->trigger();
        QCOMPARE(told(), (QStringList{"Aircraft: Cessna 172, Run Up", "Run Up", "Run Up"}));
        answerName(editor.responder, QStringLiteral("Preflight"));
        editor.action("mnuAdd")->trigger();
        QCOMPARE(told(), (QStringList{"Aircraft: Cessna 172, Preflight", "Preflight", "Preflight"}));
        // The document has been changed, so closing it asks about saving. No lets the close go
        // ahead, and the chooser must return to what it told before any document was open.
        editor.responder.expect(QStringLiteral("save prompt"), [](QDialog& box) {
            static_cast<QMessageBox&>(box).button(QMessageBox::No)->click();
        });
        editor.action("mnuClose")->trigger();
        QCOMPARE(told(), (QStringList{"Aircraft:", "", ""}));
    }

    // The windows beside the editor are announced as windows, by their titles, not as fillers.
    void toolWindowsAreWindows_data()
    {
        QTest::addColumn<QString>("window");
        // These names serve twice: as keys into the scenario table and as the window titles the
        // test expects to be announced.
        for (const char* name : {"Keyboard Reference", "Find", "Check Checklists"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void toolWindowsAreWindows()
    {
        QFETCH(QString, window);
        Editor editor;
        int looked = 0;
        scenarios()[window](editor, [&](QWidget& shown) {
            ++looked;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&shown);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Window);
            QCOMPARE(face->text(QAccessible::Name), window);
        });
        QCOMPARE(looked, 1);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets here need before any of them is built.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
