#pragma once

#include "model/Checkitem.h"

#include <QObject>
#include <QtGlobal>

class QRadioButton;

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

// The check item dialog's option button for the kind; Pause's for a value outside the five.
QRadioButton* kindOption(const QObject& dialog, CheckitemKind kind);
