#include "editing/frmOrganize.h"

#include "ui/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

QPushButton* addButton(QWidget* parent, const char* name, const char* caption, int top)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::place(button, 3600, top, 1215, 375);
    return button;
}

} // namespace

frmOrganize::frmOrganize(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_lblChecklists(new QLabel(QStringLiteral("Checklists"), this)), m_boxChecklists(new QListWidget(this)),
      m_ok(addButton(this, "OK", "OK", 480)), m_moveUp(addButton(this, "moveUp", "Move Up", 2520)),
      m_moveDown(addButton(this, "moveDown", "Move Down", 3000))
{
    setObjectName(QStringLiteral("frmOrganize"));
    m_lblChecklists->setObjectName(QStringLiteral("lblChecklists"));
    m_boxChecklists->setObjectName(QStringLiteral("boxChecklists"));
    setWindowTitle(QStringLiteral("Organize Checklists"));
    setFont(Twips::arial(8.25));
    // The border is sizable; the controls keep their places, as nothing lays them out anew.
    Twips::setWindowSize(this, 5070, 4350);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    m_lblChecklists->setTextFormat(Qt::PlainText);
    m_lblChecklists->setFont(Twips::arial(9.75, true));
    Twips::place(m_lblChecklists, 360, 120, 2775, 255);
    Twips::place(m_boxChecklists, 240, 480, 3015, 3420);
    // Qt's item views do not take their name from a buddy label.
    m_lblChecklists->setBuddy(m_boxChecklists);
    m_boxChecklists->setAccessibleName(m_lblChecklists->text());
    m_boxChecklists->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line of the same font: the list is laid out without measuring each of
    // the thousands a document may hold.
    m_boxChecklists->setUniformItemSizes(true);
    m_ok->setDefault(true);

    connect(m_boxChecklists, &QListWidget::itemSelectionChanged, this, &frmOrganize::boxChecklists_Click);
    connect(m_moveUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_moveDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    boxChecklists_Click();
}

void frmOrganize::setChecklists(const QStringList& names, const QList<int>& order)
{
    m_names = names;
    m_order = order;
    m_boxChecklists->clear();
    QStringList shown;
    shown.reserve(order.size());
    for (const int position : order)
        shown.append(names[position - 1]);
    m_boxChecklists->addItems(shown);
    m_boxChecklists->setCurrentRow(0);
    boxChecklists_Click();
}

// QDialog sends Esc and a window close through here; doing nothing leaves accept(), by way of OK,
// to end the dialog.
void frmOrganize::reject() {}

int frmOrganize::selectedEntry() const
{
    const QList<QListWidgetItem*> selected = m_boxChecklists->selectedItems();
    return selected.isEmpty() ? -1 : m_boxChecklists->row(selected.front());
}

void frmOrganize::boxChecklists_Click()
{
    const int i = selectedEntry();
    const int n = m_boxChecklists->count();
    // With three entries, row 0 allows only Move Down, row 2 only Move Up, and no selection (-1)
    // neither.
    m_moveUp->setEnabled(i > 0);
    m_moveDown->setEnabled(i >= 0 && i < n - 1);
}

void frmOrganize::move(int step)
{
    const int i = selectedEntry();
    QListWidgetItem* neighbourEntry = m_boxChecklists->item(i + step);
    // Without a selection, a step of 1 would still find row 0 as the neighbour, hence the test of
    // i.
    if (i < 0 || !neighbourEntry)
        return;
    QListWidgetItem* selected = m_boxChecklists->item(i);
    // Names may repeat: the first checklist of a name is the one moved, and only when its
    // neighbour in display order is the entry shown next to it.
    const int moved = int(m_names.indexOf(selected->text())) + 1;
    if (!moved)
        return;
    const qsizetype place = m_order.indexOf(moved);
    const qsizetype neighbourPlace = place + step;
    if (neighbourPlace < 0 || neighbourPlace >= m_order.size() ||
        m_names[m_order[neighbourPlace] - 1] != neighbourEntry->text())
        return;
    // With names A, B, C and order 1, 3, 2, moving C up gives 3, 1, 2, and the rows read C, A, B.
    m_order.swapItemsAt(place, neighbourPlace);
    selected->setText(m_names[m_order[place] - 1]);
    m_boxChecklists->setCurrentRow(i + step);
    neighbourEntry->setText(m_names[moved - 1]);
}
