#pragma once

// A speed button whose glyph is stretched to the button's size (leaving
// room for the caption below it) and whose caption can break into lines at
// a chosen character.

#include <QPixmap>
#include <QToolButton>

class TxrSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TxrSpeedButton(QWidget *parent = nullptr);

    /// The glyph as set; the button shows it stretched.
    QPixmap Glyph() const { return fBitmap; }
    void SetGlyph(const QPixmap &glyph);

    /// The caption as set; shown with every WordWrapChar broken into a new
    /// line while WordWrap is on.
    QString Caption() const { return fCaption; }
    void SetCaption(const QString &value);
    QChar WordWrapChar() const { return fWordWrapChar; }
    /// A null character becomes a blank and switches WordWrap off.
    void SetWordWrapChar(QChar value);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool value);

    /// Takes glyph, caption and wrapping from another button.
    void Assign(const TxrSpeedButton &source);
    /// Shows the glyph again after the properties were set while loading.
    void Loaded() { RescaleGlyph(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowCaption();
    void RescaleGlyph();

    QString fCaption;
    bool fWordWrap = false;
    QChar fWordWrapChar = QChar(u' ');
    QPixmap fBitmap;
};
