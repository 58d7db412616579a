/*
 * Builds the automation server's window, fetches one instance of the class "Application" from its
 * factory and holds it in fApplication, then offers a tray menu where a tray exists. The menu's
 * Exit action leads to ExitClick, which releases that instance and ends the event loop. The
 * factory is looked up once, in the constructor, so the class has to be registered before the
 * window is made.
 */
#include "shell/mainFormOleServU.h"

#include "common/gui/TravikFormTemplate.h"
#include "platform/com/ClassFactory.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>

TFmainOleServ::TFmainOleServ(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("FmainOleServ"));
    setWindowTitle(QStringLiteral("ZAPRA2010 OLE-Server Main Window"));
    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Exit = PopupMenu1->addAction(QStringLiteral("Exit"));
    Exit->setObjectName(QStringLiteral("Exit"));
    connect(Exit, &QAction::triggered, this, &TFmainOleServ::ExitClick);

    // The server's own application object, kept until "Exit".
    if (const auto factory = zapra::com::TComServer::Instance().FindFactory(QStringLiteral("Application")))
        fApplication = factory->CreateInstance();
    else
        qDebug("The automation class Application is not served by this build");

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        QIcon icon = QApplication::windowIcon();
        // An application without a window icon gets the style's computer icon, since a tray icon
        // without a picture could not be seen or clicked.
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_ComputerIcon);
        TrayIcon = new QSystemTrayIcon(icon, this);
        TrayIcon->setToolTip(ApplicationTitle());
        TrayIcon->setContextMenu(PopupMenu1);
        TrayIcon->show();
    }
    qDebug("**************************************************");
    qDebug("*                                                *");
    qDebug("*        ZAPRA OLE - Server is ready !!!         *");
    qDebug("*                                                *");
    qDebug("**************************************************");
}

TFmainOleServ::~TFmainOleServ()
{
    if (TrayIcon)
        TrayIcon->hide();
}

void TFmainOleServ::ExitClick()
{
    // Released here rather than left to the destructor, so the object goes while the event loop is
    // still running.
    fApplication.reset();
    close();
    // A hidden window's close ends no loop by itself.
    QCoreApplication::quit();
}

#include "moc_mainFormOleServU.cpp"
