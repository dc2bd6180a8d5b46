/*
 * Lays out the About box and passes its System Info button on to StartSysInfo(). Positions and
 * sizes are written in twips and go through Twips, while small helpers build the labels and
 * buttons that share a look. The constructor points the box at the system's registry and a shared
 * launcher, and setSystemInfo() can replace both before the button is pressed. Closing deletes the
 * box, so a pointer to it must not be used after that.
 */
#include "about/frmAbout.h"

#include "about/ApplicationIcon.h"
#include "about/Registry.h"
#include "about/SystemInfo.h"
#include "model/AppIdentity.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// In twips: at 15 twips to the pixel the box is 382 by 237 pixels.
constexpr int clientWidth = 5730;
constexpr int clientHeight = 3555;

// The etched rule: a line in the palette's shadow colour over one in its light colour (grey and
// white in a classic light scheme), drawn in the window's own coordinates.
class EtchedRule : public QWidget
{
public:
    static constexpr int top = 2445;
    static constexpr int height = 60;

    explicit EtchedRule(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Line1"));
        // Clicks pass through the rule to the window beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The widget starts at the window's left edge, so x values in paintEvent() are the
        // window's own and only y needs top taken off.
        Twips::place(this, 0, top, clientWidth, height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int greyY = 0;
        // 2460 less 2445 leaves 15 twips, which is one pixel at 15 twips to the pixel: the row
        // right below the dark line.
        const int whiteY = Twips::toPixelsY(2460 - top);
        painter.fillRect(QRect(QPoint(Twips::toPixelsX(90), greyY), QPoint(Twips::toPixelsX(5654), greyY)),
                         palette().color(QPalette::Dark));
        // A QRect made from two points includes both, so ending at whiteY + 1 makes this line two
        // rows deep, against one for the dark line.
        painter.fillRect(
            QRect(QPoint(Twips::toPixelsX(105), whiteY), QPoint(Twips::toPixelsX(5654), whiteY + 1)),
            palette().color(QPalette::Light));
    }
};

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int top, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Otherwise QLabel guesses from the content whether a text is rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::place(label, 1050, top, 3885, height);
    return label;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                       int width)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    Twips::place(button, left, top, width, 345);
    return button;
}

} // namespace

frmAbout::frmAbout(DialogRunner& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dialogs(dialogs),
      m_registry(&systemRegistry())
{
    // One launcher serves every About box and lives until the program ends, so the pointer kept
    // here stays valid.
    static DesktopLauncher desktop;
    m_launcher = &desktop;

    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(Twips::arial(8.25));
    setFixedSize(Twips::toPixelsX(clientWidth), Twips::toPixelsY(clientHeight));
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(AppIdentity::title));

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    Twips::place(picIcon, 240, 240, 540, 540);
    // Reads the label's size, so the label must be placed first; the pixel ratio asks for a denser
    // picture on a scaled screen.
    picIcon->setPixmap(applicationIcon().pixmap(picIcon->size(), devicePixelRatioF()));

    auto* lblTitle = addLabel(this, "lblTitle", QString::fromLatin1(AppIdentity::title), 240, 480);
    lblTitle->setFont(Twips::arial(12, true));
    addLabel(this, "lblVersion",
             QStringLiteral("Version %1.%2.%3")
                 .arg(AppIdentity::major)
                 .arg(AppIdentity::minor)
                 .arg(AppIdentity::revision),
             780, 225);
    QLabel* lblDescription =
        addLabel(this, "lblDescription",
                 QStringLiteral("The Tallyrun Editor is a companion application to the Fly! II "
                                "Tallyrun add-in. Checklists can be created, modified, and saved via "
                                "a simple easy-to-use interface."),
                 1125, 1170);
    lblDescription->setWordWrap(true);

    // The box owns the rule as its child and deletes it.
    new EtchedRule(this);

    auto* cmdOK = addButton(this, "cmdOK", QStringLiteral("OK"), 4245, 2625, 1260);
    cmdOK->setDefault(true);
    auto* cmdSysInfo = addButton(this, "cmdSysInfo", QStringLiteral("&System Info..."), 4260, 3075, 1245);
    // Buttons in a dialog are auto-default; with that left on, this one would take Enter from OK
    // while it has the focus.
    cmdSysInfo->setAutoDefault(false);

    // Escape rejects the dialog, which closes it as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

frmAbout::~frmAbout() = default;

void frmAbout::setSystemInfo(Registry& registry, ProgramLauncher& launcher)
{
    // Only the addresses are kept, so both objects must live as long as the box or until they are
    // replaced.
    m_registry = &registry;
    m_launcher = &launcher;
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo(*m_registry, *m_launcher, m_dialogs, this);
}
