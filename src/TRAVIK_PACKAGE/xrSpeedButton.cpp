/*
 * The caption and the glyph are kept as they were set, and what the button shows is derived from
 * them: ShowCaption makes the text with its line breaks, RescaleGlyph the stretched icon. Each
 * resize starts again from the kept picture, so repeated scaling does not wear it down.
 */
#include "TRAVIK_PACKAGE/xrSpeedButton.h"

#include <QPainter>

TxrSpeedButton::TxrSpeedButton(QWidget *parent)
    : QToolButton(parent)
    , fCaption(text())
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    RescaleGlyph();
}

void TxrSpeedButton::SetGlyph(const QPixmap &glyph)
{
    fBitmap = glyph;
    RescaleGlyph();
}

void TxrSpeedButton::SetCaption(const QString &value)
{
    if (value == fCaption)
        return;
    fCaption = value;
    ShowCaption();
}

void TxrSpeedButton::SetWordWrapChar(QChar value)
{
    if (value == fWordWrapChar)
        return;
    if (value.isNull()) {
        fWordWrapChar = QChar(u' ');
        fWordWrap = false;
    } else {
        fWordWrapChar = value;
    }
    ShowCaption();
}

void TxrSpeedButton::SetWordWrap(bool value)
{
    if (value == fWordWrap)
        return;
    fWordWrap = value;
    ShowCaption();
}

void TxrSpeedButton::Assign(const TxrSpeedButton &source)
{
    fCaption = source.fCaption;
    fWordWrap = source.fWordWrap;
    fWordWrapChar = source.fWordWrapChar;
    fBitmap = source.fBitmap;
    ShowCaption();
    RescaleGlyph();
}

void TxrSpeedButton::ShowCaption()
{
    QString shown = fCaption;
    if (fWordWrap)
        shown.replace(fWordWrapChar, QLatin1Char('\n'));
    setText(shown);
}

void TxrSpeedButton::RescaleGlyph()
{
    if (fBitmap.width() < 1 || fBitmap.height() < 1) {
        setIcon(QIcon());
        return;
    }
    // A button of 120 by 150 gets a glyph of 100 by 80; the floor of 10 keeps the pixmap from
    // becoming empty on a small button.
    const QSize size(std::max(width() - 20, 10), std::max(height() - 70, 10));
    QPixmap glyph(size);
    glyph.fill(palette().color(QPalette::Button));
    {
        // The inner block ends the painter before the pixmap is handed to the icon.
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(glyph.rect(), fBitmap);
    }
    setIcon(QIcon(glyph));
    setIconSize(size);
}

void TxrSpeedButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    RescaleGlyph();
    ShowCaption();
}

#include "moc_xrSpeedButton.cpp"
