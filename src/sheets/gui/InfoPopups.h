#pragma once

// The design-data popups of the drawing windows: INFO (static and cold
// designs) and Info_dyna (dynamic designs) show the current support's
// loads, movements, pipe data, temperature, travel values, spring rate and
// weld size in the units it was designed in; their first item opens
// PrjectDataPoper, the project and title-block texts, each of which is
// changed in a one-field dialog (TFPRJDATAMOD). A drawing window owns one
// TDrawingInfoPopups and calls the fill routine after it loaded or
// calculated a support.

#include <QObject>
#include <QString>

#include <functional>

class ISettings;
class QAction;
class QMenu;
class QWidget;

class TDrawingInfoPopups : public QObject
{
    Q_OBJECT
public:
    /// `window` owns the popups and the edit dialogs; `grid` is the
    /// window's parts grid whose hint the imperial popup sets (may be null).
    TDrawingInfoPopups(QWidget *window, QWidget *grid);
    ~TDrawingInfoPopups() override;

    QMenu *INFO;
    QMenu *Info_dyna;
    QMenu *PrjectDataPoper;

    /// The action of a popup item by its name ("F_in", "N9712A" ...).
    QAction *Item(const QString &name) const;

    void fuell_popup_info();
    void fuell_popup_info_dyna();
    void PrjectDataPoperFuell();
    /// Pops up PrjectDataPoper at (window left + 20, window top + 60).
    void PRJDATAClick();
    /// Edits the field(s) of a project-data item (by its menu index) in the
    /// one-field dialog, then fills and pops up the project data again.
    void Info1Click(QAction *sender);

    /// The one-field dialog: caption and text in, the edited text out. By
    /// default TFPRJDATAMOD (TFPRJDATAMOD_ with `newDesignWindow`) centred
    /// on the window; tests put a script in its place.
    std::function<QString(const QString &caption, const QString &text)> EditText;
    /// Shows PrjectDataPoper; by default QMenu::popup at the point.
    std::function<void(QMenu *, const QPoint &)> ShowPopup;
    bool newDesignWindow = false;
    /// Settings other than ZapraConfig().Settings() (TRVL_DECIMAL).
    void SetSettings(ISettings *settings) { fSettings = settings; }

    /// Label and value of the last field handed to the dialog.
    QString UebergabeTemp1;
    QString UebergabeTemp2;

private:
    ISettings &Settings() const;
    QString Edit(const QString &caption, const QString &text);

    QWidget *fWindow;
    QWidget *fGrid;
    ISettings *fSettings = nullptr;
};
