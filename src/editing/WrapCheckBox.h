#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

// A check box whose caption wraps onto several lines inside its box; clicking the caption
// toggles it, as with a plain check box.
class WrapCheckBox : public QWidget
{
    Q_OBJECT
public:
    explicit WrapCheckBox(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    bool isChecked() const;
    void setChecked(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* m_box;
    QLabel* m_caption;
};
