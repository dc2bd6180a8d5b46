#include "mainwindow/FindWindow.h"

#include "mainwindow/ToolWindow.h"
#include "mainwindow/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindWindow::FindWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_text(new QLineEdit(this)), m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_next(new QPushButton(QStringLiteral("&Next"), this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find"));
    makeToolWindow(this);
    setFont(Twips::arial(8.25));
    auto* label = new QLabel(QStringLiteral("Find &what:"), this);
    label->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("findText"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_next->setObjectName(QStringLiteral("findNext"));
    m_next->setDefault(true);
    m_status->setObjectName(QStringLiteral("findStatus"));
    m_status->setTextFormat(Qt::PlainText);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(m_next, 0, 2);
    layout->addWidget(m_matchCase, 1, 1);
    layout->addWidget(m_status, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    resize(Twips::toPixelsX(5400), sizeHint().height());

    connect(m_text, &QLineEdit::returnPressed, m_next, &QPushButton::click);
    connect(m_next, &QPushButton::clicked, this, &FindWindow::nextRequested);
    connect(m_text, &QLineEdit::textChanged, m_status, &QLabel::clear);
}

QString FindWindow::text() const
{
    return m_text->text();
}

Qt::CaseSensitivity FindWindow::caseSensitivity() const
{
    return m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void FindWindow::setStatus(const QString& status)
{
    m_status->setText(status);
}

void FindWindow::focusText()
{
    m_text->setFocus();
    m_text->selectAll();
}
