/*
 * Shapes what assistive tools hear about labelled combo boxes and plain-widget windows.
 * nameByLabel and announceAsWindow install one factory and mark the widget with a dynamic
 * property; when Qt needs the widget's accessible interface, the factory reads the mark and picks
 * the interface. Qt keeps an interface once made, so mark a widget before it is first queried.
 * Later changes are reported through tellLabelChanged and showCurrentEntryInList.
 */
#include "ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>

namespace {

const char* const labelProperty = "tallyrunAccessibleLabel";
const char* const windowProperty = "tallyrunAccessibleWindow";

class LabelledComboBox : public QAccessibleWidget
{
public:
    LabelledComboBox(QComboBox* box, QLabel* label)
        : QAccessibleWidget(box, QAccessible::ComboBox), m_label(label)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // With the label "Aircraft" and the entry "Cub" the name is "Aircraft, Cub"; at index -1
        // it is "Aircraft". Once the label is gone, Qt's own name is used.
        if (t == QAccessible::Name && m_label)
            return box()->currentIndex() < 0 ? m_label->text()
                                             : m_label->text() + QStringLiteral(", ") + box()->currentText();
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (m_label && (match & QAccessible::Label))
            found.append({QAccessible::queryAccessibleInterface(m_label.data()), QAccessible::Label});
        return found;
    }

    // The drop-down list, as Qt's own combo box offers it; made now if it was not yet.
    int childCount() const override { return list() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && list() ? QAccessible::queryAccessibleInterface(list()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && box()->view() && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        // Both actions toggle the list: an open one is closed, a closed one opened.
        if (actionName != showMenuAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (box()->view() && box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QAbstractItemView* list() const
    {
        // Must be looked up before view() is called, since view() creates the list. A list made
        // just now has no entry selected yet, so it is brought in step below.
        const bool made = box()->findChild<QAbstractItemView*>();
        QAbstractItemView* view = box()->view();
        if (!made)
            showCurrentEntryInList(box());
        return view;
    }

    // Becomes null when the label is destroyed first, which text() and relations() check for.
    QPointer<QLabel> m_label;
};

// Qt asks with the object's class name and then with those of its bases, so subclasses are matched
// too. Null leaves an unmarked widget to Qt's own factories.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox")) {
        auto* box = qobject_cast<QComboBox*>(object);
        auto* label = box ? qobject_cast<QLabel*>(box->property(labelProperty).value<QObject*>()) : nullptr;
        if (label)
            return new LabelledComboBox(box, label);
    }
    if (className == QLatin1String("QWidget") && object->property(windowProperty).toBool())
        if (auto* window = qobject_cast<QWidget*>(object))
            return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

void installFactory()
{
    // The static's initializer runs once, however many widgets are marked.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace

void nameByLabel(QComboBox* box, QLabel* label)
{
    installFactory();
    box->setProperty(labelProperty, QVariant::fromValue<QObject*>(label));
}

void tellLabelChanged(QComboBox* box)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(box, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void showCurrentEntryInList(QComboBox* box)
{
    // The list is made when it is first needed; until then there is nothing to keep in step.
    auto* view = box->findChild<QAbstractItemView*>();
    // Null as well while the view has no model.
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return;
    // Index -1 gives an invalid model index, which leads to clear() below.
    const QModelIndex entry =
        box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex());
    if (entry.isValid())
        selection->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    else
        selection->clear();
}

void announceAsWindow(QWidget* window)
{
    installFactory();
    window->setProperty(windowProperty, true);
}
