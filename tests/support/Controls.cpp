#include "support/Controls.h"

#include <QRadioButton>

QRadioButton* kindOption(const QObject& dialog, CheckitemKind kind)
{
    switch (kind) {
    case CheckitemKind::CR:
        return control<QRadioButton>(dialog, "chkCR");
    case CheckitemKind::Link:
        return control<QRadioButton>(dialog, "chkLink");
    case CheckitemKind::Query:
        return control<QRadioButton>(dialog, "chkQuery");
    case CheckitemKind::Break:
        return control<QRadioButton>(dialog, "chkBreak");
    default:
        return control<QRadioButton>(dialog, "chkPause");
    }
}
