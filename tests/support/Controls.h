#pragma once

#include "model/Checkitem.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <utility>

class QRadioButton;
class QWidget;

// A control of a dialog found by its name, as a test reaches it. A name that the dialog does
// not carry stops the test at once instead of handing it a null pointer.
template <class Control> Control* control(const QObject& dialog, const char* name)
{
    auto* found = dialog.findChild<Control*>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(dialog.objectName()),
               Control::staticMetaObject.className(), name);
    return found;
}

// A top-level window's height in twips, frame included.
int heightTwips(const QWidget& window);

// The check item dialog's option button for the kind; Pause's for a value outside the five.
QRadioButton* kindOption(const QObject& dialog, CheckitemKind kind);

// The rows of a dialog's names test: each control's name and its class.
void addControlRows(std::initializer_list<std::pair<const char*, const char*>> controls);
// Empty when the dialog carries exactly one control of the name and it is of the class;
// otherwise what is wrong.
QString controlProblem(const QObject& dialog, const QString& name, const QString& kind);
