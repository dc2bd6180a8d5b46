#pragma once

#include "print/PrintSurface.h"

#include <QStringList>

#include <optional>

// A surface with fixed metrics that records what is drawn. A character is 5.25 twips wide per
// point of type and a line 22 twips high per point plus a half, so that halves show up in
// rounding: 10-point text is 52.5 per character and 220.5 high.
class RecordingSurface : public PrintSurface
{
public:
    struct Text
    {
        int page;
        double x;
        double y;
        QString text;
        double size;
        bool bold;
        bool italic;
    };

    RecordingSurface(double scaleWidth = 15000, double scaleHeight = 11000);

    void setFontSize(double points) override { m_size = points; }
    void setFontBold(bool bold) override { m_bold = bold; }
    void setFontItalic(bool italic) override { m_italic = italic; }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void printText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, LineStyle style, int widthPixels) override;
    double scaleWidth() const override { return m_scaleWidth; }
    double scaleHeight() const override { return m_scaleHeight; }
    int page() const override { return m_page; }
    void newPage() override;
    void endDoc() override;

    // Everything drawn, one entry a call: "text 720,2900 10b \"Flaps\"" (b bold, i italic),
    // "line 720,3010 3412,3010 solid 1", "newpage", "end".
    const QStringList& log() const { return m_log; }
    // The log from the first entry that contains marker on.
    QStringList logFrom(const QString& marker) const;
    const QList<Text>& texts() const { return m_texts; }
    // The first text printed that equals text.
    std::optional<Text> find(const QString& text) const;
    int pages() const { return m_page; }
    bool ended() const { return m_ended; }
    // Something was drawn after the end of the job.
    bool drawnAfterEnd() const { return m_drawnAfterEnd; }
    // The longest text measured, in characters.
    qsizetype longestMeasured() const { return m_longestMeasured; }

private:
    void record(const QString& entry);

    double m_scaleWidth;
    double m_scaleHeight;
    double m_size = 0;
    bool m_bold = false;
    bool m_italic = false;
    int m_page = 1;
    bool m_ended = false;
    bool m_drawnAfterEnd = false;
    qsizetype m_longestMeasured = 0;
    QStringList m_log;
    QList<Text> m_texts;
};
