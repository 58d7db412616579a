/*
 * Builds a frameless window around one centred label, in a font four points above the default, and
 * leaves showing it to the caller.
 */
#include "shell/OleServerSplashU.h"

#include <QLabel>
#include <QVBoxLayout>

TFOleServerSplash::TFOleServerSplash(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FOleServerSplash"));
    lblInfo = new QLabel(QStringLiteral("ZAPRA 10 OLE server is starting"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    QFont font = lblInfo->font();
    font.setPointSize(font.pointSize() + 4);
    lblInfo->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(lblInfo);
    // Comes last so that the size covers the enlarged text and the margins.
    adjustSize();
}

#include "moc_OleServerSplashU.cpp"
