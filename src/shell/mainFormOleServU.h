#pragma once

// The hidden main window of the automation server: it keeps the server's
// own application object for the whole run (so the server does not end when
// its clients let go of their objects) and shows a tray icon, where the
// desktop has a tray, whose menu item "Exit" ends the server.

#include "platform/com/Unknown.h"

#include <QWidget>

class QMenu;
class QPushButton;
class QSystemTrayIcon;

class TFmainOleServ : public QWidget
{
    Q_OBJECT
public:
    explicit TFmainOleServ(QWidget *owner = nullptr);
    ~TFmainOleServ() override;

    QPushButton *Button1;
    QMenu *PopupMenu1;
    QAction *Exit;
    /// The tray icon; null where the desktop has no tray.
    QSystemTrayIcon *TrayIcon = nullptr;

    /// "Exit": lets go of the application object and closes the window,
    /// which ends the server.
    void ExitClick();
    /// The application object (null while its class is not served).
    const zapra::com::TUnknownRef &ApplicationObject() const { return fApplication; }

private:
    zapra::com::TUnknownRef fApplication;
};
